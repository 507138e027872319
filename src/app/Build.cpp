// The template editor window: turns mouse, keys and buttons into calls of
// core::TemplateEditor and shows its grids, scale and button states.
#include "Build.h"
#include "Style.h"

#include <QCloseEvent>
#include <QFile>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStyleOptionButton>
#include <algorithm>
#include <QToolButton>

#include "Napravlenie.h"

namespace {

using style::Cream;
using style::Navy;
using style::SkyBlue;
// FixedGrey paints the number row and column, GridLine shows through the gaps between cells, and
// the two preview colours tell whether the word under the pointer can be placed there.
const QColor FixedGrey(108, 108, 108);
const QColor GridLine(150, 150, 150);
const QColor PreviewGreen(0, 128, 0);
const QColor PreviewRed(255, 0, 0);
using style::TemplateFilter;

QFont boldFont(const QString& family, int pixels) { return style::BoldFont(family, pixels); }

// The text colour of an enabled control; a disabled one keeps the grey text.
void setTextColor(QWidget* w, const QColor& color) {
    // Widgets take their text colour from different roles: labels from WindowText, buttons from
    // ButtonText, line edits from Text. Setting the three together lets one helper serve them all.
    QPalette p = w->palette();
    for (auto group : {QPalette::Active, QPalette::Inactive}) {
        p.setColor(group, QPalette::WindowText, color);
        p.setColor(group, QPalette::ButtonText, color);
        p.setColor(group, QPalette::Text, color);
    }
    w->setPalette(p);
}

// A child widget does not paint its Window colour by itself, so without the auto fill the new
// colour would not show.
void setBackground(QWidget* w, const QColor& color) {
    QPalette p = w->palette();
    p.setColor(QPalette::Window, color);
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

std::string pathOf(const QString& path) { return path.toStdString(); }

// A flat button of the panel: its icon and its caption side by side with a
// clear gap, centred together (the style's own layout lets them touch).
class PanelButton : public QPushButton {
public:
    // Both in pixels. A button with an icon needs 16 + 6 = 22 pixels before its caption.
    static constexpr int IconSide = 16, Gap = 6;
    using QPushButton::QPushButton;

protected:
    // The style draws the button's frame, then the icon and caption are placed here as one centred
    // group. For a width of 154 and a caption 70 wide, the group starts at (154 - 22 - 70) / 2 =
    // 31 and the text at 53.
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        QStyleOptionButton option;
        initStyleOption(&option);
        option.text.clear();
        option.icon = QIcon();
        style()->drawControl(QStyle::CE_PushButtonBevel, &option, &p, this);
        const QFontMetrics metrics(font());
        const int textWidth = metrics.horizontalAdvance(text());
        const int iconWidth = icon().isNull() ? 0 : IconSide + Gap;
        // A caption too wide for the button starts at pixel 2 and is cut on the right, instead of
        // starting left of the edge.
        int x = std::max(2, (width() - iconWidth - textWidth) / 2);
        if (!icon().isNull()) {
            const QPixmap pixmap = icon().pixmap(QSize(IconSide, IconSide), isEnabled() ? QIcon::Normal : QIcon::Disabled);
            p.drawPixmap(x, (height() - IconSide) / 2, pixmap);
            x += iconWidth;
        }
        // The Disabled group is the one setTextColor leaves alone, so a disabled button shows the
        // usual grey here too.
        p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
        p.drawText(QRect(x, 0, width() - x, height()), Qt::AlignLeft | Qt::AlignVCenter, text());
    }
};

}  // namespace

// --- the grid -------------------------------------------------------------------

