#include <gtest/gtest.h>

#include <random>

#include "core/answer_search.h"
#include "core/error.h"
#include "core/key_filter.h"
#include "core/record_editor.h"
#include "test_support.h"

using core::Crossword;
using core::StartCell;
using testing_support::PlaceCodes;
using testing_support::W;

namespace {

// A filled 5 x 4 crossword:
//   С Л О Н Ы      1 across (5) and 1 down (4) start at (1,1): a double start
//   О . . О .      2 down (3) starts at (4,1) inside 1 across
//   Р Е К С .      3 across (4) starts at (1,3) inside 1 down; (4,3) is shared
//   Т . . . .
Crossword Fixture() {
    Crossword d;
    auto& b = d.Board;
    b.ColCount = 5;
    b.RowCount = 4;
    // The arguments after the grid are 2 for across or 3 for down, the column, the row and the
    // length. Words placed over one another share cells, which is how (1,1) comes to hold 2534.
    PlaceCodes(b.CodeGrid, 2, 1, 1, 5);
    PlaceCodes(b.CodeGrid, 3, 1, 1, 4);
    PlaceCodes(b.CodeGrid, 3, 4, 1, 3);
    PlaceCodes(b.CodeGrid, 2, 1, 3, 4);
    const char* rows[] = {"СЛОНЫ", "О00О0", "РЕКС0", "Т0000"};
    for (int r = 1; r <= 4; ++r) {
        std::string s = W(rows[r - 1]);
        // The strings count from 0 and the grid from 1. W gives one byte per letter, without which
        // s[c - 1] would not be column c. The "0" characters only keep the columns aligned, since
        // cells without a code get NoCell.
        for (int c = 1; c <= 5; ++c) b.LetterGrid[c][r] = b.CodeGrid[c][r] ? s[c - 1] : core::NoCell;
    }
    b.DeriveSlots();
    d.QuestionLines = {"H", W("1. *Большие животные*"), W("3. *Кличка*"), "m1", "m2", "m3",
                       W("1. *Разновидность*"), W("2. *Орган обоняния*")};
    d.HorizontalQuestionCount = 2;
    d.BoardFilled = true;
    d.States.EditRecord = true;
    return d;
}

// Returns the raw bytes, so in the expected strings NoCell reads as "0" and a cleared letter as a
// space.
std::string Row(const Crossword& d, int r) {
    std::string s;
    for (int c = 1; c <= d.Board.ColCount; ++c) s += d.Board.LetterGrid[c][r];
    return s;
}
std::string Col(const Crossword& d, int c) {
    std::string s;
    for (int r = 1; r <= d.Board.RowCount; ++r) s += d.Board.LetterGrid[c][r];
    return s;
}

}  // namespace

TEST(RecordEditor, FixtureHasTheCodesTheWalksRead) {
    Crossword d = Fixture();
    // 2534 joins 25, across with length 5, and 34, down with length 4. At (4,1) the code tells
    // only of the down word, although 1 across runs through it, so crossing words have to be found
    // by walking.
    EXPECT_EQ(d.Board.CodeGrid[1][1], 2534);
    EXPECT_EQ(d.Board.CodeGrid[4][1], 33);
    EXPECT_EQ(d.Board.CodeGrid[1][3], 24);
    EXPECT_EQ(d.Board.CodeGrid[4][3], 4);
    // The double start counts once.
    EXPECT_EQ(core::CountStartCells(d.Board), 3);
}

TEST(RecordEditor, FindNumberButtonComparesTheCaptionText) {
    Crossword d = Fixture();
    EXPECT_EQ(core::FindNumberButton(d.Board, "1"), (StartCell{1, 1}));
    EXPECT_EQ(core::FindNumberButton(d.Board, "2"), (StartCell{4, 1}));
    EXPECT_EQ(core::FindNumberButton(d.Board, "3"), (StartCell{1, 3}));
    // "02" and "1 " fail because text is compared, not numbers; a failed search returns a default
    // StartCell.
    for (const char* none : {"4", "", "02", "1 "}) EXPECT_EQ(core::FindNumberButton(d.Board, none), StartCell{}) << none;
}

