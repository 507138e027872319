// The template editor's rules without a window: placing, removing, the
// scale and keys, bounds, writing, reading and shifting templates.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "core/board.h"
#include "core/error.h"
#include "core/files.h"
#include "core/template_editor.h"
#include "core/template_file.h"
#include "../support/TempDir.h"

using namespace core;
namespace fs = std::filesystem;

namespace {

// Columns and rows of usable cells run from 1 to 40; col and row give the word's first cell.
struct Word {
    int col, row, length;
    char dir;  // 'H' or 'V'
};

// Any character but 'H' means down.
Direction dirOf(char d) { return d == 'H' ? Horizontal : Vertical; }

// Moves the pointer to the word's first cell and clicks, as the user does.
bool Place(TemplateEditor& e, const Word& w) {
    // Length and direction must be set before the move, because PointerMove computes CanPlace from
    // them.
    e.WordLength = w.length;
    e.WordDirection = dirOf(w.dir);
    e.PointerMove(w.col, w.row);
    // Taken before the press, which tests again and may change CanPlace.
    const bool allowed = e.CanPlace;
    auto before = e.EditorCodeGrid;
    // The last argument asks for a direction when a double start is removed, so placing can pass
    // nullptr.
    e.MouseDown(EditorPress::Place, w.col, w.row, nullptr);
    // Every placement in these tests also checks this rule: the press changes the codes exactly
    // when the preview allowed it.
    EXPECT_EQ(allowed, e.EditorCodeGrid != before) << "preview and press disagree";
    return allowed;
}

// Draws the words in the given order, each of which must be legal beside those before it. A
// refusal is recorded as a failure, but the grid is still returned.
TemplateEditor Drawn(const std::vector<Word>& words) {
    TemplateEditor e;
    e.Show();
    for (const auto& w : words) EXPECT_TRUE(Place(e, w)) << w.col << "," << w.row << " " << w.length << w.dir;
    return e;
}

// Both grids agree, and the border never holds anything.
void ExpectSound(const TemplateEditor& e) {
    // The grid is 42 cells a side: 0 and 41 are the border, 1 to 40 hold letters.
    for (int c = 0; c < EditorSide; ++c) {
        for (int r = 0; r < EditorSide; ++r) {
            bool border = c == 0 || r == 0 || c == EditorSide - 1 || r == EditorSide - 1;
            if (border) {
                // A fatal assertion leaves this helper but not the calling test; the random test
                // wraps the call to stop at the first bad step.
                ASSERT_EQ(e.EditorCodeGrid[c][r], 0) << c << "," << r;
            }
            ASSERT_EQ(e.EditorFilledGrid[c][r], e.EditorCodeGrid[c][r] != 0 ? 1 : 0) << c << "," << r;
        }
    }
}

// One folder for the files of this program's run, removed when it ends.
std::string TempDir() {
    // Created on the first call and shared by the tests after it, so files from one test are still
    // there for the next. Each test writes a file before reading it.
    static const testing_support::TempDir dir;
    return dir.Path();
}

}  // namespace

