#include <gtest/gtest.h>

#include <map>
#include <set>

#include "core/error.h"
#include "core/fill.h"
#include "core/template_file.h"
#include "test_support.h"

using core::Board;
using testing_support::SectionOf;
using testing_support::TempDir;
using testing_support::W;
using testing_support::Fixed;
using testing_support::Load;

namespace {

const std::vector<std::string> kHeader = {"H", "x", "y", "V"};

std::string Row(const Board& b, int r) {
    std::string s;
    for (int c = 1; c <= b.ColCount; ++c) s += b.LetterGrid[c][r];
    return s;
}

}  // namespace

TEST(Fill, EmptyGroupGetsPlaceholderWithoutScan) {
    Board b = Load("5\r\n25\t1\t1\t1\t1\t");
    auto r = core::Fill(b, SectionOf({{"ДОМ", "Жилище"}}), kHeader, Fixed(0));
    EXPECT_EQ(r.QuestionList, (std::vector<std::string>{"H", "1. *???*", "x", "y", "V"}));
    EXPECT_EQ(r.FilledCount, 0);
    EXPECT_EQ(r.Percent, 0);
}

TEST(Fill, AnAnswerIsUsedOnceAndQuestionsAreSortedIntoTheirBlocks) {
    // Two separate 3-letter across words and one down word; one 3-letter answer only.
    Board b = Load("5\r\n23\t1\t1\t0\t32\t\r\n0\t0\t0\t0\t1\t\r\n23\t1\t1\t0\t0\t");
    auto r = core::Fill(b, SectionOf({{"ДОМ", "Жилище"}, {"УМ", "Разум"}}), kHeader, Fixed(0));
    EXPECT_EQ(r.FilledCount, 2);
    EXPECT_EQ(r.HorizontalQuestionCount, 2);
    EXPECT_EQ(r.QuestionList, (std::vector<std::string>{"H", W("1. *Жилище*"), "3. *???*", "x", "y", "V", W("2. *Разум*")}));
    EXPECT_EQ(Row(b, 1), W("ДОМ0У"));
    EXPECT_EQ(Row(b, 3), "   00");
}

TEST(Fill, CrossingLetterForcesTheAnswerAndTheScanWrapsAround) {
    // A 3-letter across word at row 1 and a 3-letter down word sharing its first cell (2333).
    Board b = Load("3\r\n2333\t1\t1\t\r\n1\t0\t0\t\r\n1\t0\t0\t");
    // The group is АРА, КИТ, КОТ, ОСА (byte order). Both slots start at КОТ:
    // the vertical one (a double start's vertical slot comes first) takes it;
    // the horizontal one must begin with К: КОТ is used, ОСА does not fit, the
    // scan wraps to АРА and then takes КИТ.
    auto section = SectionOf({{"АРА", "a"}, {"КИТ", "d"}, {"КОТ", "b"}, {"ОСА", "c"}});
    auto r = core::Fill(b, section, kHeader, Fixed(2));
    EXPECT_EQ(Row(b, 1), W("КИТ"));
    EXPECT_EQ(b.LetterGrid[1][2], W("О")[0]);
    EXPECT_EQ(r.FilledCount, 2);
}

TEST(Fill, HardLettersOnlyInCellsOfOneWordThatDoNotStartIt) {
    auto section = SectionOf({{"ШАР", "a"}, {"ЖУК", "b"}});
    Board first = Load("3\r\n23\t1\t1\t");
    EXPECT_EQ(core::Fill(first, section, kHeader, Fixed(0)).FilledCount, 0);  // Ш/Ж only at the start
    auto later = SectionOf({{"ЕЖИ", "a"}});
    Board plain = Load("3\r\n23\t1\t1\t");
    EXPECT_EQ(core::Fill(plain, later, kHeader, Fixed(0)).FilledCount, 1);  // Ж in a cell of code 1
    Board crossed = Load("3\r\n23\t4\t1\t");  // the Ж cell is shared
    EXPECT_EQ(core::Fill(crossed, later, kHeader, Fixed(0)).FilledCount, 0);
}

TEST(Fill, DoubleStartSharesOneNumberAcrossBothBlocks) {
    Board b = Load("3\r\n2332\t1\t1\t\r\n1\t0\t0\t");
    auto r = core::Fill(b, SectionOf({{"КОТ", "Мурлыка"}, {"КИ", "нет"}}), kHeader, Fixed(0));
    ASSERT_EQ(r.QuestionList.size(), 6u);
    EXPECT_EQ(r.QuestionList[1].substr(0, 3), "1. ");
    EXPECT_EQ(r.QuestionList[5].substr(0, 3), "1. ");
}

TEST(Fill, PercentRoundsHalfToEven) {
    struct {
        int filled, slots, percent;
    } cases[] = {{3, 8, 38}, {1, 8, 12}, {0, 0, 0}, {8, 8, 100}, {1, 3, 33}, {2, 3, 67}, {1, 200, 0}, {1, 40, 2}, {3, 40, 8}};
    for (auto c : cases) EXPECT_EQ(core::FillPercent(c.filled, c.slots), c.percent) << c.filled << "/" << c.slots;
}

TEST(Fill, QuestionBlockSortIsNumericAndStable) {
    std::vector<std::string> lines = {"H", "12. *b*", "3. *a*", "3. *c*", "1. *d*"};
    core::SortQuestionBlock(lines, 1, 5);
    EXPECT_EQ(lines, (std::vector<std::string>{"H", "1. *d*", "3. *a*", "3. *c*", "12. *b*"}));
}

