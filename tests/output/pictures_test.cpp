// The saved pictures: sizes, where the cell picture, the letters and the
// numbers land, white where there is no cell, and writing the three files.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QRect>
#include <QTemporaryDir>
#include <algorithm>
#include <csignal>
#include <optional>
#include <sys/resource.h>
#include <vector>

#include "core/board.h"
#include "core/error.h"
#include "core/files.h"
#include "output/pictures.h"

namespace {

class Pictures : public ::testing::Test {
protected:
    static void SetUpTestSuite() { output::EnsureGuiApplication(); }

    // A cell picture that no painted text can be mistaken for: blue with a
    // one-pixel red frame.
    static QImage markedCell() {
        QImage c(30, 30, QImage::Format_RGB32);
        c.fill(QColor(0, 0, 255));
        for (int i = 0; i < 30; ++i)
            for (QPoint p : {QPoint(i, 0), QPoint(0, i), QPoint(i, 29), QPoint(29, i)}) c.setPixel(p, qRgb(255, 0, 0));
        return c;
    }

    // 3 x 2: a double start at (1,1) (number 1) with К, О at (2,1), an empty
    // letter cell at (3,1), О at (1,2), no cell at (2,2) and (3,2).
    static output::PictureCells cells3x2() {
        QTemporaryDir dir;
        const std::string path = dir.filePath("t.shab").toStdString();
        core::WriteFileAtomic(path, "3\r\n2332\t1\t1\t\r\n1\t0\t0\t");
        core::Board b;
        b.ReadTemplate(path);
        b.LetterGrid[1][1] = '\xCA';
        b.LetterGrid[2][1] = '\xCE';
        b.LetterGrid[1][2] = '\xCE';
        return output::CellsOfBoard(b);
    }

    // The box of the pixels of cell (x, y) that differ from the cell picture.
    static std::optional<QRect> inkOf(const QImage& image, const QImage& cell, int x, int y) {
        std::optional<QRect> box;
        for (int dy = 0; dy < 30; ++dy)
            for (int dx = 0; dx < 30; ++dx)
                if (image.pixel(30 * x + dx, 30 * y + dy) != cell.pixel(dx, dy)) {
                    QRect one(30 * x + dx, 30 * y + dy, 1, 1);
                    box = box ? box->united(one) : one;
                }
        return box;
    }

    static bool allWhite(const QImage& image, const QRect& area) {
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                if (image.pixel(x, y) != qRgb(255, 255, 255)) return false;
        return true;
    }
};

TEST_F(Pictures, SizeIsTheGridWithAOneCellMargin) {
    for (auto [cols, rows, w, h] : {std::tuple{40, 40, 1260, 1260}, {1, 1, 90, 90}, {5, 3, 210, 150}}) {
        output::PictureCells cells;
        cells.ColCount = cols;
        cells.RowCount = rows;
        EXPECT_EQ(output::PaintPicture(markedCell(), true, cells).size(), QSize(w, h)) << cols << "x" << rows;
    }
}

TEST_F(Pictures, CellsLettersAndNumbersLandWhereTheyBelong) {
    const QImage cell = markedCell();
    const output::PictureCells cells = cells3x2();
    const QImage freePic = output::PaintPicture(cell, false, cells);
    const QImage fillPic = output::PaintPicture(cell, true, cells);

    for (const QImage* pic : {&freePic, &fillPic}) {
        // Margin and positions without a cell stay white.
        EXPECT_TRUE(allWhite(*pic, QRect(0, 0, 150, 30)));
        EXPECT_TRUE(allWhite(*pic, QRect(0, 0, 30, 120)));
        EXPECT_TRUE(allWhite(*pic, QRect(120, 0, 30, 120)));
        EXPECT_TRUE(allWhite(*pic, QRect(0, 90, 150, 30)));
        EXPECT_TRUE(allWhite(*pic, QRect(60, 60, 60, 30)));
        // An empty letter cell shows the cell picture only, unscaled at (90, 30).
        EXPECT_EQ(inkOf(*pic, cell, 3, 1), std::nullopt);
        EXPECT_EQ(pic->pixel(90, 30), qRgb(255, 0, 0));
        EXPECT_EQ(pic->pixel(91, 31), qRgb(0, 0, 255));
        // The number of the start cell is drawn in both, from the cell's top-left + (3, 0).
        auto number = inkOf(*pic, cell, 1, 1);
        ASSERT_TRUE(number);
        EXPECT_GE(number->left(), 33);
        EXPECT_LE(number->left(), 36);
        EXPECT_LE(number->top(), 33);
    }
    // Letters only in the filled picture, from the cell's top-left + (9, 6), never above or left of it.
    EXPECT_EQ(inkOf(freePic, cell, 2, 1), std::nullopt);
    EXPECT_EQ(inkOf(freePic, cell, 1, 2), std::nullopt);
    auto letter = inkOf(fillPic, cell, 2, 1);
    ASSERT_TRUE(letter);
    EXPECT_GE(letter->left(), 69);
    EXPECT_LE(letter->left(), 72);
    EXPECT_GE(letter->top(), 36);
    EXPECT_LE(letter->top(), 42);
    bool black = false;
    for (int y = letter->top(); y <= letter->bottom(); ++y)
        for (int x = letter->left(); x <= letter->right(); ++x) black |= qGray(fillPic.pixel(x, y)) < 40;
    EXPECT_TRUE(black) << "letters are drawn in black";
    EXPECT_TRUE(inkOf(fillPic, cell, 1, 2));
}

TEST_F(Pictures, SaveWritesTheThreeFilesAsPainted) {
    QTemporaryDir dir;
    const QString cellPath = dir.filePath("cell.bmp");
    ASSERT_TRUE(markedCell().save(cellPath, "BMP"));
    const output::PictureCells cells = cells3x2();
    // Old files of the same names are replaced.
    core::WriteFileAtomic(dir.filePath("Cross_Fill.bmp").toStdString(), "old");
    output::SavePictures(dir.path() + "/", cells, cellPath, "HEAD\n1. *q*");

    const QImage cell = output::LoadCellPicture(cellPath);
    for (auto [name, letters] : {std::pair{"Cross_Free.bmp", false}, {"Cross_Fill.bmp", true}}) {
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << name;
        EXPECT_EQ(f.read(2), QByteArray("BM")) << name;
        QImage written(dir.filePath(name));
        EXPECT_EQ(written.convertToFormat(QImage::Format_RGB32), output::PaintPicture(cell, letters, cells)) << name;
    }
    EXPECT_EQ(core::ReadFileBytes(dir.filePath("Question.rtf").toStdString()), "HEAD\r\n1. *q*");
}

TEST_F(Pictures, MissingCellPictureOrFolderStopsWithAMessageNamingTheFile) {
    QTemporaryDir dir;
    const output::PictureCells cells = cells3x2();
    try {
        output::SavePictures(dir.path(), cells, dir.filePath("Panel_Big.bmp"), "Q");
        FAIL() << "saved without a cell picture";
    } catch (const core::Error& e) {
        EXPECT_NE(std::string(e.what()).find(dir.filePath("Panel_Big.bmp").toStdString()), std::string::npos);
    }
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());

