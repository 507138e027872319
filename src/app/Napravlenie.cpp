// The direction dialog: two buttons, and the button that has the focus when
// the dialog closes (the clicked one, or the last focused) is the answer.
#include "Napravlenie.h"
#include "Style.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QShowEvent>

char ChosenDirection = 0;

namespace {

using style::Navy;
using style::SkyBlue;

QFont timesBold(int pixels) { return style::BoldFont(style::SerifFamily, pixels); }

// An arrow from the middle of the left edge to the right (or from the top
// down), in navy on a transparent ground.
QPixmap arrow(int size, bool down, const QColor& color) {
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    if (down) {
        p.translate(size, 0);
        p.rotate(90);
    }
    const qreal m = size / 2.0, head = size * 0.35;
    p.setPen(QPen(color, qMax(2.0, size / 8.0), Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(size * 0.12, m), QPointF(size - head, m));
    QPainterPath tip;
    tip.moveTo(size * 0.92, m);
    tip.lineTo(size - head - 1, m - head * 0.7);
    tip.lineTo(size - head - 1, m + head * 0.7);
    tip.closeSubpath();
    p.fillPath(tip, color);
    return pm;
}

// A small grid of cells with both arrows over it: the picture of the dialog.
QPixmap dialogPicture() {
    QPixmap pm(35, 35);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setPen(QPen(QColor(60, 60, 70), 1));
    p.setBrush(style::Cream);
    for (int i = 0; i < 3; ++i) {
        p.drawRect(1 + i * 11, 1, 11, 11);
        if (i) p.drawRect(1, 1 + i * 11, 11, 11);
    }
    p.drawPixmap(12, 0, arrow(22, false, style::ArrowGreen));
    p.drawPixmap(0, 12, arrow(22, true, style::ArrowRed));
    return pm;
}

}  // namespace

TNaprav::TNaprav(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Naprav"));
    setWindowTitle(QStringLiteral("Выбор направления"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint | Qt::WindowStaysOnTopHint);
    setFixedSize(222, 97);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, SkyBlue);
    setPalette(pal);

    auto* label = new QLabel(QStringLiteral("Укажите направление движения по шаблону"), this);
    label->setObjectName(QStringLiteral("Label1"));
    label->setGeometry(47, 8, 169, 49);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    label->setFont(timesBold(16));
    QPalette lp = label->palette();
    lp.setColor(QPalette::WindowText, Navy);
    label->setPalette(lp);

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(3, 6, 35, 35);
    Image1->setPixmap(dialogPicture());

    Hor = new QPushButton(QIcon(arrow(16, false, style::ArrowGreen)), QStringLiteral("Горизонталь"), this);
    Hor->setObjectName(QStringLiteral("Hor"));
    Hor->setGeometry(8, 69, 100, 25);
    Ver = new QPushButton(QIcon(arrow(16, true, style::ArrowRed)), QStringLiteral("Вертикаль"), this);
    Ver->setObjectName(QStringLiteral("Ver"));
    Ver->setGeometry(114, 69, 100, 25);
    for (QPushButton* b : {Hor, Ver}) {
        b->setFont(timesBold(13));
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, [this, b] { OnClick(b); });
    }
    setTabOrder(Hor, Ver);
    focusAtClose = Hor;
}

char TNaprav::Ask() {
    exec();
    return choice_;
}

void TNaprav::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!event->spontaneous()) focusAtClose->setFocus();
}

void TNaprav::OnClick(QPushButton* button) {
    // A click by keyboard or code gives no focus by itself; the clicked button decides.
    button->setFocus();
    accept();
}

void TNaprav::done(int result) {
    FormClose();
    QDialog::done(result);
}

void TNaprav::FormClose() {
    QWidget* focused = focusWidget();
    if (focused == Ver) choice_ = 'V';
    if (focused == Hor) choice_ = 'H';
    if (choice_) ChosenDirection = choice_;
    if (focused == Hor || focused == Ver) focusAtClose = static_cast<QPushButton*>(focused);
}