TEST(TemplateEditorPlacement, RulesOfThePointer) {
    // The cells just before and after a word must be empty, and so must its side neighbours,
    // except where it crosses another word. For example, 3 down from 6,2 covers rows 2 to 4 and is
    // refused because the next cell, 6,5, already has a letter.
    struct Case {
        const char* name;
        std::vector<Word> drawn;
        Word candidate;
        bool allowed;
    } cases[] = {
        {"9 across from column 32 fits", {}, {32, 1, 9, 'H'}, true},
        {"9 across from column 33 leaves the grid", {}, {33, 1, 9, 'H'}, false},
        {"9 down from row 32 fits", {}, {40, 32, 9, 'V'}, true},
        {"9 down from row 33 leaves the grid", {}, {1, 33, 9, 'V'}, false},
        {"last cell in column 40 beside the border", {}, {39, 40, 2, 'H'}, true},
        {"crossing at a plain cell", {{5, 5, 5, 'H'}}, {7, 3, 4, 'V'}, true},
        {"down from the start of an across word", {{5, 5, 5, 'H'}}, {5, 5, 4, 'V'}, true},
        {"across from the start of an across word", {{5, 5, 5, 'H'}}, {5, 5, 3, 'H'}, false},
        {"across inside an across word", {{5, 5, 5, 'H'}}, {6, 5, 2, 'H'}, false},
        {"prolonging a word at its end", {{5, 5, 3, 'H'}}, {8, 5, 3, 'H'}, false},
        {"ending right before a word", {{5, 5, 3, 'H'}}, {1, 5, 4, 'H'}, false},
        {"parallel in the next row", {{5, 5, 3, 'H'}}, {6, 6, 3, 'H'}, false},
        {"touching only at a corner", {{5, 5, 3, 'H'}}, {8, 6, 3, 'H'}, true},
        {"ending on a word's cell", {{5, 5, 3, 'H'}}, {6, 2, 3, 'V'}, false},
        {"empty first cell under a letter", {{5, 5, 3, 'H'}}, {6, 6, 2, 'V'}, false},
        {"down word beside a down word", {{5, 5, 4, 'V'}}, {6, 4, 3, 'V'}, false},
        {"crossing next to a crossing", {{5, 5, 5, 'H'}, {6, 3, 5, 'V'}}, {7, 3, 5, 'V'}, false},
    };
    for (const auto& c : cases) {
        TemplateEditor e = Drawn(c.drawn);
        EXPECT_EQ(Place(e, c.candidate), c.allowed) << c.name;
        // Holds after refusals as well as placements.
        ExpectSound(e);
    }
}

TEST(TemplateEditorPlacement, CodesLeftInTheGrid) {
    // A start of 5 across and 4 down is 2534 whichever comes first.
    EXPECT_EQ(Drawn({{3, 3, 5, 'H'}, {3, 3, 4, 'V'}}).CodeAt(3, 3), 2534);
    // A start code is 2 for across or 3 for down, followed by the length: 25 and 34 here. A cell
    // starting both words joins them with across first, whatever the drawing order.
    EXPECT_EQ(Drawn({{3, 3, 4, 'V'}, {3, 3, 5, 'H'}}).CodeAt(3, 3), 2534);

    // The across word covers 5,5 to 9,5. The first down word crosses it at 7,5; the second ends on
    // its first cell, 5,5.
    TemplateEditor e = Drawn({{5, 5, 5, 'H'}, {7, 3, 4, 'V'}, {5, 2, 4, 'V'}});
    EXPECT_EQ(e.CodeAt(5, 5), 25) << "a word running through a start keeps the start code";
    // 4 marks a crossing where no word starts; 1 marks a plain letter.
    EXPECT_EQ(e.CodeAt(7, 5), 4);
    EXPECT_EQ(e.CodeAt(6, 5), 1);
    EXPECT_EQ(e.CodeAt(7, 3), 34);
    EXPECT_EQ(e.CodeAt(5, 2), 34);
    EXPECT_EQ(e.CodeAt(5, 4), 1);
    ExpectSound(e);
}

TEST(TemplateEditorPlacement, PressRetestsWhatChangedSinceTheMove) {
    TemplateEditor e;
    e.Show();
    e.WordLength = 2;
    // Two letters from column 36 take 36 and 37, well inside the grid.
    e.PointerMove(36, 1);
    ASSERT_TRUE(e.CanPlace);
    // The length changes by key without a pointer move: 9 from 36 would leave the grid.
    e.KeyDown(EditorKey::Down);
    // Down steps from the shortest length round to the longest. Nine letters from 36 would need
    // column 44.
    EXPECT_EQ(e.WordLength, 9);
    e.MouseDown(EditorPress::Place, 36, 1, nullptr);
    EXPECT_EQ(e.CodeAt(36, 1), 0);
    // The refused press corrects the outdated preview as well.
    EXPECT_FALSE(e.CanPlace);
    EXPECT_EQ(e.Buttons, EditorButtons{}) << "a refused press enables nothing";

    // A pointer last seen over the fixed row places nothing either.
    e.PointerMove(0, 5);
    e.MouseDown(EditorPress::Place, 0, 5, nullptr);
    ExpectSound(e);
    // No bounds means that the grid holds no cell at all.
    EXPECT_FALSE(e.FindTemplateBounds());
}

