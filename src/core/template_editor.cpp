// The template editor's rules on its grids: the placement test of the
// pointer, placing and removing word slots, scale, keys, files and shifting.
#include "core/template_editor.h"

#include <algorithm>
#include <sys/stat.h>
#include <unistd.h>

#include "core/error.h"
#include "core/files.h"
#include "core/template_file.h"

namespace core {

namespace {

// Leaves out the border at 0 and 41, which may be read as a neighbour but is no place for a word.
bool onGrid(int col, int row) { return col >= 1 && col <= MaxSide && row >= 1 && row <= MaxSide; }

bool isDoubleStart(int32_t v) { return HorizontalLengthOf(v) && VerticalLengthOf(v); }

}  // namespace

void TemplateEditor::Show() {
    EditorScale = 100;
    // The same size that ScaleFontSize gives for scale 100.
    GridFontSize = 12;
    CanPlace = true;
    ClearEditorGrids();
    Buttons = {};
    ShiftX = ShiftY = 1;
    EditorFileName.clear();
    CellSize = ScaleCellSize(EditorScale);
}

void TemplateEditor::ClearEditorGrids() {
    EditorCodeGrid = {};
    EditorFilledGrid = {};
}

// Works in steps along and across the word, so one set of tests serves both directions. A word may
// cross others, but may not touch one side by side, prolong one, or run along one.
bool TemplateEditor::TestPlacement(int col, int row, int length, Direction dir) const {
    if (!onGrid(col, row) || length < 2 || length > 9) return false;
    // (along, across) steps: a horizontal word runs along columns and its
    // neighbours across it are above and below; a vertical word the other way.
    const int dc = dir == Horizontal ? 1 : 0, dr = dir == Horizontal ? 0 : 1;
    // For a horizontal word code(i, -1) is the cell above step i; for a vertical word it is the
    // cell to the left.
    auto code = [&](int i, int across) {  // the cell i steps along the word, `across` cells aside
        return EditorCodeGrid[col + i * dc + across * dr][row + i * dr + across * dc];
    };
    const int start = dir == Horizontal ? col : row;
    // A word of 9 starting at 32 ends at 40 and passes (41 is not above 41); starting at 33 it is
    // refused. This has to come before the next test, which reads one cell past the end and may
    // then reach the border at 41 but no further.
    if (start + length > MaxSide + 1) return false;
    if (code(length, 0) != 0) return false;  // the word would prolong another
    if (code(-1, 0) != 0) return false;      // the cell before the start, in both cases
    // An empty start cell needs empty cells on both sides. An occupied one is a crossing, whose
    // side neighbours belong to the other word.
    if (code(0, 0) == 0 && (code(0, -1) != 0 || code(0, 1) != 0)) return false;
    for (int i = 1; i < length; ++i) {
        if (code(i, 0) == 0) {
            if (code(i, -1) != 0 || code(i, 1) != 0) return false;
        } else if (code(i - 1, 0) != 0) {
            // Two occupied cells in a row mean that the new word would cover part of a word in its
            // own direction or join two neighbouring ones. With the test before the start, this
            // also keeps a second word of the same direction from starting in the same cell.
            return false;
        }
    }
    return true;
}

bool TemplateEditor::PointerMove(int col, int row) {
    CanPlace = false;
    // Stored even when it is off the grid: PreviewCells then returns nothing and a placement at
    // that position fails its test.
    HoverCol = col;
    HoverRow = row;
    if (!onGrid(col, row)) return false;
    CanPlace = TestPlacement(col, row, WordLength, WordDirection);
    return true;
}

std::vector<std::pair<int, int>> TemplateEditor::PreviewCells() const {
    std::vector<std::pair<int, int>> cells;
    if (!onGrid(HoverCol, HoverRow)) return cells;
    for (int i = 0; i < WordLength; ++i) {
        int c = HoverCol + (WordDirection == Horizontal ? i : 0);
        int r = HoverRow + (WordDirection == Horizontal ? 0 : i);
        if (onGrid(c, r)) cells.emplace_back(c, r);
    }
    return cells;
}

// Relies on TestPlacement having passed for the same cell, length and direction; the start code is
// built on what that test leaves possible.
void TemplateEditor::AddWordSlot(Direction dir) {
    const int c0 = HoverCol, r0 = HoverRow, n = WordLength;
    int32_t& first = EditorCodeGrid[c0][r0];
    if (dir == Horizontal) {
        // A start code is 2 and the length for a horizontal word, 3 and the length for a vertical
        // one, with the horizontal pair in front when both start here. A horizontal word of 5
        // gives 25, and over a vertical start 34 it gives 2534.
        std::string text = "2" + std::to_string(n);
        // A plain letter code 1 is below 32 and is replaced, so the code no longer shows the
        // vertical word that runs through. RemoveWordSlot finds that word again from the cell
        // before the start.
        if (first >= 32) text += std::to_string(first);
        first = std::stoi(text);
    } else {
        std::string text = "3" + std::to_string(n);
        // The horizontal pair stays in front: a vertical word of 4 over 25 also gives 2534.
        if (first >= 22) text = std::to_string(first) + text;
        first = std::stoi(text);
    }
    EditorFilledGrid[c0][r0] = 1;
    for (int i = 1; i < n; ++i) {
        int c = c0 + (dir == Horizontal ? i : 0), r = r0 + (dir == Horizontal ? 0 : i);
        int32_t& v = EditorCodeGrid[c][r];
        // An empty cell becomes a letter of one word (1), and a letter of one word becomes a
        // crossing (4). A cell where another word starts keeps its start code.
        if (v == 0) v = 1;
        else if (v == 1) v = 4;
        EditorFilledGrid[c][r] = 1;
    }
}

// When no word starts in the cell, or `choose` is empty or answers neither H nor V, nothing is
// removed and `outcome` keeps its earlier value.
void TemplateEditor::RemoveWordSlotAt(int col, int row, bool& outcome, const DirectionChooser& choose) {
    const int32_t v = EditorCodeGrid[col][row];
    const int h = HorizontalLengthOf(v), m = VerticalLengthOf(v);
    if (h && m) {
        char chosen = choose ? choose() : 0;
        if (chosen == 'H') RemoveWordSlot(col, row, h, Horizontal, outcome);
        else if (chosen == 'V') RemoveWordSlot(col, row, m, Vertical, outcome);
    } else if (h) {
        RemoveWordSlot(col, row, h, Horizontal, outcome);
    } else if (m) {
        RemoveWordSlot(col, row, m, Vertical, outcome);
    }
}

void TemplateEditor::RemoveWordSlot(int c0, int r0, int length, Direction dir, bool& outcome) {
    outcome = true;
    const int dc = dir == Horizontal ? 1 : 0, dr = dir == Horizontal ? 0 : 1;
    auto at = [&](int i) -> int32_t& { return EditorCodeGrid[c0 + i * dc][r0 + i * dr]; };
    auto filledAt = [&](int i) -> uint8_t& { return EditorFilledGrid[c0 + i * dc][r0 + i * dr]; };
    // A word of the other direction runs into the start from above (or from
    // the left): then the start cell keeps a letter and counts in the pairs.
    const bool crossedAtStart = EditorCodeGrid[c0 - dr][r0 - dc] != 0;
    // Two neighbouring cells that both keep their letter after the removal
    // would leave a run of letters that is no word.
    for (int i = crossedAtStart ? 0 : 1; i <= length - 2; ++i) {
        // Codes above 1 are crossings and word starts, while a 1 goes away with this word. The
        // whole word is tested before the first write, so a refusal leaves the grids unchanged.
        if (at(i) > 1 && at(i + 1) > 1) {
            outcome = false;
            return;
        }
    }
    int32_t& first = at(0);
    if (isDoubleStart(first)) {
        // The pair of the other word remains: 2534 becomes 34 when the horizontal word goes and 25
        // when the vertical one goes. Its cell stays filled.
        first = dir == Horizontal ? first % 100 : first / 100;
    } else {
        first = crossedAtStart ? 1 : 0;
        filledAt(0) = crossedAtStart ? 1 : 0;
    }
    // Undoes AddWordSlot's marks: 1 becomes empty and 4 falls back to 1. Start codes of crossing
    // words match neither case and stay.
    for (int i = 1; i < length; ++i) {
        int32_t& v = at(i);
        if (v == 1) {
            v = 0;
            filledAt(i) = 0;
        } else if (v == 4) {
            v = 1;
        }
    }
}

void TemplateEditor::MouseDown(EditorPress press, int col, int row, const DirectionChooser& choose) {
    if (press == EditorPress::Place) {
        // The word goes to the hover cell, not to `col` and `row`. The test is repeated because
        // KeyDown can change length or direction after PointerMove set CanPlace.
        CanPlace = TestPlacement(HoverCol, HoverRow, WordLength, WordDirection);
        if (CanPlace) AddWordSlot(WordDirection);
    } else if (press == EditorPress::Remove) {
        HoverCol = col;
        HoverRow = row;
        // A refused removal sets CanPlace to false, which also keeps the buttons below from being
        // enabled.
        if (onGrid(col, row)) RemoveWordSlotAt(col, row, CanPlace, choose);
    }
    if (CanPlace) Buttons = {true, true, true, true};
}

void TemplateEditor::KeyDown(EditorKey key) {
    switch (key) {
        case EditorKey::Left:
        case EditorKey::Right: WordDirection = WordDirection == Horizontal ? Vertical : Horizontal; break;
        case EditorKey::Up: WordLength = WordLength >= 9 ? 2 : WordLength + 1; break;
        case EditorKey::Down: WordLength = WordLength <= 2 ? 9 : WordLength - 1; break;
        case EditorKey::Other: break;
    }
}

void TemplateEditor::ApplyScale(int value) {
    EditorScale = static_cast<uint8_t>(value);
    // The current size is passed in because ScaleFontSize hands it back for scales that it has no
    // size for.
    GridFontSize = ScaleFontSize(EditorScale, GridFontSize);
    CellSize = ScaleCellSize(EditorScale);
}

std::optional<int> TemplateEditor::ZoomIn() const {
    // Only proposes the next scale; nothing changes until ApplyScale is called with it.
    if (EditorScale < MaxScale) return EditorScale + ScaleStep;
    return std::nullopt;
}

std::optional<int> TemplateEditor::ZoomOut() const {
    if (EditorScale > MinScale) return EditorScale - ScaleStep;
    return std::nullopt;
}

// The gaps between the ranges hold no multiple of 4, so zooming in steps from 100 does not land in
// them. Below 60 the size stays as it was: 6 after stepping down from 60, but 12 after a direct
// change from 100 to 48.
int TemplateEditor::ScaleFontSize(int scale, int currentSize) {
    if (scale >= 60 && scale <= 68) return 6;
    if (scale >= 72 && scale <= 76) return 8;
    if (scale >= 80 && scale <= 96) return 10;
    if (scale >= 100 && scale <= 116) return 12;
    if (scale >= 120 && scale <= 128) return 14;
    if (scale >= 132 && scale <= 140) return 16;
    return currentSize;
}

std::optional<TemplateBounds> TemplateEditor::FindTemplateBounds() const {
    // Starts inside out, so the first cell found sets all four sides, and Right still being 0
    // means that no cell was found.
    TemplateBounds b{MaxSide + 1, MaxSide + 1, 0, 0};
    for (int c = 1; c <= MaxSide; ++c) {
        for (int r = 1; r <= MaxSide; ++r) {
            if (EditorCodeGrid[c][r] <= 0) continue;
            b.Left = std::min(b.Left, c);
            b.Top = std::min(b.Top, r);
            b.Right = std::max(b.Right, c);
            b.Bottom = std::max(b.Bottom, r);
        }
    }
    if (b.Right == 0) return std::nullopt;
    return b;
}

std::string TemplateEditor::TemplateBytes() const {
    auto bounds = FindTemplateBounds();
    if (!bounds) throw Error("Шаблон пуст: в нём нет ни одного слова, сохранять нечего.");
    Grid<int32_t> box{};
    // Both ends count, so columns 5..9 make 5 columns, and grid column 5 becomes column 1 of the
    // box.
    const int cols = bounds->Right - bounds->Left + 1, rows = bounds->Bottom - bounds->Top + 1;
    for (int c = 1; c <= cols; ++c)
        for (int r = 1; r <= rows; ++r) box[c][r] = EditorCodeGrid[bounds->Left + c - 1][bounds->Top + r - 1];
    return FormatTemplate(box, cols, rows);
}

void TemplateEditor::WriteTemplateFile(const std::string& path) const {
    // Built first, so an empty template raises its error before the file system is touched.
    const std::string bytes = TemplateBytes();
    // The file can be made when its folder exists and may be written, and
    // the name is not taken by a folder.
    std::string folder = FolderPart(path);
    if (folder.empty()) folder = ".";
    struct stat st {};
    // The order matters: `st` describes the folder until the last stat reuses it for the path
    // itself, and a failed stat stops the chain before its result is read.
    bool creatable = !path.empty() && FileNamePart(path) != "" && ::stat(folder.c_str(), &st) == 0 &&
                     S_ISDIR(st.st_mode) && ::access(folder.c_str(), W_OK | X_OK) == 0 &&
                     !(::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode));
    if (!creatable)
        throw Error("Не удается создать файл " + path + ".\r     Возможно у вас нет прав доступа!");
    WriteFileAtomic(path, bytes);
}

