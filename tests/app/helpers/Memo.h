// The main window's question memo as the window tests read it: one entry
// per line of its text.
#pragma once
#include <QStringList>
#include <QTextBlock>
#include <QTextDocument>
#include <QLabel>
#include <QPushButton>
#include <QTextEdit>

#include "Tavrimo.h"

namespace testdata {

inline QStringList MemoLines(const TForm1& f) {
    QStringList lines;
    for (QTextBlock b = f.Question->document()->begin(); b.isValid(); b = b.next()) lines << b.text();
    return lines;
}

// Where the board view or the memo shows something other than the window's
// document: the first difference found, empty when they agree. Panels stand
// exactly on the cells of the template, each captioned with its letter
// (nothing for an empty cell); buttons carry the question numbers; the memo
// holds the question lines.
inline QString ViewMismatch(const TForm1& f) {
    const core::Crossword& doc = f.Document();
    const core::Grid<int> numbers = core::QuestionNumbers(doc.Board);
    for (int r = 1; r <= core::MaxSide; ++r)
        for (int c = 1; c <= core::MaxSide; ++c) {
            const bool inside = c <= doc.Board.ColCount && r <= doc.Board.RowCount;
            const bool cell = inside && doc.Board.CodeGrid[c][r] != 0;
            const QString at = QString(" at %1,%2").arg(c).arg(r);
            if (bool(f.CellPanels[c][r]) != cell) return "panel" + at;
            if (!cell) continue;
            const char letter = doc.Board.LetterGrid[c][r];
            const QString want = letter == core::EmptyCell ? QString() : FromCp1251(std::string(1, letter));
            if (f.CellPanels[c][r]->text() != want)
                return "caption" + at + ": " + f.CellPanels[c][r]->text() + " for " + want;
            QPushButton* b = f.NumberButtons[c][r];
            if (bool(b) != (numbers[c][r] > 0) || (b && b->text() != QString::number(numbers[c][r])))
                return "number" + at;
        }
    QStringList lines;
    for (const std::string& l : doc.QuestionLines) lines << FromCp1251(l);
    if (MemoLines(f) != lines && !(lines.isEmpty() && MemoLines(f) == QStringList{""})) return "memo";
    return {};
}

}  // namespace testdata
