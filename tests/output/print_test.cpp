// The printed page and the export files: where numbers and letters sit in a
// cell, how the questions flow, the PDF as a PDF reader sees it, and ipuz.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>

#include "core/board.h"
#include "core/cp1251.h"
#include "core/error.h"
#include "core/files.h"
#include "core/fill.h"
#include "core/section.h"
#include "output/exports.h"
#include "output/grid_drawing.h"
#include "output/page_layout.h"
#include "output/print_content.h"

namespace {

// Checks the printed and exported crossword at two levels: the geometry that the layout code
// computes, and the finished PDF, ipuz, PNG and SVG bytes. Layout tests pass a PrintContent to
// LayoutPages and compare the returned boxes in pixels. The PDF test writes a file, runs
// command-line PDF tools on it and searches what they print, while the ipuz test first reads a
// template and fills it. Boards and question lines hold one-byte CP1251 text, so Russian literals
// are converted on the way in and turned back to UTF-8 before they are compared with Qt strings.
std::string W(const std::string& utf8) { return cp1251::fromUtf8(utf8); }

// Measuring and drawing text in Qt needs a QGuiApplication, so it is set up once, before the first
// test of the suite runs.
class Print : public ::testing::Test {
protected:
    static void SetUpTestSuite() { output::EnsureGuiApplication(); }
};

// A 40 x 40 crossword with 230 questions: every cell a letter cell, a word
// start at every 7th cell, 115 questions in each block, some long enough to wrap.
output::PrintContent big40() {
    output::PrintContent c;
    core::Board& b = c.Board;
    b.ColCount = b.RowCount = 40;
    int k = 0;
    for (int y = 1; y <= 40; ++y)
        for (int x = 1; x <= 40; ++x) {
            // k runs along the rows and does not restart: row 1 has its starts at x = 1, 8, ... 36
            // (k = 35), and the next one, k = 42, falls on x = 3 of row 2. The starts therefore
            // shift from row to row.
            b.CodeGrid[x][y] = (k++ % 7 == 0) ? 22 : 1;
            // Gives a CP1251 capital from 0xC0 to 0xDF; cell (1, 1) gets 0xC0 + 8, which is И.
            // Since 7 and 32 share no factor, 32 neighbouring cells of a row show 32 different
            // letters.
            b.LetterGrid[x][y] = static_cast<char>(0xC0 + (x * 7 + y) % 32);  // А..Я
        }
    // The header takes index 0, so question i of the first block sits at QuestionLines[i]. The
    // tests below rely on this.
    c.QuestionLines.push_back(W("По горизонтали:"));
    for (int i = 1; i <= 115; ++i) {
        std::string text = "Вопрос " + std::to_string(i) + " о слове";
        if (i % 10 == 0) text += " с очень длинным пояснением, которое не помещается в одну строку столбца";
        c.QuestionLines.push_back(std::to_string(i) + ". *" + W(text) + "*");
    }
    c.HorizontalQuestionCount = 115;
    // These three lines take indexes 116 to 118, so question 116 lands at index 119, and question
    // i of the second block at i + 3. Adding or removing a line here means changing that offset in
    // the tests too.
    for (const char* h : {"", "————", "По вертикали:"}) c.QuestionLines.push_back(W(h));
    for (int i = 116; i <= 230; ++i)
        c.QuestionLines.push_back(std::to_string(i) + ". *" + W("Вопрос " + std::to_string(i) + " о слове") + "*");
    c.Title = QStringLiteral("Большой");
    return c;
}

// Returns what the command writes to stdout. A command that cannot be started gives an empty
// string, which the callers' searches then report as a failure. The command goes through a shell,
// so callers put the path in single quotes.
std::string run(const std::string& command) {
    std::string out;
    FILE* f = ::popen(command.c_str(), "r");
    if (!f) return out;
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
    ::pclose(f);
    return out;
}

// Turns each run of spaces and line breaks into one space, so that texts compare equal wherever
// their lines were wrapped.
QString collapsed(const QString& s) { return s.simplified(); }

}  // namespace

