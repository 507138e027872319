// The section editor's rows: where words go, what deleting leaves, the bytes
// a save writes, and how files out of order or damaged are opened.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/error.h"
#include "core/files.h"
#include "core/section_editor.h"
#include "core/text_encodings.h"
#include "test_support.h"

using core::SectionRows;
using testing_support::TempDir;
using testing_support::W;

namespace {

// The bytes of a section without words: a zero record count, then eight zero counts, tag a for 2
// letters up to tag h for 9. Neither the blank third line nor a final line end is present, and the
// tests compare byte for byte.
const std::string kEmpty = "0\r\na0\tb0\tc0\td0\te0\tf0\tg0\th0";

// Goes through the file form, so the index comes from FormatSection and the rows from the reader
// under test. The words are passed with shorter ones first; "t.bs" is a name for messages and no
// such file is written.
SectionRows RowsOf(const std::vector<std::string>& lines) {
    return core::SectionRowsOf(core::FormatSection(lines), "t.bs");
}

// Keeps row order, so element 0 of the result is row 1.
std::vector<std::string> Words(const SectionRows& rows) {
    std::vector<std::string> v;
    for (const auto& r : rows.Records) v.push_back(r.Word);
    return v;
}

// A section of 2-letter "ДА", 3-letter "ДОМ", "КОТ", and 5-letter "ЛАМПА".
SectionRows Sample() {
    // Tests below count on these rows: ДА 1, ДОМ 2, КОТ 3, ЛАМПА 4. The missing 4-letter group is
    // deliberate input for the insertion tests.
    return RowsOf({W("ДА\t\tСогласие"), W("ДОМ\t\tЖилище"), W("КОТ\t\tМурлыка"), W("ЛАМПА\t\tСвет")});
}

}  // namespace

TEST(SectionRows, FirstWordOfAnEmptyGroupGoesAfterAllShorterWords) {
    SectionRows rows = Sample();
    // No 4-letter words yet: the search ends right after the 3-letter group.
    core::FoundRow at = rows.FindWordRow(rows.FirstRow(4), rows.LastRow(4), W("ЛИСА"));
    // On a miss FindWordRow gives the row the word goes after, here КОТ in row 3. AddRecord gives
    // the row the word then occupies, hence 4 two lines below.
    EXPECT_FALSE(at.Found);
    EXPECT_EQ(at.Row, 3);
    EXPECT_EQ(rows.AddRecord(W("ЛИСА"), W("Рыжая")).Row, 4);
    EXPECT_EQ(Words(rows), (std::vector<std::string>{W("ДА"), W("ДОМ"), W("КОТ"), W("ЛИСА"), W("ЛАМПА")}));
    // One insertion touches three places: the record count goes from 4 to 5, tag c from 0 to 1,
    // and ЛАМПА moves down one line.
    EXPECT_EQ(rows.FileBytes(), "5\r\na1\tb2\tc1\td1\te0\tf0\tg0\th0\r\n\r\n" +
                                    W("ДА\t\tСогласие\r\nДОМ\t\tЖилище\r\nКОТ\t\tМурлыка\r\nЛИСА\t\tРыжая\r\nЛАМПА\t\tСвет"));
    // The first 9-letter word, after everything; the first 2-letter one in an empty section.
    EXPECT_EQ(rows.AddRecord(W("ПАРОХОДИК"), W("Судно")).Row, 6);
    SectionRows empty = RowsOf({});
    EXPECT_EQ(empty.AddRecord(W("ЯК"), W("Бык")).Row, 1);
    // The first word also brings the blank third line, which the empty section lacks.
    EXPECT_EQ(empty.FileBytes(), "1\r\na1\tb0\tc0\td0\te0\tf0\tg0\th0\r\n\r\n" + W("ЯК\t\tБык"));
}