void TemplateEditor::SaveTo(const std::string& path) {
    // Set before the write, so after a failed write the editor is still bound to this path and
    // SaveShab is unchanged.
    EditorFileName = path;
    WriteTemplateFile(path);
    Buttons.SaveShab = false;
}

void TemplateEditor::SaveAsTo(const std::string& path) {
    EditorFileName = path;
    WriteTemplateFile(path);
}

void TemplateEditor::OpenFrom(const std::string& path) {
    // The main window's reader and the grid's limits, so a template opens the
    // same in both windows; nothing is installed before it is all checked.
    const TemplateData t = ParseTemplate(ReadFileBytes(path, TemplateFileLimit), path, /*limitSlots=*/false);
    ClearEditorGrids();
    for (int r = 1; r <= t.RowCount; ++r) {
        for (int c = 1; c <= t.ColCount; ++c) {
            // The codes lie row after row while the grid is indexed by column first. With 3
            // columns, row 2, column 1 is element 3.
            int32_t v = t.Codes[(r - 1) * t.ColCount + (c - 1)];
            EditorCodeGrid[c][r] = v;
            EditorFilledGrid[c][r] = v > 0 ? 1 : 0;
        }
    }
    EditorFileName = path;
    Buttons.Displace = Buttons.ClearTable = Buttons.SaveAsShab = true;
}

