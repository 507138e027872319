// The game: a project loaded as a puzzle, the rules of typing into its input
// boxes and of moving between them, the test colours, and the result file.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/board.h"
#include "core/crossword.h"
#include "core/project_file.h"

namespace core {

// The input boxes of a game, indexed [column][row] like the board. A box
// exists where the solution (LetterGrid) is not '0'; its text is one byte
// (an upper-case letter or ".") or empty (0).
struct GameBoxes {
    Grid<bool> Exists{};
    Grid<char> Text{};

    // Whether a box stands at (c, r); positions outside 1..ColCount and
    // 1..RowCount have none.
    bool Has(const Board& board, int c, int r) const {
        return c >= 1 && r >= 1 && c <= board.ColCount && r <= board.RowCount && Exists[c][r];
    }
    int Count() const;
};

// The game's state beside the document: its boxes and the direction in
// which typing goes on ('H' to the right; 'V' or a space downward).
struct Game {
    GameBoxes Boxes;
    char TypingDirection = ' ';
    std::string LoadedFirstLine;  // line 1 of the file as loaded (CP1251)
};

// A project file read as a game and checked whole, not yet on the board.
struct LoadedGame {
    ProjectFile File;
    core::Board Board;         // the named template; LetterGrid holds the solution: a letter, "@" or '0'
    GameBoxes Boxes;           // the typed letters of a result file restored
    bool HasUnfilled = false;  // some letter cell is "@": the player is asked once whether to go on
    std::string QuestionText;  // Question.rtf beside the file, as memo text (LF line ends)
};

// Reads a project or a result file (either kind marker), the template named
// on its first line and the Question.rtf beside it. A file whose grid does
// not fit the template (too few rows, short rows, a letter where the template
// has no cell or "0" where it has one) is refused with core::Error before
// anything changes.
LoadedGame ReadGame(const std::string& path);

// The letter a result file restores into a box: upper case as the box shows
// it; "#" means nothing typed (0).
char RestoredBoxText(char typed);

// Puts a loaded game onto the document: board, GamePath, question lines,
// the boxes with TypingDirection a space, the command states of a game load.
void InstallGame(Crossword& doc, Game& game, LoadedGame&& loaded, const std::string& path);

// The player declined a game with unfilled cells: the board is left empty
// with `headerLines` (Def.txt) as the question text and GamePath set to the
// chosen file. Nothing is left to test or save, so every command that works
// on the board is disabled: a result saved now would overwrite the chosen
// project with an empty grid.
void DeclineGame(Crossword& doc, Game& game, std::vector<std::string> headerLines, const std::string& path);

// Upper-cases a CP1251 byte as the input boxes show text: a..z, а..я, ё.
char UpperCp1251(char c);

// Where a key sends the focus: the box to move to, if any.
struct FocusMove {
    int Col = 0;
    int Row = 0;
    bool operator==(const FocusMove&) const = default;
};

// A typed byte in the box at (c, r). Enter (13) moves on from a box that
// holds text; "." empties the box and stands in it; a letter 0xC0..0xFF is
// upper-cased, replaces the box's text and moves on along the word, asking
// `askDirection` ('H' or anything else for down) in a cell where both words
// start; everything else is swallowed. Letters and "." set GameUnsaved.
// Returns the box that gets the focus, if the focus moves.
std::optional<FocusMove> CellKeyPress(Crossword& doc, Game& game, int c, int r, char typed,
                                      const std::function<char()>& askDirection);

enum class ArrowKey { Left, Up, Right, Down };

// An arrow key in the box at (c, r): the neighbouring box in that direction,
// if one exists. TypingDirection is not changed.
std::optional<FocusMove> CellKeyDown(const Crossword& doc, const Game& game, int c, int r, ArrowKey key);

// A text pasted or dropped into a box (CP1251): the box keeps the last
// character of it that typing would enter (an upper-cased letter or "."),
// or its former text when there is none. Sets GameUnsaved when the text changes.
void CellTextEdited(Crossword& doc, Game& game, int c, int r, std::string_view newText);

// Test colours of a cell.
enum class TestColour { White, Green, Red, Yellow };

struct Rgb {
    int R, G, B;
};
Rgb ColourValue(TestColour colour);

// The colour of a box with text `typed` (0 empty) over the solution byte:
// red when typed and different, then yellow when empty or the solution is
// "@", then green when equal; the last rule that holds decides.
TestColour CellTestColour(char typed, char solution);

// The colours of a test, White where there is no box.
Grid<TestColour> TestGame(const Board& board, const GameBoxes& boxes);

// The result file's bytes ("True" variant) with `firstLine` (CP1251) on line 1.
std::string FormatGameResult(const Board& board, const GameBoxes& boxes, std::string_view firstLine);

// The message when the result file cannot be written.
std::string SaveResultFailedMessage(const std::string& gamePath);

// Saves the result into GamePath, whole or not at all: line 1 is read back
// from the file, or, when it can no longer be read, the line the game was
// loaded with (so the result stays loadable). On failure raises core::Error
// with SaveResultFailedMessage and GameUnsaved stays set; on success it is cleared.
void SaveGameResult(Crossword& doc, const Game& game);

// The CP1251 byte of the text of a key event (UTF-8), or nothing when the
// text is not one character with a CP1251 form.
std::optional<char> KeyTextByte(std::string_view utf8);

// The character that the key with this X keycode (evdev code + 8, the
// native scan code under X11) gives on the Russian ЙЦУКЕН layout: a Cyrillic
// letter, upper or lower case by `shifted`, or "." and "," on the slash key;
// 0 for keys outside the letter block.
char RussianCharOfKey(uint32_t nativeScanCode, bool shifted);

// The byte a key event types into a box. With `latinTyping` on, a Latin
// letter from a key of the letter block (any Latin layout), or the mark a
// Latin layout puts on one of its punctuation keys, gives what that key
// carries on a Russian keyboard; otherwise the text itself is converted.
// Nothing when the text has no CP1251 form.
std::optional<char> GameKeyByte(std::string_view utf8Text, uint32_t nativeScanCode, bool latinTyping);

}  // namespace core
