// The section editor's rows: the binary search and insertion of the editor,
// deletion, and writing the section back in its exact file format.
#include "core/section_editor.h"

#include <algorithm>
#include <cerrno>
#include <sys/stat.h>

#include "core/error.h"
#include "core/files.h"
#include "core/key_filter.h"

namespace core {

const char* const DuplicateWordMessage = "База данных уже содержит введённое слово!";

bool WordLess(std::string_view a, std::string_view b) {
    // char_traits<char> compares as unsigned char, like a plain string compare of codes.
    return a.compare(b) < 0;
}

// Each byte goes through AnswerKeyFilter and the filter's result, not the typed byte, is stored,
// so the word is already in its final form here. Results 0 and 8 are both refused, so neither can
// become a byte of the word. The length is tested last, on the filtered word.
std::string CheckedAnswer(std::string_view typed) {
    std::string word;
    for (char c : typed) {
        const char passed = AnswerKeyFilter(c);
        if (passed == 0 || passed == 8)
            throw Error("Ответ может состоять только из русских букв (кроме Ё) и латинских G, O, S.");
        word += passed;
    }
    if (word.size() < MinAnswerLength || word.size() > MaxAnswerLength)
        throw Error("Ответ должен содержать от 2 до 9 букв.");
    return word;
}

void CheckQuestion(std::string_view question) {
    if (question.empty()) throw Error("Вопрос не может быть пустым.");
    if (question.find_first_of("\t\r\n") != std::string_view::npos)
        throw Error("Вопрос не может содержать табуляцию или перевод строки.");
}

// Both ends are inclusive and the rows between them must already be sorted by WordLess, because
// the search halves the range with that same order.
FoundRow SectionRows::FindWordRow(int first, int last, std::string_view word) const {
    int mid = (first + last) / 2;
    while (first <= last) {
        std::string_view probe = Row(mid).Word;
        if (probe == word) return {true, mid};
        if (WordLess(word, probe))
            last = mid - 1;
        else
            first = mid + 1;
        mid = (first + last) / 2;
    }
    // On a miss, `first` has moved just past the last smaller word. With rows 5..7 and a word that
    // belongs between rows 5 and 6, mid goes 6, then 5, the loop ends with first = 6 and the
    // result is 5. For an empty group the result is the last row before that group, or 0 at the
    // top.
    return {false, first - 1};
}

// Neither order nor duplicates are tested here; the caller has to pass the row that FindWordRow
// gave, or later binary searches would miss words.
void SectionRows::InsertWordRow(int after, std::string word, std::string question) {
    if (after < 0 || after > RecordCount()) throw Error("Неверное место вставки записи.");
    // Taken now because the word is moved away before the index is adjusted.
    const int length = static_cast<int>(word.size());
    if (length < MinAnswerLength || length > MaxAnswerLength) throw Error("Ответ должен содержать от 2 до 9 букв.");
    // `after` counts rows from 1, so it equals the 0-based position of the new record: after = 0
    // inserts at the front, after = RecordCount() appends.
    Records.insert(Records.begin() + after, SectionRecord{std::move(word), std::move(question)});
    AdjustLengthIndex(Index, length, '+');
}

void SectionRows::DeleteRow(int row) {
    if (row < 1 || row > RecordCount()) throw Error("Нет записи для удаления.");
    // Read before the erase, since the row then belongs to the next record or to none.
    const int length = static_cast<int>(Row(row).Word.size());
    Records.erase(Records.begin() + (row - 1));
    AdjustLengthIndex(Index, length, '-');
}

void SectionRows::SetQuestion(int row, std::string question) {
    if (row < 1 || row > RecordCount()) throw Error("Нет записи для изменения.");
    Records[static_cast<size_t>(row - 1)].Question = std::move(question);
}

// Expects a word that CheckedAnswer has passed, since its length selects the group to search.
FoundRow SectionRows::AddRecord(const std::string& word, const std::string& question) {
    const int length = static_cast<int>(word.size());
    FoundRow at = FindWordRow(FirstRow(length), LastRow(length), word);
    if (at.Found) return at;
    InsertWordRow(at.Row, word, question);
    // The new record stands one row below the row it was inserted after.
    return {false, at.Row + 1};
}

int SectionRows::RowOfWord(std::string_view word) const {
    const int length = static_cast<int>(word.size());
    // Tested before the group is looked up, because the length is used as a subscript of the
    // index.
    if (length < MinAnswerLength || length > MaxAnswerLength) return 0;
    FoundRow at = FindWordRow(FirstRow(length), LastRow(length), word);
    return at.Found ? at.Row : 0;
}

std::string SectionRows::FileBytes() const {
    // The index is kept by every change; if it ever disagreed with the rows the
    // file would mislead the fill, so refuse rather than write it.
    int32_t start = 0;
    for (int l = MinAnswerLength; l <= MaxAnswerLength; ++l) {
        // Groups must follow one another without gaps from 0: counts of 3 and 2 for lengths 2 and
        // 3 need starts 0 and 3, and the next group starts at 5.
        if (Index[l].Start != start || Index[l].Count < 0) throw Error("Указатель длин раздела не согласован с записями.");
        // The row bound is tested before Row() is called, so a count that is too large gives the
        // message below and not an out_of_range exception.
        for (int r = FirstRow(l); r <= LastRow(l); ++r)
            if (r > RecordCount() || Row(r).Word.size() != static_cast<size_t>(l))
                throw Error("Указатель длин раздела не согласован с записями.");
        start += Index[l].Count;
    }
    // Catches records left over after the last group, which the loop above does not visit.
    if (start != RecordCount()) throw Error("Указатель длин раздела не согласован с записями.");

    std::string out = std::to_string(RecordCount()) + "\r\n";
    for (int l = MinAnswerLength; l <= MaxAnswerLength; ++l) {
        // Lengths 2..9 are labelled with the letters a..h.
        out += static_cast<char>('a' + l - MinAnswerLength);
        out += std::to_string(Index[l].Count);
        if (l < MaxAnswerLength) out += '\t';
    }
    if (Records.empty()) return out;
    out += "\r\n\r\n";
    for (size_t i = 0; i < Records.size(); ++i) {
        // The break goes before each record but the first, so the file ends right after the last
        // question.
        if (i) out += "\r\n";
        out += Records[i].Word;
        out += "\t\t";
        out += Records[i].Question;
    }
    return out;
}

void SectionRows::Save(const std::string& path) const { WriteFileAtomic(path, FileBytes()); }

SectionRows SectionRowsOf(std::string_view bytes, const std::string& path, bool* sortedGroups) {
    Section section = ParseSection(std::string(bytes), path);
    SectionRows rows;
    rows.Index = section.Index;
    rows.Records.reserve(section.WordBase.size());
    // Word and question are copied into strings of their own, because `section` ends with this
    // function.
    for (std::string_view line : section.WordBase)
        rows.Records.push_back({std::string(AnswerOf(line)), std::string(QuestionOf(line))});
    bool sorted = false;
    for (int l = MinAnswerLength; l <= MaxAnswerLength; ++l) {
        auto first = rows.Records.begin() + rows.Index[l].Start;
        auto last = first + rows.Index[l].Count;
        auto less = [](const SectionRecord& a, const SectionRecord& b) { return WordLess(a.Word, b.Word); };
        if (!std::is_sorted(first, last, less)) {
            // Reordering inside one group leaves its start and count true, so the index needs no
            // change. The stable sort keeps equal words in their file order.
            std::stable_sort(first, last, less);
            sorted = true;
        }
    }
    if (sortedGroups) *sortedGroups = sorted;
    return rows;
}

OpenedSection OpenSection(const std::string& path) {
    OpenedSection opened;
    LengthIndex probe;
    bool readable = false;
    try {
        readable = ReadLengthIndex(path, probe);
    } catch (const Error&) {
        readable = true;  // opened; the full check below names the fault
    }
    if (!readable) {
        struct stat st {};
        // Only ENOENT means that no file is there. Any other stat failure, or a stat that
        // succeeds, gives Unreadable, so a file that exists is not taken for a new section.
        const bool missing = ::stat(path.c_str(), &st) != 0 && errno == ENOENT;
        opened.Status = missing ? OpenedSection::State::Missing : OpenedSection::State::Unreadable;
        opened.Message = MissingSectionMessage(path);
        opened.Rows.Index = LengthIndex{};
        return opened;
    }
    try {
        // A core::Error from either the read or the parse ends as Damaged, with its text as the
        // message and empty rows.
        opened.Rows = SectionRowsOf(ReadFileBytes(path, SectionFileLimit), path, &opened.SortedGroups);
    } catch (const Error& e) {
        opened.Status = OpenedSection::State::Damaged;
        opened.Rows = SectionRows{};
        opened.Message = e.what();
    }
    return opened;
}

}  // namespace core