BuilderTable::BuilderTable(const core::TemplateEditor& editor, const QImage& picture, QWidget* parent)
    : QAbstractScrollArea(parent), editor(editor), picture(picture) {
    setObjectName(QStringLiteral("Table"));
    setFocusPolicy(Qt::StrongFocus);
    // Without tracking, move events come only while a button is down, and the word preview could
    // not follow a free pointer. It is set on the viewport because that is the widget under the
    // mouse.
    viewport()->setMouseTracking(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    for (QScrollBar* bar : {horizontalScrollBar(), verticalScrollBar()}) {
        bar->setFocusPolicy(Qt::NoFocus);
        // The bars count cells, not pixels: one step is one column or row.
        bar->setSingleStep(1);
    }
    updateScrollBars();
}

// The number of cells that fit depends on their size, so the scroll ranges are worked out again
// before the repaint.
void BuilderTable::SetCellSize(int size) {
    cellSize = size;
    updateScrollBars();
    viewport()->update();
}

// Column and row 0 hold the numbers and stay in place, so a bar at 0 means that cell 1 comes right
// after them.
int BuilderTable::leftCol() const { return 1 + horizontalScrollBar()->value(); }
int BuilderTable::topRow() const { return 1 + verticalScrollBar()->value(); }

void BuilderTable::updateScrollBars() {
    // Whole cells after the fixed one that fit; the rest is scrolled to.
    auto range = [&](QScrollBar* bar, int extent) {
        // One pitch is taken off for the fixed cell. With a Count of 41, a pitch of 20 and an
        // extent of 618, (618 - 20) / 20 = 29 cells fit and the range ends at 40 - 29 = 11; there
        // cells 12 to 40 are in sight. At least one cell is assumed to fit, so a tiny viewport
        // still gets a usable page step.
        int fit = qMax(1, (extent - pitch()) / pitch());
        bar->setRange(0, qMax(0, (Count - 1) - fit));
        bar->setPageStep(fit);
    };
    range(horizontalScrollBar(), viewport()->width());
    range(verticalScrollBar(), viewport()->height());
}

void BuilderTable::resizeEvent(QResizeEvent* e) {
    QAbstractScrollArea::resizeEvent(e);
    updateScrollBars();
}

// The bar values are cells and the number row and column must not move, so the pixels are not
// shifted: everything is drawn again from the new first cell.
void BuilderTable::scrollContentsBy(int, int) { viewport()->update(); }

// The bars clamp the value, so a cell near the far edge comes into sight without becoming the
// first one shown.
void BuilderTable::ScrollTo(int col, int row) {
    horizontalScrollBar()->setValue(col - 1);
    verticalScrollBar()->setValue(row - 1);
}

void BuilderTable::ShowCells(const QRect& cells) {
    // Each way: nothing moves when the cells are in sight; otherwise the
    // first of them comes into sight one cell from the edge (or as far as
    // the grid scrolls).
    auto show = [](QScrollBar* bar, int first, int last) {
        // The page step is the number of whole cells that fit, as updateScrollBars set it: value 0
        // and page step 29 show cells 1 to 29.
        const int shownFirst = 1 + bar->value(), shownLast = bar->value() + bar->pageStep();
        if (first >= shownFirst && last <= shownLast) return;
        // Cell n is first at value n - 1, so first - 2 leaves one cell before it: for cell 12 the
        // value is 10 and cell 11 leads. If the block is longer than the page, its beginning is
        // what shows.
        bar->setValue(std::max(0, first - 2));
    };
    show(horizontalScrollBar(), cells.left(), cells.right());
    show(verticalScrollBar(), cells.top(), cells.bottom());
}

// Gives 0 for the number row or column and -1 outside the grid, each coordinate on its own, so
// callers can get a mix such as (5, -1). With pitch 20 and column 12 first, x = 45 gives 12 + (45
// - 20) / 20 = 13. Any line pixels in a pitch count with the cell before them.
QPoint BuilderTable::CellAt(const QPoint& pos) const {
    auto index = [&](int v, int first) {
        if (v < 0) return -1;
        if (v < pitch()) return 0;
        int i = first + (v - pitch()) / pitch();
        return i <= Count - 1 ? i : -1;
    };
    return {index(pos.x(), leftCol()), index(pos.y(), topRow())};
}

// The reverse of CellAt: with pitch 20 and column 12 first, column 13 starts at 20 * (1 + 13 - 12)
// = 40. A cell scrolled off before the first one gives an empty rectangle; one past the far edge
// still gets its place outside the viewport.
QRect BuilderTable::CellRect(int col, int row) const {
    auto start = [&](int i, int first) { return i == 0 ? 0 : (i < first ? -1 : pitch() * (1 + i - first)); };
    int x = start(col, leftCol()), y = start(row, topRow());
    if (x < 0 || y < 0) return {};
    return {x, y, cellSize, cellSize};
}

// The rectangle is in cells, not pixels. An empty one contains no cell and so removes the preview.
void BuilderTable::SetSelection(const QRect& cells) {
    selection = cells;
    viewport()->update();
}

void BuilderTable::drawCell(QPainter& p, int col, int row, const QRect& rect) {
    if (col < 1 || row < 1) {
        p.fillRect(rect, FixedGrey);
        p.setPen(Qt::black);
        p.drawText(rect, Qt::AlignCenter, texts[col][row]);
        return;
    }
    // A filled cell is tested before the preview, so the preview colours show only on free cells
    // and never hide the template.
    if (editor.EditorFilledGrid[col][row] == 1) {
        // Smoothly scaled, the border stays a line at every scale (a
        // nearest-pixel scaling drops it below 100 %).
        p.setRenderHint(QPainter::SmoothPixmapTransform, rect.size() != picture.size());
        p.drawImage(rect, picture);  // a null picture draws nothing
    } else if (selection.contains(col, row)) {
        p.fillRect(rect, editor.CanPlace ? PreviewGreen : PreviewRed);
    } else {
        p.fillRect(rect, Cream);
    }
}

void BuilderTable::paintEvent(QPaintEvent*) {
    QPainter p(viewport());
    p.setFont(font());
    p.fillRect(viewport()->rect(), palette().color(QPalette::Window));
    const int w = viewport()->width(), h = viewport()->height();
    // Rounded so that a cell only partly in sight at the right or bottom edge is drawn too; what
    // falls outside the viewport is clipped.
    int lastCol = qMin(Count - 1, leftCol() + w / pitch()), lastRow = qMin(Count - 1, topRow() + h / pitch());
    // Grid lines: the ground of the cells' area shows between the cells.
    QRect last = CellRect(lastCol, lastRow);
    // QRect::right() is the last pixel inside, so + 2 makes the ground one pixel wider than the
    // cells and closes the grid with a line. For a last cell at 40 of size 19, right() is 58 and
    // the ground covers pixels 0 to 59.
    p.fillRect(QRect(0, 0, last.right() + 2, last.bottom() + 2), GridLine);
    // The fixed row and column are listed first whatever the scroll position, then the cells in
    // sight.
    std::vector<int> cols{0}, rows{0};
    for (int c = leftCol(); c <= lastCol; ++c) cols.push_back(c);
    for (int r = topRow(); r <= lastRow; ++r) rows.push_back(r);
    for (int r : rows)
        for (int c : cols) drawCell(p, c, r, CellRect(c, r));
}

void BuilderTable::mouseMoveEvent(QMouseEvent* e) {
    if (MouseMoved) MouseMoved(e);
}

void BuilderTable::mousePressEvent(QMouseEvent* e) {
    if (MousePressed) MousePressed(e, false);
}

// Qt sends this in place of a second press. The flag lets the window tell the two apart, so a
// quick double click does not count as placing or removing twice.
void BuilderTable::mouseDoubleClickEvent(QMouseEvent* e) {
    if (MousePressed) MousePressed(e, true);
}

// --- up-down arrows ---------------------------------------------------------------

BuilderUpDown::BuilderUpDown(QLineEdit* buddy, const QString& name, int min, int max, int increment)
    : QWidget(buddy->parentWidget()), buddy(buddy), min(min), max(max), increment(increment) {
    // The arrows take their place from the edit box and share its parent, so the box must have its
    // geometry before they are made.
    setObjectName(name);
    move(buddy->x() + buddy->width(), buddy->y());
    auto* up = new QToolButton(this);
    auto* down = new QToolButton(this);
    up->setArrowType(Qt::UpArrow);
    down->setArrowType(Qt::DownArrow);
    up->setObjectName(QStringLiteral("up"));
    down->setObjectName(QStringLiteral("down"));
    for (QToolButton* b : {up, down}) {
        b->setFocusPolicy(Qt::NoFocus);
        // Holding an arrow down repeats its click, and so the step.
        b->setAutoRepeat(true);
    }
    up->setGeometry(0, 0, 15, 11);
    down->setGeometry(0, 11, 15, 11);
    setFixedSize(15, 22);
    connect(up, &QToolButton::clicked, this, [this] { Step(1); });
    connect(down, &QToolButton::clicked, this, [this] { Step(-1); });
}

// The text of the edit box is the only copy of the value. At a limit the bounded result is the
// same text, for example 40 + 1 back to 40, and QLineEdit then sends no textChanged, so nothing is
// applied again.
void BuilderUpDown::Step(int direction) {
    bool ok = false;
    int v = buddy->text().toInt(&ok);
    if (!ok) v = min;
    buddy->setText(QString::number(qBound(min, v + direction * increment, max)));
}

// --- the window -------------------------------------------------------------------

TBuilder::TBuilder(Dialogs& dialogs, const QString& programFolder, QWidget* parent)
    : QDialog(parent),
      dialogs(dialogs),
      data(core::LocateData(programFolder.toStdString())),
      programFolder(QString::fromStdString(data.ProgramFolder)) {
    setObjectName(QStringLiteral("Builder"));
    setWindowTitle(QStringLiteral("Редактор шаблонов"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    // The controls are placed by fixed pixels and the size matches them: the grid starts at 172
    // and is 618 wide, which makes 790.
    setFixedSize(790, 567);
    setModal(true);
    // Handed to the editor with each press, which calls it when it needs the user to pick a
    // direction. The box is made on the first call, kept for the later ones and owned by this
    // window.
    ChooseDirection = [this] {
        if (!naprav) naprav = new TNaprav(this);
        return naprav->Ask();
    };
    buildPanel();

    Table = new BuilderTable(editor, cellPicture, this);
    Table->setGeometry(172, 0, 618, 566);
    Table->MouseMoved = [this](QMouseEvent* e) { TableMouseMove(e->position().toPoint()); };
    Table->MousePressed = [this](QMouseEvent* e, bool dbl) {
        TableMouseDown(e->button(), e->buttons(), e->modifiers(), dbl, e->position().toPoint());
    };
    Table->SetCellText(0, 0, QStringLiteral("y\\x"));
    // The numbers run to 40, the same limit as the X and Y shift boxes.
    for (int i = 1; i <= 40; ++i) {
        Table->SetCellText(i, 0, QString::number(i));
        Table->SetCellText(0, i, QString::number(i));
    }
    ApplyGridFont();

    // The window sees every key first, and focus always returns to the grid.
    installEventFilter(this);
    // A key goes to the focused widget first, so each one needs the filter; the search also
    // reaches nested ones such as the viewport and the edit box inside the spin box. Widgets made
    // after this point, like the direction box, do not get it here.
    for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);
    ShowState();
}

// Runs before the grid exists, so nothing done here may set off a handler that uses Table without
// a check.
void TBuilder::buildPanel() {
    auto* Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setGeometry(0, 0, 170, 567);
    setBackground(Panel1, SkyBlue);

    int bevel = 0;
    // The frames are made before the controls they surround: later siblings lie on top, so the
    // controls stay visible and clickable.
    for (QRect r : {QRect(6, 4, 158, 135), QRect(6, 148, 158, 70), QRect(6, 227, 158, 56), QRect(6, 291, 158, 129)}) {
        auto* b = new QFrame(Panel1);
        b->setObjectName(QStringLiteral("Bevel%1").arg(++bevel));
        b->setFrameStyle(QFrame::Box | QFrame::Sunken);
        b->setGeometry(r);
    }

    auto label = [](QWidget* parent, const QString& name, const QString& text, QRect geometry, int pixels,
                    QColor color, Qt::Alignment align) {
        auto* l = new QLabel(text, parent);
        l->setObjectName(name);
        l->setGeometry(geometry);
        l->setFont(boldFont(style::SerifFamily, pixels));
        l->setAlignment(align);
        setTextColor(l, color);
        return l;
    };
    // The text changes only by setText, from the arrows or the window, so the handlers that call
    // toInt() get a number and not half-typed input.
    auto readOnlyEdit = [&](QWidget* parent, const QString& name, const QString& text, QRect geometry) {
        auto* e = new QLineEdit(text, parent);
        e->setObjectName(name);
        e->setGeometry(geometry);
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::NoFocus);
        e->setFont(boldFont(style::SerifFamily, 15));
        return e;
    };

    auto* Panel2 = new QFrame(Panel1);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Panel2->setGeometry(10, 8, 150, 53);
    Panel2->setFrameStyle(QFrame::Panel | QFrame::Raised);
    setBackground(Panel2, SkyBlue);
    label(Panel2, QStringLiteral("Label1"), QStringLiteral("Количество букв:"), QRect(2, 2, 146, 20), 16, Navy,
          Qt::AlignCenter);
    CountLetter = new QSpinBox(Panel2);
    CountLetter->setObjectName(QStringLiteral("CountLetter"));
    CountLetter->setGeometry(54, 23, 43, 22);
    CountLetter->setRange(2, 9);
    CountLetter->setValue(editor.WordLength);
    CountLetter->setFocusPolicy(Qt::NoFocus);
    // The inner edit box is closed to typing; the value moves by steps within 2 to 9.
    CountLetter->findChild<QLineEdit*>()->setReadOnly(true);
    CountLetter->findChild<QLineEdit*>()->setMaxLength(1);
    connect(CountLetter, &QSpinBox::valueChanged, this, [this](int v) { editor.WordLength = v; });

    GB1 = new QGroupBox(QStringLiteral("Направление"), Panel1);
    GB1->setObjectName(QStringLiteral("GB1"));
    GB1->setGeometry(19, 67, 132, 67);
    GB1->setFont(boldFont(style::SerifFamily, 15));
    setTextColor(GB1, Navy);
    RBH = new QRadioButton(QStringLiteral("Горизонталь"), GB1);
    RBV = new QRadioButton(QStringLiteral("Вертикаль"), GB1);
    RBH->setObjectName(QStringLiteral("RBH"));
    RBV->setObjectName(QStringLiteral("RBV"));
    RBH->setGeometry(10, 20, 118, 20);
    RBV->setGeometry(10, 42, 118, 20);
    for (QRadioButton* rb : {RBH, RBV}) {
        rb->setFont(boldFont(style::SerifFamily, 15));
        rb->setFocusPolicy(Qt::NoFocus);
        setTextColor(rb, Qt::black);
    }
    // Checked before the signals are connected, so building the panel writes nothing to the
    // editor.
    RBH->setChecked(true);
    // Picking one button unchecks the other, so both handlers run. Only the one switched on sets
    // the direction.
    connect(RBH, &QRadioButton::toggled, this, [this](bool on) {
        if (on) editor.WordDirection = core::Horizontal;
        edScaleEnter();
    });
    connect(RBV, &QRadioButton::toggled, this, [this](bool on) {
        if (on) editor.WordDirection = core::Vertical;
        edScaleEnter();
    });

    // The labels end a few pixels before their edit boxes.
    label(Panel1, QStringLiteral("Label2"), QStringLiteral("X :="), QRect(6, 153, 31, 22), 15, Qt::black,
          Qt::AlignRight | Qt::AlignVCenter);
    eDispX = readOnlyEdit(Panel1, QStringLiteral("eDispX"), QStringLiteral("1"), QRect(40, 153, 27, 22));
    UpDown1 = new BuilderUpDown(eDispX, QStringLiteral("UpDown1"), 1, 40, 1);
    label(Panel1, QStringLiteral("Label3"), QStringLiteral("Y :="), QRect(84, 153, 31, 22), 15, Qt::black,
          Qt::AlignRight | Qt::AlignVCenter);
    eDispY = readOnlyEdit(Panel1, QStringLiteral("eDispY"), QStringLiteral("1"), QRect(118, 153, 27, 22));
    UpDown2 = new BuilderUpDown(eDispY, QStringLiteral("UpDown2"), 1, 40, 1);
    connect(eDispX, &QLineEdit::textChanged, this, [this](const QString& t) { editor.ShiftX = t.toInt(); });
    connect(eDispY, &QLineEdit::textChanged, this, [this](const QString& t) { editor.ShiftY = t.toInt(); });

    auto button = [&](const QString& name, const QString& text, QRect geometry, QColor color, const QString& icon) {
        auto* b = new PanelButton(text, Panel1);
        b->setObjectName(name);
        b->setGeometry(geometry);
        b->setFlat(true);
        b->setFocusPolicy(Qt::NoFocus);
        // Push buttons in a QDialog are auto-default unless told otherwise, and Enter could then
        // press one.
        b->setAutoDefault(false);
        b->setFont(boldFont(style::SansFamily, 13));
        setTextColor(b, color);
        const QString file = QStringLiteral(":/icons/%1.svg").arg(icon);
        // A button whose icon is not among the resources keeps its caption alone, and PanelButton
        // centres that without the gap.
        if (QFile::exists(file)) b->setIcon(QIcon(file));
        return b;
    };
    const QColor red = style::ArrowRed, green = style::ArrowGreen;
    SBDisplace = button(QStringLiteral("SBDisplace"), QStringLiteral("Сместить"), QRect(30, 185, 110, 25), Navy,
                        QStringLiteral("shift"));

    label(Panel1, QStringLiteral("Label4"), QStringLiteral("Масштабирование:"), QRect(7, 233, 154, 20), 16, Navy,
          Qt::AlignCenter);
    edScale = readOnlyEdit(Panel1, QStringLiteral("edScale"), QStringLiteral("100"), QRect(50, 256, 49, 22));
    UpDown3 = new BuilderUpDown(edScale, QStringLiteral("UpDown3"), core::TemplateEditor::MinScale,
                                core::TemplateEditor::MaxScale, core::TemplateEditor::ScaleStep);
    // The single way a new scale takes effect: the arrows, the scale clicks and FormShow all just
    // set this text. It is connected after the first text is set, because edScaleChange needs the
    // grid, which is not made yet.
    connect(edScale, &QLineEdit::textChanged, this, [this] { edScaleChange(); });
    const QString scaleHint = QStringLiteral(
        "Масштаб сетки в процентах: стрелки справа, или щелчок по сетке с нажатыми Ctrl и пробелом — "
        "крупнее, Ctrl, Alt и пробелом — мельче");
    // The label is looked up by its object name, so a new name must be changed here as well, or
    // the lookup gives null.
    for (QWidget* w : std::initializer_list<QWidget*>{edScale, UpDown3, Panel1->findChild<QLabel*>("Label4")})
        w->setToolTip(scaleHint);

    StatusLine = new QLabel(Panel1);
    StatusLine->setObjectName(QStringLiteral("StatusLine"));
    StatusLine->setGeometry(8, 428, 154, 132);
    StatusLine->setWordWrap(true);
    StatusLine->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    StatusLine->setFont(boldFont(style::SansFamily, 10));
    setTextColor(StatusLine, Navy);
    StatusLine->setText(QStringLiteral("Щелчок — поставить слово, Shift+щелчок — убрать.\n\n"
                                       "Масштаб мышью:\nкрупнее — Ctrl+пробел+щелчок,\n"
                                       "мельче — Ctrl+Alt+пробел+щелчок."));

    SBClearTable = button(QStringLiteral("SBClearTable"), QStringLiteral("Очистить"), QRect(8, 295, 154, 25), red,
                          QStringLiteral("clear"));
    SBOpenShab = button(QStringLiteral("SBOpenShab"), QStringLiteral("Открыть"), QRect(8, 327, 154, 25), green,
                        QStringLiteral("open"));
    SBSaveShab = button(QStringLiteral("SBSaveShab"), QStringLiteral("Сохранить"), QRect(8, 359, 154, 25), green,
                        QStringLiteral("save"));
    SBSaveAsShab = button(QStringLiteral("SBSaveAsShab"), QStringLiteral("Сохранить как..."),
                          QRect(8, 391, 154, 25), green, QStringLiteral("saveas"));
    connect(SBDisplace, &QPushButton::clicked, this, &TBuilder::SBDisplaceClick);
    connect(SBClearTable, &QPushButton::clicked, this, &TBuilder::SBClearTableClick);
    connect(SBOpenShab, &QPushButton::clicked, this, &TBuilder::SBOpenShabClick);
    connect(SBSaveShab, &QPushButton::clicked, this, &TBuilder::SBSaveShabClick);
    connect(SBSaveAsShab, &QPushButton::clicked, this, &TBuilder::SBSaveAsShabClick);
}

// Copies the editor's state to the controls, one way. Call it after each command that may change
// the editor, since the editor does not tell the window itself.
void TBuilder::ShowState() {
    SBClearTable->setEnabled(editor.Buttons.ClearTable);
    SBSaveShab->setEnabled(editor.Buttons.SaveShab);
    SBSaveAsShab->setEnabled(editor.Buttons.SaveAsShab);
    SBDisplace->setEnabled(editor.Buttons.Displace);
    {
        // Blocked so that showing the value does not write it back to the editor as if the user
        // had changed it.
        QSignalBlocker b(CountLetter);
        CountLetter->setValue(editor.WordLength);
    }
    // Both are blocked because checking one unchecks the other; their handlers would also move the
    // focus.
    QSignalBlocker h(RBH), v(RBV);
    (editor.WordDirection == core::Horizontal ? RBH : RBV)->setChecked(true);
}

void TBuilder::ApplyGridFont() {
    QFont f(style::SerifFamily);
    f.setBold(true);
    f.setPointSize(editor.GridFontSize);
    Table->setFont(f);
}

void TBuilder::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // A spontaneous show comes from the window system, for example on restoring a minimised
    // window. Running FormShow then would reset the work in progress.
    if (!e->spontaneous()) FormShow();
}