// Each word is added to its own copy of the sample. Д is 0xC4 in CP1251 and G is 0x47, so GOS goes
// before ДОМ to row 2; with signed bytes Д would be negative and GOS would end up after КОТ.
TEST(SectionRows, WordsLandInUnsignedByteOrderWithinTheirGroup) {
    SectionRows rows = Sample();
    // Latin G, O, S are below every Cyrillic code when bytes compare unsigned.
    struct Case {
        std::string word;
        // The row the word occupies after insertion, counted from 1.
        int row;
    } cases[] = {{W("БОР"), 2}, {W("ЖУК"), 3}, {W("ЯЩИК") /*4 letters*/, 4}, {"GOS", 2}, {W("ЮГ"), 2}, {"GO", 1}};
    for (const auto& c : cases) {
        // A fresh copy keeps the expected rows independent of the earlier cases.
        SectionRows r = rows;
        core::FoundRow at = r.AddRecord(c.word, "q");
        EXPECT_FALSE(at.Found);
        EXPECT_EQ(at.Row, c.row) << cp1251::toUtf8(c.word);
        EXPECT_EQ(r.Row(c.row).Word, c.word);
        EXPECT_NO_THROW(core::SectionRowsOf(r.FileBytes(), "t.bs"));  // still a consistent file
    }
    // Many insertions keep every group sorted and the file consistent.
    SectionRows r = rows;
    // Words arrive unsorted for three groups: ЯР with 2 letters, ЖУК, ВОЛ and БУК with 3, АЛЬТ
    // with 4.
    for (const char* w : {"ЖУК", "АЛЬТ", "ЯР", "ВОЛ", "БУК"}) r.AddRecord(W(w), "q");
    // Starts as true so that the check below passes only if the reader really reports that no
    // group needed sorting.
    bool sorted = true;
    core::SectionRowsOf(r.FileBytes(), "t.bs", &sorted);
    EXPECT_FALSE(sorted);
}

// Duplicates are decided by the word alone: КОТ comes with a different question and is still
// refused, and its old question stays.
TEST(SectionRows, DuplicateInItsGroupIsFoundAndNothingChanges) {
    SectionRows rows = Sample();
    const SectionRows before = rows;
    core::FoundRow at = rows.AddRecord(W("КОТ"), W("Другой вопрос"));
    EXPECT_TRUE(at.Found);
    EXPECT_EQ(at.Row, 3);
    EXPECT_EQ(rows.Records, before.Records);
    EXPECT_EQ(rows.Index, before.Index);
    EXPECT_EQ(rows.RowOfWord(W("ЛАМПА")), 4);
    // ЛАМП is a prefix of ЛАМПА but has four letters, and a prefix is no match. Row 0 means the
    // word is absent, since rows count from 1.
    EXPECT_EQ(rows.RowOfWord(W("ЛАМП")), 0);
    // Another section does not hold it: there it is added.
    SectionRows other = RowsOf({W("ДА\t\tСогласие")});
    EXPECT_FALSE(other.AddRecord(W("КОТ"), W("Мурлыка")).Found);
}

TEST(SectionRows, DeletingTheOnlyRecordSavesTheEmptySectionBytes) {
    TempDir dir;
    const std::string path = dir.File("one.bs", core::FormatSection({W("ДОМ\t\tЖилище")}));
    core::OpenedSection s = core::OpenSection(path);
    ASSERT_EQ(s.Status, core::OpenedSection::State::Loaded);
    s.Rows.DeleteRow(1);
    s.Rows.Save(path);
    // Removing the last word must also drop the blank line and the line end after the index.
    EXPECT_EQ(core::ReadFileBytes(path), kEmpty);
    EXPECT_EQ(core::OpenSection(path).Rows.RecordCount(), 0);
}