TEST(TemplateEditorPlacement, OtherPressesOnlyEnable) {
    TemplateEditor e;
    e.Show();
    e.PointerMove(4, 4);
    e.MouseDown(EditorPress::Other, 4, 4, nullptr);  // right button, double click
    EXPECT_FALSE(e.FindTemplateBounds());
    // Nothing was drawn, yet the press turns on all four buttons.
    EXPECT_EQ(e.Buttons, (EditorButtons{true, true, true, true}));
}

TEST(TemplateEditorRemoval, StartsAndRefusals) {
    struct Case {
        const char* name;
        // Drawn through the editor itself, so each starting grid is one a user can make.
        std::vector<Word> drawn;
        int col, row;
        char chosen;   // the direction dialog's answer at a double start
        // A removal is refused when it would leave two neighbouring letters with no word joining
        // them. With 24, 4, 33 in row 5, taking the across word away would leave the letters at
        // 6,5 and 7,5 side by side, each belonging to a different down word.
        bool outcome;  // CanPlace afterwards, true before
        // For refusals and for a dialog closed without a choice, these are the codes from before
        // the press.
        std::vector<std::tuple<int, int, int>> codesAfter;  // col, row, code
    } cases[] = {
        {"a lone word clears", {{5, 5, 4, 'H'}}, 5, 5, 0, true, {{5, 5, 0}, {8, 5, 0}}},
        {"crossed from above at its start keeps a letter",
         {{5, 5, 4, 'H'}, {5, 3, 3, 'V'}}, 5, 5, 0, true, {{5, 5, 1}, {6, 5, 0}, {5, 4, 1}}},
        {"a crossing turns back into a plain cell",
         {{5, 5, 4, 'H'}, {7, 3, 4, 'V'}}, 5, 5, 0, true, {{5, 5, 0}, {7, 5, 1}, {8, 5, 0}}},
        {"a down word crossed from the left at its start",
         {{5, 5, 4, 'V'}, {3, 5, 3, 'H'}}, 5, 5, 0, true, {{5, 5, 1}, {5, 6, 0}, {4, 5, 1}}},
        {"across half of 2534 leaves 34", {{3, 3, 5, 'H'}, {3, 3, 4, 'V'}}, 3, 3, 'H', true,
         {{3, 3, 34}, {4, 3, 0}, {3, 4, 1}}},
        {"down half of 2534 leaves 25", {{3, 3, 5, 'H'}, {3, 3, 4, 'V'}}, 3, 3, 'V', true,
         {{3, 3, 25}, {3, 4, 0}, {4, 3, 1}}},
        {"double start with no direction chosen", {{3, 3, 5, 'H'}, {3, 3, 4, 'V'}}, 3, 3, 0, true,
         {{3, 3, 2534}, {4, 3, 1}, {3, 4, 1}}},
        {"a crossing next to a down start is refused",
         {{5, 5, 4, 'H'}, {6, 3, 3, 'V'}, {7, 5, 3, 'V'}}, 5, 5, 0, false, {{5, 5, 24}, {6, 5, 4}, {7, 5, 33}}},
        {"a down start beside a crossing at the word's end is refused",
         {{5, 5, 4, 'H'}, {7, 5, 3, 'V'}, {8, 3, 3, 'V'}}, 5, 5, 0, false, {{5, 5, 24}, {7, 5, 33}, {8, 5, 4}}},
        {"crossed start beside a down start is refused",
         {{5, 5, 4, 'H'}, {5, 3, 3, 'V'}, {6, 5, 4, 'V'}}, 5, 5, 0, false, {{5, 5, 24}, {6, 5, 34}}},
    };
    for (const auto& c : cases) {
        TemplateEditor e = Drawn(c.drawn);
        // Preset so that false afterwards can come only from a refusal.
        e.CanPlace = true;
        // Cleared because drawing has already enabled them; what is on afterwards is the work of
        // this press.
        e.Buttons = {};
        // 2232 is the smallest double start, 22 joined with 32. A single start is at most 39.
        const bool doubleStart = e.CodeAt(c.col, c.row) >= 2232;
        int asked = 0;
        // Counts the questions and answers with the case's choice; 0 stands for no direction
        // chosen.
        e.MouseDown(EditorPress::Remove, c.col, c.row, [&] { ++asked; return c.chosen; });
        // A start with one word is removed without asking.
        EXPECT_EQ(asked, doubleStart ? 1 : 0) << c.name;
        for (auto [col, row, code] : c.codesAfter)
            EXPECT_EQ(e.CodeAt(col, row), code) << c.name << " at " << col << "," << row;
        EXPECT_EQ(e.CanPlace, c.outcome) << c.name;
        // Closing the dialog without a choice still counts as a permitted press and enables
        // saving; a refusal does not.
        EXPECT_EQ(e.Buttons.SaveShab, c.outcome) << c.name;
        ExpectSound(e);
    }
}

