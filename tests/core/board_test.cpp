#include <gtest/gtest.h>

#include "core/board.h"
#include "core/template_file.h"
#include "test_support.h"

using core::Board;
using core::SlotRecord;
using testing_support::TempDir;

namespace {

Board Load(const std::string& bytes) {
    TempDir dir;
    Board b;
    b.ReadTemplate(dir.File("t.shab", bytes));
    b.DeriveSlots();
    return b;
}

std::vector<SlotRecord> Slots(const Board& b) { return {b.SlotList.begin() + 1, b.SlotList.begin() + 1 + b.SlotCount}; }

}  // namespace

TEST(Board, ExampleSlotsAndOrder) {
    Board b = Load("3\r\n2332\t1\t1\t\r\n1\t0\t0\t");
    EXPECT_EQ(Slots(b), (std::vector<SlotRecord>{{1, 1, 2, 3, 1}, {1, 1, 3, 2, 1}}));
    b.SortSlots();  // equal crossings: the longer first
    EXPECT_EQ(Slots(b), (std::vector<SlotRecord>{{1, 1, 3, 2, 1}, {1, 1, 2, 3, 1}}));
}

TEST(Board, DoubleStartGivesVerticalThenHorizontalBothCountingTheCell) {
    // 2435: horizontal 4 and vertical 5 from (1,1).
    Board b = Load("4\r\n2435\t1\t1\t1\t\r\n1\t0\t0\t0\t\r\n1\t0\t0\t0\t\r\n1\t0\t0\t0\t\r\n1\t0\t0\t0\t");
    ASSERT_EQ(b.SlotCount, 2);
    EXPECT_EQ(b.SlotList[1], (SlotRecord{1, 1, 5, 3, 1}));
    EXPECT_EQ(b.SlotList[2], (SlotRecord{1, 1, 4, 2, 1}));
}

TEST(Board, CrossingRulesReadTheFirstCellsNeighbour) {
    // A vertical word from (1,1) runs into the horizontal start at (1,2); the
    // horizontal word's third cell is a crossing (code 4).
    //   32 0 33
    //   25 1 4 1 1
    //   0  0 1
    Board b = Load("5\r\n32\t0\t33\t0\t0\t\r\n25\t1\t4\t1\t1\t\r\n0\t0\t1\t0\t0\t");
    auto s = Slots(b);
    ASSERT_EQ(s.size(), 3u);
    EXPECT_EQ(s[0], (SlotRecord{1, 1, 2, 3, 1}));  // vertical 2: its second cell (25) is shared
    EXPECT_EQ(s[1], (SlotRecord{3, 1, 3, 3, 1}));  // vertical 3 through the 4
    EXPECT_EQ(s[2], (SlotRecord{1, 2, 5, 2, 2}));  // horizontal 5 below a letter cell: 25 and 4
    // The same horizontal word in row 1 reads the empty row 0: only the 4 counts.
    Board top = Load("5\r\n25\t1\t4\t1\t1\t\r\n0\t0\t1\t0\t0\t");
    auto t = Slots(top);
    ASSERT_EQ(t.size(), 1u);
    EXPECT_EQ(t[0].Crossings, 1);
}

TEST(Board, SortIsStableAndNoStartsGiveNoSlots) {
    // No crossings anywhere: the 4-letter word first, the two 3-letter words in scan order.
    Board b = Load("7\r\n23\t1\t1\t0\t23\t1\t1\t\r\n0\t0\t0\t0\t0\t0\t0\t\r\n0\t0\t0\t24\t1\t1\t1\t");
    b.SortSlots();
    EXPECT_EQ(Slots(b), (std::vector<SlotRecord>{{4, 3, 4, 2, 0}, {1, 1, 3, 2, 0}, {5, 1, 3, 2, 0}}));
    Board none = Load("3\r\n1\t4\t0\t");
    EXPECT_EQ(none.SlotCount, 0);
}

TEST(Board, ClearBoardEmptiesTheWholeAreaAndNumbersFollowScanOrder) {
    Board b = Load("3\r\n2332\t1\t33\t\r\n1\t0\t1\t\r\n0\t0\t1\t");
    auto numbers = core::QuestionNumbers(b);
    EXPECT_EQ(numbers[1][1], 1);
    EXPECT_EQ(numbers[3][1], 2);
    EXPECT_EQ(numbers[2][1], 0);
    b.LetterGrid[40][40] = 'X';
    b.CodeGrid[40][40] = 1;
    b.ClearBoard();
    for (int c = 0; c <= 40; ++c)
        for (int r = 0; r <= 40; ++r) {
            ASSERT_EQ(b.CodeGrid[c][r], 0);
            ASSERT_EQ(b.LetterGrid[c][r], '0');
        }
    EXPECT_EQ(b.SlotCount, 0);
    EXPECT_EQ(b.ColCount, 3);  // kept as it was
}
