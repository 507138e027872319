// The saved pictures of a crossword: Cross_Free.bmp (the grid with the word
// numbers) and Cross_Fill.bmp (the same with the letters), 30 pixels a cell
// with a margin of one cell on every side, and Question.rtf beside them.
#pragma once
#include <QFont>
#include <QImage>
#include <QSize>
#include <QString>
#include <string>

#include "core/board.h"
#include "core/crossword.h"

namespace output {

constexpr int CellPitch = 30;
// Three-digit numbers: font size in pixels, horizontal stretch and the base
// line below the cell's top, so that the digits end above the letter.
constexpr int LongNumberPixels = 10;
constexpr double LongNumberStretch = 0.8;
constexpr double LongNumberWidth = 11.0;  // at most, in pixels from the cell's left + 1
constexpr int LongNumberBaseline = 8;
constexpr const char* FreePictureName = "Cross_Free.bmp";
constexpr const char* FillPictureName = "Cross_Fill.bmp";
constexpr const char* CellPictureFile = "Panel/Panel_Big.bmp";  // below the program folder

// What the board shows at each cell, [column][row] from 1.
struct PictureCells {
    int ColCount = 1;
    int RowCount = 1;
    core::Grid<bool> HasCell{};    // a letter cell (it has a cell panel)
    core::Grid<QString> Letter{};  // the letter shown in it, empty when none
    core::Grid<QString> Number{};  // the word number of a start cell, empty elsewhere
};

// The cells of a board model: a cell wherever the template has one, its
// letter unless it is empty, and the question numbers in scan order.
PictureCells CellsOfBoard(const core::Board& board);

// (ColCount + 2) x 30 by (RowCount + 2) x 30.
QSize PictureSize(int colCount, int rowCount);

// "MS Sans Serif" 13 points bold and "Times New Roman" 9 points bold, sized
// in pixels as at 96 dots per inch so every machine paints the same.
QFont LetterFont();
QFont NumberFont();

// A white picture of the right size with every cell painted: the cell
// picture unscaled at (30x, 30y), the letter at (30x + 9, 30y + 6) when
// `drawLetters`, the number at (30x + 3, 30y) on top, all text black and
// drawn over the cell picture without a background.
QImage PaintPicture(const QImage& cellPicture, bool drawLetters, const PictureCells& cells);

// Loads the cell picture; raises core::Error naming the file when it cannot.
QImage LoadCellPicture(const QString& path);

// Writes the image as a BMP file whole or not at all; raises core::Error naming the file.
void WriteBitmap(const QImage& image, const QString& path);

// Paints both pictures and writes Cross_Free.bmp, Cross_Fill.bmp and
// Question.rtf (the memo text, CP1251, CR LF) into `folder` as one set:
// nothing is replaced unless all three are written (and nothing is written
// when the cell picture cannot be loaded).
void SavePictures(const QString& folder, const PictureCells& cells, const QString& cellPicturePath,
                  const std::string& memoText);

// The pictures of a crossword document as Save writes them, for the window
// and the command line alike: the board's cells and the document's question text.
void SavePictures(const QString& folder, const core::Crossword& doc, const QString& cellPicturePath);

// The command-line program paints without a window: it needs a Qt Gui
// application, which this creates on the offscreen platform when none runs.
void EnsureGuiApplication();

}  // namespace output
