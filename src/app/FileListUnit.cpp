// The file list dialog: a list of the dropped templates and two buttons.
// "Подтвердить" is enabled once a line is chosen; a double click or Enter on
// a line confirms it as well.
#include "FileListUnit.h"
#include "Style.h"

#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QShowEvent>
#include <QStyledItemDelegate>

// Runs a modal pick from a list whose result travels through the global FileListChoice, not
// through the dialog's result code. The caller empties and fills the list, then calls Choose(),
// which blocks in exec(). Showing the dialog resets the choice to -1, selection changes switch the
// confirm button, and only confirming stores a row. Closing by Esc or the title bar therefore also
// yields -1, though it bypasses sbCancelClick.
int FileListChoice = -1;

namespace {

using style::SkyBlue;

QFont sansSerif(int pixels) {
    QFont f(style::SansFamily);
    f.setPixelSize(pixels);
    return f;
}

// Lines of 13 pixels, as the list was laid out for.
class LineDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // The style's width is kept and only the height is forced, so the 180-pixel list shows about
    // 13 lines.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        return {QStyledItemDelegate::sizeHint(option, index).width(), 13};
    }
};

// The buttons' pictures: a green tick and a red cross.
QIcon mark(bool yes) {
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(yes ? QColor(0, 128, 0) : QColor(200, 0, 0), 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    if (yes) {
        p.drawPolyline(QPolygonF({QPointF(2.5, 8.5), QPointF(6.5, 12.5), QPointF(13.5, 3.5)}));
    } else {
        p.drawLine(QPointF(3.5, 3.5), QPointF(12.5, 12.5));
        p.drawLine(QPointF(12.5, 3.5), QPointF(3.5, 12.5));
    }
    return QIcon(pm);
}

}  // namespace

TFileList_FORM::TFileList_FORM(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FileList_FORM"));
    setWindowTitle(QStringLiteral("Список доступных файлов"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setModal(true);
    setFixedSize(263, 208);
    setFont(sansSerif(11));

    lbFileList = new QListWidget(this);
    lbFileList->setObjectName(QStringLiteral("lbFileList"));
    lbFileList->setGeometry(0, 0, 263, 180);
    // The view doesn't take ownership of a delegate, so the list is made its parent to have it
    // deleted along with the list.
    lbFileList->setItemDelegate(new LineDelegate(lbFileList));
    lbFileList->setUniformItemSizes(true);
    lbFileList->setSelectionMode(QAbstractItemView::SingleSelection);
    connect(lbFileList, &QListWidget::itemSelectionChanged, this, &TFileList_FORM::lbFileListClick);
    // Enter activates the current line, which may not be selected, since clearing the selection
    // leaves the current line in place. It is selected first because sbYesClick reads the
    // selection, not the activated item.
    connect(lbFileList, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
        item->setSelected(true);
        sbYesClick();
    });

    Panel2 = new QWidget(this);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Panel2->setGeometry(0, 180, 263, 28);
    QPalette pal = Panel2->palette();
    pal.setColor(QPalette::Window, SkyBlue);
    Panel2->setPalette(pal);
    Panel2->setAutoFillBackground(true);

    QFont buttonFont = sansSerif(13);
    buttonFont.setBold(true);
    buttonFont.setUnderline(true);
    auto button = [&](const char* name, const QString& text, bool yes, const QRect& at) {
        auto* b = new QPushButton(mark(yes), text, Panel2);
        b->setObjectName(name);
        b->setGeometry(at);
        b->setFlat(true);
        // QDialog would otherwise treat a button as the default and press it on Enter, in addition
        // to the list's own activation.
        b->setAutoDefault(false);
        b->setFont(buttonFont);
        QPalette p = b->palette();
        // Green while usable; a disabled button keeps the style's grey.
        for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive})
            p.setColor(g, QPalette::ButtonText, QColor(0, 128, 0));
        b->setPalette(p);
        return b;
    };
    sbYes = button("sbYes", QStringLiteral("Подтвердить"), true, QRect(13, 3, 132, 22));
    sbCancel = button("sbCancel", QStringLiteral("Отмена"), false, QRect(152, 3, 98, 22));
    connect(sbYes, &QPushButton::clicked, this, &TFileList_FORM::sbYesClick);
    connect(sbCancel, &QPushButton::clicked, this, &TFileList_FORM::sbCancelClick);
}

void TFileList_FORM::ClearFiles() { lbFileList->clear(); }

void TFileList_FORM::AddFile(const QString& shown, const QString& fullPath) {
    // Constructing the item with the list as parent appends it and hands over ownership. Rows thus
    // follow the order of the AddFile calls: the third call after ClearFiles gives row 2, the
    // number Choose returns for it.
    auto* item = new QListWidgetItem(shown, lbFileList);
    item->setToolTip(fullPath);
}

int TFileList_FORM::Choose() {
    if (QWidget* owner = parentWidget()) {
        QRect frame = frameGeometry();
        frame.moveCenter(owner->frameGeometry().center());
        move(frame.topLeft());
    }
    exec();
    return FileListChoice;
}

void TFileList_FORM::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, for example on restoring a minimised
    // window; resetting then would drop the user's selection.
    if (!event->spontaneous()) FormShow();
}

void TFileList_FORM::FormShow() {
    FileListChoice = -1;
    lbFileList->clearSelection();
    // Set explicitly because clearSelection signals only when something was selected; on a first
    // showing lbFileListClick may not run at all.
    sbYes->setEnabled(false);
    lbFileList->setFocus();
}

void TFileList_FORM::lbFileListClick() { sbYes->setEnabled(!lbFileList->selectedItems().isEmpty()); }

void TFileList_FORM::sbYesClick() {
    const QList<QListWidgetItem*> selected = lbFileList->selectedItems();
    // With nothing selected the dialog still closes as accepted, so callers must test the index
    // for -1.
    FileListChoice = selected.isEmpty() ? -1 : lbFileList->row(selected.first());
    accept();
}

void TFileList_FORM::sbCancelClick() {
    FileListChoice = -1;
    reject();
}
