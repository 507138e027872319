// The one crossword of the main window: code and letter grids indexed
// [column][row] with the unused row 0 and column 0, and the word slots.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace core {

constexpr int MaxSide = 40;     // columns and rows of the largest template
constexpr int MaxSlots = 254;   // SlotCount + 1 must fit in a byte

template <class T>
using Grid = std::array<std::array<T, MaxSide + 1>, MaxSide + 1>;

enum Direction : uint8_t { Horizontal = 2, Vertical = 3 };

struct SlotRecord {
    uint8_t StartCol = 0;
    uint8_t StartRow = 0;
    uint8_t Length = 0;
    uint8_t Direction = 0;
    uint8_t Crossings = 0;
    bool operator==(const SlotRecord&) const = default;
};

// Letters of LetterGrid besides the placed letters themselves.
constexpr char NoCell = '0';
constexpr char EmptyCell = ' ';

struct Board {
    Grid<char> LetterGrid{};
    Grid<int32_t> CodeGrid{};
    uint8_t ColCount = 1;
    uint8_t RowCount = 1;
    std::vector<SlotRecord> SlotList;  // positions 1..SlotCount; position 0 unused
    uint8_t SlotCount = 0;

    Board();
    bool operator==(const Board&) const = default;

    // Every cell of the full 40 x 40 area becomes "no cell"; the slot list is
    // emptied. ColCount and RowCount keep their values.
    void ClearBoard();

    // Reads a template file (checked whole first; a refused file raises
    // core::Error and leaves the grids, ColCount and RowCount untouched).
    void ReadTemplate(const std::string& path);

    // Builds SlotList and SlotCount from CodeGrid in scan order (rules H and V).
    void DeriveSlots();

    // Stable order for filling: most crossings first, then longest first.
    void SortSlots();

    // New: every cell of the template with a code gets ' ', every other '0'.
    void ClearLetters();

    // The cells of a slot, first to last, as (column, row).
    static std::array<std::pair<int, int>, 9> SlotCells(const SlotRecord& s);
};

// A template read from `path` with its slots derived and sorted for filling,
// as opening a template makes it.
Board ReadTemplateBoard(const std::string& path);

// Question numbers of the board view: a counter in scan order over every
// cell whose code is greater than 4; 0 where no word starts.
Grid<int> QuestionNumbers(const Board& board);

}  // namespace core
