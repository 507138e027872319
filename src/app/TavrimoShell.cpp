// The main window's part in the shell integration: the template file
// association written at window creation, and files dropped on the window.
#include "Tavrimo.h"

#include <QCoreApplication>

#include "platform/FileAssociation.h"

void TForm1::RegisterFileAssociation() {
    if (!platform::RegisterTemplateType(QCoreApplication::applicationFilePath()))
        dialogs.ShowMessage(this, Dialogs::Kind::Error,
                            QStringLiteral("Не удалось зарегестрировать программу в реестре!\r"
                                           "    Возможно у Вас недостаточно прав доступа."));
}