// For every cell size the program uses (the PDF grid of 40 x 40 and of 1 x 1 on
// A4 and Letter, the SVG, the PNG at its lowest and highest resolution), a
// number of one, two or three digits stays in its band and off the letter's box.
TEST_F(Print, NumbersNeverOverlapLetters) {
    struct Case {
        const char* name;
        output::GridGeometry g;
    };
    std::vector<Case> cases;
    for (auto [name, size] : {std::pair{"A4", QPageSize::A4}, {"Letter", QPageSize::Letter}})
        for (int side : {40, 1}) {
            output::PrintContent c;
            c.Board.ColCount = c.Board.RowCount = static_cast<uint8_t>(side);
            // The last argument asks for the solution, which adds a final page with its own grid.
            // Both the first and the last page's geometry go into the cases.
            auto layout = output::LayoutPages(c, output::PaperPixels(QPageSize(size), 1200), 1200, true);
            cases.push_back({name, *layout.Pages.front().Grid});
            cases.push_back({name, *layout.Pages.back().Grid});
        }
    // The three image cases are one drawing at different scales: a cell of 30 pixels at 96 dpi is
    // 30 * 72 / 96 = 22.5 at 72 dpi and 30 * 600 / 96 = 187.5 at 600 dpi.
    cases.push_back({"svg", output::MakeGridGeometry({30, 30}, 30, 40, 40, 96)});
    cases.push_back({"png72", output::MakeGridGeometry({22.5, 22.5}, 22.5, 40, 40, 72)});
    cases.push_back({"png600", output::MakeGridGeometry({187.5, 187.5}, 187.5, 40, 40, 600)});
    for (const auto& [name, g] : cases) {
        for (const char* number : {"7", "42", "230"}) {
            for (const char* letter : {"Ж", "Щ", "Ы", "А"}) {
                const QRectF cell = output::CellRect(g, 40 / g.ColCount, 1);
                const QRectF num = output::NumberBox(g, 40 / g.ColCount, 1, QString::fromUtf8(number));
                const QRectF let = output::LetterBox(g, 40 / g.ColCount, 1, QString::fromUtf8(letter));
                SCOPED_TRACE(std::string(name) + " cell " + std::to_string(g.Cell) + " number " + number);
                // Boxes that merely share an edge do not count as intersecting in Qt, so a number
                // may touch the letter's box.
                EXPECT_FALSE(num.intersects(let));
                EXPECT_TRUE(cell.contains(num)) << num.width() << "x" << num.height();
                EXPECT_TRUE(cell.contains(let));
                EXPECT_GT(let.height(), num.height()) << "the letter is the larger text";
            }
        }
    }
}

// The 40 x 40 crossword: grid alone on top of page 1 and legible, every
// question line once and in order, lines inside the margins, clear of the
// grid and of each other, no wider than their column.
TEST_F(Print, QuestionsFlowInColumnsAfterTheGrid) {
    const output::PrintContent c = big40();
    for (auto size : {QPageSize::A4, QPageSize::Letter}) {
        const double dpi = 1200;
        const QSizeF paper = output::PaperPixels(QPageSize(size), dpi);
        const output::PageLayout layout = output::LayoutPages(c, paper, dpi, false);
        // These two are assertions because the lines after them index the pages and dereference
        // the first page's Grid.
        ASSERT_GE(layout.Pages.size(), 2u);
        ASSERT_TRUE(layout.Pages[0].Grid);
        const QRectF grid = output::GridRect(*layout.Pages[0].Grid);
        // Pixels divided by dpi give inches, and 25.4 turns them into millimetres; at 1200 dpi, 4
        // mm is about 189 pixels.
        EXPECT_GE(layout.Pages[0].Grid->Cell / dpi * 25.4, 4.0) << "cells of 4 mm or more";
        EXPECT_FALSE(layout.Pages[0].Letters);
        for (size_t p = 1; p < layout.Pages.size(); ++p) EXPECT_FALSE(layout.Pages[p].Grid);

        const QRectF inside(dpi / 2, dpi / 2, paper.width() - dpi, paper.height() - dpi);  // half-inch margins at least
        EXPECT_TRUE(inside.contains(grid));
        QString all;
        for (size_t p = 0; p < layout.Pages.size(); ++p) {
            const auto& page = layout.Pages[p];
            for (size_t i = 0; i < page.Texts.size(); ++i) {
                const auto& t = page.Texts[i];
                EXPECT_TRUE(inside.contains(t.Box)) << t.Text.toStdString();
                // Only the first page holds a grid, as checked above, so later pages have nothing
                // to keep clear of.
                if (p == 0) {
                    EXPECT_FALSE(t.Box.intersects(grid)) << t.Text.toStdString();
                }
                // The text is measured in the font of its own kind, heading or question; half a
                // pixel is allowed for rounding.
                EXPECT_LE(output::TextWidth(t.Heading ? layout.HeadingFont : layout.TextFont, dpi, t.Text),
                          t.Box.width() + 0.5);
                // Comparing with the earlier texts of the same page covers each pair once.
                for (size_t j = 0; j < i; ++j) EXPECT_FALSE(t.Box.intersects(page.Texts[j].Box)) << t.Text.toStdString();
                // Joins the texts in the order the layout lists them, so a lost, repeated or
                // misplaced line makes the final comparison fail.
                all += t.Text + QLatin1Char(' ');
            }
        }
        // In reading order: headers as the question text holds them, questions without their star marks.
        QString expected = QStringLiteral("По горизонтали: ");
        for (int i = 1; i <= 230; ++i) {
            if (i == 116) expected += QStringLiteral("———— По вертикали: ");
            // Steps over the three lines between the blocks: question 115 is read from index 115,
            // question 116 from index 119. Removing every star is enough here because the texts of
            // big40 contain none of their own.
            expected += QString::fromUtf8(cp1251::toUtf8(c.QuestionLines[i <= 115 ? i : i + 3]))
                            .remove(QLatin1Char('*')) + QLatin1Char(' ');
        }
        EXPECT_EQ(collapsed(all), collapsed(expected));
    }
}

