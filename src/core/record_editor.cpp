// The record editor's rules on the crossword document. The walks that find
// a crossing word stop at the grid edge and at a cell without a code: a word
// never runs across either, whatever the template.
#include "core/record_editor.h"

#include "core/decimal.h"
#include "core/error.h"

namespace core {

namespace {

// Tests the limits of the arrays, not the board's ColCount and RowCount. Whether a cell exists
// inside them is told by its code, 0 meaning none.
bool inGrid(int col, int row) { return col >= 1 && col <= MaxSide && row >= 1 && row <= MaxSide; }

// A double start satisfies both this test and the vertical one, so a walk in either direction can
// end on it.
bool startsHorizontal(int32_t code) { return (code >= 22 && code <= 29) || IsDoubleStart(code); }
bool startsVertical(int32_t code) { return (code >= 32 && code <= 39) || IsDoubleStart(code); }

// Reading 0 beyond the edge lets callers treat the border and a missing neighbour alike, for
// instance at row - 1 when row is 1.
int32_t codeAt(const Board& b, int col, int row) { return inGrid(col, row) ? b.CodeGrid[col][row] : 0; }

std::string unfilledLine(int number) { return std::to_string(number) + ". *???*"; }

// The blocks of the question text: horizontal 1..H, vertical H+4..last.
int horizontalLine(const Crossword& doc, int number) {
    return FindQuestionLine(doc.QuestionLines, 1, doc.HorizontalQuestionCount, number);
}
int verticalLine(const Crossword& doc, int number) {
    return FindQuestionLine(doc.QuestionLines, doc.HorizontalQuestionCount + 4,
                            static_cast<int>(doc.QuestionLines.size()) - 1, number);
}

// A crossing word counts as filled unless its line is exactly the unfilled
// form. A word whose line cannot be found keeps its letters: nothing of it
// is lost on a question text that does not follow the layout.
bool crossingFilled(const Crossword& doc, const Grid<int>& numbers, StartCell start, char crossingDirection) {
    // `numbers` must be the QuestionNumbers grid of the same board; callers compute it once and
    // pass it for each cell of the word.
    int number = numbers[start.Col][start.Row];
    int line = crossingDirection == 'V' ? verticalLine(doc, number) : horizontalLine(doc, number);
    return line == 0 || doc.QuestionLines[line] != unfilledLine(number);
}

// Walks up from (col, row) while `keepGoing` holds for the code; the first
// cell where it does not is returned if it starts a vertical word.
template <class Pred>
StartCell walkUp(const Board& b, int col, int row, Pred keepGoing) {
    // The walk begins at the cell itself, not above it. An empty StartCell, recognised by Col
    // being 0, means that no crossing word was found.
    for (int r = row; r >= 1; --r) {
        int32_t y = b.CodeGrid[col][r];
        if (y == 0) return {};
        if (!keepGoing(y)) return startsVertical(y) ? StartCell{col, r} : StartCell{};
    }
    return {};
}

template <class Pred>
StartCell walkLeft(const Board& b, int col, int row, Pred keepGoing) {
    // The same walk along a row: a missing cell ends it without a result, and the cell that stops
    // it counts only if a horizontal word starts there.
    for (int c = col; c >= 1; --c) {
        int32_t y = b.CodeGrid[c][row];
        if (y == 0) return {};
        if (!keepGoing(y)) return startsHorizontal(y) ? StartCell{c, row} : StartCell{};
    }
    return {};
}

// The vertical word crossing (col, row) of a horizontal word, for its mask.
StartCell verticalCrossingForMask(const Board& b, int col, int row) {
    int32_t x = b.CodeGrid[col][row];
    if (startsVertical(x)) return {col, row};
    // Without a cell directly above, and with no vertical start here, no vertical word can pass
    // through this cell.
    if (codeAt(b, col, row - 1) == 0) return {};
    // Horizontal starts (22..29) are passed over, since a vertical word may run through them.
    // Going up through the codes 25, 1 and 36, the walk stops at 36 and returns that cell.
    return walkUp(b, col, row, [](int32_t y) { return y <= 29; });
}

// The horizontal word crossing (col, row) of a vertical word, for its mask.
StartCell horizontalCrossingForMask(const Board& b, int col, int row) {
    int32_t x = b.CodeGrid[col][row];
    if (startsHorizontal(x)) return {col, row};
    if (codeAt(b, col - 1, row) == 0) return {};
    // Only a horizontal start or a missing cell stops this walk, so vertical starts (32..39) on
    // the way are passed over.
    return walkLeft(b, col, row, [](int32_t y) { return !startsHorizontal(y); });
}

std::string buildMask(const Crossword& doc, int col, int row, int length, char direction) {
    const Board& b = doc.Board;
    const Grid<int> numbers = QuestionNumbers(b);
    std::string mask;
    for (int k = 0; k < length; ++k) {
        int c = direction == 'H' ? col + k : col, r = direction == 'H' ? row : row + k;
        // A word that leaves the grid yields an empty mask, and MatchesMask then accepts nothing
        // but an empty answer.
        if (!inGrid(c, r)) return {};
        StartCell cross = direction == 'H' ? verticalCrossingForMask(b, c, r) : horizontalCrossingForMask(b, c, r);
        char letter = b.LetterGrid[c][r];
        // A cell without a letter is free even under a filled crossing word:
        // a blank in the mask could never be matched.
        bool fixed = cross.Col != 0 && letter != EmptyCell && letter != NoCell &&
                     crossingFilled(doc, numbers, cross, direction == 'H' ? 'V' : 'H');
        // The mask has one byte per cell. A four-letter word whose second cell holds "К" from a
        // filled crossing word gives "*К**"; the other letters may be overwritten.
        mask += fixed ? letter : '*';
    }
    return mask;
}

// The crossing word of the k-th cell of a word being cleared.
StartCell crossingForClear(const Board& b, int col, int row, char direction, bool first) {
    int32_t x = b.CodeGrid[col][row];
    if (direction == 'H') {
        // Any code from 32 up stops the upward walk, be it a single vertical start or a double
        // one.
        auto below32 = [](int32_t y) { return y < 32; };
        if (first) {
            // A double start is the first cell of the crossing word too, so no walk is needed.
            if (x >= 2232) return {col, row};
            // The test for row 1 comes first, so that the row above is read only when there is
            // one.
            if (row == 1 || b.CodeGrid[col][row - 1] == 0) return {};
            return walkUp(b, col, row, below32);
        }
        // Codes below 4 are taken as having no crossing word, and ClearWord then empties the cell
        // without looking further.
        if (x < 4) return {};
        return walkUp(b, col, row, below32);
    }
    // Leftward the passable codes are listed one by one. Any other code stops the walk, and
    // walkLeft accepts that cell only if a horizontal word starts there.
    auto insideWord = [](int32_t y) { return y == 1 || y == 4 || (y >= 30 && y <= 39); };
    if (first) {
        if (x >= 2232) return {col, row};
        if (col == 1 || b.CodeGrid[col - 1][row] == 0) return {};
        return walkLeft(b, col, row, insideWord);
    }
    if (x < 4) return {};
    return walkLeft(b, col, row, insideWord);
}

// Direction and length of the word starting at a cell; length 0 when none.
std::pair<char, int> wordAt(int32_t code, char chosenDirection) {
    if (code >= 22 && code <= 29) return {'H', code % 10};
    if (code >= 32 && code <= 39) return {'V', code % 10};
    // A double code holds both lengths: 2537 gives 2537 / 100 = 25, so 5 cells across, and 2537 %
    // 10 = 7 cells down. Only here does the chosen direction matter, and anything but 'H' means
    // down.
    if (IsDoubleStart(code)) return chosenDirection == 'H' ? std::pair{'H', (code / 100) % 10} : std::pair{'V', code % 10};
    return {0, 0};
}

}  // namespace

// Counts cells, not words: a double start adds one. The whole array is scanned, whatever the
// board's size.
int CountStartCells(const Board& board) {
    int n = 0;
    for (int c = 1; c <= MaxSide; ++c)
        for (int r = 1; r <= MaxSide; ++r)
            if (board.CodeGrid[c][r] >= 22) ++n;
    return n;
}

// The comparison is by text, so "07" or " 7" does not find number 7. With no match the returned
// cell is empty.
StartCell FindNumberButton(const Board& board, std::string_view numberText) {
    const Grid<int> numbers = QuestionNumbers(board);
    for (int r = 1; r <= board.RowCount; ++r)
        for (int c = 1; c <= board.ColCount; ++c)
            if (numbers[c][r] > 0 && std::to_string(numbers[c][r]) == numberText) return {c, r};
    return {};
}

std::string BuildHorizontalMask(const Crossword& doc, int col, int row, int length) {
    return buildMask(doc, col, row, length, 'H');
}

std::string BuildVerticalMask(const Crossword& doc, int col, int row, int length) {
    return buildMask(doc, col, row, length, 'V');
}

int FindQuestionLine(const std::vector<std::string>& lines, int first, int last, int number) {
    if (first < 1) first = 1;
    if (last > static_cast<int>(lines.size()) - 1) last = static_cast<int>(lines.size()) - 1;
    while (first <= last) {
        int mid = (first + last) / 2;
        const std::string& line = lines[mid];
        size_t dot = line.find('.');
        long long value = 0;
        // A line that does not begin with a number and a dot ends the search at once, since it
        // cannot tell which half to go on with. Callers then treat the word as having no line.
        if (dot == std::string::npos || !ParseDecimal(std::string_view(line).substr(0, dot), value)) return 0;
        if (value == number) return mid;
        if (value > number) last = mid - 1;
        else first = mid + 1;
    }
    return 0;
}

std::string ExtractQuestion(const std::vector<std::string>& lines, int line) {
    if (line < 0 || line >= static_cast<int>(lines.size())) return {};
    const std::string& text = lines[line];
    size_t star = text.find('*');
    if (star == std::string::npos) return {};
    // "7. *Река*" gives "Река". If text follows the closing star, as in "7. *Река*5", the star is
    // removed and the text stays: "Река5".
    std::string question = text.substr(star + 1);
    // The closing '*' goes; a '*' inside the question stays.
    if (!question.empty() && question.back() == '*') question.pop_back();
    else if (size_t next = question.find('*'); next != std::string::npos) question.erase(next, 1);
    return question;
}

void ReplaceQuestion(std::vector<std::string>& lines, int line, std::string_view question) {
    if (line < 0 || line >= static_cast<int>(lines.size())) return;
    std::string& text = lines[line];
    size_t star = text.find('*');
    if (star == std::string::npos) return;
    std::string q(question);
    // A question must remain one entry of the list. A line break inside it would split it when the
    // text is written and read back, and shift the lines that FindQuestionLine relies on.
    for (char& ch : q)
        if (ch == '\r' || ch == '\n' || ch == '\t') ch = ' ';
    text = text.substr(0, star + 1) + q + "*";
}

bool MatchesMask(std::string_view answer, std::string_view mask) {
    // An empty answer fits every mask, so a record can be applied with a change to its question
    // alone; WriteAnswer then has no letters to write.
    if (answer.empty()) return true;
    if (answer.size() != mask.size()) return false;
    for (size_t i = 0; i < mask.size(); ++i)
        if (mask[i] != '*' && answer[i] != mask[i]) return false;
    return true;
}

// Writes without looking at codes or crossing words. ApplyRecordChange calls it only after
// MatchesMask has confirmed the length and the fixed letters.
void WriteAnswer(Board& board, int col, int row, char direction, std::string_view answer) {
    for (size_t i = 0; i < answer.size(); ++i) {
        int c = direction == 'V' ? col : col + static_cast<int>(i);
        int r = direction == 'V' ? row + static_cast<int>(i) : row;
        if (!inGrid(c, r)) return;
        board.LetterGrid[c][r] = answer[i];
    }
}

Record LoadRecord(const Crossword& doc, StartCell start, char chosenDirection) {
    Record rec;
    rec.Start = start;
    if (!inGrid(start.Col, start.Row)) return rec;
    auto [direction, length] = wordAt(doc.Board.CodeGrid[start.Col][start.Row], chosenDirection);
    // With no word starting here the record carries just its start cell.
    if (!direction) return rec;
    rec.Direction = direction;
    rec.Length = length;
    rec.Number = QuestionNumbers(doc.Board)[start.Col][start.Row];
    rec.EditLine = direction == 'H' ? horizontalLine(doc, rec.Number) : verticalLine(doc, rec.Number);
    // Without a line that has a star there is nowhere to put a question, so EditLine is 0 and the
    // mask and question are not filled in.
    if (rec.EditLine == 0 || doc.QuestionLines[rec.EditLine].find('*') == std::string::npos) {
        rec.EditLine = 0;
        return rec;
    }
    rec.Mask = direction == 'H' ? BuildHorizontalMask(doc, start.Col, start.Row, length)
                                : BuildVerticalMask(doc, start.Col, start.Row, length);
    rec.Question = ExtractQuestion(doc.QuestionLines, rec.EditLine);
    return rec;
}

ChangeResult ApplyRecordChange(Crossword& doc, const Record& record, std::string_view answer,
                               std::string_view question) {
    // Tested before anything is written, so a mismatch leaves the board, the question text and the
    // command states unchanged.
    if (!MatchesMask(answer, record.Mask)) return ChangeResult::MaskMismatch;
    WriteAnswer(doc.Board, record.Start.Col, record.Start.Row, record.Direction, answer);
    if (record.EditLine != 0) ReplaceQuestion(doc.QuestionLines, record.EditLine, question);
    ApplyCommandEvent(doc.States, CommandEvent::RecordChanged, !doc.ImportedProjectPath.empty());
    return ChangeResult::Applied;
}

char ClearWord(Crossword& doc, StartCell start, char chosenDirection) {
    Board& b = doc.Board;
    if (!inGrid(start.Col, start.Row)) return 0;
    auto [direction, length] = wordAt(b.CodeGrid[start.Col][start.Row], chosenDirection);
    if (!direction) return 0;
    const Grid<int> numbers = QuestionNumbers(b);
    const char other = direction == 'H' ? 'V' : 'H';
    for (int k = 0; k < length; ++k) {
        int c = direction == 'H' ? start.Col + k : start.Col, r = direction == 'H' ? start.Row : start.Row + k;
        if (!inGrid(c, r)) break;
        StartCell cross = crossingForClear(b, c, r, direction, k == 0);
        // The letter stays when a filled crossing word shares it. When two crossing words are
        // cleared in turn, the first keeps the shared letter and the second removes it, because
        // the first word's line has become the unfilled form by then.
        if (cross.Col != 0 && crossingFilled(doc, numbers, cross, other)) continue;
        b.LetterGrid[c][r] = EmptyCell;
    }
    const int number = numbers[start.Col][start.Row];
    int line = direction == 'H' ? horizontalLine(doc, number) : verticalLine(doc, number);
    // Sets the line to exactly what crossingFilled looks for; without it the word would still
    // count as filled and hold its letters in later masks.
    if (line != 0) doc.QuestionLines[line] = unfilledLine(number);
    ApplyCommandEvent(doc.States, CommandEvent::RecordChanged, !doc.ImportedProjectPath.empty());
    return direction;
}

void CheckRecordLimits(const Crossword& doc) {
    // Both limits are inclusive: a crossword exactly at them passes.
    if (CountStartCells(doc.Board) > MaxRecordStartCells ||
        doc.QuestionLines.size() > static_cast<size_t>(MaxRecordQuestionLines))
        throw Error("Редактор записей не работает с таким большим кроссвордом: допускается не больше " +
                    std::to_string(MaxRecordStartCells) + " клеток с номерами и " +
                    std::to_string(MaxRecordQuestionLines) + " строк текста вопросов.");
}

std::vector<std::string> AnswersOnBoard(const Board& board) {
    std::vector<std::string> answers;
    auto collect = [&](int col, int row, char direction, int length) {
        std::string word;
        for (int k = 0; k < length; ++k) {
            int c = direction == 'H' ? col + k : col, r = direction == 'H' ? row : row + k;
            if (!inGrid(c, r)) return;
            char x = board.LetterGrid[c][r];
            // One cell without a letter discards the whole word, so the list holds complete
            // answers only. Equal words are not merged.
            if (x == EmptyCell || x == NoCell) return;
            word += x;
        }
        answers.push_back(word);
    };
    for (int r = 1; r <= MaxSide; ++r)
        for (int c = 1; c <= MaxSide; ++c) {
            int32_t code = board.CodeGrid[c][r];
            // The length is the last digit of a single code (27 gives 7) but the hundreds digit of
            // a double one (2537 gives 5). A double start goes through both calls, its horizontal
            // word first.
            if (startsHorizontal(code)) collect(c, r, 'H', code >= 2232 ? (code / 100) % 10 : code % 10);
            if (startsVertical(code)) collect(c, r, 'V', code % 10);
        }
    return answers;
}

}  // namespace core
