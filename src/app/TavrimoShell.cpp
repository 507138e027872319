// The main window's part in the shell integration: the template file
// association written at window creation, and files dropped on the window.
#include "Tavrimo.h"

#include <QAction>
#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

#include "FileListUnit.h"
#include "core/dropped_files.h"
#include "platform/FileAssociation.h"

namespace {

// The local files of a drag, in the order the source gives them.
QStringList LocalFiles(const QMimeData* data) {
    QStringList files;
    if (!data || !data->hasUrls()) return files;
    for (const QUrl& url : data->urls())
        if (url.isLocalFile()) files << url.toLocalFile();
    return files;
}

// A drop only ever copies: taking a file manager's Move would let it delete
// the dropped file.
bool TakeAsCopy(QDropEvent* event) {
    if (event->possibleActions() & Qt::CopyAction) event->setDropAction(Qt::CopyAction);
    else if (event->possibleActions() & Qt::LinkAction) event->setDropAction(Qt::LinkAction);
    else return false;
    event->accept();
    return true;
}

bool IsTemplate(const QString& path) { return core::HasTemplateExtension(path.toStdString()); }

}  // namespace

void TForm1::RegisterFileAssociation() {
    if (!platform::RegisterTemplateType(QCoreApplication::applicationFilePath()))
        dialogs.ShowMessage(this, Dialogs::Kind::Error,
                            QStringLiteral("Не удалось зарегестрировать программу в реестре!\r"
                                           "    Возможно у Вас недостаточно прав доступа."));
}

// While the board is being rebuilt or filled a drop is refused, as the
// commands that replace the board are.
void TForm1::dragEnterEvent(QDragEnterEvent* event) {
    if (IsBusy() || LocalFiles(event->mimeData()).isEmpty() || !TakeAsCopy(event)) event->ignore();
}

void TForm1::dragMoveEvent(QDragMoveEvent* event) {
    if (IsBusy() || LocalFiles(event->mimeData()).isEmpty() || !TakeAsCopy(event)) event->ignore();
}

void TForm1::dropEvent(QDropEvent* event) {
    const QStringList files = LocalFiles(event->mimeData());
    if (IsBusy() || files.isEmpty() || !TakeAsCopy(event)) {
        event->ignore();
        return;
    }
    // The drop is finished for its source first; the file list and the
    // open's questions come after, from the window's own event loop.
    QMetaObject::invokeMethod(this, [this, files] { WMDropFiles(files); }, Qt::QueuedConnection);
}

void TForm1::WMDropFiles(const QStringList& files) {
    QString file;
    if (files.size() <= 1) {
        file = files.value(0);
    } else {
        if (!FileList_FORM) FileList_FORM = new TFileList_FORM(this);
        FileList_FORM->ClearFiles();
        QStringList paths;
        for (const QString& f : files)
            if (IsTemplate(f)) {
                FileList_FORM->AddFile(QString::fromStdString(core::ShortenPath(f.toStdString())), f);
                paths << f;
            }
        const int choice = FileList_FORM->Choose();
        if (choice < 0 || choice >= paths.size()) return;
        file = paths[choice];
    }
    if (IsTemplate(file))
        BoardCommand([this, file] { OpenTemplateFile(file); });
    else
        dialogs.ShowMessage(this, Dialogs::Kind::Error, QStringLiteral("Тип полученого файла не соответствует шаблону!"));
    ApplyCommandEvent(core::CommandEvent::FileDropped);
}