TEST(RecordEditor, MasksShowLettersOfFilledCrossingWordsOnly) {
    Crossword d = Fixture();
    // Columns 1 and 4 lie in the filled words 1 down and 2 down, so their letters show. Columns 2,
    // 3 and 5 have no down word and stay free.
    EXPECT_EQ(core::BuildHorizontalMask(d, 1, 1, 5), W("С**Н*"));
    EXPECT_EQ(core::BuildVerticalMask(d, 1, 1, 4), W("С*Р*"));
    EXPECT_EQ(core::BuildHorizontalMask(d, 1, 3, 4), W("Р**С"));  // walks up to both down words
    EXPECT_EQ(core::BuildVerticalMask(d, 4, 1, 3), W("Н*С"));     // walks left to both across words

    d.QuestionLines[7] = "2. *???*";  // 2 down unfilled: its letters are free
    EXPECT_EQ(core::BuildHorizontalMask(d, 1, 1, 5), W("С****"));
    EXPECT_EQ(core::BuildHorizontalMask(d, 1, 3, 4), W("Р***"));
    // A cell without a letter is free even under a filled word.
    d.Board.LetterGrid[1][3] = core::EmptyCell;
    EXPECT_EQ(core::BuildVerticalMask(d, 1, 1, 4), W("С***"));
}

TEST(RecordEditor, DoubleStartWorksAlongTheChosenDirection) {
    Crossword d = Fixture();
    core::Record h = core::LoadRecord(d, {1, 1}, 'H');
    EXPECT_EQ(h.Direction, 'H');
    EXPECT_EQ(h.Length, 5);
    EXPECT_EQ(h.EditLine, 1);
    EXPECT_EQ(h.Mask, W("С**Н*"));
    EXPECT_EQ(h.Question, W("Большие животные"));

    core::Record v = core::LoadRecord(d, {1, 1}, 'V');
    EXPECT_EQ(v.Direction, 'V');
    EXPECT_EQ(v.Length, 4);
    EXPECT_EQ(v.EditLine, 6);
    EXPECT_EQ(v.Mask, W("С*Р*"));
    EXPECT_EQ(v.Question, W("Разновидность"));

    // "СУРА" keeps the С and Р that the mask "С*Р*" locks and changes just the two free cells, so
    // the across words stay intact.
    ASSERT_EQ(core::ApplyRecordChange(d, v, W("СУРА"), W("Название главы")), core::ChangeResult::Applied);
    EXPECT_EQ(Col(d, 1), W("СУРА"));
    EXPECT_EQ(Row(d, 1), W("СЛОНЫ"));
    EXPECT_EQ(d.QuestionLines[6], W("1. *Название главы*"));
    EXPECT_EQ(d.QuestionLines[1], W("1. *Большие животные*"));
}

TEST(RecordEditor, AnswerMustFitTheMask) {
    // An empty answer fits even this mask, as it stands for leaving the letters alone. Otherwise
    // the length must be equal and the locked letters must agree: "ТЛОНЫ" breaks the first,
    // "СЛОКЫ" the fourth.
    struct Case { const char* answer; bool fits; } cases[] = {
        {"", true}, {"СЛОНЫ", true}, {"САМНА", true}, {"СЛОН", false}, {"СЛОНЫЫ", false},
        {"ТЛОНЫ", false}, {"СЛОКЫ", false},
    };
    for (const auto& c : cases) EXPECT_EQ(core::MatchesMask(W(c.answer), W("С**Н*")), c.fits) << c.answer;
    EXPECT_FALSE(core::MatchesMask(W("А"), ""));

    Crossword d = Fixture();
    const Crossword before = d;
    core::Record rec = core::LoadRecord(d, {1, 1}, 'H');
    // A refused answer must hold back the question too, so "x" is not written and no unsaved mark
    // is set. That is why the same record can be used again below.
    EXPECT_EQ(core::ApplyRecordChange(d, rec, W("СЛОН"), "x"), core::ChangeResult::MaskMismatch);
    EXPECT_EQ(d.Board.LetterGrid, before.Board.LetterGrid);
    EXPECT_EQ(d.QuestionLines, before.QuestionLines);
    EXPECT_FALSE(core::PictureUnsaved(d.States));

    ASSERT_EQ(core::ApplyRecordChange(d, rec, W("САМНА"), W("Вид бабочки")), core::ChangeResult::Applied);
    EXPECT_EQ(Row(d, 1), W("САМНА"));
    EXPECT_EQ(d.QuestionLines[1], W("1. *Вид бабочки*"));
    EXPECT_TRUE(core::PictureUnsaved(d.States));
    // No project path is set on this crossword, so only the picture is marked; the next test sets
    // one and expects both marks.
    EXPECT_FALSE(core::ImportUnsaved(d.States));
}

