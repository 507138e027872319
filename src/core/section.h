// Word base sections (*.bs): the count of word lines, the length index
// "a..h" on line 2, an empty line, then "ANSWER TAB TAB question" lines
// grouped by answer length 2..9.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace core {

constexpr int MinAnswerLength = 2;
constexpr int MaxAnswerLength = 9;

struct LengthIndexEntry {
    int32_t Start = 0;  // position of the first answer of this length among the word lines
    int32_t Count = 0;  // number of answers of this length
    bool operator==(const LengthIndexEntry&) const = default;
};

// Entries for the lengths 2..9; index by the length itself.
struct LengthIndex {
    std::array<LengthIndexEntry, MaxAnswerLength + 1> Entry{};
    LengthIndexEntry& operator[](int length) { return Entry[length]; }
    const LengthIndexEntry& operator[](int length) const { return Entry[length]; }
    int32_t Total() const;
    bool operator==(const LengthIndex&) const = default;
};

// The seven sections of the menu and of the section editor, in their order.
// Name and File are ASCII; Caption is UTF-8 for the windows.
struct SectionInfo {
    const char* Name;
    const char* Caption;
    const char* File;
};
extern const std::array<SectionInfo, 7> Sections;

// Line 2 of a section file read the program's way: the count of tag t is the
// text after the first t that stops one character before the next tag, cut
// to 6 characters; 'h' runs to the end of the line. A count that is not an
// integer raises core::Error; `path` names the file in the message.
LengthIndex ParseLengthIndex(std::string_view line2, const std::string& path);

// Fills `index` from line 2 of the file. False when the file cannot be opened.
bool ReadLengthIndex(const std::string& path, LengthIndex& index);

// After one answer of length L was added (any sign) or removed ('-').
void AdjustLengthIndex(LengthIndex& index, int length, char sign);

// The answer of a word line: the text before its first TAB (all of a line without TAB).
std::string_view AnswerOf(std::string_view line);
// The question of a word line: the text after its last TAB (all of a line without TAB).
std::string_view QuestionOf(std::string_view line);

struct Section;

// The word lines of a section, kept inside the bytes of its file: reading a
// section makes no string per line. Copies and moves keep every line.
class WordLines {
public:
    size_t size() const { return spans_.size(); }
    bool empty() const { return spans_.empty(); }
    std::string_view operator[](size_t i) const { return {bytes_.data() + spans_[i].Offset, spans_[i].Length}; }

    class const_iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = std::string_view;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = std::string_view;
        const_iterator() = default;
        const_iterator(const WordLines* lines, size_t i) : lines_(lines), i_(i) {}
        std::string_view operator*() const { return (*lines_)[i_]; }
        const_iterator& operator++() { ++i_; return *this; }
        const_iterator operator++(int) { const_iterator old = *this; ++i_; return old; }
        bool operator==(const const_iterator& o) const { return i_ == o.i_; }

    private:
        const WordLines* lines_ = nullptr;
        size_t i_ = 0;
    };
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, spans_.size()}; }

    bool operator==(const std::vector<std::string>& lines) const;

private:
    friend Section ParseSection(std::string bytes, const std::string& path);
    struct Span {
        uint32_t Offset, Length;
    };
    std::string bytes_;  // the whole file; lines are spans of it
    std::vector<Span> spans_;
};

struct Section {
    LengthIndex Index;
    WordLines WordBase;  // the word lines, position 0 being line 4 of the file
};

// Reads and checks a whole section file: N on line 1 must equal the sum of
// the index and the number of word lines, and every group must hold answers
// of its length. A file that disagrees is refused with core::Error naming it.
// The bytes are kept in the section (pass them by move to avoid a copy).
Section ParseSection(std::string bytes, const std::string& path);
Section ReadSection(const std::string& path);

// The bytes of a section file holding these word lines (already grouped and
// sorted); the index is computed from the answers.
std::string FormatSection(const std::vector<std::string>& wordLines);

// "Не обнаружен файл " + path + " текущего раздела данных!"
std::string MissingSectionMessage(const std::string& path);

}  // namespace core