TEST(TemplateEditorRemoval, TwoCrossingsSideBySideAreRefused) {
    // Two down words crossing neighbouring cells of an across word: such a
    // grid comes from a file, the editor itself never draws it.
    TemplateEditor e;
    e.Show();
    // An across word of 4 from 2,2 and two down words of 3 from 3,1 and 4,1. Removing the across
    // word would leave 3,2 and 4,2 touching without a word in that row.
    for (auto [c, r, v] : std::vector<std::tuple<int, int, int>>{
             {2, 2, 24}, {3, 2, 4}, {4, 2, 4}, {5, 2, 1}, {3, 1, 33}, {4, 1, 33}, {3, 3, 1}, {4, 3, 1}}) {
        e.EditorCodeGrid[c][r] = v;
        // Written by hand along with the codes, since the two grids must agree.
        e.EditorFilledGrid[c][r] = 1;
    }
    auto before = e.EditorCodeGrid;
    e.MouseDown(EditorPress::Remove, 2, 2, nullptr);
    EXPECT_FALSE(e.CanPlace);
    EXPECT_EQ(e.EditorCodeGrid, before);
}

TEST(TemplateEditorRemoval, NoStartNoChange) {
    TemplateEditor e = Drawn({{5, 5, 4, 'H'}, {7, 3, 4, 'V'}});
    auto before = e.EditorCodeGrid;
    // In turn: a plain letter, a crossing, an empty cell, the border and the far corner. The
    // preset outcomes include both values, so a press that set CanPlace either way would be
    // noticed.
    for (auto [c, r, outcome] : std::vector<std::tuple<int, int, bool>>{
             {6, 5, true}, {7, 5, false}, {1, 1, true}, {0, 5, true}, {41, 41, false}}) {
        e.CanPlace = outcome;
        e.MouseDown(EditorPress::Remove, c, r, nullptr);
        EXPECT_EQ(e.EditorCodeGrid, before) << c << "," << r;
        EXPECT_EQ(e.CanPlace, outcome) << "outcome keeps its value at " << c << "," << r;
        // The press still records where the pointer was.
        EXPECT_EQ(e.HoverCol, c);
    }
}

TEST(TemplateEditorRemoval, RemovingTheLastWordStillEnables) {
    TemplateEditor e = Drawn({{1, 1, 2, 'H'}});
    e.Buttons = {};
    e.MouseDown(EditorPress::Remove, 1, 1, nullptr);
    EXPECT_FALSE(e.FindTemplateBounds());
    // The buttons follow the press and not the contents: they come on although the grid is now
    // empty.
    EXPECT_EQ(e.Buttons, (EditorButtons{true, true, true, true}));
}

