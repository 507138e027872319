// The template editor's state and rules: the 40 x 40 drawing grid with its
// always-empty border, placing and removing word slots, the scale, the keys,
// the command buttons' states, and writing and reading template files.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/board.h"

namespace core {

// Columns and rows 1..40 are cells; index 0 and 41 are a border that stays 0,
// so the neighbour tests never need a case for the grid's edge.
constexpr int EditorSide = MaxSide + 2;

template <class T>
using EditorGrid = std::array<std::array<T, EditorSide>, EditorSide>;

struct TemplateBounds {
    int Left = 0, Top = 0, Right = 0, Bottom = 0;
    bool operator==(const TemplateBounds&) const = default;
};

// Enabled states of "Очистить", "Сохранить", "Сохранить как..." and
// "Сместить". SaveShab is the unsaved-changes flag.
struct EditorButtons {
    bool ClearTable = false;
    bool SaveShab = false;
    bool SaveAsShab = false;
    bool Displace = false;
    bool operator==(const EditorButtons&) const = default;
};

// What a mouse press on the grid means, after the scale clicks are ruled out.
enum class EditorPress {
    Place,   // left button, nothing else held
    Remove,  // left button with exactly Shift
    Other,   // anything else (right button, a double click's second press, ...)
};

enum class EditorKey { Left, Right, Up, Down, Other };

// Chooses which of two words starting in one cell is meant: 'H', 'V', or
// anything else for neither.
using DirectionChooser = std::function<char()>;

struct TemplateEditor {
    static constexpr int MinScale = 48;
    static constexpr int MaxScale = 140;
    static constexpr int ScaleStep = 4;

    EditorGrid<int32_t> EditorCodeGrid{};
    EditorGrid<uint8_t> EditorFilledGrid{};
    int32_t HoverCol = 0;
    int32_t HoverRow = 0;
    bool CanPlace = true;
    uint8_t EditorScale = 100;
    int GridFontSize = 12;
    int CellSize = 25;
    std::string EditorFileName;      // UTF-8 path, or empty
    int WordLength = 2;              // 2..9
    Direction WordDirection = Horizontal;
    int ShiftX = 1, ShiftY = 1;      // 1..40
    EditorButtons Buttons;

    // The window is shown: scale 100, empty grid, no file, buttons off, shift
    // target 1,1. Word length and direction carry over.
    void Show();

    // Both grids become 0, border included.
    void ClearEditorGrids();

    int CodeAt(int col, int row) const { return EditorCodeGrid[col][row]; }

    // True when a word of `length` cells in `dir` may start at (col, row).
    bool TestPlacement(int col, int row, int length, Direction dir) const;

    // The pointer moved over (col, row) (0 or negative when over a fixed cell
    // or no cell): HoverCol, HoverRow and CanPlace follow. True when the
    // pointer is over a cell, so the preview moves there.
    bool PointerMove(int col, int row);

    // The cells of the preview for the current hover, length and direction,
    // those beyond column or row 40 left out.
    std::vector<std::pair<int, int>> PreviewCells() const;

    // Places a word of WordLength at (HoverCol, HoverRow); tests nothing.
    void AddWordSlot(Direction dir);

    // Removes a word starting at (col, row), asking `choose` when two start
    // there. `outcome` becomes false when the removal is refused.
    void RemoveWordSlotAt(int col, int row, bool& outcome, const DirectionChooser& choose);
    void RemoveWordSlot(int col, int row, int length, Direction dir, bool& outcome);

    // A mouse press. A placement re-runs the placement test for the length and
    // direction in force now, so no placed word ever breaks the rules. When
    // CanPlace ends true the four buttons are enabled.
    void MouseDown(EditorPress press, int col, int row, const DirectionChooser& choose);

    // The arrows: left and right toggle the direction, up and down step the
    // length with wrap-around. Every other key does nothing.
    void KeyDown(EditorKey key);

    // The scale shown in the scale box changed to `value`.
    void ApplyScale(int value);
    // Ctrl+Space and Ctrl+Alt+Space clicks: the new scale, or nothing at the limit.
    std::optional<int> ZoomIn() const;
    std::optional<int> ZoomOut() const;
    static int ScaleFontSize(int scale, int currentSize);
    static int ScaleCellSize(int scale) { return scale * 25 / 100; }

    // The smallest rectangle holding every cell with a positive code, or
    // nothing for an empty template.
    std::optional<TemplateBounds> FindTemplateBounds() const;

    // The template file's bytes: the bounding box only. Raises Error for an
    // empty template.
    std::string TemplateBytes() const;

    // Writes the template file atomically. Raises Error with the "cannot
    // create" message when the file cannot be created, with the system's text
    // when writing fails, and when the template is empty.
    void WriteTemplateFile(const std::string& path) const;

    // "Сохранить" to a known name and "Сохранить как..." to a chosen one:
    // the editor is bound to `path` from now on. Save clears the unsaved flag
    // only when the file was written.
    void SaveTo(const std::string& path);
    void SaveAsTo(const std::string& path);

    // "Открыть": the file is read and checked whole first; a refused file
    // raises Error and leaves the editor as it was. The template lands with
    // its top-left cell at column 1, row 1.
    void OpenFrom(const std::string& path);

    // "Очистить": empty grid, no file, all four buttons off.
    void ClearTemplate();

    // "Сместить" to (ShiftX, ShiftY). Raises Error when the template does not
    // fit there or is empty; then nothing changes.
    void Shift();
};

// A file name typed without an extension gets ".shab".
std::string WithTemplateExtension(const std::string& path);

}  // namespace core