TEST(SectionRows, DeleteAndChangeKeepTheIndexAndTheFileConsistent) {
    SectionRows rows = Sample();
    rows.DeleteRow(2);  // ДОМ
    // КОТ moved up from row 3 to row 2 when ДОМ went, so row 2 now means КОТ.
    rows.SetQuestion(2, W("Кошка"));
    EXPECT_EQ(rows.Index[3].Count, 1);
    // Start is the number of words in shorter groups: ДА and КОТ make 2, where it was 3 before the
    // deletion.
    EXPECT_EQ(rows.Index[5].Start, 2);
    const std::string bytes = rows.FileBytes();
    EXPECT_EQ(bytes, "3\r\na1\tb1\tc0\td1\te0\tf0\tg0\th0\r\n\r\n" + W("ДА\t\tСогласие\r\nКОТ\t\tКошка\r\nЛАМПА\t\tСвет"));
    // Three rows remain, so 4 is just past the end; row 0 below is just before the beginning.
    EXPECT_THROW(rows.DeleteRow(4), core::Error);
    EXPECT_THROW(rows.SetQuestion(0, "q"), core::Error);
}

TEST(SectionRows, SavedShippedSectionRoundTripsByteForByte) {
    // Every shipped section opens in order and is written back unchanged:
    // first line the record count, index counts adding up, no final line end.
    for (const auto& info : core::Sections) {
        const std::string path = std::string(TAVRIMO_DATA) + "/Base/" + info.File;
        core::OpenedSection s = core::OpenSection(path);
        ASSERT_EQ(s.Status, core::OpenedSection::State::Loaded) << info.File << ": " << s.Message;
        // A group sorted on load would be written in another order, and the byte comparison below
        // would then fail.
        EXPECT_FALSE(s.SortedGroups) << info.File;
        // Built in memory; the shipped files are read here and never saved.
        const std::string bytes = s.Rows.FileBytes();
        EXPECT_EQ(bytes, core::ReadFileBytes(path)) << info.File;
        EXPECT_EQ(bytes.substr(0, bytes.find('\r')), std::to_string(s.Rows.RecordCount()));
        EXPECT_NE(bytes.back(), '\n');
    }
}

TEST(SectionRows, GroupOutOfOrderIsSortedOnLoadAndWrittenSorted) {
    TempDir dir;
    // Both groups are out of order: ЯК before ДА, and КОТ before ДОМ. The lengths themselves still
    // ascend, which sorting inside a group relies on.
    const std::string path = dir.File("u.bs", core::FormatSection({W("ЯК\t\tБык"), W("ДА\t\tСогласие"), W("КОТ\t\tМурлыка"),
                                                                     W("ДОМ\t\tЖилище")}));
    core::OpenedSection s = core::OpenSection(path);
    ASSERT_EQ(s.Status, core::OpenedSection::State::Loaded);
    EXPECT_TRUE(s.SortedGroups);
    EXPECT_EQ(Words(s.Rows), (std::vector<std::string>{W("ДА"), W("ЯК"), W("ДОМ"), W("КОТ")}));
    // The duplicate check now finds words of the formerly unsorted group.
    EXPECT_TRUE(s.Rows.AddRecord(W("ЯК"), "q").Found);
    // Е follows Д, so ЕЖ goes between ДА and ЯК. The refused ЯК above added no row.
    EXPECT_EQ(s.Rows.AddRecord(W("ЕЖ"), "q").Row, 2);
    s.Rows.Save(path);
    EXPECT_FALSE(core::OpenSection(path).SortedGroups);
}

TEST(SectionRows, MissingUnreadableAndDamagedFilesOpenWithAMessage) {
    TempDir dir;
    core::OpenedSection missing = core::OpenSection(dir.Path("none.bs"));
    EXPECT_EQ(missing.Status, core::OpenedSection::State::Missing);
    EXPECT_EQ(missing.Message, core::MissingSectionMessage(dir.Path("none.bs")));
    EXPECT_EQ(missing.Rows.RecordCount(), 0);

    std::filesystem::create_directory(dir.Path("folder.bs"));
    // Whether a folder counts as missing or damaged is left open; it must not pass as loaded.
    EXPECT_NE(core::OpenSection(dir.Path("folder.bs")).Status, core::OpenedSection::State::Loaded);

    // The first file promises three words and holds one. The second has two tabs after a1, where
    // one separator is allowed.
    for (const std::string& bytes : {std::string("3\r\na1\tb0\tc0\td0\te0\tf0\tg0\th0\r\n\r\n") + W("ДА\t\tq"),
                                    std::string("1\r\na1\t\tb0\tc0\td0\te0\tf0\tg0\th0\r\n\r\n") + W("ДА\t\tq")}) {
        const std::string path = dir.File("bad.bs", bytes);
        core::OpenedSection bad = core::OpenSection(path);
        EXPECT_EQ(bad.Status, core::OpenedSection::State::Damaged);
        EXPECT_NE(bad.Message.find(path), std::string::npos) << bad.Message;
        // A failed open hands back empty rows, not the part read before the fault.
        EXPECT_EQ(bad.Rows.RecordCount(), 0);
    }
}

