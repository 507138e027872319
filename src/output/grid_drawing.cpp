// Fitting the grid's fonts to the cell and drawing the cells with QPainter.
#include "output/grid_drawing.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <algorithm>

namespace output {

namespace {

// Shares of a cell's side.
constexpr double PadShare = 0.05;   // inner margin on every side
// With both pads and the gap taken off, the letter area keeps 1 - 0.10 - 0.34 - 0.02 = 0.54 of the
// side.
constexpr double BandShare = 0.34;  // the number band below the top margin
constexpr double GapShare = 0.02;   // between the band and the letter area

// A device of the given resolution to measure fonts with: a font's size in
// points becomes pixels by the device's dots per inch, as on the real device.
QFontMetricsF metricsAt(const QFont& font, double dpi) {
    // A one-pixel image kept between calls and rebuilt only when the resolution changes, because
    // fitting a font measures many times at the same dpi.
    static QImage probe;
    static double probeDpi = 0;
    if (probe.isNull() || probeDpi != dpi) {
        probe = QImage(1, 1, QImage::Format_RGB32);
        const int dpm = qRound(dpi / 0.0254);
        probe.setDotsPerMeterX(dpm);
        probe.setDotsPerMeterY(dpm);
        probeDpi = dpi;
    }
    return QFontMetricsF(font, &probe);
}

QFont fontOf(const QString& family, QFont::StyleHint hint, bool bold) {
    QFont f(family);
    f.setStyleHint(hint);
    f.setBold(bold);
    // Without hinting, glyph widths scale evenly with the resolution, so a layout keeps its
    // proportions on screen, paper and in PDF.
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

// The largest size (from a first guess downwards) at which every sample fits the box.
QFont fitted(QFont font, double dpi, double boxWidth, double boxHeight, const QStringList& samples) {
    // The first guess makes the font size equal to the box height: a 10.2-pixel band at 96 dpi
    // starts at 7.65 points.
    double points = boxHeight * 72.0 / dpi;
    // Each step takes off 5 %, and 60 steps reach about a twentieth of the first guess. If nothing
    // fits by then, the last size tried stays.
    for (int i = 0; i < 60 && points > 0.05; ++i, points *= 0.95) {
        font.setPointSizeF(points);
        // Height is tested once for the whole font, width for every sample.
        bool fits = TextHeight(font, dpi) <= boxHeight;
        for (const QString& s : samples) fits = fits && TextWidth(font, dpi, s) <= boxWidth;
        if (fits) break;
    }
    return font;
}

}  // namespace

double TextWidth(const QFont& font, double dpi, const QString& text) {
    return metricsAt(font, dpi).horizontalAdvance(text);
}

double TextHeight(const QFont& font, double dpi) {
    const QFontMetricsF m = metricsAt(font, dpi);
    // Leaves out the leading between lines, which a single number or letter does not need.
    return m.ascent() + m.descent();
}

double LineSpacing(const QFont& font, double dpi) { return metricsAt(font, dpi).lineSpacing(); }

GridGeometry MakeGridGeometry(QPointF topLeft, double cell, int colCount, int rowCount, double dpi) {
    GridGeometry g;
    g.TopLeft = topLeft;
    g.Cell = cell;
    g.Dpi = dpi;
    g.ColCount = colCount;
    g.RowCount = rowCount;
    // A frame of 3.5 % of the cell, but never thinner than 0.15 mm.
    g.LineWidth = std::max(cell * 0.035, 0.15 / 25.4 * dpi);
    const double inner = cell * (1 - 2 * PadShare);
    // Three-digit samples set the width limit, so shorter numbers fit as well.
    g.NumberFont = fitted(fontOf(QStringLiteral("Times New Roman"), QFont::Serif, true), dpi, inner,
                          cell * BandShare, {QStringLiteral("888"), QStringLiteral("000")});
    // The height here must equal that of LetterArea, or the fitted letters would no longer match
    // the area they are drawn in.
    g.LetterFont = fitted(fontOf(QStringLiteral("Arial"), QFont::SansSerif, false), dpi, inner,
                          cell * (1 - 2 * PadShare - BandShare - GapShare),
                          {QStringLiteral("Ж"), QStringLiteral("Щ"), QStringLiteral("Ш"), QStringLiteral("Ю"),
                           QStringLiteral("М")});
    return g;
}

QRectF GridRect(const GridGeometry& g) {
    return {g.TopLeft, QSizeF(g.ColCount * g.Cell, g.RowCount * g.Cell)};
}

QRectF CellRect(const GridGeometry& g, int x, int y) {
    // Cells count from 1: with 30-pixel cells, cell (3, 1) starts 60 pixels right of the grid's
    // corner.
    return {g.TopLeft.x() + (x - 1) * g.Cell, g.TopLeft.y() + (y - 1) * g.Cell, g.Cell, g.Cell};
}

QRectF NumberBand(const GridGeometry& g, int x, int y) {
    const QRectF c = CellRect(g, x, y);
    const double pad = g.Cell * PadShare;
    return {c.left() + pad, c.top() + pad, c.width() - 2 * pad, g.Cell * BandShare};
}

QRectF LetterArea(const GridGeometry& g, int x, int y) {
    const QRectF c = CellRect(g, x, y);
    const double pad = g.Cell * PadShare;
    const double top = c.top() + pad + g.Cell * (BandShare + GapShare);
    // For a 30-pixel cell the area starts 12.3 pixels down and ends 1.5 above the bottom, 16.2
    // pixels high.
    return {c.left() + pad, top, c.width() - 2 * pad, c.bottom() - pad - top};
}

QRectF NumberBox(const GridGeometry& g, int x, int y, const QString& number) {
    const QRectF band = NumberBand(g, x, y);
    // Follows the top-left alignment that PaintGrid uses for numbers; keep the two in step.
    return {band.topLeft(), QSizeF(TextWidth(g.NumberFont, g.Dpi, number), TextHeight(g.NumberFont, g.Dpi))};
}

QRectF LetterBox(const GridGeometry& g, int x, int y, const QString& letter) {
    const QRectF area = LetterArea(g, x, y);
    const QSizeF size(TextWidth(g.LetterFont, g.Dpi, letter), TextHeight(g.LetterFont, g.Dpi));
    // Follows the centred alignment of letters in PaintGrid.
    return {area.center() - QPointF(size.width() / 2, size.height() / 2), size};
}

void PaintGrid(QPainter& p, const GridGeometry& g, const PictureCells& cells, bool letters) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    QPen frame(Qt::black);
    frame.setWidthF(g.LineWidth);
    frame.setJoinStyle(Qt::MiterJoin);
    // All squares are drawn before any text, so the white fill and frame of a later cell cannot
    // cover a neighbour's number or letter. Frames are centred on the cell edges, so neighbours
    // share one line.
    for (int y = 1; y <= cells.RowCount; ++y) {
        for (int x = 1; x <= cells.ColCount; ++x) {
            if (!cells.HasCell[x][y]) continue;
            p.setPen(frame);
            p.setBrush(Qt::white);
            p.drawRect(CellRect(g, x, y));
        }
    }
    p.setPen(Qt::black);
    p.setBrush(Qt::NoBrush);
    for (int y = 1; y <= cells.RowCount; ++y) {
        for (int x = 1; x <= cells.ColCount; ++x) {
            if (!cells.HasCell[x][y]) continue;
            if (!cells.Number[x][y].isEmpty()) {
                p.setFont(g.NumberFont);
                p.drawText(NumberBand(g, x, y), Qt::AlignLeft | Qt::AlignTop, cells.Number[x][y]);
            }
            if (letters && !cells.Letter[x][y].isEmpty()) {
                p.setFont(g.LetterFont);
                p.drawText(LetterArea(g, x, y), Qt::AlignCenter, cells.Letter[x][y]);
            }
        }
    }
    // Gives the caller back its pen, brush, font and render hints.
    p.restore();
}

}  // namespace output