void TBuilder::hideEvent(QHideEvent* e) {
    QDialog::hideEvent(e);
    // Likewise, minimising must not drop the cell picture while the window is still in use.
    if (!e->spontaneous()) FormClose();
}

void TBuilder::closeEvent(QCloseEvent* e) {
    if (!FormCloseQuery()) {
        e->ignore();
        return;
    }
    QDialog::closeEvent(e);
}

void TBuilder::FormShow() {
    // Goes first: the font, the button states and the cell size below are read from the editor.
    editor.Show();
    edScale->setText(QStringLiteral("100"));
    // Needed although the scale box has a handler: if its text was already 100, no textChanged
    // came and edScaleChange did not run.
    ApplyGridFont();
    Table->SetSelection(QRect());
    eDispX->setText(QStringLiteral("1"));
    eDispY->setText(QStringLiteral("1"));
    ShowState();
    // The folder name is joined as it stands, so programFolder has to end with a separator;
    // SBOpenShabClick relies on this too.
    const QString picture = programFolder + QStringLiteral("Panel/Panel_Small.bmp");
    cellPicture = QImage(picture);
    // The window stays open without the picture. Filled cells then show just the grid-line ground,
    // as drawing a null image does nothing.
    if (cellPicture.isNull()) {
        dialogs.ShowMessage(this, Dialogs::Kind::Error,
                            QStringLiteral("Не удалось загрузить рисунок клетки %1.").arg(picture));
        Table->viewport()->update();
        return;
    }
    Table->SetCellSize(editor.CellSize);
    Table->setFocus();
}

