// The printed crossword: the numbered empty grid sized to the page on page 1,
// the two question blocks with their headers flowing in columns after it and
// onto further pages, and an optional last page with the filled grid. One
// layout, computed in device pixels, serves the printer, PDF and preview.
#pragma once
#include <QByteArray>
#include <QFont>
#include <QPageSize>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <optional>
#include <vector>

#include "output/grid_drawing.h"
#include "output/print_content.h"

class QPagedPaintDevice;
class QPainter;

namespace output {

struct PlacedText {
    QRectF Box;  // one line of text
    QString Text;
    bool Heading = false;
};

struct LayoutPage {
    std::optional<GridGeometry> Grid;
    bool Letters = false;  // the solution page
    std::vector<PlacedText> Texts;
};

struct PageLayout {
    QSizeF Paper;  // the whole sheet in device pixels; the painter's origin is its top-left corner
    double Dpi = 72;
    QFont TextFont;
    QFont HeadingFont;
    int Columns = 1;
    std::vector<LayoutPage> Pages;
};

// Captions of the layout's own.
inline const QString SolutionCaption = QStringLiteral("Ответы");

// Lays the crossword out on sheets of `paper` pixels at `dpi`.
PageLayout LayoutPages(const PrintContent& content, QSizeF paper, double dpi, bool solution);

// The sheet of a page size in pixels at `dpi`, portrait.
QSizeF PaperPixels(const QPageSize& size, double dpi);

// Paints one page; the painter's origin is the sheet's top-left corner.
void PaintLayoutPage(QPainter& p, const PageLayout& layout, const PictureCells& cells, int page);

// Paints every page onto an open painter of a paged device (a printer or a
// PDF writer), starting a new sheet between pages.
void PaintAllPages(QPagedPaintDevice& device, QPainter& p, const PageLayout& layout, const PictureCells& cells);

// The resolution the PDF is written at.
constexpr int PdfDpi = 1200;

// The whole document as PDF bytes (vector, fonts embedded).
QByteArray PdfBytes(const PrintContent& content, const QPageSize& size, bool solution);

}  // namespace output