TEST(Fill, HeaderIsFourLines) {
    EXPECT_EQ(core::ParseQuestionHeader("A\r\nB\r\nC\r\nD\r\n"), (std::vector<std::string>{"A", "B", "C", "D"}));
    EXPECT_EQ(core::ParseQuestionHeader("A\r\n\r\n"), (std::vector<std::string>{"A", "", "", ""}));
}

// The fast scan must find exactly what the literal cyclic scan finds, for every
// slot, on many random templates and bases (the random draws are the same).
TEST(Fill, FastScanEqualsLiteralScan) {
    std::mt19937 rng(20261221);
    for (int round = 0; round < 60; ++round) {
        int cols = std::uniform_int_distribution<int>(3, 40)(rng), rows = std::uniform_int_distribution<int>(3, 40)(rng);
        std::string shab = testing_support::RandomTemplate(rng, cols, rows, 400);
        int words = std::uniform_int_distribution<int>(0, 3000)(rng);
        core::Section section =
            core::ParseSection(core::FormatSection(testing_support::RandomWordLines(rng, words)), "r.bs");
        Board fast = Load(shab), literal = fast;
        uint64_t seed = rng();
        core::SeededRandom r1(seed), r2(seed);
        auto a = core::Fill(fast, section, kHeader, std::ref(r1), {}, core::ScanMode::Fast);
        auto b = core::Fill(literal, section, kHeader, std::ref(r2), {}, core::ScanMode::Literal);
        ASSERT_EQ(a.QuestionList, b.QuestionList) << "round " << round;
        ASSERT_EQ(fast.LetterGrid, literal.LetterGrid) << "round " << round;
        ASSERT_EQ(a.FilledCount, b.FilledCount);
    }
}

// Whatever is placed: for every question line, the slot with that number and
// direction holds that entry's answer; every entry is used once at most; no
// hard letter stands outside a cell of code 1; unfilled slots read "N. *???*".
TEST(Fill, ResultObeysTheRules) {
    std::mt19937 rng(7);
    core::Section section = core::ParseSection(core::FormatSection(testing_support::RandomWordLines(rng, 20000)), "r.bs");
    std::map<std::string, std::string> answerOfQuestion;
    for (const auto& l : section.WordBase) answerOfQuestion[std::string(core::QuestionOf(l))] = core::AnswerOf(l);
    for (int round = 0; round < 10; ++round) {
        Board b = Load(testing_support::RandomTemplate(rng, 25, 25, 300));
        int progressCalls = 0;
        auto r = core::Fill(b, section, kHeader, core::SeededRandom(round), [&](int filled, int slots) {
            ++progressCalls;
            EXPECT_LE(filled, slots);
        });
        EXPECT_EQ(progressCalls, b.SlotCount);
        auto numbers = core::QuestionNumbers(b);
        const size_t h = r.HorizontalQuestionCount;
        ASSERT_EQ(r.QuestionList.size(), 4u + b.SlotCount);
        std::set<std::string> usedQuestions;
        int filled = 0;
        for (size_t i = 1; i < r.QuestionList.size(); ++i) {
            if (i >= h + 1 && i <= h + 3) continue;  // header lines
            const std::string& line = r.QuestionList[i];
            int number = std::stoi(line);
            int dir = i <= h ? core::Horizontal : core::Vertical;
            const core::SlotRecord* slot = nullptr;
            for (int k = 1; k <= b.SlotCount; ++k)
                if (b.SlotList[k].Direction == dir && numbers[b.SlotList[k].StartCol][b.SlotList[k].StartRow] == number)
                    slot = &b.SlotList[k];
            ASSERT_NE(slot, nullptr) << line;
            std::string question = line.substr(line.find(". *") + 3);
            question.pop_back();
            if (question == "???") continue;
            ++filled;
            EXPECT_TRUE(usedQuestions.insert(question).second) << "used twice: " << question;
            auto cells = Board::SlotCells(*slot);
            std::string word;
            for (int p = 0; p < slot->Length; ++p) word += b.LetterGrid[cells[p].first][cells[p].second];
            EXPECT_EQ(word, answerOfQuestion.at(question));
        }
        EXPECT_EQ(filled, r.FilledCount);
        for (int c = 1; c <= b.ColCount; ++c)
            for (int rr = 1; rr <= b.RowCount; ++rr)
                if (core::IsHardLetter(b.LetterGrid[c][rr])) {
                    EXPECT_EQ(b.CodeGrid[c][rr], 1);
                }
    }
}

TEST(Fill, RandomStartIsDrawnOverTheWholeGroupOfTheSlotsLength) {
    // Three separate across words of 5, 3 and 2 letters, filled in that order.
    Board b = Load("5\r\n25\t1\t1\t1\t1\t\r\n0\t0\t0\t0\t0\t\r\n23\t1\t1\t0\t0\t\r\n0\t0\t0\t0\t0\t\r\n22\t1\t0\t0\t0\t");
    auto section = SectionOf({{"ДА", "a"}, {"НЕТ", "b"}, {"ОН", "c"}, {"КОТ", "d"}, {"УМ", "e"}, {"ЛЕС", "f"},
                              {"ЛУК", "g"}, {"ОКУНЬ", "h"}, {"СОКОЛ", "i"}});
    std::vector<uint32_t> asked;
    // Always the last answer of the range asked for: a range one short, or
    // one that is not the group's, shows in the letters.
    core::RandomSource last = [&](uint32_t n) {
        asked.push_back(n);
        return n - 1;
    };
    core::Fill(b, section, kHeader, last);
    EXPECT_EQ(asked, (std::vector<uint32_t>{2, 4, 3}));
    EXPECT_EQ(Row(b, 1), W("СОКОЛ"));
    EXPECT_EQ(Row(b, 3), W("ЛУК") + "00");
    EXPECT_EQ(Row(b, 5), W("УМ") + "000");
}
