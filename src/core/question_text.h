// The question text file (Question.rtf) of saved pictures and projects: the
// question memo's text as CP1251 bytes with CR LF line ends, no markup.
#pragma once
#include <string>
#include <string_view>

namespace core {

constexpr const char* QuestionFileName = "Question.rtf";

// The file's bytes for a memo text (CP1251) whose lines end in LF, CR LF or
// CR: every line end becomes CR LF; a break after the last line only where
// the text ends with one.
std::string QuestionFileBytes(std::string_view memoText);

// The memo text of a question file: its line ends turned into LF, so that
// writing it again gives back the same bytes.
std::string QuestionMemoText(std::string_view fileBytes);

// Reads the file at `path` as memo text; raises core::Error naming it.
std::string ReadQuestionFile(const std::string& path);

// Writes the memo text to `path` whole or not at all; raises core::Error naming it.
void WriteQuestionFile(const std::string& path, std::string_view memoText);

}  // namespace core
