// Placing the grid and flowing the question text into columns and pages.
#include "output/page_layout.h"

#include <QBuffer>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QStringList>
#include <algorithm>
#include <cmath>

#include "core/cp1251.h"

namespace output {

namespace {

// Millimetres to device pixels: 15 mm at 1200 dpi is about 709.
double mm(double millimetres, double dpi) { return millimetres / 25.4 * dpi; }

constexpr double MarginMm = 15;
constexpr double MaxCellMm = 10;       // small grids do not swell over the page
constexpr double GridGapMm = 7;        // between the grid and the questions
constexpr double ColumnGapMm = 6;
// Used only to decide how many columns fit; the columns are then widened to fill the page.
constexpr double MinColumnMm = 55;
constexpr double TextPoints = 9;
constexpr double HeadingPoints = 10;

QFont textFont(bool heading) {
    QFont f(QStringLiteral("Times New Roman"));
    f.setStyleHint(QFont::Serif);
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setPointSizeF(heading ? HeadingPoints : TextPoints);
    f.setBold(heading);
    return f;
}

QString fromCp1251(const std::string& bytes) { return QString::fromUtf8(cp1251::toUtf8(bytes)); }

// One line of the question text as it is printed: a question without its star marks.
struct Paragraph {
    QString Prefix;  // "7. ", for a hanging indent
    QString Text;
    bool Heading = false;
    bool Blank = false;
};

// Turns each question line into one paragraph in the same order. A question is never marked blank,
// so its number prints even when its text is empty.
std::vector<Paragraph> paragraphsOf(const PrintContent& content) {
    std::vector<Paragraph> out;
    for (size_t i = 0; i < content.QuestionLines.size(); ++i) {
        const std::string& line = content.QuestionLines[i];
        Paragraph p;
        if (IsHeaderLine(content, i)) {
            p.Heading = true;
            p.Text = fromCp1251(line).trimmed();
            p.Blank = p.Text.isEmpty();
        } else if (auto q = ParseQuestionLine(line)) {
            p.Prefix = QString::number(q->Number) + QStringLiteral(". ");
            p.Text = fromCp1251(q->Text).trimmed();
        } else {
            p.Text = fromCp1251(line).trimmed();
            p.Blank = p.Text.isEmpty();
        }
        out.push_back(p);
    }
    return out;
}

// Breaks a paragraph into lines of at most `width`; lines after the first
// are indented by the width of the prefix. A word longer than a line is cut.
std::vector<QString> wrap(const Paragraph& para, const QFont& font, double dpi, double width, double& indent) {
    indent = para.Prefix.isEmpty() ? 0 : TextWidth(font, dpi, para.Prefix);
    // A prefix wider than a third of the column would leave too little room for the later lines,
    // so they start at the left edge instead.
    if (indent > width / 3) indent = 0;
    std::vector<QString> lines;
    // The first line begins with the prefix, which ends in a space; hasWord is still false, so the
    // first word is joined without another one.
    QString current = para.Prefix;
    bool hasWord = false;
    double limit = width;
    // Reads limit by reference: the first line may use the full width, and flush narrows it by the
    // indent for the lines that follow.
    auto fits = [&](const QString& s) { return TextWidth(font, dpi, s) <= limit; };
    auto flush = [&] {
        lines.push_back(current);
        current.clear();
        hasWord = false;
        limit = width - indent;
    };
    for (QString word : para.Text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QString candidate = hasWord ? current + QLatin1Char(' ') + word : current + word;
        if (fits(candidate)) {
            current = candidate;
            hasWord = true;
            continue;
        }
        // The line already has words, so it is closed and the word is tried alone on a fresh one.
        // Only if it still does not fit is it cut below.
        if (hasWord) {
            flush();
            if (fits(word)) {
                current = word;
                hasWord = true;
                continue;
            }
        }
        // A word wider than a whole line is cut where the line ends.
        while (!word.isEmpty()) {
            int n = 0;
            while (n < word.size() && fits(current + word.left(n + 1))) ++n;
            // Not even one character fits. If the line holds something, such as the prefix, it is
            // closed and the cut is tried again on an empty line; on an empty line one character
            // is taken anyway, so the loop always moves on.
            if (n == 0) {
                if (!current.isEmpty()) {
                    flush();
                    continue;
                }
                n = 1;
            }
            current += word.left(n);
            word.remove(0, n);
            hasWord = true;
            // Closed only while part of the word remains; the tail stays open so that the next
            // words can join it.
            if (!word.isEmpty()) flush();
        }
    }
    // A paragraph without words still gives one line, holding its prefix.
    if (hasWord || lines.empty()) lines.push_back(current);
    return lines;
}

struct Block {
    std::vector<QString> Lines;
    double Indent = 0;
    bool Heading = false;
    bool Blank = false;
    double LineHeight = 0;
    // A blank line takes half a line of height.
    double height() const { return Blank ? LineHeight * 0.5 : LineHeight * Lines.size(); }
};

// Fills columns of the current area top to bottom, left to right, and opens
// new pages of full-height columns when the area is used up.
class Flow {
public:
    // Keeps a reference to the layout and adds to its pages, so the layout must outlive it. Call
    // start before the first place.
    Flow(PageLayout& layout, double left, double width, double colWidth, double colGap, double pageTop,
         double pageBottom)
        : layout_(layout), left_(left), width_(width), colWidth_(colWidth), colGap_(colGap), pageTop_(pageTop),
          pageBottom_(pageBottom) {}