    const QString cellPath = dir.filePath("cell.bmp");
    ASSERT_TRUE(markedCell().save(cellPath, "BMP"));
    try {
        output::SavePictures(dir.filePath("no/such"), cells, cellPath, "Q");
        FAIL() << "saved into a folder that does not exist";
    } catch (const core::Error& e) {
        EXPECT_NE(std::string(e.what()).find("Cross_Free.bmp"), std::string::npos) << e.what();
    }
}

TEST_F(Pictures, SaveThatFailsHalfWayKeepsTheOldSetAndSaysWhy) {
    QTemporaryDir dir;
    const QString cellPath = dir.filePath("cell.bmp");
    ASSERT_TRUE(markedCell().save(cellPath, "BMP"));
    for (const char* name : {"Cross_Free.bmp", "Cross_Fill.bmp", "Question.rtf"})
        core::WriteFileAtomic(dir.filePath(name).toStdString(), std::string("old ") + name);
    // Files may grow to 200 KB: both pictures fit, the questions after them do not.
    rlimit old{};
    ::getrlimit(RLIMIT_FSIZE, &old);
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    small.rlim_cur = 200 * 1024;
    ::setrlimit(RLIMIT_FSIZE, &small);
    std::string message;
    try {
        output::SavePictures(dir.path(), cells3x2(), cellPath, std::string(300 * 1024, 'q'));
    } catch (const core::Error& e) {
        message = e.what();
    }
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_NE(message.find("Question.rtf: файл превысил допустимый размер"), std::string::npos) << message;
    for (const char* name : {"Cross_Free.bmp", "Cross_Fill.bmp", "Question.rtf"})
        EXPECT_EQ(core::ReadFileBytes(dir.filePath(name).toStdString()), std::string("old ") + name) << name;
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 4) << "temporary files left behind";
}

TEST_F(Pictures, ShippedCellPictureIsAWhiteCellWithADarkBorder) {
    QImage cell = output::LoadCellPicture(QStringLiteral(TAVRIMO_DATA "/Panel/Panel_Big.bmp"));
    ASSERT_EQ(cell.size(), QSize(30, 30));
    EXPECT_LT(qGray(cell.pixel(0, 0)), 80);
    EXPECT_LT(qGray(cell.pixel(29, 15)), 80);
    EXPECT_EQ(cell.pixel(15, 15), qRgb(255, 255, 255));
}

}  // namespace

namespace {

// The dark pixels of one cell painted on plain white.
std::vector<QPoint> inkOfCell(const QString& letter, const QString& number) {
    QImage white(30, 30, QImage::Format_RGB32);
    white.fill(Qt::white);
    output::PictureCells cells;
    cells.ColCount = cells.RowCount = 1;
    cells.HasCell[1][1] = true;
    cells.Letter[1][1] = letter;
    cells.Number[1][1] = number;
    const QImage image = output::PaintPicture(white, true, cells);
    std::vector<QPoint> ink;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 30; ++x)
            if (qGray(image.pixel(30 + x, 30 + y)) < 230) ink.push_back({x, y});
    return ink;
}

}  // namespace

TEST_F(Pictures, NumbersOfThreeDigitsLeaveTheLetterReadable) {
    // Every letter, with the marks of Й and Ё above it, under numbers of
    // every digit; the number stays in the cell's top strip.
    QString letters = QString::fromUtf8("АБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ");
    for (const char* number : {"100", "104", "112", "115", "188", "999"}) {
        const std::vector<QPoint> numberInk = inkOfCell(QString(), number);
        ASSERT_FALSE(numberInk.empty()) << number;
        for (QPoint p : numberInk) EXPECT_TRUE(p.y() >= 1 && p.y() <= 8 && p.x() >= 1 && p.x() <= 28) << number;
        for (QChar letter : letters) {
            const std::vector<QPoint> letterInk = inkOfCell(letter, QString());
            int shared = 0;
            for (QPoint p : numberInk)
                shared += std::count(letterInk.begin(), letterInk.end(), p) > 0;
            EXPECT_EQ(shared, 0) << number << " over " << QString(letter).toStdString();
        }
    }
}
