// Line-end handling of the question text file.
#include "core/question_text.h"

#include "core/files.h"

namespace core {

namespace {

// Copies the text with every line end (CR LF, LF or CR) replaced by `eol`.
std::string withLineEnds(std::string_view text, std::string_view eol) {
    std::string out;
    out.reserve(text.size() + text.size() / 16);
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '\r') {
            if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
            out += eol;
        } else if (c == '\n') {
            out += eol;
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace

std::string QuestionFileBytes(std::string_view memoText) { return withLineEnds(memoText, "\r\n"); }

std::string QuestionMemoText(std::string_view fileBytes) { return withLineEnds(fileBytes, "\n"); }

std::string ReadQuestionFile(const std::string& path) { return QuestionMemoText(ReadFileBytes(path, QuestionFileLimit)); }

void WriteQuestionFile(const std::string& path, std::string_view memoText) {
    WriteFileAtomic(path, QuestionFileBytes(memoText));
}

}  // namespace core
