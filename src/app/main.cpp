// Tavrimo: starts the main window with Qt's own texts in Russian; the
// program's parameters name a template to open at start.
#include <QApplication>
#include <cstdio>

#include "Build.h"
#include "Dialogs.h"
#include "EditBaseWord.h"
#include "Editing.h"
#include "FileListUnit.h"
#include "Napravlenie.h"
#include "Tavrimo.h"
#include "core/error.h"

namespace {

int runProgram(int argc, char** argv) {
    QApplication app(argc, argv);
    InstallRussianQtTexts();

    QtDialogs dialogs;
    const QString programFolder = QCoreApplication::applicationDirPath() + '/';
    // The windows live for the whole run, made in this order.
    TForm1 form(dialogs, programFolder);
    TEditForm editForm(form, dialogs);
    TNaprav naprav(&form);
    editForm.SetDirectionDialog(&naprav);
    TBuilder builder(dialogs, programFolder, &form);
    builder.SetDirectionDialog(&naprav);
    form.SetDirectionDialog(&naprav);
    form.SetTemplateEditor(&builder);
    TFormEditBase editBase(dialogs, programFolder, &form);
    form.SetSectionEditor(&editBase);
    TFileList_FORM fileList(&form);
    form.FileList_FORM = &fileList;
    form.SetCommandLine(app.arguments().mid(1));
    form.show();
    return app.exec();
}

}  // namespace

int main(int argc, char** argv) {
    // Commands report their own failures in an error box; whatever escapes
    // them ends the program with a message, never an abort.
    try {
        return runProgram(argc, argv);
    } catch (...) {
        std::fprintf(stderr, "%s\n", core::CurrentExceptionMessage().c_str());
        return 1;
    }
}