TEST(TemplateEditorScale, CellAndFontSizes) {
    // In each pair the cell is a quarter of the scale, such as 104 / 4 = 26.
    for (auto [scale, cell] : std::vector<std::pair<int, int>>{{48, 12}, {100, 25}, {104, 26}, {108, 27}, {140, 35}})
        EXPECT_EQ(TemplateEditor::ScaleCellSize(scale), cell) << scale;

    TemplateEditor e;
    e.Show();
    std::string down;
    for (int s = 96; s >= 48; s -= 4) {
        e.ApplyScale(s);
        down += std::to_string(e.GridFontSize) + " ";
    }
    // Thirteen steps from 96 to 48: size 10 down to 80, 8 at 76 and 72, then 6 from 68 on.
    EXPECT_EQ(down, "10 10 10 10 10 8 8 6 6 6 6 6 6 ");
    e.ApplyScale(116);
    std::string up;
    for (int s = 120; s <= 140; s += 4) {
        e.ApplyScale(s);
        up += std::to_string(e.GridFontSize) + " ";
    }
    // Size 14 for 120 to 128 and 16 for 132 to 140.
    EXPECT_EQ(up, "14 14 14 16 16 16 ");
    EXPECT_EQ(e.CellSize, 35);
    // 140 is the upper end and 48 the lower. At an end the zoom call has no value; elsewhere it
    // gives the next scale, 4 away.
    EXPECT_FALSE(e.ZoomIn());
    EXPECT_EQ(e.ZoomOut(), 136);
    e.ApplyScale(48);
    EXPECT_FALSE(e.ZoomOut());
    EXPECT_EQ(e.ZoomIn(), 52);
}

TEST(TemplateEditorKeys, ArrowsWrap) {
    TemplateEditor e;
    e.WordLength = 9;
    e.KeyDown(EditorKey::Up);
    // Up from the longest length comes round to the shortest, and Down goes back the same way.
    EXPECT_EQ(e.WordLength, 2);
    e.KeyDown(EditorKey::Down);
    EXPECT_EQ(e.WordLength, 9);
    e.KeyDown(EditorKey::Other);
    EXPECT_EQ(e.WordLength, 9);
    e.KeyDown(EditorKey::Left);
    EXPECT_EQ(e.WordDirection, Vertical);
    e.KeyDown(EditorKey::Right);
    EXPECT_EQ(e.WordDirection, Horizontal);
}

TEST(TemplateEditorShow, ResetsAllButLengthAndDirection) {
    TemplateEditor e = Drawn({{2, 2, 7, 'V'}});
    // This and the next lines move the scale, file name and shift off their starting values, so
    // that the reset can be seen.
    e.ApplyScale(140);
    e.EditorFileName = "x.shab";
    e.ShiftX = 9;
    e.Show();
    EXPECT_FALSE(e.FindTemplateBounds());
    EXPECT_EQ(e.Buttons, EditorButtons{});
    EXPECT_EQ(e.EditorScale, 100);
    EXPECT_EQ(e.CellSize, 25);
    EXPECT_EQ(e.GridFontSize, 12);
    EXPECT_TRUE(e.EditorFileName.empty());
    EXPECT_EQ(e.ShiftX, 1);
    // The length and direction of the word drawn at the top survive, so reopening the editor keeps
    // the user's last choice.
    EXPECT_EQ(e.WordLength, 7);
    EXPECT_EQ(e.WordDirection, Vertical);
}

TEST(TemplateEditorFiles, ExampleWrittenByteForByte) {
    TemplateEditor e = Drawn({{20, 17, 3, 'H'}, {20, 17, 2, 'V'}});
    // The first line is the number of columns, then comes one line per row with a tab after every
    // code and no line end after the last. Only the used rectangle is written, so the position
    // 20,17 leaves no trace.
    EXPECT_EQ(e.TemplateBytes(), std::string("3\r\n2332\t1\t1\t\r\n1\t0\t0\t"));
}

