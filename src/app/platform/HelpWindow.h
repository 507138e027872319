// The help of the program in a window of its own: Help.html beside the
// program (made from the same text as Help.rtf), its contents as links.
#pragma once
#include <QWidget>

class QTextBrowser;

namespace platform {

class THelpWindow : public QWidget {
    Q_OBJECT

public:
    explicit THelpWindow(QWidget* parent = nullptr);

    // Reads the help (CP1251 HTML) into the window, at its top; a missing or
    // unreadable file is a core::Error saying so, the window unchanged.
    void Load(const QString& htmlPath);

    QTextBrowser* HelpBrowser = nullptr;
};

}  // namespace platform
