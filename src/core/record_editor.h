// The rules of the record editor: one record (answer and question) of a
// filled crossword, its mask of fixed letters, changing it and clearing a word.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/board.h"
#include "core/crossword.h"

namespace core {

// The editor keeps its counters and line indices in bytes.
constexpr int MaxRecordStartCells = 254;
constexpr int MaxRecordQuestionLines = 256;  // line indices 0..255

constexpr const char* MaskMismatchMessage = "Проверьте соответствие введёного\r               слова его маске!";

struct StartCell {
    int Col = 0;
    int Row = 0;
    bool operator==(const StartCell&) const = default;
};

// Cells of the full 40 x 40 area whose code is 22 or more.
int CountStartCells(const Board& board);

// The start cell whose question number reads exactly `numberText`, found in
// scan order; (0, 0) when there is none.
StartCell FindNumberButton(const Board& board, std::string_view numberText);

// One character per cell of the word: the cell's letter where a filled
// crossing word fixes it, '*' where the cell is free.
std::string BuildHorizontalMask(const Crossword& doc, int col, int row, int length);
std::string BuildVerticalMask(const Crossword& doc, int col, int row, int length);

// Binary search over lines[first .. last] (one block, ascending numbers) for
// the line whose number is `number`; 0 when it is missing or the block does
// not follow the layout.
int FindQuestionLine(const std::vector<std::string>& lines, int first, int last, int number);

// The question of a line "N. *question*"; "???" for the unfilled form.
std::string ExtractQuestion(const std::vector<std::string>& lines, int line);

// Puts a new question between the line's first '*' and its closing '*'.
// Line breaks and tabs in the text become blanks, so the line stays one line.
void ReplaceQuestion(std::vector<std::string>& lines, int line, std::string_view question);

// An empty answer always matches; otherwise same length, and the mask's
// letters in place wherever the mask does not hold '*'.
bool MatchesMask(std::string_view answer, std::string_view mask);

// The answer's letters from the start cell along 'H' (to the right) or 'V' (down).
void WriteAnswer(Board& board, int col, int row, char direction, std::string_view answer);

// True for a cell code where both a horizontal and a vertical word start:
// the direction has to be chosen.
constexpr bool IsDoubleStart(int32_t code) { return code >= 2232 && code <= 2939; }

// One record as the editor shows it.
struct Record {
    StartCell Start;
    char Direction = 0;  // 'H' or 'V'; 0 when the cell starts no word
    int Length = 0;
    int Number = 0;      // question number of the start cell
    int EditLine = 0;    // its line in the question text; 0 when none was found
    std::string Mask;    // empty when no line was found
    std::string Question;
};

// Loads the record starting at `start`. `chosenDirection` ('H' or 'V') is
// used only where both words start. A cell that starts no word, a number
// missing from its block or a line not of the form "N. *...*" give a record
// with an empty mask and question.
Record LoadRecord(const Crossword& doc, StartCell start, char chosenDirection);

enum class ChangeResult { Applied, MaskMismatch };

// The editor's "Изменить": checks the answer against the record's mask,
// writes its letters, replaces the question (unless the record has no line)
// and marks the pictures (and an imported project) unsaved. On a mismatch
// nothing changes.
ChangeResult ApplyRecordChange(Crossword& doc, const Record& record, std::string_view answer,
                               std::string_view question);

// Shift+click on a number button: erases the word's letters except those of
// filled crossing words, turns its question line into "N. *???*" and marks
// the pictures unsaved. Returns the direction cleared, 0 when the cell
// starts no word.
char ClearWord(Crossword& doc, StartCell start, char chosenDirection);

// Refuses with core::Error a board the editor's byte counters cannot hold.
void CheckRecordLimits(const Crossword& doc);

// The complete answers on the board (every slot whose cells all hold letters).
std::vector<std::string> AnswersOnBoard(const Board& board);

}  // namespace core