TEST(SectionRows, FailedSaveLeavesTheFileAndRaises) {
    TempDir dir;
    SectionRows rows = Sample();
    // The target is a folder: the rename cannot happen and nothing is left behind.
    std::filesystem::create_directories(dir.Path("Base.bs/inner"));
    EXPECT_THROW(rows.Save(dir.Path("Base.bs")), core::Error);
    EXPECT_TRUE(std::filesystem::is_directory(dir.Path("Base.bs/inner")));
    // Counts the entries directly in the folder, without descending. Base.bs is the one expected;
    // a temporary file left by the save would make it two.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1);
    EXPECT_THROW(rows.Save(dir.Path("no/such/folder.bs")), core::Error);
}

TEST(SectionRows, AnswersAndQuestionsAreChecked) {
    EXPECT_EQ(core::CheckedAnswer(W("лиса")), W("ЛИСА"));
    EXPECT_EQ(core::CheckedAnswer("GOS"), "GOS");
    // Refused in turn: one letter twice, ten letters, Ё inside a word of allowed length, a hyphen
    // with a digit, lowercase Latin (unlike Cyrillic, it is not raised to capitals), a space, and
    // nothing at all.
    for (const std::string& bad : {W("Ё"), W("А"), W("АБВГДЕЖЗИК"), W("ЁЖ"), W("ДОМ-2"), std::string("dom"), W("ДО М"),
                                  std::string("")}) {
        EXPECT_THROW(core::CheckedAnswer(bad), core::Error) << cp1251::toUtf8(bad);
    }
    EXPECT_NO_THROW(core::CheckQuestion(W("Жилище?")));
    // A word line separates its fields with tabs and ends at a line break, so a question
    // containing either could not be read back as one field.
    for (const char* bad : {"", "a\tb", "a\r\nb", "a\nb"}) EXPECT_THROW(core::CheckQuestion(bad), core::Error) << bad;
}

TEST(TextEncodings, LegacyRussianCodePagesBecomeCp1251) {
    // Ё is included because its code lies apart from the other letters in these single-byte code
    // pages.
    const std::string expected = W("Ёжик\tЛес");
    EXPECT_EQ(core::ToCp1251("\xB3\xD6\xC9\xCB\x09\xEC\xC5\xD3", core::TextEncoding::Koi8r), expected);
    EXPECT_EQ(core::ToCp1251("\xF0\xA6\xA8\xAA\x09\x8B\xA5\xE1", core::TextEncoding::Cp866), expected);
    EXPECT_EQ(core::ToCp1251("Ёжик\tЛес", core::TextEncoding::Utf8), expected);
    EXPECT_EQ(core::ToCp1251(expected, core::TextEncoding::Cp1251), expected);
    // Pseudographics of KOI8-R and invalid UTF-8 have no CP1251 form.
    EXPECT_FALSE(core::ToCp1251("\x80", core::TextEncoding::Koi8r));
    // 0xC3 opens a two-byte UTF-8 sequence whose second byte never comes.
    EXPECT_FALSE(core::ToCp1251("\xC3", core::TextEncoding::Utf8));
    EXPECT_EQ(core::TextEncodingNamed("koi8-r"), core::TextEncoding::Koi8r);
    EXPECT_FALSE(core::TextEncodingNamed("latin1"));
}