void TBuilder::FormClose() {
    cellPicture = QImage();
    // The release of the space bar may come after the window is hidden; a mark left set would turn
    // a later Ctrl+click into a scale click.
    spaceHeld = false;
}

bool TBuilder::FormCloseQuery() {
    // An enabled Save button doubles as the mark of unsaved changes, here and in AskAboutUnsaved.
    if (!editor.Buttons.SaveShab) return true;
    return dialogs.AskYesNo(this, Dialogs::Kind::Warning,
                            QStringLiteral("Не сохранены изменения в текущем шаблоне!\r"
                                           "       Подтверждаете закрытие формы?"));
}

bool TBuilder::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::KeyPress: {
            auto* k = static_cast<QKeyEvent*>(event);
            // Mouse events carry modifiers such as Ctrl but not the space bar, so TableMouseDown
            // reads its state from here.
            if (k->key() == Qt::Key_Space) spaceHeld = true;
            FormKeyDown(k->key());
            // This holds for Escape as well, which would otherwise close a QDialog from the
            // keyboard without going through closeEvent's question first.
            return true;  // no key reaches the focused control
        }
        case QEvent::KeyRelease: {
            auto* k = static_cast<QKeyEvent*>(event);
            // A held key can send repeated release and press pairs; only the real release ends the
            // hold.
            if (k->key() == Qt::Key_Space && !k->isAutoRepeat()) spaceHeld = false;
            return true;
        }
        case QEvent::WindowDeactivate:
            spaceHeld = false;  // its release may go to another window
            break;
        case QEvent::FocusIn:
            // The spin box's inner edit box is a widget of its own, so it is recognised by its
            // parent.
            if (watched == CountLetter || watched == eDispX || watched == eDispY || watched == edScale ||
                watched == RBH || watched == RBV || (watched->parent() == CountLetter))
                edScaleEnter();
            break;
        default: break;
    }
    return QDialog::eventFilter(watched, event);
}

