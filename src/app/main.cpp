// Tavrimo: starts the main window with Qt's own texts in Russian; the
// program's parameters name a template to open at start.
#include <QApplication>

#include "Dialogs.h"
#include "Tavrimo.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    InstallRussianQtTexts();

    QtDialogs dialogs;
    TForm1 form(dialogs, QCoreApplication::applicationDirPath() + '/');
    form.SetCommandLine(app.arguments().mid(1));
    form.show();
    return app.exec();
}
