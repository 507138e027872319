// The board view: one white panel per letter cell, a small numbered button
// on every word start, and the curtain that hides the board while it is rebuilt.
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QVariantAnimation>

#include "Tavrimo.h"
#include "Style.h"

namespace {

constexpr int CellSize = 25;
constexpr int BoardMargin = 10;

// A letter cell: white with a thin bevel, its letter in the lower part (the
// numbered button covers the top strip of a start cell). A game's test
// colours it through the property "cellColour".
class CellPanel : public QLabel {
public:
    using QLabel::QLabel;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        QRect r = rect();
        const QColor colour = property("cellColour").value<QColor>();
        p.fillRect(r, colour.isValid() ? colour : QColor(Qt::white));
        p.setPen(QColor(160, 160, 160));
        p.drawRect(r.adjusted(0, 0, -1, -1));
        p.setPen(QColor(224, 224, 224));
        p.drawRect(r.adjusted(1, 1, -2, -2));
        p.setPen(Qt::black);
        p.setFont(font());
        p.drawText(r.adjusted(0, 7, 0, 0), Qt::AlignCenter, text());
    }
};

// The question number of a start cell: flat, navy digits.
class NumberButton : public QPushButton {
public:
    explicit NumberButton(QWidget* parent) : QPushButton(parent) {
        static const QFont numberFont(style::SerifFamily, 8);
        setFont(numberFont);
        setFlat(true);
        setFocusPolicy(Qt::NoFocus);
        setAttribute(Qt::WA_Hover);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        QRect r = rect();
        if (isDown()) p.fillRect(r, QColor(200, 214, 236));
        else if (underMouse() && isEnabled()) p.fillRect(r, QColor(230, 238, 250));
        p.setPen(isEnabled() ? style::Navy : QColor(150, 150, 170));
        p.setFont(font());
        p.drawText(r.adjusted(2, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, text());
    }
};

using style::DesktopColor;

}  // namespace

void TForm1::CoverBoard() {
    if (curtainAnimation_) {
        curtainAnimation_->stop();
        delete curtainAnimation_;
        curtainAnimation_ = nullptr;
        --busy_;
    }
    if (!CurtainPanel) {
        CurtainPanel = new QWidget(ScrollBox);
        CurtainPanel->setObjectName("CurtainPanel");
        CurtainPanel->setAutoFillBackground(true);
        QPalette pal = CurtainPanel->palette();
        pal.setColor(QPalette::Window, DesktopColor);
        CurtainPanel->setPalette(pal);
        CurtainPanel->setEnabled(false);
    }
    CurtainPanel->setGeometry(0, 0, ScrollBox->width() - 4, ScrollBox->height() - 4);
    CurtainPanel->raise();
    CurtainPanel->show();
    CurtainPanel->repaint();
}

void TForm1::ClearBoard() {
    for (int c = 0; c <= core::MaxSide; ++c) {
        for (int r = 0; r <= core::MaxSide; ++r) {
            delete NumberButtons[c][r];
            NumberButtons[c][r] = nullptr;
            delete CellPanels[c][r];
            CellPanels[c][r] = nullptr;
        }
    }
    // The status names what is on the board; the caller names the new board.
    if (StatusPanels[1]) StatusPanels[1]->clear();
    emit BoardViewCleared();
}

void TForm1::BuildBoardView() {
    const core::Board& Board = doc_.Board;
    int number = 1;
    for (int r = 1; r <= Board.RowCount; ++r) {
        for (int c = 1; c <= Board.ColCount; ++c) {
            if (Board.CodeGrid[c][r] != 0) {
                auto* panel = new CellPanel(BoardArea);
                panel->setObjectName("Panel" + QString::number(c * r) + QString::number(r));
                panel->setGeometry(c * CellSize + BoardMargin, r * CellSize + BoardMargin, CellSize, CellSize);
                panel->hide();
                CellPanels[c][r] = panel;
            }
            if (Board.CodeGrid[c][r] > 4 && CellPanels[c][r]) {
                auto* button = new NumberButton(CellPanels[c][r]);
                button->setObjectName(QString("PN%1%2").arg(c, 2, 10, QChar('0')).arg(r, 2, 10, QChar('0')));
                button->setText(QString::number(number));
                button->setGeometry(-1, -1, CellSize - 1, 11);
                button->setEnabled(doc_.GamePath.empty());
                connect(button, &QPushButton::clicked, this, [this, button] {
                    if (doc_.GamePath.empty() && NumberButtonClicked && !IsBusy()) NumberButtonClicked(button);
                });
                NumberButtons[c][r] = button;
                ++number;
            }
        }
    }
    BoardArea->resize((Board.ColCount + 1) * CellSize + 2 * BoardMargin,
                      (Board.RowCount + 1) * CellSize + 2 * BoardMargin);
}

void TForm1::RevealBoard() {
    if (CurtainPanel) CurtainPanel->raise();
    for (int r = 1; r <= doc_.Board.RowCount; ++r)
        for (int c = 1; c <= doc_.Board.ColCount; ++c)
            if (CellPanels[c][r]) CellPanels[c][r]->show();
    if (!CurtainPanel || curtainAnimation_) return;
    if (CurtainMs <= 0) {
        delete CurtainPanel;
        CurtainPanel = nullptr;
        return;
    }
    // The curtain slides up and uncovers the board from the bottom.
    ++busy_;
    curtainAnimation_ = new QVariantAnimation(this);
    curtainAnimation_->setStartValue(CurtainPanel->height());
    curtainAnimation_->setEndValue(0);
    curtainAnimation_->setDuration(CurtainMs);
    connect(curtainAnimation_, &QVariantAnimation::valueChanged, this, [this](const QVariant& h) {
        if (CurtainPanel) CurtainPanel->setGeometry(0, 0, ScrollBox->width() - 4, h.toInt());
    });
    connect(curtainAnimation_, &QVariantAnimation::finished, this, [this] {
        delete CurtainPanel;
        CurtainPanel = nullptr;
        curtainAnimation_->deleteLater();
        curtainAnimation_ = nullptr;
        --busy_;
    });
    curtainAnimation_->start();
}

// Every panel shows its cell's letter of the document (nothing for an empty
// cell). In a game the letters are the solution: the panels stay empty.
void TForm1::ShowLetters() {
    const core::Board& board = doc_.Board;
    const bool game = !doc_.GamePath.empty();
    for (int r = 1; r <= board.RowCount; ++r)
        for (int c = 1; c <= board.ColCount; ++c)
            if (CellPanels[c][r]) {
                const char letter = board.LetterGrid[c][r];
                CellPanels[c][r]->setText(game || letter == core::EmptyCell ? QString()
                                                                            : FromCp1251(std::string(1, letter)));
            }
}

void TForm1::OpenBoard(core::Crossword doc, core::CommandEvent event) {
    ++busy_;
    struct Done {
        int& busy;
        ~Done() { --busy; }
    } done{busy_};
    CoverBoard();
    ClearBoard();
    doc.States = doc_.States;
    doc.ApplyCommandEvent(event);
    doc_ = std::move(doc);
    shownLines_.reset();
    BuildBoardView();
    ShowDocument();
    emit BoardViewBuilt();
    RevealBoard();
}