TEST(TemplateEditorFiles, BoundsWrittenAndReopenedAtTheCorner) {
    // Cells in columns 5..12 and rows 3..9.
    TemplateEditor e = Drawn({{5, 3, 8, 'H'}, {12, 3, 7, 'V'}, {6, 9, 7, 'H'}});
    // Left and right come from columns 5 and 12, top and bottom from rows 3 and 9. The three words
    // meet at 12,3 and 12,9.
    ASSERT_EQ(e.FindTemplateBounds(), (TemplateBounds{5, 3, 12, 9}));
    const std::string path = TempDir() + "/bounds.shab";
    e.WriteTemplateFile(path);
    const std::string bytes = ReadFileBytes(path);
    // 12 - 5 + 1 = 8 columns.
    ASSERT_EQ(bytes.substr(0, 3), "8\r\n");
    auto lines = SplitLines(bytes);
    // The column count and seven rows.
    ASSERT_EQ(lines.size(), 8u);
    // The last cell is the end of the across word and the start of the down word; the start code
    // 37 wins over a letter code.
    EXPECT_EQ(lines[1], "28\t1\t1\t1\t1\t1\t1\t37\t");
    // The 0 is column 5, empty in this row. The final 4 is where the across and down words both
    // end.
    EXPECT_EQ(lines[7], "0\t27\t1\t1\t1\t1\t1\t4\t");
    EXPECT_EQ(bytes.back(), '\t');

    TemplateEditor o;
    o.Show();
    o.OpenFrom(path);
    ExpectSound(o);
    // The file holds no position, so the template comes back at 1,1 with the same size.
    EXPECT_EQ(o.FindTemplateBounds(), (TemplateBounds{1, 1, 8, 7}));
    for (int c = 5; c <= 12; ++c)
        for (int r = 3; r <= 9; ++r) EXPECT_EQ(o.CodeAt(c - 4, r - 2), e.CodeAt(c, r));
    EXPECT_EQ(o.EditorFileName, path);
    // The second flag is off after opening, unlike after a press, which turns on all four.
    EXPECT_EQ(o.Buttons, (EditorButtons{true, false, true, true}));

    // The main window reads what the editor wrote.
    Board b;
    b.ReadTemplate(path);
    b.DeriveSlots();
    EXPECT_EQ(b.ColCount, 8);
    EXPECT_EQ(b.RowCount, 7);
    EXPECT_EQ(b.SlotCount, 3);
}

TEST(TemplateEditorFiles, OpenRefusesWhatTheGridCannotHold) {
    const std::string dir = TempDir();
    std::string rows41;
    // One column of 41 empty rows, one more than the grid can hold.
    for (int i = 0; i < 41; ++i) rows41 += "0\t\r\n";
    struct Case {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"no columns", "0\r\n"},
        {"41 columns", "41\r\n1\t"},
        {"41 rows", "1\r\n" + rows41},
        {"unknown code 30", "2\r\n30\t1\t"},
        {"negative code", "2\r\n-22\t0\t"},
        {"word beyond the last column", "2\r\n25\t1\t"},
        {"word beyond the last row", "1\r\n33\t1\t"},
        {"not a number", "2\r\n22\tx\t"},
    };
    for (const auto& c : cases) {
        // The word, name and buttons present beforehand show whether a refused file disturbs
        // anything.
        TemplateEditor e = Drawn({{1, 1, 3, 'H'}});
        e.EditorFileName = "kept.shab";
        auto codes = e.EditorCodeGrid;
        auto buttons = e.Buttons;
        const std::string path = dir + "/bad.shab";
        WriteFileAtomic(path, c.bytes);
        EXPECT_THROW(e.OpenFrom(path), Error) << c.name;
        // The file has to be checked in full before the editor takes over any of it, or a late
        // fault would leave a half-loaded grid.
        EXPECT_EQ(e.EditorCodeGrid, codes) << c.name;
        EXPECT_EQ(e.EditorFileName, "kept.shab") << c.name;
        EXPECT_EQ(e.Buttons, buttons) << c.name;
    }
    TemplateEditor e;
    EXPECT_THROW(e.OpenFrom(dir + "/missing.shab"), Error);
}

TEST(TemplateEditorFiles, MoreWordsThanAFillTakesStillReopen) {
    // 13 words of two letters in each odd row: 260 slots.
    std::vector<Word> words;
    // Rows 1, 3 up to 39 make 20, and columns 1, 4 up to 37 make 13, so 20 * 13 = 260. The steps
    // leave an empty cell between words and an empty row between lines, as placement demands.
    for (int row = 1; row <= 39; row += 2)
        for (int col = 1; col <= 37; col += 3) words.push_back({col, row, 2, 'H'});
    TemplateEditor e = Drawn(words);
    const std::string path = TempDir() + "/many.shab";
    e.SaveTo(path);
    TemplateEditor o;
    o.OpenFrom(path);
    // The editor has no such limit on the number of words, so nothing is lost on the way through
    // the file.
    EXPECT_EQ(o.TemplateBytes(), e.TemplateBytes());
    Board b;
    // The same file is valid for one reader and not for the other; a change to the shared format
    // rules must keep that difference.
    EXPECT_THROW(b.ReadTemplate(path), Error) << "the main window still refuses it";
}