void TemplateEditor::ClearTemplate() {
    ClearEditorGrids();
    Buttons = {};
    EditorFileName.clear();
}

void TemplateEditor::Shift() {
    auto b = FindTemplateBounds();
    if (!b) throw Error("Шаблон пуст: сдвигать нечего.");
    // These are distances, one less than the number of columns and rows, so ShiftX + w is the last
    // column used. For 5 columns w is 4: a start at 36 ends at 40 and fits, 37 does not.
    const int w = b->Right - b->Left, h = b->Bottom - b->Top;
    if (ShiftX + w > MaxSide || ShiftY + h > MaxSide || ShiftX < 1 || ShiftY < 1)
        throw Error(
            "          Нет возможности сдвинуть шаблон!\r"
            "Необходимо уменьшить координаты стартовой точки.");
    // The old and new places may overlap, so the cells are read from copies while the grids are
    // cleared and refilled.
    const auto codes = EditorCodeGrid;
    const auto filled = EditorFilledGrid;
    ClearEditorGrids();
    for (int i = 0; i <= w; ++i) {
        for (int j = 0; j <= h; ++j) {
            EditorCodeGrid[ShiftX + i][ShiftY + j] = codes[b->Left + i][b->Top + j];
            EditorFilledGrid[ShiftX + i][ShiftY + j] = filled[b->Left + i][b->Top + j];
        }
    }
}

std::string WithTemplateExtension(const std::string& path) {
    const std::string name = FileNamePart(path);
    // The search starts at the second character, so a leading dot is no extension: ".a" becomes
    // ".a.shab", while "a.b" stays.
    if (name.empty() || name.find('.', 1) != std::string::npos) return path;
    return path + ".shab";
}

}  // namespace core
