// SVG through Qt Svg's generator, PNG through QImage, ipuz written by hand
// so that its rows stay one line each.
#include "output/exports.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QSvgGenerator>
#include <cmath>

#include "core/cp1251.h"
#include "core/error.h"
#include "output/grid_drawing.h"

namespace output {

namespace {

// The two extra cells are the one-cell margin on either side. A 10-column board at 96 dpi has
// 30-pixel cells and is (10 + 2) * 30 = 360 pixels wide. Rounding up keeps a fractional last pixel
// inside the picture.
QSize imageSize(const PrintContent& c, double cell) {
    return {static_cast<int>(std::ceil((c.Board.ColCount + 2) * cell)),
            static_cast<int>(std::ceil((c.Board.RowCount + 2) * cell))};
}

// Puts cell (1, 1) one cell in from the top and left, which is the margin that imageSize counts;
// change the two together or the grid goes off centre or is cut.
GridGeometry exportGeometry(const PrintContent& c, double dpi) {
    const double cell = ExportCellInches * dpi;
    return MakeGridGeometry(QPointF(cell, cell), cell, c.Board.ColCount, c.Board.RowCount, dpi);
}

// Quotes a UTF-8 string for JSON. Bytes of multi-byte characters pass through unchanged, which is
// why the loop variable is unsigned: as negative chars they would fall into the control-character
// branch.
std::string jsonString(const std::string& utf8) {
    std::string out = "\"";
    for (unsigned char ch : utf8) {
        switch (ch) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (ch < 0x20) {
                    static const char* hex = "0123456789abcdef";
                    out += "\\u00";
                    out += hex[ch >> 4];
                    out += hex[ch & 15];
                } else {
                    out += static_cast<char>(ch);
                }
        }
    }
    return out + "\"";
}

// Writes one [number, text] pair per line, converting the text from CP1251 to UTF-8; an empty list
// gives plain [].
std::string cluesOf(const std::vector<Question>& questions) {
    std::string out = "[";
    for (size_t i = 0; i < questions.size(); ++i) {
        out += i ? ",\n      " : "\n      ";
        out += "[" + std::to_string(questions[i].Number) + ", " + jsonString(cp1251::toUtf8(questions[i].Text)) + "]";
    }
    return out + (questions.empty() ? "]" : "\n    ]");
}

}  // namespace

QByteArray SvgBytes(const PrintContent& content, bool letters) {
    constexpr double dpi = 96;
    const GridGeometry g = exportGeometry(content, dpi);
    const QSize size = imageSize(content, g.Cell);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator svg;
    svg.setOutputDevice(&buffer);
    svg.setResolution(static_cast<int>(dpi));
    svg.setSize(size);
    // The view box equals the size in pixels, so one drawing unit is one pixel at 96 dpi and the
    // geometry needs no scaling.
    svg.setViewBox(QRect(QPoint(0, 0), size));
    svg.setTitle(content.Title);
    svg.setDescription(letters ? QStringLiteral("Заполненная сетка кроссворда") : QStringLiteral("Сетка кроссворда"));
    QPainter p(&svg);
    p.fillRect(QRect(QPoint(0, 0), size), Qt::white);
    PaintGrid(p, g, CellsOfBoard(content.Board), letters);
    // The generator writes the document out when painting ends, so this must come before the bytes
    // are returned.
    p.end();
    return bytes;
}

QByteArray PngBytes(const PrintContent& content, bool letters, int dpi) {
    // Checked before anything is computed, since the resolution sets the size of the image to
    // allocate.
    if (dpi < MinPngDpi || dpi > MaxPngDpi)
        throw core::Error("Разрешение PNG " + std::to_string(dpi) + " точек на дюйм не подходит: допустимо от " +
                          std::to_string(MinPngDpi) + " до " + std::to_string(MaxPngDpi) + ".");
    const GridGeometry g = exportGeometry(content, dpi);
    QImage image(imageSize(content, g.Cell), QImage::Format_RGB32);
    if (image.isNull()) throw core::Error("Не хватает памяти для рисунка PNG.");
    // QImage keeps its resolution in dots per metre: 300 dpi becomes 11811. Fonts sized in points
    // turn into pixels by this value, so it has to match the one they were fitted with and be set
    // before painting.
    const int dpm = qRound(dpi / 0.0254);
    image.setDotsPerMeterX(dpm);
    image.setDotsPerMeterY(dpm);
    image.fill(Qt::white);
    {
        // The inner scope ends the painter before the image is saved.
        QPainter p(&image);
        PaintGrid(p, g, CellsOfBoard(content.Board), letters);
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG")) throw core::Error("Не удалось составить рисунок PNG.");
    return bytes;
}

// Builds the puzzle rows and the solution rows in one pass, so both have the same shape, then
// joins them with the clue lists.
std::string IpuzText(const PrintContent& content) {
    const core::Board& b = content.Board;
    const core::Grid<int> numbers = core::QuestionNumbers(b);
    std::string puzzle, solution;
    for (int y = 1; y <= b.RowCount; ++y) {
        std::string p = "[", s = "[";
        for (int x = 1; x <= b.ColCount; ++x) {
            const char* sep = x > 1 ? ", " : "";
            p += sep;
            s += sep;
            // A position without a cell is null in both grids.
            if (b.CodeGrid[x][y] == 0) {
                p += "null";
                s += "null";
                continue;
            }
            // A cell where no question starts carries 0 here.
            p += std::to_string(numbers[x][y]);
            const char letter = b.LetterGrid[x][y];
            // A letter cell that no answer filled has no solution letter: the empty value.
            if (letter == core::EmptyCell || letter == core::NoCell)
                s += "0";
            else
                s += jsonString(cp1251::toUtf8(std::string(1, letter)));
        }
        puzzle += (y > 1 ? ",\n    " : "\n    ") + p + "]";
        solution += (y > 1 ? ",\n    " : "\n    ") + s + "]";
    }
    std::string t = "{\n";
    t += "  \"version\": \"http://ipuz.org/v2\",\n";
    t += "  \"kind\": [\"http://ipuz.org/crossword#1\"],\n";
    t += "  \"title\": " + jsonString(content.Title.toStdString()) + ",\n";
    t += "  \"origin\": \"Tavrimo\",\n";
    t += "  \"dimensions\": {\"width\": " + std::to_string(b.ColCount) + ", \"height\": " + std::to_string(b.RowCount) +
         "},\n";
    t += "  \"puzzle\": [" + puzzle + "\n  ],\n";
    t += "  \"solution\": [" + solution + "\n  ],\n";
    t += "  \"clues\": {\n    \"Across\": " + cluesOf(AcrossQuestions(content)) + ",\n    \"Down\": " +
         cluesOf(DownQuestions(content)) + "\n  }\n";
    t += "}\n";
    return t;
}

}  // namespace output
