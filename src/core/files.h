// Whole-file reading and atomic writing for the core, and the line splitting
// the program uses for its text files (CR LF, also bare LF or CR).
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace core {

// Reads the whole file as bytes; raises Error naming the path when it cannot.
std::string ReadFileBytes(const std::string& path);

// Writes the bytes to a temporary file in the same folder and renames it over
// the target, so the target is either the old file or the whole new one.
// Raises Error naming the path when it cannot.
void WriteFileAtomic(const std::string& path, std::string_view bytes);

// Splits text into lines as a text box loads a file: CR LF, LF or CR end a
// line; a final line break does not start another (empty) line.
std::vector<std::string> SplitLines(std::string_view text);

// Walks the lines of a text exactly as SplitLines cuts them, without copies.
class LineCursor {
public:
    explicit LineCursor(std::string_view text) : text_(text) {}
    // The next line, false after the last one.
    bool Next(std::string_view& line);
    // The text from the start of the next line on.
    std::string_view Rest() const { return text_.substr(pos_ < text_.size() ? pos_ : text_.size()); }

private:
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
