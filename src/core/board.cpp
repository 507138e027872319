// Board model operations: clearing, loading a template, deriving and
// ordering the word slots.
#include "core/board.h"

#include <algorithm>

#include "core/files.h"
#include "core/template_file.h"

namespace core {

// Keeps the crossword board: cell codes, letters and the word slots derived from the codes.
// ReadTemplate fills the grids, DeriveSlots turns codes into slots and SortSlots puts them in
// filling order; each step uses the result of the one before. Cells are addressed [column][row]
// from 1, and index 0 is a border that the crossing counts may read. SlotList[0] is likewise a
// placeholder, so slots run from 1 to SlotCount.
Board::Board() { ClearBoard(); }

void Board::ClearBoard() {
    for (auto& column : CodeGrid) column.fill(0);
    for (auto& column : LetterGrid) column.fill(NoCell);
    SlotList.assign(1, SlotRecord{});
    SlotCount = 0;
}

void Board::ReadTemplate(const std::string& path) {
    // Reading and parsing finish before the board is touched, so a refused file leaves it
    // unchanged.
    TemplateData t = ParseTemplate(ReadFileBytes(path, TemplateFileLimit), path);
    for (size_t k = 0; k < t.Codes.size(); ++k) {
        // Codes are stored row by row: with 15 columns, k = 17 gives column 3, row 2. Cells
        // outside the template's size are not reset here.
        int col = static_cast<int>(k % t.ColCount) + 1, row = static_cast<int>(k / t.ColCount) + 1;
        CodeGrid[col][row] = t.Codes[k];
        LetterGrid[col][row] = t.Codes[k] != 0 ? EmptyCell : NoCell;
    }
    ColCount = static_cast<uint8_t>(t.ColCount);
    RowCount = static_cast<uint8_t>(t.RowCount);
}

namespace {

uint8_t crossingsH(const Board& b, int c, int r, int len) {
    int n = 0;
    for (int k = c; k <= c + len - 1; ++k) {
        int32_t x = b.CodeGrid[k][r];
        if ((x >= 22 && x <= 29 && b.CodeGrid[c][r - 1] != 0) || x == 4 || x >= 32) ++n;
    }
    return static_cast<uint8_t>(n);
}

uint8_t crossingsV(const Board& b, int c, int r, int len) {
    int n = 0;
    for (int k = r; k <= r + len - 1; ++k) {
        int32_t x = b.CodeGrid[c][k];
        if ((x >= 32 && x <= 39 && b.CodeGrid[c - 1][r] != 0) || x == 4 || x >= 2232 || (x >= 22 && x <= 29)) ++n;
    }
    return static_cast<uint8_t>(n);
}

}  // namespace

// Scans row by row. A two-digit code holds direction and length: 25 is a horizontal slot of 5. A
// four-digit code starts two slots in one cell: 2534 is horizontal with length 5 and vertical with
// length 4. The vertical one is stored first.
void Board::DeriveSlots() {
    SlotList.assign(1, SlotRecord{});
    for (int r = 1; r <= RowCount; ++r) {
        for (int c = 1; c <= ColCount; ++c) {
            int32_t d = CodeGrid[c][r];
            auto cc = static_cast<uint8_t>(c), rr = static_cast<uint8_t>(r);
            if (d >= 22 && d <= 39) {
                auto len = static_cast<uint8_t>(d % 10), dir = static_cast<uint8_t>(d / 10);
                uint8_t x = dir == Horizontal ? crossingsH(*this, c, r, len) : crossingsV(*this, c, r, len);
                SlotList.push_back({cc, rr, len, dir, x});
            } else if (d >= 2232) {
                auto vlen = static_cast<uint8_t>(d % 10), hlen = static_cast<uint8_t>((d / 100) % 10);
                SlotList.push_back({cc, rr, vlen, static_cast<uint8_t>((d / 10) % 10), crossingsV(*this, c, r, vlen)});
                SlotList.push_back({cc, rr, hlen, static_cast<uint8_t>(d / 1000), crossingsH(*this, c, r, hlen)});
            }
        }
    }
    // Slots beyond MaxSlots stay in the list but are not counted, and SortSlots leaves them where
    // they are.
    SlotCount = static_cast<uint8_t>(std::min<size_t>(SlotList.size() - 1, MaxSlots));
}

// Between two slots with 3 crossings, length 7 goes before length 5. The stable sort keeps full
// ties in scan order, so equal templates give equal slot orders.
void Board::SortSlots() {
    std::stable_sort(SlotList.begin() + 1, SlotList.begin() + 1 + SlotCount,
                     [](const SlotRecord& a, const SlotRecord& b) {
                         if (a.Crossings != b.Crossings) return a.Crossings > b.Crossings;
                         return a.Length > b.Length;
                     });
}

// Empties the letters but keeps the codes and slots, so the same template can be filled again.
void Board::ClearLetters() {
    for (int r = 1; r <= RowCount; ++r)
        for (int c = 1; c <= ColCount; ++c) LetterGrid[c][r] = CodeGrid[c][r] != 0 ? EmptyCell : NoCell;
}

// The array has nine entries whatever the length; those past s.Length stay (0, 0), so callers
// should read only the first s.Length.
std::array<std::pair<int, int>, 9> Board::SlotCells(const SlotRecord& s) {
    std::array<std::pair<int, int>, 9> cells{};
    for (int i = 0; i < s.Length && i < 9; ++i)
        cells[i] = s.Direction == Horizontal ? std::pair{s.StartCol + i, int(s.StartRow)}
                                             : std::pair{int(s.StartCol), s.StartRow + i};
    return cells;
}

Grid<int> QuestionNumbers(const Board& board) {
    Grid<int> numbers{};
    int counter = 1;
    for (int r = 1; r <= board.RowCount; ++r)
        for (int c = 1; c <= board.ColCount; ++c)
            if (board.CodeGrid[c][r] > 4) numbers[c][r] = counter++;
    return numbers;
}

Board ReadTemplateBoard(const std::string& path) {
    Board board;
    board.ReadTemplate(path);
    // Needs the codes and sizes just read, and sets the SlotCount that SortSlots works with, so
    // the three calls cannot be reordered.
    board.DeriveSlots();
    board.SortSlots();
    return board;
}

}  // namespace core