TEST(TemplateEditorFiles, LineEndsAfterTheLastRowReadTheSame) {
    const std::string dir = TempDir();
    const std::string plain = "3\r\n2332\t1\t1\t\r\n1\t0\t0\t";
    for (const std::string& tail : {std::string(), std::string("\r\n"), std::string("\r\n\r\n\r\n")}) {
        WriteFileAtomic(dir + "/t.shab", plain + tail);
        TemplateEditor e;
        e.Show();
        e.OpenFrom(dir + "/t.shab");
        // Extra line ends are neither an error nor part of the template, and writing it again
        // leaves them out.
        EXPECT_EQ(e.TemplateBytes(), plain);
    }
}

TEST(TemplateEditorFiles, SaveFailuresKeepTheUnsavedFlag) {
    const std::string dir = TempDir();
    TemplateEditor e = Drawn({{1, 1, 3, 'H'}});
    const std::string nowhere = dir + "/no such folder/t.shab";
    try {
        e.SaveTo(nowhere);
        // Reached only if no error was raised; it ends the test.
        FAIL() << "saved into a missing folder";
    } catch (const Error& err) {
        // Compared whole, including the carriage return and the spaces that lay the message out on
        // two lines.
        EXPECT_EQ(std::string(err.what()),
                  "Не удается создать файл " + nowhere + ".\r     Возможно у вас нет прав доступа!");
    }
    EXPECT_TRUE(e.Buttons.SaveShab);
    // The name is taken even though the write failed, so it does not prove that the file exists.
    EXPECT_EQ(e.EditorFileName, nowhere);

    // A name taken by a folder cannot be created either, and the folder stays.
    EXPECT_THROW(e.SaveTo(dir), Error);
    EXPECT_TRUE(fs::is_directory(dir));

    e.SaveTo(dir + "/t.shab");
    EXPECT_FALSE(e.Buttons.SaveShab);
    // Set by hand to stand for an edit after the save.
    e.Buttons.SaveShab = true;
    e.SaveAsTo(dir + "/u.shab");
    EXPECT_TRUE(e.Buttons.SaveShab) << "save as leaves the unsaved state";
    EXPECT_EQ(ReadFileBytes(dir + "/u.shab"), ReadFileBytes(dir + "/t.shab"));

    // An empty template writes nothing, also over an existing file.
    e.ClearTemplate();
    EXPECT_THROW(e.SaveAsTo(dir + "/t.shab"), Error);
    // The old contents are intact, so an empty template is refused before the target is touched.
    EXPECT_EQ(ReadFileBytes(dir + "/t.shab"), "3\r\n23\t1\t1\t");
    EXPECT_FALSE(fs::exists(dir + "/v.shab"));
    EXPECT_THROW(e.SaveTo(dir + "/v.shab"), Error);
    // Nor does a refused save leave a new, empty file behind.
    EXPECT_FALSE(fs::exists(dir + "/v.shab"));
}

TEST(TemplateEditorFiles, ExtensionAddedOnlyWhenMissing) {
    // Any extension in the last path component counts, so .txt stays. The dot in /my.dir belongs
    // to a folder, and Cross still gets its extension.
    for (auto [typed, saved] : std::vector<std::pair<std::string, std::string>>{
             {"/t/Cross", "/t/Cross.shab"},
             {"/t/Cross.shab", "/t/Cross.shab"},
             {"/t/Cross.txt", "/t/Cross.txt"},
             {"/my.dir/Cross", "/my.dir/Cross.shab"}})
        EXPECT_EQ(WithTemplateExtension(typed), saved);
}

