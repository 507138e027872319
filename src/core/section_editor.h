// The records of one word base section as the section editor keeps them:
// grouped by answer length 2..9, sorted by bytes within a group, with the
// length index kept right by every insertion and deletion.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "core/section.h"

namespace core {

// "База данных уже содержит введённое слово!"
extern const char* const DuplicateWordMessage;

struct SectionRecord {
    std::string Word;      // CP1251 capitals
    std::string Question;  // CP1251, no TAB or line break
    bool operator==(const SectionRecord&) const = default;
};

struct FoundRow {
    bool Found = false;
    int Row = 0;  // the matching row, or the row after which the word belongs
};

// Byte order of words, comparing codes as unsigned bytes.
bool WordLess(std::string_view a, std::string_view b);

// The answer after the answer key rule: small letters become capitals. Raises
// core::Error when a byte would not pass the rule or the length is not 2..9.
std::string CheckedAnswer(std::string_view typed);
// Raises core::Error when a question is empty or holds a TAB or a line break,
// which the file format cannot carry.
void CheckQuestion(std::string_view question);

class SectionRows {
public:
    // Row r (from 1) of the editor's grid is Records[r - 1].
    std::vector<SectionRecord> Records;
    LengthIndex Index;

    int RecordCount() const { return static_cast<int>(Records.size()); }
    const SectionRecord& Row(int row) const { return Records.at(static_cast<size_t>(row - 1)); }
    // The rows of answers of this length: FirstRow..LastRow (empty when LastRow < FirstRow).
    int FirstRow(int length) const { return Index[length].Start + 1; }
    int LastRow(int length) const { return Index[length].Start + Index[length].Count; }

    // Binary search of the rows first..last by their words.
    FoundRow FindWordRow(int first, int last, std::string_view word) const;
    // A new record after row `after` (0 = before the first); the index grows by it.
    void InsertWordRow(int after, std::string word, std::string question);
    // Removes the record of this row; the index shrinks by it.
    void DeleteRow(int row);
    void SetQuestion(int row, std::string question);

    // What "Подтвердить" does with a checked answer and question: the row
    // where the record now stands, or Found when its length group already
    // holds the word (nothing changes then).
    FoundRow AddRecord(const std::string& word, const std::string& question);
    // The row of the word, or 0 when the section does not hold it.
    int RowOfWord(std::string_view word) const;

    // The section file's bytes: counts from the index, rows in the order kept.
    std::string FileBytes() const;
    // Writes FileBytes() atomically; a failure raises core::Error and leaves the old file.
    void Save(const std::string& path) const;
};

// Rows from a section file's bytes. The file must pass ParseSection's check;
// a length group out of byte order is sorted, and `sortedGroups` tells so.
SectionRows SectionRowsOf(std::string_view bytes, const std::string& path, bool* sortedGroups = nullptr);

// Opening a section for editing.
struct OpenedSection {
    enum class State {
        Loaded,   // Rows hold the file
        Missing,  // no such file: an empty section that a save creates
        Unreadable,  // there is a file but it cannot be read: not to be overwritten
        Damaged,  // the file fails the consistency check: not to be overwritten
    };
    State Status = State::Loaded;
    SectionRows Rows;
    bool SortedGroups = false;  // loaded, and some length group had to be sorted
    std::string Message;        // for every state but Loaded, the text for the user
};
OpenedSection OpenSection(const std::string& path);

}  // namespace core