// Keys other than the arrows are passed on as Other and not dropped, so the editor hears of every
// key press.
void TBuilder::FormKeyDown(int key) {
    core::EditorKey k = core::EditorKey::Other;
    switch (key) {
        case Qt::Key_Left: k = core::EditorKey::Left; break;
        case Qt::Key_Right: k = core::EditorKey::Right; break;
        case Qt::Key_Up: k = core::EditorKey::Up; break;
        case Qt::Key_Down: k = core::EditorKey::Down; break;
        default: break;
    }
    editor.KeyDown(k);
    ShowState();
}

void TBuilder::edScaleEnter() {
    // The radio buttons and the filter can call this while the window is being built, before there
    // is a grid.
    if (Table) Table->setFocus();
}

void TBuilder::edScaleChange() {
    // The order matters: ApplyScale comes first, and the font and cell size are then read from the
    // editor.
    editor.ApplyScale(edScale->text().toInt());
    ApplyGridFont();
    Table->SetCellSize(editor.CellSize);
    Table->viewport()->repaint();
}

void TBuilder::UpdatePreview() {
    auto cells = editor.PreviewCells();
    if (cells.empty()) return;
    // The cells lie in one line, so the first and last are opposite corners of the block, both
    // included: (5, 2) to (7, 2) is a word of three. With no cells the earlier preview stays.
    Table->SetSelection(QRect(QPoint(cells.front().first, cells.front().second),
                              QPoint(cells.back().first, cells.back().second)));
}

