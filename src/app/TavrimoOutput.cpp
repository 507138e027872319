// Pictures and projects of the main window: Save, Save As, export, import
// and rewrite.
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QTextEdit>

#include "Tavrimo.h"
#include "core/error.h"
#include "core/files.h"
#include "core/project_file.h"
#include "output/pictures.h"

namespace {

// What the folder choice asks for.
const QString PicturesFolderTitle = QStringLiteral("Сохранить: выберите папку или введите имя новой");
const QString ProjectFolderTitle = QStringLiteral("Экспорт: выберите папку проекта или введите имя новой");
const QString ProjectFilter = QStringLiteral("Файлы проэктов (*.cpr)");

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
    if (OutputFolder.isEmpty()) {
        if (std::optional<QString> folder = ChooseOutputFolder(PicturesFolderTitle)) OutputFolder = withSeparator(*folder);
    }
    if (OutputFolder.isEmpty()) return;
    SavePictures();
    ApplyCommandEvent(core::CommandEvent::PicturesSaved);
}

void TForm1::SaveAsClick() {
    std::optional<QString> folder = ChooseOutputFolder(PicturesFolderTitle);
    if (!folder) return;
    OutputFolder = withSeparator(*folder);
    SavePictures();
    ApplyCommandEvent(core::CommandEvent::PicturesSaved);
}

// The pictures show what the board view shows: a cell picture under every
// cell panel, the panel's caption as the letter, the button's caption as the number.
void TForm1::SavePictures() {
    output::PictureCells cells;
    cells.ColCount = Board.ColCount;
    cells.RowCount = Board.RowCount;
    for (int y = 1; y <= Board.RowCount; ++y) {
        for (int x = 1; x <= Board.ColCount; ++x) {
            if (CellPanels[x][y]) {
                cells.HasCell[x][y] = true;
                cells.Letter[x][y] = CellPanels[x][y]->text().trimmed();
            }
            if (NumberButtons[x][y]) cells.Number[x][y] = NumberButtons[x][y]->text();
        }
    }
    QDir().mkpath(OutputFolder);  // the remembered folder may have been removed since
    output::SavePictures(OutputFolder, cells, ProgramFolder + output::CellPictureFile,
                         core::JoinLines(QuestionLines()));
}

void TForm1::miExportClick() {
    QString folder;
    if (!ImportedProjectPath.isEmpty()) {
        folder = QFileInfo(ImportedProjectPath).absolutePath();
    } else {
        std::optional<QString> chosen = ChooseOutputFolder(ProjectFolderTitle);
        if (!chosen) return;
        folder = *chosen;
    }
    core::WriteProject(folder.toStdString(), Board, TemplatePath.toStdString(), core::JoinLines(QuestionLines()));
}

void TForm1::miReWriteClick() {
    if (ImportedProjectPath.isEmpty()) return;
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
    // and checked before the board changes, so a bad file leaves the
    // current crossword as it was.
    const core::Project project = core::ReadProject(chosen->toStdString());

    GamePath.clear();
    HorizontalQuestionCount = 0;
    ImportedProjectPath = *chosen;
    TemplatePath = QString::fromStdString(project.File.TemplatePath);
    PendingTemplateFile = TemplatePath;
    BoardFilled = true;
    try {
        OpenBoard(PendingTemplateFile, [&] {
            Question->clear();
            SetQuestionLines(core::SplitLines(project.QuestionText));
        });
    } catch (...) {
        PendingTemplateFile.clear();
        ApplyCommandEvent(core::CommandEvent::TemplateOpenFailed);
        throw;
    }
    StatusPanels[1]->setText(QFileInfo(*chosen).fileName());
    if (Board.CodeGrid != project.Board.CodeGrid || Board.ColCount != project.Board.ColCount ||
        Board.RowCount != project.Board.RowCount) {
        // The template was changed on disk between the check and the reading.
        PendingTemplateFile.clear();
        ApplyCommandEvent(core::CommandEvent::TemplateOpenFailed);
        throw core::Error("Шаблон " + project.File.TemplatePath + " изменился во время импорта; повторите импорт.");
    }
    Board.LetterGrid = project.Board.LetterGrid;
    ShowLetters();
    HorizontalQuestionCount = project.HorizontalQuestionCount;
    OutputFolder.clear();
    PendingTemplateFile.clear();
    ApplyCommandEvent(core::CommandEvent::ProjectImported);
}
