// Painting and writing the saved pictures with QImage and QPainter.
#include "output/pictures.h"

#include <QBuffer>
#include <QDir>
#include <QGuiApplication>
#include <QImageWriter>
#include <QPainter>
#include <algorithm>

#include "core/cp1251.h"
#include "core/error.h"
#include "core/files.h"
#include "core/question_text.h"

namespace output {

namespace {

std::string utf8(const QString& s) { return s.toUtf8().toStdString(); }

// The program's fonts are given in points of a 96 dpi screen.
int pixelsOfPoints(int points) { return points * 96 / 72; }

void drawTextAt(QPainter& p, int x, int y, const QString& text) {
    // The point is the top-left corner of the text, not its base line.
    p.drawText(QRect(x, y, 4 * CellPitch, 2 * CellPitch), Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, text);
}

// The BMP file's bytes, made in memory so that writing them is the core's
// all-or-nothing write with its own messages.
std::string bitmapBytes(const QImage& image, const QString& path) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "bmp");
    if (!writer.write(image))
        throw core::Error("Не удалось записать файл " + utf8(path) + ": рисунок не удалось преобразовать в BMP.");
    return bytes.toStdString();
}

}  // namespace

PictureCells CellsOfBoard(const core::Board& board) {
    PictureCells cells;
    cells.ColCount = board.ColCount;
    cells.RowCount = board.RowCount;
    const core::Grid<int> numbers = core::QuestionNumbers(board);
    for (int y = 1; y <= board.RowCount; ++y) {
        for (int x = 1; x <= board.ColCount; ++x) {
            if (board.CodeGrid[x][y] == 0) continue;
            cells.HasCell[x][y] = true;
            char letter = board.LetterGrid[x][y];
            if (letter != core::EmptyCell && letter != core::NoCell)
                cells.Letter[x][y] = QString::fromStdString(cp1251::toUtf8(std::string(1, letter)));
            if (numbers[x][y] > 0) cells.Number[x][y] = QString::number(numbers[x][y]);
        }
    }
    return cells;
}

QSize PictureSize(int colCount, int rowCount) {
    return {(colCount + 2) * CellPitch, (rowCount + 2) * CellPitch};
}

namespace {

QFont boldFont(const QString& family, QFont::StyleHint hint, int points) {
    QFont f(family);
    f.setStyleHint(hint);
    f.setPixelSize(pixelsOfPoints(points));
    f.setBold(true);
    return f;
}

}  // namespace

QFont LetterFont() { return boldFont(QStringLiteral("MS Sans Serif"), QFont::SansSerif, 13); }

QFont NumberFont() { return boldFont(QStringLiteral("Times New Roman"), QFont::Serif, 9); }

namespace {

// Numbers of three digits (100 and more, on large boards) would run over the
// letter: they are drawn smaller and narrower, their digits inside the strip
// above the letter, so that both stay readable.
void drawLongNumber(QPainter& p, int left, int top, const QString& number) {
    QFont font = NumberFont();
    font.setPixelSize(LongNumberPixels);
    p.save();
    p.setFont(font);
    const QFontMetricsF metrics(font);
    const qreal width = metrics.horizontalAdvance(number);
    // Narrow enough to end before the breve of Й and the dots of Ё.
    const qreal scale = std::min<qreal>(LongNumberStretch, LongNumberWidth / width);
    p.translate(left + 1, top + LongNumberBaseline);
    p.scale(scale, 1.0);
    p.drawText(QPointF(0, 0), number);
    p.restore();
}

}  // namespace

QImage PaintPicture(const QImage& cellPicture, bool drawLetters, const PictureCells& cells) {
    QImage image(PictureSize(cells.ColCount, cells.RowCount), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setPen(Qt::black);
    p.setBrush(Qt::NoBrush);
    p.setBackgroundMode(Qt::TransparentMode);
    const QFont letterFont = LetterFont(), numberFont = NumberFont();
    for (int y = 1; y <= cells.RowCount; ++y) {
        for (int x = 1; x <= cells.ColCount; ++x) {
            const int left = CellPitch * x, top = CellPitch * y;
            if (cells.HasCell[x][y]) {
                p.drawImage(QPoint(left, top), cellPicture);
                if (drawLetters && !cells.Letter[x][y].isEmpty()) {
                    p.setFont(letterFont);
                    drawTextAt(p, left + 9, top + 6, cells.Letter[x][y]);
                }
            }
            if (cells.Number[x][y].size() >= 3) {
                drawLongNumber(p, left, top, cells.Number[x][y]);
            } else if (!cells.Number[x][y].isEmpty()) {
                p.setFont(numberFont);
                drawTextAt(p, left + 3, top, cells.Number[x][y]);
            }
        }
    }
    return image;
}

QImage LoadCellPicture(const QString& path) {
    QImage picture;
    if (!picture.load(path)) throw core::Error("Не удалось загрузить рисунок клетки " + utf8(path) + ".");
    return picture;
}

void WriteBitmap(const QImage& image, const QString& path) {
    core::WriteFileAtomic(utf8(path), bitmapBytes(image, path));
}

void SavePictures(const QString& folder, const PictureCells& cells, const QString& cellPicturePath,
                  const std::string& memoText) {
    const QImage cell = LoadCellPicture(cellPicturePath);
    const QImage freePicture = PaintPicture(cell, false, cells);
    const QImage fillPicture = PaintPicture(cell, true, cells);
    const std::string question = core::QuestionFileBytes(memoText);
    const QDir dir(folder);
    const QString freePath = dir.filePath(FreePictureName), fillPath = dir.filePath(FillPictureName);
    // The three files are one set: none replaces an old one until all are written.
    core::WriteFileSetAtomic({{utf8(freePath), bitmapBytes(freePicture, freePath)},
                              {utf8(fillPath), bitmapBytes(fillPicture, fillPath)},
                              {utf8(dir.filePath(core::QuestionFileName)), question}});
}

void SavePictures(const QString& folder, const core::Crossword& doc, const QString& cellPicturePath) {
    SavePictures(folder, CellsOfBoard(doc.Board), cellPicturePath, doc.QuestionText());
}

namespace {

QtMessageHandler previousHandler = nullptr;

// Qt's note that it picked a run-time folder itself is noise on the
// command line's error output, where programs read our messages.
void quietHandler(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type == QtWarningMsg && text.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR not set"))) return;
    if (previousHandler) previousHandler(type, context, text);
}

}  // namespace

void EnsureGuiApplication() {
    if (QCoreApplication::instance()) return;
    previousHandler = qInstallMessageHandler(quietHandler);
    static int argc = 3;
    static char name[] = "tavrimo-cli", option[] = "-platform", platform[] = "offscreen";
    static char* argv[] = {name, option, platform, nullptr};
    new QGuiApplication(argc, argv);  // lives until the process ends
}

}  // namespace output
