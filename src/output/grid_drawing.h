// The crossword grid as vector drawing at any size and resolution: square
// cells, the word number small in the top-left corner above the letter area,
// the letter centred below it. Shared by the printed page, SVG and PNG.
#pragma once
#include <QFont>
#include <QPointF>
#include <QRectF>
#include <QString>

#include "output/pictures.h"

class QPainter;

namespace output {

// Fonts measured as they are drawn on a device of `dpi` dots per inch.
double TextWidth(const QFont& font, double dpi, const QString& text);
double TextHeight(const QFont& font, double dpi);  // ascent + descent
double LineSpacing(const QFont& font, double dpi);

struct GridGeometry {
    QPointF TopLeft;   // corner of cell (1, 1)
    double Cell = 0;   // side of a cell, device pixels
    double Dpi = 96;
    int ColCount = 1;
    int RowCount = 1;
    QFont NumberFont;  // fitted so that any number up to three digits fits its band
    QFont LetterFont;  // fitted so that any capital fits the letter area
    double LineWidth = 1;
};

GridGeometry MakeGridGeometry(QPointF topLeft, double cell, int colCount, int rowCount, double dpi);

QRectF GridRect(const GridGeometry& g);
QRectF CellRect(const GridGeometry& g, int x, int y);
// The band at the top of a cell that holds the number, and the area below it for the letter.
QRectF NumberBand(const GridGeometry& g, int x, int y);
QRectF LetterArea(const GridGeometry& g, int x, int y);
// The boxes the drawn texts occupy: the number from the band's top-left
// corner, the letter centred in its area.
QRectF NumberBox(const GridGeometry& g, int x, int y, const QString& number);
QRectF LetterBox(const GridGeometry& g, int x, int y, const QString& letter);

// Draws every cell of the grid (white square, black frame), every number
// and, when `letters`, every letter.
void PaintGrid(QPainter& p, const GridGeometry& g, const PictureCells& cells, bool letters);

}  // namespace output
