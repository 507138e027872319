// The help window: a text browser over Help.html, with buttons back and to
// the contents. Links inside the text move within it; none leaves the program.
#include "platform/HelpWindow.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScreen>
#include <QTextBrowser>
#include <QVBoxLayout>

#include "Dialogs.h"
#include "core/error.h"
#include "core/files.h"

namespace platform {

// Qt::Window makes this a window of its own even with a parent, which still owns and deletes it.
THelpWindow::THelpWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName("HelpWindow");
    setWindowTitle(QStringLiteral("Tavrimo — справка"));
    HelpBrowser = new QTextBrowser;
    HelpBrowser->setObjectName("HelpBrowser");
    HelpBrowser->setOpenExternalLinks(false);
    HelpBrowser->setOpenLinks(true);

    auto* back = new QPushButton(QStringLiteral("Назад"));
    back->setObjectName("HelpBack");
    // backwardAvailable reports changes only, so the initial state has to be set by hand.
    back->setEnabled(false);
    auto* contents = new QPushButton(QStringLiteral("К содержанию"));
    contents->setObjectName("HelpContents");
    auto* close = new QPushButton(QStringLiteral("Закрыть"));
    close->setObjectName("HelpClose");
    connect(back, &QPushButton::clicked, HelpBrowser, &QTextBrowser::backward);
    connect(HelpBrowser, &QTextBrowser::backwardAvailable, back, &QPushButton::setEnabled);
    // Scrolls without adding a history entry, so Back does not undo it; a page lacking the
    // "contents" anchor stays where it is.
    connect(contents, &QPushButton::clicked, this, [this] { HelpBrowser->scrollToAnchor("contents"); });
    connect(close, &QPushButton::clicked, this, &QWidget::close);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(back);
    buttons->addWidget(contents);
    buttons->addStretch();
    buttons->addWidget(close);
    // Installing the layout on this window makes it the parent of the browser and the buttons,
    // which were created without one.
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(HelpBrowser);

    // Fits the screen, in its middle (a window manager may still place it).
    QSize size(760, 820);
    QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
    // Width and height are limited separately to nine tenths of the free area: with 1366 by 768
    // available the window becomes 760 by 691.
    if (screen) size = size.boundedTo(screen->availableGeometry().size() * 9 / 10);
    resize(size);
    if (screen) {
        QRect frame(QPoint(), size);
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
}

void THelpWindow::Load(const QString& htmlPath) {
    std::string bytes;
    try {
        // Read before the browser is touched, so a failed read leaves the page already shown in
        // place.
        bytes = core::ReadFileBytes(htmlPath.toStdString());
    } catch (const core::Error&) {
        throw core::Error("Не найден файл справки " + htmlPath.toStdString() +
                          ".\rПереустановите программу или соберите её заново.");
    }
    // Clearing the history also turns Back off, so it cannot lead to a page from before this load.
    HelpBrowser->clearHistory();
    // The text is decoded here, so a charset named inside the page has no effect.
    HelpBrowser->setHtml(FromCp1251(bytes));
    HelpBrowser->moveCursor(QTextCursor::Start);
}

}  // namespace platform