TEST_F(Print, SmallGridKeepsItsQuestionsOnPageOneAndTheSolutionComesLast) {
    output::PrintContent c;
    c.Board.ColCount = 3;
    c.Board.RowCount = 2;
    c.QuestionLines = {W("По горизонтали:"), "1. *" + W("Ток") + "*", "", "", W("По вертикали:"), "1. *???*"};
    c.HorizontalQuestionCount = 1;
    const auto layout = output::LayoutPages(c, output::PaperPixels(QPageSize(QPageSize::A4), 300), 300, true);
    ASSERT_EQ(layout.Pages.size(), 2u);
    // The cell stops at 10 mm, which is about 118.1 pixels at 300 dpi, though three columns of
    // that size fill only 30 mm of the A4 width.
    EXPECT_NEAR(layout.Pages[0].Grid->Cell, 10 / 25.4 * 300, 0.01) << "a small grid does not swell";
    EXPECT_EQ(layout.Pages[0].Texts.size(), 4u);  // two headers, two questions; blank lines print nothing
    EXPECT_TRUE(layout.Pages[1].Letters);
    EXPECT_EQ(layout.Pages[1].Texts.at(0).Text, output::SolutionCaption);
    EXPECT_TRUE(layout.Pages[1].Grid);
}

// The PDF as a reader sees it: pages as the layout predicts, fonts embedded,
// every question present as text.
TEST_F(Print, PdfOf40x40HasItsQuestionsAsTextAndEmbeddedFonts) {
    const output::PrintContent c = big40();
    QTemporaryDir dir;
    // Two runs cover both paper sizes and both solution settings; the second overwrites the first
    // one's file.
    for (auto [size, solution] : {std::pair{QPageSize::A4, true}, {QPageSize::Letter, false}}) {
        const std::string path = dir.filePath("c.pdf").toStdString();
        core::WriteFileAtomic(path, output::PdfBytes(c, QPageSize(size), solution).toStdString());
        // Uses the same content, paper, resolution and solution setting as PdfBytes, so the page
        // count must agree with the file.
        const auto layout =
            output::LayoutPages(c, output::PaperPixels(QPageSize(size), output::PdfDpi), output::PdfDpi, solution);

        const std::string info = run("pdfinfo '" + path + "'");
        // The closing line break keeps a count of 2 from matching 21.
        EXPECT_NE(info.find("Pages:           " + std::to_string(layout.Pages.size()) + "\n"), std::string::npos)
            << info;
        EXPECT_NE(info.find(size == QPageSize::A4 ? "(A4)" : "(letter)"), std::string::npos) << info;

        const std::string fonts = run("pdffonts '" + path + "'");
        int fontLines = 0;
        // The first two lines of pdffonts are the column titles and a rule, not fonts.
        for (const QString& line : QString::fromStdString(fonts).split(QLatin1Char('\n')).mid(2)) {
            if (line.trimmed().isEmpty()) continue;
            ++fontLines;
            // The yes/no columns are embedded, subset and Unicode map. The first and third must
            // say yes: the map is what lets a reader extract the letters as text.
            EXPECT_TRUE(line.contains(QRegularExpression(QStringLiteral("\\byes\\s+\\S+\\s+yes\\b")))) << line.toStdString();
        }
        // Without a minimum, an empty font list would pass the loop above unnoticed.
        EXPECT_GE(fontLines, 2) << fonts;

        const QString text = collapsed(QString::fromStdString(run("pdftotext -enc UTF-8 '" + path + "' -")));
        // Samples both ends of each block, numbers of one to three digits, and question 10, which
        // is long enough to wrap.
        for (int i : {1, 2, 10, 115, 116, 200, 230}) {
            const int line = i <= 115 ? i : i + 3;
            const QString q = QString::fromUtf8(cp1251::toUtf8(c.QuestionLines[line])).remove(QLatin1Char('*'));
            EXPECT_TRUE(text.contains(collapsed(q))) << q.toStdString();
        }
        EXPECT_TRUE(text.contains(QStringLiteral("По горизонтали:")));
        EXPECT_TRUE(text.contains(QStringLiteral("По вертикали:")));
        // Works in both directions: the caption must be there when the solution was asked for and
        // absent when it was not.
        EXPECT_EQ(text.contains(output::SolutionCaption), solution);
    }
}

