// Whole-file reading and atomic writing for the core, and the line splitting
// the program uses for its text files (CR LF, also bare LF or CR).
#pragma once
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/error.h"

namespace core {

// Size limits of the files the program reads, each far above what its
// format can hold, so a huge or endless file is refused before it is read.
constexpr size_t TemplateFileLimit = 64 * 1024;        // 40 x 40 codes of up to 4 digits and a TAB: 8 KiB
constexpr size_t ProjectFileLimit = 64 * 1024;         // a path and 40 lines of 40 cells of 3 bytes: 9 KiB
constexpr size_t HeaderFileLimit = 64 * 1024;          // the four lines of Def.txt
constexpr size_t QuestionFileLimit = 4 * 1024 * 1024;  // 254 questions and the header, edited at will
constexpr size_t SectionFileLimit = 64 * 1024 * 1024;  // the largest shipped section is 430 KiB
constexpr size_t DefaultFileLimit = SectionFileLimit;

// The Russian text of a system error number, for messages ("нет такого файла
// или папки", "на диске нет места", ...); the system's own text for rare ones.
std::string SystemErrorText(int error);

// Reads the whole file as bytes. Only a regular file is read (a folder, a
// device or a FIFO is refused without blocking), and one larger than
// `maxBytes` is refused. Raises Error naming the path when it cannot.
std::string ReadFileBytes(const std::string& path, size_t maxBytes = DefaultFileLimit);

// Reads the start of a regular file up to `lineBreaks` line-break characters
// (or its end, or `maxBytes`). An empty result with `opened` false: the file
// could not be opened (missing, no access). Raises Error for a folder, a
// device or a FIFO.
std::string ReadFileStart(const std::string& path, int lineBreaks, size_t maxBytes, bool& opened);

// Writes the bytes to a temporary file in the same folder and renames it over
// the target, so the target is either the old file or the whole new one.
// Raises Error naming the path when it cannot.
void WriteFileAtomic(const std::string& path, std::string_view bytes);

// A set of files that belong together (the pictures and questions of a
// crossword, a project and its questions): every file is written to a
// temporary file first, and only when all are written are they put in
// place. On failure no target is touched and Error names the file at fault.
struct FileToWrite {
    std::string Path;
    std::string Bytes;
};
// The failure of a write: which file, the system's error number, and
// whether its temporary file could be created at all.
struct FileWriteError : Error {
    FileWriteError(const std::string& message, std::string path, int systemError, bool created)
        : Error(message), Path(std::move(path)), SystemError(systemError), Created(created) {}
    std::string Path;
    int SystemError;
    bool Created;
};
void WriteFileSetAtomic(const std::vector<FileToWrite>& files);

// Splits text into lines as a text box loads a file: CR LF, LF or CR end a
// line; a final line break does not start another (empty) line.
std::vector<std::string> SplitLines(std::string_view text);

// Walks the lines of a text as SplitLines cuts them, without copies.
class LineCursor {
public:
    explicit LineCursor(std::string_view text) : text_(text) {}
    // The next line, false after the last one. Inline: a section's reading
    // walks a hundred thousand lines through it.
    bool Next(std::string_view& line) {
        const size_t size = text_.size();
        if (pos_ >= size) return false;
        const size_t end = FindLineBreak(text_, pos_);
        line = text_.substr(pos_, end - pos_);
        pos_ = end + 1;
        if (end < size && text_[end] == '\r' && pos_ < size && text_[pos_] == '\n') ++pos_;  // CR LF ends one line
        return true;
    }

private:
    // Position of the first CR or LF at or after `from`, text.size() when
    // none; eight bytes at a time.
    static size_t FindLineBreak(std::string_view text, size_t from) {
        const char* p = text.data();
        const size_t size = text.size();
        constexpr uint64_t ones = 0x0101010101010101ULL, highs = 0x8080808080808080ULL;
        constexpr uint64_t cr = ones * '\r', lf = ones * '\n';
        size_t i = from;
        for (; i + 8 <= size; i += 8) {
            uint64_t x;
            std::memcpy(&x, p + i, 8);
            const uint64_t a = x ^ cr, b = x ^ lf;
            // The lowest marked byte is exact; marks above it may be false.
            if (const uint64_t hit = ((a - ones) & ~a & highs) | ((b - ones) & ~b & highs))
                return i + static_cast<size_t>(std::countr_zero(hit) / 8);
        }
        for (; i < size; ++i)
            if (p[i] == '\r' || p[i] == '\n') return i;
        return size;
    }

    std::string_view text_;
    size_t pos_ = 0;
};

// Joins lines with CR LF between them, no line break after the last.
std::string JoinLines(const std::vector<std::string>& lines);

// The file name part of a path (after the last '/' or '\').
std::string FileNamePart(const std::string& path);

// The folder part of a path, without the trailing separator ("" for a bare name).
std::string FolderPart(const std::string& path);

}  // namespace core
