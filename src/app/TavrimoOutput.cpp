// Pictures and projects of the main window: Save, Save As, export, import
// and rewrite.
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QTextEdit>

#include "Tavrimo.h"
#include "Style.h"
#include "core/error.h"
#include "core/files.h"
#include "core/project_file.h"
#include "output/pictures.h"

namespace {

// What the folder choice asks for.
const QString PicturesFolderTitle = QStringLiteral("Сохранить: выберите папку или введите имя новой");
const QString ProjectFolderTitle = QStringLiteral("Экспорт: выберите папку проекта или введите имя новой");
using style::ProjectFilter;

QString withSeparator(const QString& folder) { return folder.endsWith('/') ? folder : folder + '/'; }

}  // namespace

// Asks for a folder (an existing one or the name of a new one) and creates
// it when missing (a failure to create it shows later, when the files are written).
std::optional<QString> TForm1::ChooseOutputFolder(const QString& title) {
    std::optional<QString> chosen = dialogs.ChooseFolder(this, SaveDialogFolder, title);
    if (!chosen || chosen->isEmpty()) return std::nullopt;
    QDir().mkpath(*chosen);
    return chosen;
}

void TForm1::SaveClick() {
    if (doc_.OutputFolder.empty()) {
        if (std::optional<QString> folder = ChooseOutputFolder(PicturesFolderTitle))
            doc_.OutputFolder = withSeparator(*folder).toStdString();
    }
    if (doc_.OutputFolder.empty()) return;
    SavePictures();
    ApplyCommandEvent(core::CommandEvent::PicturesSaved);
}

void TForm1::SaveAsClick() {
    std::optional<QString> folder = ChooseOutputFolder(PicturesFolderTitle);
    if (!folder) return;
    doc_.OutputFolder = withSeparator(*folder).toStdString();
    SavePictures();
    ApplyCommandEvent(core::CommandEvent::PicturesSaved);
}

// The pictures show what the board view shows: the document's board.
void TForm1::SavePictures() {
    const QString folder = QString::fromStdString(doc_.OutputFolder);
    QDir().mkpath(folder);  // the remembered folder may have been removed since
    output::SavePictures(folder, doc_, ProgramFolder + output::CellPictureFile);
}

void TForm1::miExportClick() {
    QString folder;
    if (!doc_.ImportedProjectPath.empty()) {
        folder = QFileInfo(QString::fromStdString(doc_.ImportedProjectPath)).absolutePath();
    } else {
        std::optional<QString> chosen = ChooseOutputFolder(ProjectFolderTitle);
        if (!chosen) return;
        folder = *chosen;
    }
    core::WriteProject(folder.toStdString(), doc_);
}

void TForm1::miReWriteClick() {
    if (doc_.ImportedProjectPath.empty()) return;
    miExportClick();  // a failure leaves "Перезаписать" enabled
    ApplyCommandEvent(core::CommandEvent::ProjectRewritten);
}

void TForm1::miImportClick() {
    if (!ConfirmReplacing("Шаблон не был сохранен в битовые образы.\r   Подтверждаете импортирование файла?",
                          "  Текущая игра не была сохранена.\rПодтверждаете импортирование файла?",
                          "Текущий импортированный файл не был сохранен.\r   Подтверждаете нового импортирование файла?"))
        return;

    // The open dialog shows projects for this command only; opening a
    // template keeps its own filter.
    std::optional<QString> chosen = dialogs.OpenFile(this, OpenDialogFolder, ProjectFilter);
    if (!chosen) return;

    // The whole project (its template, its grid, its question text) is read
    // and checked into a new document before the board changes, so a bad file
    // leaves the current crossword as it was.
    core::Crossword doc = core::ImportProject(chosen->toStdString());
    OpenBoard(std::move(doc), core::CommandEvent::ProjectImported);
    StatusPanels[1]->setText(QFileInfo(*chosen).fileName());
}