// The crossword of the 3 x 2 template (a horizontal word of 3 and a vertical
// word of 2 from the top-left cell), filled fully or with the vertical word
// missing.
TEST_F(Print, IpuzHoldsGridNumbersSolutionAndClues) {
    QTemporaryDir dir;
    const std::string shab = dir.filePath("Малый.shab").toStdString();
    core::WriteFileAtomic(shab, "3\r\n2332\t1\t1\t\r\n1\t0\t0\t");
    struct Case {
        std::vector<std::string> words;
        QString down;
        // The solution value expected in the cell under the top-left one: its letter when the
        // vertical word was found, 0 when it was not.
        QJsonValue belowStart;
    };
    for (const Case& k : {Case{{"ТЫ\t\tМестоимение второго лица", "ТОК\t\tПоток заряженных частиц"},
                               QStringLiteral("Местоимение второго лица"), QStringLiteral("Ы")},
                          Case{{"ТОК\t\tПоток заряженных частиц"}, QStringLiteral("???"), 0}}) {
        core::Board b;
        // The order matters: slots are derived from the template's cells, then sorted, and only
        // then is the board filled.
        b.ReadTemplate(shab);
        b.DeriveSlots();
        b.SortSlots();
        std::vector<std::string> lines;
        for (const auto& w : k.words) lines.push_back(W(w));
        // The seed is fixed, and the section has at most one word of each length, so the expected
        // letters do not hang on chance. std::ref makes Fill use this generator rather than a
        // copy.
        core::SeededRandom random(1);
        const core::FillResult r =
            core::Fill(b, core::ParseSection(core::FormatSection(lines), "t.bs"),
                       {W("По горизонтали:"), "", W("————"), W("По вертикали:")}, std::ref(random));
        const QByteArray json =
            QByteArray::fromStdString(output::IpuzText(output::ContentOf(b, r.QuestionList, r.HorizontalQuestionCount, shab)));
        QJsonParseError error;
        const QJsonObject o = QJsonDocument::fromJson(json, &error).object();
        ASSERT_EQ(error.error, QJsonParseError::NoError) << json.toStdString();
        SCOPED_TRACE(k.down.toStdString());
        EXPECT_EQ(o["version"].toString(), QStringLiteral("http://ipuz.org/v2"));
        EXPECT_EQ(o["kind"].toArray(), QJsonArray{QStringLiteral("http://ipuz.org/crossword#1")});
        EXPECT_EQ(o["title"].toString(), QStringLiteral("Малый"));
        EXPECT_EQ(o["dimensions"].toObject(), (QJsonObject{{"width", 3}, {"height", 2}}));
        // 1 is the numbered start cell, 0 a cell without a number, and null a place with no cell.
        EXPECT_EQ(o["puzzle"].toArray(), (QJsonArray{QJsonArray{1, 0, 0}, QJsonArray{0, QJsonValue(), QJsonValue()}}));
        EXPECT_EQ(o["solution"].toArray(),
                  (QJsonArray{QJsonArray{QStringLiteral("Т"), QStringLiteral("О"), QStringLiteral("К")},
                              QJsonArray{k.belowStart, QJsonValue(), QJsonValue()}}));
        const QJsonObject clues = o["clues"].toObject();
        // One clue list holding one clue: QJsonArray{QJsonArray{...}} would be a copy under clang.
        EXPECT_EQ(clues["Across"].toArray(), (QJsonArray{QJsonValue(QJsonArray{1, QStringLiteral("Поток заряженных частиц")})}));
        EXPECT_EQ(clues["Down"].toArray(), (QJsonArray{QJsonValue(QJsonArray{1, k.down})}));
    }
}

