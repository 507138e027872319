// Project files (*.cpr): line 1 the template's path, line 2 the kind marker
// ("False" for an export, "True" for a game result), then one line per grid
// row. Export cells are " X", result cells " XT" (T the typed letter or "#").
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/board.h"

namespace core {

constexpr const char* ProjectFileName = "Main.cpr";

// The cell character of a letter cell that holds no letter.
constexpr char UnfilledMark = '@';

// Entries of a game's typed letters for FormatResultFile.
constexpr char NoInputBox = '\0';    // no input box at this position
constexpr char NothingTyped = '#';   // an input box left empty

// The message of an export whose project file could not be written.
extern const char* const ExportFailedMessage;

// The bytes of an exported project: `templatePath` (UTF-8, written in
// CP1251), "False", then " @" for an empty letter cell and a space followed by
// the LetterGrid byte otherwise. No line break after the last row. A path
// with no CP1251 form is refused with core::Error.
std::string FormatProjectFile(const Board& board, const std::string& templatePath);

// The bytes of a game result: `firstLine` as it stands (CP1251), "True", then
// per cell " 0#" where typed is NoInputBox, otherwise a space, the LetterGrid
// byte (the solution) and the typed byte.
std::string FormatResultFile(const Board& board, std::string_view firstLine, const Grid<char>& typed);

// A project file split into its parts, without looking at the template.
struct ProjectFile {
    std::string TemplatePath;            // line 1, as a UTF-8 path
    std::string KindMarker;              // the first five bytes of line 2
    std::vector<std::string> GridLines;  // lines 3 onward, CP1251

    // "False" (exactly, in its first five bytes) means 2-byte cells; any
    // other marker 3-byte cells.
    bool TwoByteCells() const { return KindMarker == "False"; }
    int CellWidth() const { return TwoByteCells() ? 2 : 3; }
    // The cell character of column x in grid row y (both from 1); the line
    // must have been checked by CheckProjectGrid.
    char Cell(int x, int y) const;
    // The typed letter of a result cell, NothingTyped in a 2-byte file.
    char Typed(int x, int y) const;
};

// Splits the bytes (lines end in CR LF, LF or CR). An empty file is refused.
ProjectFile ParseProjectFile(std::string_view bytes, const std::string& path);

// Checks the grid lines against the template on `tmpl`: at least RowCount
// grid lines, each of at least ColCount whole cells, a cell character "0"
// exactly where the template has no cell. Raises core::Error naming `path`.
void CheckProjectGrid(const ProjectFile& file, const Board& tmpl, const std::string& path);

// The number of cells where a horizontal word starts (codes 22..29, 2232 and up).
uint8_t CountHorizontalStarts(const Board& board);

// A project read whole and checked, ready to be put on the board.
struct Project {
    ProjectFile File;
    core::Board Board;                    // the named template, its slots derived and sorted, the letters laid on it
    uint8_t HorizontalQuestionCount = 0;
    std::string QuestionText;             // Question.rtf beside the file, as memo text (LF line ends)
};

// Reads the project file, the template named on line 1 and the Question.rtf
// beside it, and checks them all before anything else changes. On the board
// an "@" becomes an empty letter cell and every other cell character stands
// as it is; typed letters of a result are dropped. Raises core::Error naming
// the file at fault.
Project ReadProject(const std::string& path);

// Writes Main.cpr and Question.rtf into `folder` as one set: both are
// written to temporary files first and replace the old ones only when both
// are whole. A Main.cpr that cannot be created raises core::Error with
// ExportFailedMessage; a full disk says so; nothing is replaced on failure.
void WriteProject(const std::string& folder, const Board& board, const std::string& templatePath,
                  std::string_view memoText);

}  // namespace core