void TBuilder::TableMouseMove(const QPoint& pos) {
    QPoint cell = Table->CellAt(pos);
    // The cell may be 0 or -1 here; it is passed on unchecked, so PointerMove has to deal with
    // places outside the grid.
    if (editor.PointerMove(cell.x(), cell.y())) UpdatePreview();
    Table->viewport()->update();
}

void TBuilder::TableMouseDown(Qt::MouseButton button, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers,
                              bool doubleClick, const QPoint& pos) {
    // Other modifier flags, such as the keypad's, are masked out, as the comparisons below ask for
    // an exact match.
    const auto held = modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    // buttons holds all buttons now down, so a left press while another is held does not count.
    const bool leftOnly = button == Qt::LeftButton && buttons == Qt::LeftButton;
    // Scale clicks: Ctrl (or Ctrl+Alt) with the left button while the space bar is down.
    if (leftOnly && spaceHeld && (held == Qt::ControlModifier || held == (Qt::ControlModifier | Qt::AltModifier))) {
        // A double click is accepted here, so fast clicking scales at every click. With no further
        // step to give, the result is empty and the text stays.
        auto scale = held == Qt::ControlModifier ? editor.ZoomIn() : editor.ZoomOut();
        if (scale) edScale->setText(QString::number(*scale));
        // Leaves before MouseDown, so a scale click never places a word as well.
        return;
    }
    // Any other press, such as a right or double click, still reaches the editor, as Other.
    core::EditorPress press = core::EditorPress::Other;
    if (leftOnly && !doubleClick && held == Qt::NoModifier) press = core::EditorPress::Place;
    if (leftOnly && !doubleClick && held == Qt::ShiftModifier) press = core::EditorPress::Remove;
    QPoint cell = Table->CellAt(pos);
    editor.MouseDown(press, cell.x(), cell.y(), ChooseDirection);
    Table->viewport()->repaint();
    ShowState();
}