TEST(TemplateEditorShift, FitsUpToTheLastColumnAndRow) {
    // 11 columns wide and 5 rows high, starting at 3,4.
    const std::vector<Word> words = {{3, 4, 9, 'H'}, {13, 4, 5, 'V'}, {11, 4, 2, 'V'}};
    struct Case {
        int x, y;
        bool fits;
    } cases[] = {{30, 1, true}, {31, 1, false}, {1, 36, true}, {1, 37, false}, {3, 4, true}, {30, 36, true}};
    for (const auto& c : cases) {
        TemplateEditor e = Drawn(words);
        // A mixed set of flags shows a change in either direction.
        e.Buttons = {true, false, true, true};
        // The written form does not depend on the position, so equal bytes before and after mean
        // the template moved whole.
        const std::string before = e.TemplateBytes();
        auto codes = e.EditorCodeGrid;
        e.ShiftX = c.x;
        e.ShiftY = c.y;
        if (c.fits) {
            e.Shift();
            EXPECT_EQ(e.FindTemplateBounds(), (TemplateBounds{c.x, c.y, c.x + 10, c.y + 4})) << c.x << "," << c.y;
            EXPECT_EQ(e.TemplateBytes(), before);
        } else {
            try {
                e.Shift();
                ADD_FAILURE() << "shifted to " << c.x << "," << c.y;
            } catch (const Error& err) {
                EXPECT_EQ(std::string(err.what()),
                          "          Нет возможности сдвинуть шаблон!\r"
                          "Необходимо уменьшить координаты стартовой точки.");
            }
            // The fit is decided before any cell moves, so a refusal leaves the template where it
            // was.
            EXPECT_EQ(e.EditorCodeGrid, codes);
        }
        EXPECT_EQ(e.Buttons, (EditorButtons{true, false, true, true})) << "shift leaves the buttons";
        ExpectSound(e);
    }
    TemplateEditor empty;
    empty.Show();
    // With no cells there are no bounds to move, and this is an error, not a silent success.
    EXPECT_THROW(empty.Shift(), Error);
}

TEST(TemplateEditorRandom, EveryPlacedWordKeepsTheTemplateReadable) {
    // Random drawing and erasing: the grids stay consistent, every written
    // template reads back in both readers, and slots match the starts.
    std::mt19937 rnd(20240611);
    TemplateEditor e;
    e.Show();
    const std::string path = TempDir() + "/r.shab";
    for (int step = 0; step < 3000; ++step) {
        // 0 to 41, so border cells are pressed too.
        int c = static_cast<int>(rnd() % 42), r = static_cast<int>(rnd() % 42);
        // About one step in four erases.
        if (rnd() % 4 == 0) {
            // Asked at double starts alone; each half is picked about equally often.
            e.MouseDown(EditorPress::Remove, c, r, [&] { return rnd() % 2 ? 'H' : 'V'; });
        } else {
            // 2 to 9, the lengths a start code can carry in one digit.
            e.WordLength = 2 + static_cast<int>(rnd() % 8);
            e.WordDirection = rnd() % 2 ? Horizontal : Vertical;
            e.PointerMove(c, r);
            // Makes the preview out of date in about a third of the placements, so the press has
            // to test the new length itself.
            if (rnd() % 3 == 0) e.KeyDown(EditorKey::Up);  // changed after the move
            e.MouseDown(EditorPress::Place, c, r, nullptr);
        }
        ASSERT_NO_FATAL_FAILURE(ExpectSound(e));
        // Ten checks, at steps 299, 599 up to 2999. An empty grid is skipped because writing it
        // raises.
        if (step % 300 == 299 && e.FindTemplateBounds()) {
            e.WriteTemplateFile(path);
            TemplateEditor o;
            o.OpenFrom(path);
            // The reopened template stands at 1,1 while the original may be anywhere, so the
            // written forms are compared and not the grids.
            EXPECT_EQ(o.TemplateBytes(), e.TemplateBytes());
            Board b;
            ASSERT_NO_THROW(b.ReadTemplate(path));
            b.DeriveSlots();
            EXPECT_GT(b.SlotCount, 0);
        }
    }
}