TEST_F(Print, QuestionLinesLoseOnlyTheirOwnStarMarks) {
    struct Case {
        std::string line;
        int number;
        // Only the outer pair of stars is a mark: *a*b* gives a*b. A line without stars is
        // accepted as it stands.
        std::string text;
    } cases[] = {{"7. *???*", 7, "???"}, {"12. *a*b*", 12, "a*b"}, {"230. *x*", 230, "x"}, {"3. plain", 3, "plain"}};
    for (const auto& c : cases) {
        auto q = output::ParseQuestionLine(c.line);
        ASSERT_TRUE(q) << c.line;
        EXPECT_EQ(q->Number, c.number);
        EXPECT_EQ(q->Text, c.text);
    }
    // A question needs digits followed by a dot: these lines are empty, have no digits, have none
    // before the dot, or have no dot.
    for (const char* notQuestion : {"", "По", ".5", "12 no dot"}) EXPECT_FALSE(output::ParseQuestionLine(notQuestion));
}

TEST_F(Print, PngHasTheChosenResolutionAndSvgTheLettersOnlyWhenFilled) {
    output::PrintContent c;
    c.Board.ColCount = 3;
    c.Board.RowCount = 2;
    c.Board.CodeGrid[1][1] = 23;
    c.Board.CodeGrid[2][1] = c.Board.CodeGrid[3][1] = 1;
    // In CP1251 the letter is a single byte, so index 0 takes all of it. It is the only letter set
    // on this board.
    c.Board.LetterGrid[1][1] = W("Щ")[0];
    for (int dpi : {72, 300, 600}) {
        QImage png;
        ASSERT_TRUE(png.loadFromData(output::PngBytes(c, false, dpi), "PNG"));
        // The image adds two cells to each dimension of the grid, so 3 x 2 becomes 5 x 4 cells,
        // rounded up to whole pixels: at 72 dpi, 22.5 * 5 = 112.5 gives 113, and the height is 90.
        const int side = static_cast<int>(std::ceil(dpi * 30.0 / 96.0 * 5)), height = static_cast<int>(std::ceil(dpi * 30.0 / 96.0 * 4));
        EXPECT_EQ(png.size(), QSize(side, height)) << dpi;
        // PNG stores whole dots per metre, so the resolution read back is slightly off: 72 dpi is
        // stored as 2835 and returns as about 72.01.
        EXPECT_NEAR(png.dotsPerMeterX() * 0.0254, dpi, 0.5);
    }
    // The nearest values outside the range, whose ends 72 and 600 were accepted in the loop above.
    EXPECT_THROW(output::PngBytes(c, false, 71), core::Error);
    EXPECT_THROW(output::PngBytes(c, false, 601), core::Error);
    const QString freeSvg = QString::fromUtf8(output::SvgBytes(c, false));
    const QString fillSvg = QString::fromUtf8(output::SvgBytes(c, true));
    EXPECT_TRUE(freeSvg.startsWith(QStringLiteral("<?xml"))) << freeSvg.left(80).toStdString();
    EXPECT_FALSE(freeSvg.contains(QStringLiteral(">Щ<")));
    EXPECT_TRUE(fillSvg.contains(QStringLiteral("Щ")));
    // The word's number must be drawn even when the letters are left out; either way of closing
    // the text element is accepted.
    EXPECT_TRUE(freeSvg.contains(QStringLiteral(">1<")) || freeSvg.contains(QStringLiteral("1</text>")));
}