QString TBuilder::SaveFolder() const {
    // Installed, the shipped Templates folder is read-only: new templates go
    // to the user's own Templates folder, made here on first need.
    return data.Installed ? QString::fromStdString(data.WriteFolder("Templates")) : QString();
}

// The first save asks for a name and later ones reuse it. False means the user cancelled the
// dialog; a failed write raises instead, so call this inside RunCommand.
bool TBuilder::SaveTemplate() {
    if (editor.EditorFileName.empty()) {
        auto name = dialogs.SaveFile(this, SaveFolder(), TemplateFilter);
        if (!name) return false;
        editor.EditorFileName = core::WithTemplateExtension(pathOf(*name));
    }
    editor.SaveTo(editor.EditorFileName);
    return true;
}

void TBuilder::AskAboutUnsaved() {
    if (!editor.Buttons.SaveShab) return;
    if (dialogs.AskYesNo(this, Dialogs::Kind::Warning,
                         QStringLiteral("Последние изменения не были сохранены.\r"
                                        "          Вы хотите сделать это?")))
        SaveTemplate();  // a failed save raises: the command stops and the template stays
}

void TBuilder::SBSaveShabClick() {
    RunCommand(this, dialogs, [this] { SaveTemplate(); });
    // Outside the command, so the buttons are brought up to date also when it ended early.
    ShowState();
}