TEST(RecordEditor, EmptyAnswerChangesOnlyTheQuestionAndImportIsMarked) {
    Crossword d = Fixture();
    d.ImportedProjectPath = "/tmp/p/Main.cpr";
    const auto letters = d.Board.LetterGrid;
    core::Record rec = core::LoadRecord(d, {4, 1}, 'H');
    ASSERT_EQ(rec.Direction, 'V');  // the chosen direction only matters on a double start
    ASSERT_EQ(core::ApplyRecordChange(d, rec, "", W("Часть лица")), core::ChangeResult::Applied);
    EXPECT_EQ(d.Board.LetterGrid, letters);
    EXPECT_EQ(d.QuestionLines[7], W("2. *Часть лица*"));
    EXPECT_TRUE(core::PictureUnsaved(d.States));
    EXPECT_TRUE(core::ImportUnsaved(d.States));
}

TEST(RecordEditor, QuestionTextRoundTrip) {
    std::vector<std::string> lines = {"H", "7. *???*", "8. *a*b*", "9. *Вопрос*"};
    EXPECT_EQ(core::ExtractQuestion(lines, 1), "???");
    EXPECT_EQ(core::ExtractQuestion(lines, 2), "a*b");  // only the closing star goes
    EXPECT_EQ(core::ExtractQuestion(lines, 3), "Вопрос");
    // A line index past the end gives an empty text.
    EXPECT_EQ(core::ExtractQuestion(lines, 9), "");
    core::ReplaceQuestion(lines, 1, "???");
    EXPECT_EQ(lines[1], "7. *???*");  // stays the unfilled form
    // CR, LF and tab each turn into one space, hence the two spaces after "two". The question has
    // to stay on a single line, because words are found by their position in the line blocks.
    core::ReplaceQuestion(lines, 3, "two\r\nlines\tand tab");
    EXPECT_EQ(lines[3], "9. *two  lines and tab*");
    EXPECT_EQ(lines.size(), 4u);
}

TEST(RecordEditor, UnfilledRecordKeepsItsUnfilledFormUnderQuestionMarks) {
    Crossword d = Fixture();
    d.QuestionLines[2] = "3. *???*";
    core::Record rec = core::LoadRecord(d, {1, 3}, 'H');
    EXPECT_EQ(rec.Question, "???");
    ASSERT_EQ(core::ApplyRecordChange(d, rec, W("РОСС"), rec.Question), core::ChangeResult::Applied);
    EXPECT_EQ(Row(d, 3), W("РОСС0"));
    EXPECT_EQ(d.QuestionLines[2], "3. *???*");
    // 3 across counts as unfilled, so 2 down may now change the shared cell.
    EXPECT_EQ(core::BuildVerticalMask(d, 4, 1, 3), W("Н**"));
}

