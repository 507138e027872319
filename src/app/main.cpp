// Tavrimo: starts the main window with Qt's own texts in Russian; the
// program's parameters name a template to open at start.
#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include "Dialogs.h"
#include "Tavrimo.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QTranslator qtTranslator;
    if (qtTranslator.load(QLocale(QLocale::Russian), "qtbase", "_",
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        app.installTranslator(&qtTranslator);

    QtDialogs dialogs;
    TForm1 form(dialogs, QCoreApplication::applicationDirPath() + '/');
    form.SetCommandLine(app.arguments().mid(1));
    form.show();
    return app.exec();
}