void TBuilder::SBSaveAsShabClick() {
    RunCommand(this, dialogs, [this] {
        auto name = dialogs.SaveFile(this, SaveFolder(), TemplateFilter);
        if (name) editor.SaveAsTo(core::WithTemplateExtension(pathOf(*name)));
    });
    ShowState();
}

void TBuilder::SBOpenShabClick() {
    RunCommand(this, dialogs, [this] {
        AskAboutUnsaved();
        // A save just made may have changed the button states; they are shown before the file
        // dialog opens over the window.
        ShowState();
        auto name = dialogs.OpenFile(this, programFolder + QStringLiteral("Templates"), TemplateFilter);
        if (name) editor.OpenFrom(pathOf(*name));
    });
    Table->viewport()->repaint();
    ShowState();
}

void TBuilder::SBClearTableClick() {
    RunCommand(this, dialogs, [this] {
        // The question comes before the grid is cleared, while there is still something to save.
        AskAboutUnsaved();
        editor.ClearTemplate();
    });
    Table->viewport()->repaint();
    ShowState();
}

void TBuilder::SBDisplaceClick() {
    RunCommand(this, dialogs, [this] {
        // Moves by ShiftX and ShiftY, which the handlers of the X and Y boxes keep up to date.
        editor.Shift();
        // The moved template may lie beyond what the grid shows.
        if (auto bounds = editor.FindTemplateBounds())
            Table->ShowCells(QRect(QPoint(bounds->Left, bounds->Top), QPoint(bounds->Right, bounds->Bottom)));
    });
    Table->viewport()->repaint();
}