TEST(RecordEditor, FindQuestionLineSearchesOneBlock) {
    std::vector<std::string> lines = {"H", "1. *a*", "4. *b*", "9. *c*", "12. *d*", "m", "m", "m", "2. *e*"};
    struct Case { int first, last, number, line; } cases[] = {
        {1, 4, 1, 1}, {1, 4, 4, 2}, {1, 4, 9, 3}, {1, 4, 12, 4}, {1, 4, 5, 0}, {1, 4, 13, 0},
        {8, 8, 2, 8}, {8, 20, 2, 8}, {9, 8, 2, 0}, {0, 4, 1, 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(core::FindQuestionLine(lines, c.first, c.last, c.number), c.line) << c.first << " " << c.number;
    lines[2] = "four *b*";  // no number before a '.'
    EXPECT_EQ(core::FindQuestionLine(lines, 1, 4, 4), 0);
}

TEST(RecordEditor, QuestionTextOutOfLayoutGivesAnEmptyRecord) {
    Crossword d = Fixture();
    d.QuestionLines = {"H", "garbage", "1 no dot", "m"};  // a hand-edited project
    d.HorizontalQuestionCount = 2;
    for (char dir : {'H', 'V'}) {
        core::Record rec = core::LoadRecord(d, {1, 1}, dir);
        EXPECT_EQ(rec.Mask, "");
        EXPECT_EQ(rec.Question, "");
        EXPECT_EQ(rec.EditLine, 0);
        // The empty mask turns away a real answer, while an empty one passes it. EditLine 0 then
        // keeps the question from being written anywhere.
        EXPECT_EQ(core::ApplyRecordChange(d, rec, W("СЛОНЫ"), "x"), core::ChangeResult::MaskMismatch);
        const auto lines = d.QuestionLines;
        EXPECT_EQ(core::ApplyRecordChange(d, rec, "", "x"), core::ChangeResult::Applied);
        EXPECT_EQ(d.QuestionLines, lines);
    }
    // A line with a number but without the starred question is not edited either.
    d.QuestionLines = {"H", "1. text", "m", "m", "m"};
    d.HorizontalQuestionCount = 1;
    EXPECT_EQ(core::LoadRecord(d, {1, 1}, 'H').EditLine, 0);
    // A cell that starts no word, and a HorizontalQuestionCount past the lines.
    EXPECT_EQ(core::LoadRecord(d, {2, 1}, 'H').Direction, 0);
    // {0, 0} is what FindNumberButton returns when nothing matches, so its result can be passed
    // straight on.
    EXPECT_EQ(core::LoadRecord(d, {0, 0}, 'H').Direction, 0);
    d.HorizontalQuestionCount = 200;
    EXPECT_EQ(core::LoadRecord(d, {1, 1}, 'V').Mask, "");
}

TEST(RecordEditor, ClearWordKeepsLettersOfFilledCrossingWords) {
    Crossword d = Fixture();
    d.QuestionLines[7] = "2. *???*";
    // The return value is the direction really cleared, or 0 when the cell starts no word.
    EXPECT_EQ(core::ClearWord(d, {1, 1}, 'H'), 'H');
    EXPECT_EQ(Row(d, 1), W("С    "));  // 1 down filled keeps С; 2 down unfilled loses Н
    EXPECT_EQ(d.QuestionLines[1], "1. *???*");
    EXPECT_EQ(d.QuestionLines[6], W("1. *Разновидность*"));
    EXPECT_TRUE(core::PictureUnsaved(d.States));

    Crossword e = Fixture();
    EXPECT_EQ(core::ClearWord(e, {1, 3}, 'H'), 'H');
    EXPECT_EQ(Row(e, 3), W("Р  С0"));  // both down words filled
    EXPECT_EQ(e.QuestionLines[2], "3. *???*");

    // The clears on this crossword build on one another, so their order matters. 3 across was
    // cleared first, which frees the shared С at (4,3) for 2 down to remove, while Н stays locked
    // by 1 across.
    EXPECT_EQ(core::ClearWord(e, {4, 1}, 'H'), 'V');  // 1 across filled, 3 across now unfilled
    EXPECT_EQ(Col(e, 4), W("Н  0"));
    EXPECT_EQ(e.QuestionLines[7], "2. *???*");

    EXPECT_EQ(core::ClearWord(e, {1, 1}, 'V'), 'V');  // 1 across filled, 3 across unfilled
    EXPECT_EQ(Col(e, 1), W("С   "));
    EXPECT_EQ(e.QuestionLines[6], "1. *???*");
    EXPECT_EQ(core::ClearWord(e, {1, 1}, 'H'), 'H');  // every crossing unfilled now
    EXPECT_EQ(Row(e, 1), "     ");

    const auto letters = e.Board.LetterGrid;
    EXPECT_EQ(core::ClearWord(e, {2, 1}, 'H'), 0);  // not a start cell
    EXPECT_EQ(e.Board.LetterGrid, letters);
}

TEST(RecordEditor, CrossingWalksStopAtTheGridEdgeAndAtGaps) {
    // Not drawn by the template editor: three across words stacked in rows
    // 1..3, so every walk up from row 3 runs to the top edge without meeting
    // a down word; in row 4 a gap at (2,4) lies between an across start and
    // a down start whose left neighbour is a letter cell.
    Crossword d;
    auto& b = d.Board;
    b.ColCount = 4;
    b.RowCount = 5;
    for (int r = 1; r <= 3; ++r) PlaceCodes(b.CodeGrid, 2, 1, r, 3);
    b.CodeGrid[1][4] = 22;
    b.CodeGrid[3][4] = 1;
    b.CodeGrid[4][4] = 32;
    b.CodeGrid[4][5] = 1;
    for (int c = 1; c <= 4; ++c)
        for (int r = 1; r <= 5; ++r) b.LetterGrid[c][r] = b.CodeGrid[c][r] ? 'A' : core::NoCell;
    d.QuestionLines = {"H", "1. *a*", "2. *b*", "3. *c*", "4. *d*", "m", "m", "m", "5. *e*"};
    d.HorizontalQuestionCount = 4;
    EXPECT_EQ(core::BuildHorizontalMask(d, 1, 3, 3), "***");
    EXPECT_EQ(core::BuildVerticalMask(d, 1, 1, 3), "AAA");  // each cell starts a filled across word
    // From (4,4) the walk passes (3,4) and meets the gap at (2,4). If it went on to the 22 at
    // (1,4), it would wrongly lock the cell to 4 across.
    EXPECT_EQ(core::BuildVerticalMask(d, 4, 4, 2), "**");   // the walk left stops at the gap
    EXPECT_EQ(core::ClearWord(d, {1, 3}, 'H'), 'H');
    EXPECT_EQ(Row(d, 3), "   0");
}

TEST(RecordEditor, LimitsOfTheByteCountersAreRefused) {
    Crossword d = Fixture();
    EXPECT_NO_THROW(core::CheckRecordLimits(d));
    // 256 lines are still allowed, as the last index is 255 and fits a byte; one more is refused.
    d.QuestionLines.resize(256, "m");
    EXPECT_NO_THROW(core::CheckRecordLimits(d));
    d.QuestionLines.push_back("m");
    EXPECT_THROW(core::CheckRecordLimits(d), core::Error);

    Crossword big;
    for (int c = 1; c <= 40; ++c)
        for (int r = 1; r <= 7; ++r) big.Board.CodeGrid[c][r] = 22;  // 280 start cells
    // This crossword has no question lines, so the refusal comes from the start cells alone.
    EXPECT_THROW(core::CheckRecordLimits(big), core::Error);
}

TEST(RecordEditor, AnswerKeyFilter) {
    // Lower-case Cyrillic is raised to upper case and backspace passes through. Of the Latin
    // letters tried, only capital G, O and S are let in, and Ё is refused in both cases.
    struct Case { const char* typed; const char* entered; } cases[] = {
        {"а", "А"}, {"я", "Я"}, {"Ж", "Ж"}, {"G", "G"}, {"O", "O"}, {"S", "S"},
        {"\b", "\b"}, {"1", ""}, {"A", ""}, {"g", ""}, {"z", ""}, {"Ё", ""}, {"ё", ""}, {" ", ""}, {"*", ""},
    };
    for (const auto& c : cases) {
        std::string typed = W(c.typed), entered = W(c.entered);
        char got = core::AnswerKeyFilter(typed[0]);
        // A returned 0 means the key is swallowed; it is turned into an empty string to compare
        // with the table.
        EXPECT_EQ(got ? std::string(1, got) : std::string(), entered) << c.typed;
    }
}

TEST(RecordEditor, AnswersOnBoardAreTheCompleteWords) {
    Crossword d = Fixture();
    // Words come in reading order of their start cells, with across before down on the double
    // start.
    EXPECT_EQ(core::AnswersOnBoard(d.Board),
              (std::vector<std::string>{W("СЛОНЫ"), W("СОРТ"), W("НОС"), W("РЕКС")}));
    // (3,3) belongs to "РЕКС" alone, so emptying it takes just that word off the list.
    d.Board.LetterGrid[3][3] = core::EmptyCell;
    EXPECT_EQ(core::AnswersOnBoard(d.Board).size(), 3u);
}

TEST(AnswerSearch, FitsTheMaskInFileOrderLeavingOutTheBoard) {
    core::AnswerSearch search(testing_support::SectionOf({{"КОТ", "Зверь"}, {"КИТ", "Кит"}, {"РОТ", "Рот"},
                                                         {"КОТЁЛ", "Котёл"}, {"КОМ", "Ком"}}));
    // Joining the hits into one string makes the test check their order and their questions as
    // well as the answers.
    auto answers = [&](const std::string& mask, const std::vector<std::string>& exclude = {}) {
        std::string s;
        for (const auto& a : search.Fitting(W(mask), exclude)) s += a.Answer + "/" + a.Question + " ";
        return s;
    };
    EXPECT_EQ(answers("К*Т"), W("КОТ/Зверь КИТ/Кит "));
    EXPECT_EQ(answers("***"), W("КОТ/Зверь КИТ/Кит РОТ/Рот КОМ/Ком "));
    EXPECT_EQ(answers("*О*", {W("КОТ")}), W("РОТ/Рот КОМ/Ком "));
    for (const char* none : {"Я**", "К*Я", "****", "*", ""}) EXPECT_EQ(answers(none), "") << none;
}

TEST(AnswerSearch, AgreesWithAPlainScan) {
    // A fixed seed makes a failure repeatable.
    std::mt19937 rng(7);
    core::Section section =
        core::ParseSection(core::FormatSection(testing_support::RandomWordLines(rng, 3000)), "gen.bs");
    core::AnswerSearch search(section);
    for (int q = 0; q < 200; ++q) {
        const std::string_view line = section.WordBase[rng() % section.WordBase.size()];
        std::string mask(core::AnswerOf(line));
        // The mask comes from an answer in the section, so it has at least one hit; about two
        // letters in three become stars.
        for (char& ch : mask)
            if (rng() % 3) ch = '*';
        std::vector<std::string> expected, got;
        // The separate length check is needed because MatchesMask accepts an empty answer for
        // every mask.
        for (const auto& l : section.WordBase)
            if (core::AnswerOf(l).size() == mask.size() && core::MatchesMask(core::AnswerOf(l), mask))
                expected.emplace_back(core::AnswerOf(l));
        for (const auto& a : search.Fitting(mask)) got.push_back(a.Answer);
        ASSERT_EQ(got, expected) << q;
    }
}

TEST(AnswerSearch, NormalizeMask) {
    EXPECT_EQ(core::NormalizeMask(W("к*т"), "к*т"), W("К*Т"));
    // Ё is allowed in a mask, although AnswerKeyFilter refuses it as a typed key.
    EXPECT_EQ(core::NormalizeMask(W("ёж"), "ёж"), W("ЁЖ"));
    EXPECT_EQ(core::NormalizeMask("go*s", "go*s"), "GO*S");
    // Refused are masks of one, no and ten characters, and those with a question mark, a digit or
    // a space.
    for (const char* bad : {"к", "", "*********Т", "к?т", "к1т", "к т"})
        EXPECT_THROW(core::NormalizeMask(W(bad), bad), core::Error) << bad;
}
