// The main window's part in the shell integration: the template file
// association written at window creation, and files dropped on the window.
#include "Tavrimo.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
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

bool IsDragEvent(const QEvent* e) {
    return e->type() == QEvent::DragEnter || e->type() == QEvent::DragMove || e->type() == QEvent::Drop;
}

// While the board is being rebuilt or filled a drag is refused, as the
// commands that replace the board are.
bool TakeFileDrag(const TForm1& form, QDropEvent* event) {
    return !form.IsBusy() && !LocalFiles(event->mimeData()).isEmpty() && TakeAsCopy(event);
}

void HandleFileDrag(TForm1& form, QDropEvent* event) {
    if (!TakeFileDrag(form, event)) {
        event->ignore();
        return;
    }
    if (event->type() != QEvent::Drop) return;
    // The drop is finished for its source first; the file list and the
    // open's questions come after, from the window's own event loop.
    const QStringList files = LocalFiles(event->mimeData());
    QMetaObject::invokeMethod(&form, [&form, files] { form.WMDropFiles(files); }, Qt::QueuedConnection);
}

// Files dragged over any control of the main window go to the window, also
// over controls that take drops themselves (an input box would insert the
// file's address as text).
class DropRouter : public QObject {
public:
    explicit DropRouter(TForm1* form) : QObject(form), form_(form) {}
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!IsDragEvent(event) || watched == form_ || !watched->isWidgetType()) return false;
        auto* widget = static_cast<QWidget*>(watched);
        auto* drag = static_cast<QDropEvent*>(event);
        if (widget->window() != form_ || LocalFiles(drag->mimeData()).isEmpty()) return false;
        HandleFileDrag(*form_, drag);
        return true;
    }

private:
    TForm1* form_;
};

}  // namespace

void TForm1::RegisterWithShell() {
    setAcceptDrops(true);
    qApp->installEventFilter(new DropRouter(this));
    // An installed program's package ships the association; writing the
    // user's own copy too would let the two disagree after an upgrade.
    if (Data.Installed && QFileInfo::exists(ProgramFolder + "../applications/" + platform::DesktopEntryId)) return;
    if (!platform::RegisterTemplateType(QCoreApplication::applicationFilePath()))
        dialogs.ShowMessage(this, Dialogs::Kind::Error,
                            QStringLiteral("Не удалось зарегестрировать программу в реестре!\r"
                                           "    Возможно у Вас недостаточно прав доступа."));
}

void TForm1::dragEnterEvent(QDragEnterEvent* event) { HandleFileDrag(*this, event); }
void TForm1::dragMoveEvent(QDragMoveEvent* event) { HandleFileDrag(*this, event); }
void TForm1::dropEvent(QDropEvent* event) { HandleFileDrag(*this, event); }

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