    // Sets where the columns of this page begin: below the grid on page 1, at the top margin on
    // later pages.
    void start(int page, double top) {
        page_ = page;
        top_ = top;
        column_ = 0;
        y_ = top;
        empty_ = true;
    }

    // Room left in the current column.
    double room() const { return pageBottom_ - y_; }

    // After the last column a new page is opened and filling starts again at its first column, now
    // at full height.
    void nextColumn() {
        if (++column_ >= layout_.Columns) {
            layout_.Pages.emplace_back();
            start(static_cast<int>(layout_.Pages.size()) - 1, pageTop_);
            return;
        }
        y_ = top_;
        empty_ = true;
    }

    // Places a block; `keep` is the height that must follow it in the same column (a heading's first question line).
    void place(const Block& b, double keep) {
        if (b.Blank) {
            if (empty_) return;  // no gap at the top of a column
            // A blank line that does not fit is dropped, as the column change already separates
            // the text.
            if (b.height() + keep > room()) {
                nextColumn();
                return;
            }
            y_ += b.height();
            return;
        }
        // Moves the whole block on if it does not fit in the rest of the column, so a question is
        // not split without need.
        if (!empty_ && b.height() + keep > room()) nextColumn();
        for (size_t i = 0; i < b.Lines.size(); ++i) {
            // Splits a block taller than a column line by line. An empty column takes a line
            // whatever its height, since moving on would gain nothing.
            if (!empty_ && b.LineHeight > room()) nextColumn();
            const double indent = i == 0 ? 0 : b.Indent;
            const double lx = left_ + column_ * (colWidth_ + colGap_) + indent;
            layout_.Pages[page_].Texts.push_back(
                {QRectF(lx, y_, colWidth_ - indent, b.LineHeight), b.Lines[i], b.Heading});
            y_ += b.LineHeight;
            empty_ = false;
        }
    }

private:
    PageLayout& layout_;
    double left_, width_, colWidth_, colGap_, pageTop_, pageBottom_;
    int page_ = 0;
    double top_ = 0;
    int column_ = 0;
    double y_ = 0;
    bool empty_ = true;
};

}  // namespace

QSizeF PaperPixels(const QPageSize& size, double dpi) {
    const QSizeF points = size.size(QPageSize::Point);
    // Points are 1/72 inch: a width of 595 points at 1200 dpi is about 9917 pixels.
    return {points.width() / 72.0 * dpi, points.height() / 72.0 * dpi};
}

PageLayout LayoutPages(const PrintContent& content, QSizeF paper, double dpi, bool solution) {
    PageLayout layout;
    layout.Paper = paper;
    layout.Dpi = dpi;
    layout.TextFont = textFont(false);
    layout.HeadingFont = textFont(true);

    const double margin = mm(MarginMm, dpi);
    // The lower bound of one pixel keeps the area from turning empty or negative on a sheet
    // smaller than its margins.
    const QRectF area(margin, margin, std::max(1.0, paper.width() - 2 * margin),
                      std::max(1.0, paper.height() - 2 * margin));
    // At least 1, because the cell size is found by dividing by these.
    const int cols = std::max<int>(1, content.Board.ColCount), rows = std::max<int>(1, content.Board.RowCount);

    auto gridIn = [&](double top, double height) {
        // The tightest of three limits wins. With 180 mm of width, 20 columns give 9 mm cells,
        // while 10 columns would give 18 and are held at 10.
        const double cell = std::min({area.width() / cols, height / rows, mm(MaxCellMm, dpi)});
        const double left = area.left() + (area.width() - cols * cell) / 2;
        return MakeGridGeometry(QPointF(left, top), cell, cols, rows, dpi);
    };

    // Page 1: the empty grid as large as the page allows.
    layout.Pages.emplace_back();
    layout.Pages[0].Grid = gridIn(area.top(), area.height());

    // The questions in columns below the grid, then on further pages.
    const double gap = mm(ColumnGapMm, dpi);
    // n columns need n widths and n - 1 gaps, so one gap is added to the area before dividing:
    // (180 + 6) / (55 + 6) gives 3 columns, each then (180 - 12) / 3 = 56 mm wide.
    layout.Columns = std::max(1, static_cast<int>(std::floor((area.width() + gap) / (mm(MinColumnMm, dpi) + gap))));
    const double colWidth = (area.width() - (layout.Columns - 1) * gap) / layout.Columns;
    const double textLine = LineSpacing(layout.TextFont, dpi), headingLine = LineSpacing(layout.HeadingFont, dpi);

    std::vector<Block> blocks;
    for (const Paragraph& para : paragraphsOf(content)) {
        Block b;
        b.Heading = para.Heading;
        b.Blank = para.Blank;
        b.LineHeight = para.Heading ? headingLine : textLine;
        // All columns on all pages share one width, so the text can be wrapped before its place is
        // known.
        if (!para.Blank) b.Lines = wrap(para, para.Heading ? layout.HeadingFont : layout.TextFont, dpi, colWidth, b.Indent);
        blocks.push_back(b);
    }
    // Trailing blank lines print nothing.
    while (!blocks.empty() && blocks.back().Blank) blocks.pop_back();

    if (!blocks.empty()) {
        Flow flow(layout, area.left(), area.width(), colWidth, gap, area.top(), area.bottom());
        const double below = GridRect(*layout.Pages[0].Grid).bottom() + mm(GridGapMm, dpi);
        // Questions start under the grid only when at least three lines fit there; otherwise they
        // begin on a second page, which has index 1 because only the grid's page exists so far.
        if (area.bottom() - below >= 3 * std::max(textLine, headingLine)) {
            flow.start(0, below);
        } else {
            layout.Pages.emplace_back();
            flow.start(1, area.top());
        }
        for (size_t i = 0; i < blocks.size(); ++i) {
            // A heading stays with the first line that follows it.
            double keep = 0;
            // A heading asks for room for one line of the next block, so it is not left alone at
            // the foot of a column.
            if (blocks[i].Heading && i + 1 < blocks.size() && !blocks[i + 1].Blank) keep = blocks[i + 1].LineHeight;
            flow.place(blocks[i], keep);
        }
    }

    // Added after the flow has finished, so the solution is the last page. Its grid gets the
    // height left under the caption and may have smaller cells than on page 1.
    if (solution) {
        LayoutPage page;
        page.Letters = true;
        const double captionHeight = headingLine;
        page.Texts.push_back({QRectF(area.left(), area.top(), area.width(), captionHeight), SolutionCaption, true});
        const double top = area.top() + captionHeight + mm(3, dpi);
        page.Grid = gridIn(top, area.bottom() - top);
        layout.Pages.push_back(page);
    }
    return layout;
}

void PaintLayoutPage(QPainter& p, const PageLayout& layout, const PictureCells& cells, int page) {
    // Pages count from 0; at() throws for an index outside the layout.
    const LayoutPage& lp = layout.Pages.at(static_cast<size_t>(page));
    if (lp.Grid) PaintGrid(p, *lp.Grid, cells, lp.Letters);
    p.save();
    p.setPen(Qt::black);
    for (const PlacedText& t : lp.Texts) {
        p.setFont(t.Heading ? layout.HeadingFont : layout.TextFont);
        // The text is already broken into lines, so each box is drawn as a single line.
        p.drawText(t.Box, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, t.Text);
    }
    p.restore();
}

void PaintAllPages(QPagedPaintDevice& device, QPainter& p, const PageLayout& layout, const PictureCells& cells) {
    for (size_t i = 0; i < layout.Pages.size(); ++i) {
        // The device opens with its first sheet ready, so a new one is asked for only from the
        // second page on.
        if (i > 0) device.newPage();
        PaintLayoutPage(p, layout, cells, static_cast<int>(i));
    }
}

QByteArray PdfBytes(const PrintContent& content, const QPageSize& size, bool solution) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        // The painter, declared last in this scope, is destroyed first and then the writer, so the
        // PDF is complete before the bytes are returned.
        QPdfWriter writer(&buffer);
        writer.setResolution(PdfDpi);
        // No margins on the writer: the painter's origin is then the sheet's corner, as the layout
        // expects, and the layout adds its own margin.
        writer.setPageLayout(QPageLayout(size, QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
        writer.setTitle(content.Title);
        writer.setCreator(QStringLiteral("Tavrimo"));
        // Uses the same resolution as the writer, so layout pixels are the writer's pixels.
        const PageLayout layout = LayoutPages(content, PaperPixels(size, PdfDpi), PdfDpi, solution);
        QPainter painter(&writer);
        PaintAllPages(writer, painter, layout, CellsOfBoard(content.Board));
    }
    return bytes;
}

}  // namespace output
