// The main window TForm1: the board of the current crossword, the question
// text, menus, tool bar, status bar, and the command states they follow.
#pragma once
#include <QDialog>
#include <QMainWindow>
#include <QPointer>
#include <QStringList>
#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Dialogs.h"
#include "core/board.h"
#include "core/command_states.h"
#include "core/fill.h"

class QAction;
class QActionGroup;
class QLabel;
class QMenu;
class QProgressBar;
class QPushButton;
class QScrollArea;
class QSplitter;
class QStatusBar;
class QTextEdit;
class QThread;
class QTimer;
class QToolBar;
class QVariantAnimation;
class QWidget;
class TAbout;
class TFileList_FORM;
namespace platform {
class THelpWindow;
}

// Makes Russian the default locale and loads Qt's own texts in Russian
// (message-box buttons "Да"/"Нет", the file and font dialogs) into the
// running application; false when the texts are missing.
bool InstallRussianQtTexts();

// How to use the main window from other handlers (projects, pictures, game):
//  - Board is the one crossword (grids, slots); CellPanels / NumberButtons
//    hold the board view's controls, made by BuildBoardView, destroyed by ClearBoard.
//  - OpenBoard() runs the whole opening sequence (curtain, clear, question
//    text, template, view, slots); import passes its project's question text.
//  - ApplyCommandEvent() applies a row of the command-state table and updates
//    every action; PictureUnsaved()/GameUnsaved()/ImportUnsaved() read it.
//  - While IsBusy() (board rebuilt, curtain moving, fill running) commands that
//    replace or change the board must return at once; BoardCommand() does that.
//    The menu and tool-bar actions already run their handlers through it (and
//    Command() for the others); a direct call, such as a drop opening a
//    template with LoadTemplateClick, goes through BoardCommand() as well.
//  - SetQuestionLines()/QuestionLines() read and write the Question memo as CP1251 lines.
class TForm1 : public QMainWindow {
    Q_OBJECT

public:
    TForm1(Dialogs& dialogs, const QString& programFolder, QWidget* parent = nullptr);
    ~TForm1() override;

    // The template editor and the section editor, shown modally by their commands.
    void SetTemplateEditor(QDialog* editor) { templateEditor_ = editor; }
    void SetSectionEditor(QDialog* editor) { sectionEditor_ = editor; }
    // The record editor's reaction to a numbered button (outside game mode).
    std::function<void(QPushButton*)> NumberButtonClicked;

    // Program parameters; joined without separator they name a template that
    // FormShow opens.
    void SetCommandLine(const QStringList& parameters) { parameters_ = parameters; }

    // Fill randomness: by default seeded from the clock at every fill.
    std::function<uint64_t()> FillSeed;
    // How "Выход" ends the program (the toolkit's exit by default).
    std::function<void()> Terminate;
    // Length of the curtain's uncovering, in milliseconds.
    int CurtainMs = 120;

    bool IsBusy() const { return busy_ > 0; }

    // --- the crossword and the window state ---------------------------------
    core::Board Board;
    core::Grid<QLabel*> CellPanels{};
    core::Grid<QPushButton*> NumberButtons{};
    QString ProgramFolder;        // ends with '/'
    QString CurrentSectionPath;
    QString TemplatePath;
    QString PendingTemplateFile;  // a template to open without the dialog (drop, import, game)
    QString CommandLineFile;      // set only while the start-up open runs
    QString GamePath;             // non-empty in game mode
    QString ImportedProjectPath;
    QString OutputFolder;
    QString OpenDialogFolder;     // first folder of the template open dialog (Templates)
    QString SaveDialogFolder;     // first folder of the folder choice of Save (Templates)
    bool BoardFilled = false;
    uint8_t HorizontalQuestionCount = 0;
    bool SuppressReveal = false;
    core::CommandStates States;

    void ApplyCommandEvent(core::CommandEvent event);
    bool PictureUnsaved() const { return core::PictureUnsaved(States); }
    bool GameUnsaved() const { return core::GameUnsaved(States); }
    bool ImportUnsaved() const { return core::ImportUnsaved(States); }

    // --- board view -----------------------------------------------------------
    void CoverBoard();
    void ClearBoard();
    void BuildBoardView();
    void RevealBoard();
    void ShowLetters();
    // CoverBoard, ClearBoard, loadQuestionText, ReadTemplate(path), BuildBoardView,
    // DeriveSlots, SortSlots. A failure (core::Error) leaves the board empty and
    // uncovered and is passed on to the caller.
    void OpenBoard(const QString& templatePath, const std::function<void()>& loadQuestionText);

    // --- the Question memo ------------------------------------------------------
    void SetQuestionLines(const std::vector<std::string>& cp1251Lines);
    std::vector<std::string> QuestionLines() const;
    void LoadQuestionHeader();  // ProgramFolder + "Def.txt" into the memo

    // The questions before the board is replaced: each warning is asked only
    // while its unsaved condition (pictures, game, import) holds; false at the first No.
    bool ConfirmReplacing(const char* pictureText, const char* gameText, const char* importText);

    // Runs a command handler through the standard error report.
    void Command(const std::function<void()>& handler);
    // The same, ignored while the board is busy.
    void BoardCommand(const std::function<void()>& handler);

    // --- handlers ---------------------------------------------------------------
    void FormShow();
    void LoadTemplateClick();
    void NewClick();
    void miExitClick();
    bool FormCloseQuery();  // true when the window may close
    void BuildClick();
    void TimerForPrBarTimer();
    void ItemThemeClick(QAction* item);
    void LeftJustifyClick();
    void CenterJustifyClick();
    void RightJustifyClick();
    void FontClick();
    void TemplateBuilderClick();
    void EditBaseClick();
    void AboutProgramClick();
    void HelpClick();
    void FormCanResize();
    // Pictures and projects.
    void SaveClick();
    void SaveAsClick();
    void miExportClick();
    void miImportClick();
    void miReWriteClick();
    void SavePictures();  // Cross_Free.bmp, Cross_Fill.bmp and Question.rtf into OutputFolder
    std::optional<QString> ChooseOutputFolder(const QString& title);  // the chosen folder, created when new
    // Game and record editor.
    void miLoadGameClick();
    void miTestGameClick();
    void miSaveResultClick();
    void EditRecordClick();
    // Dropped files (full paths, in the order of the drop): one is opened when
    // it is a template, from several one template is chosen in FileList_FORM.
    void WMDropFiles(const QStringList& files);

    // --- controls (object names as the program's commands) ----------------------
    Dialogs& dialogs;
    QToolBar* ToolBar1 = nullptr;
    QScrollArea* ScrollBox = nullptr;
    QWidget* BoardArea = nullptr;  // the scroll box's content; parent of the cell panels
    QSplitter* Splitter1 = nullptr;
    QTextEdit* Question = nullptr;
    QStatusBar* StatusBar1 = nullptr;
    QLabel* StatusPanels[3] = {};
    QProgressBar* FillProgressBar = nullptr;
    QTimer* TimerForPrBar = nullptr;
    QTimer* tmTestGame = nullptr;
    QWidget* CurtainPanel = nullptr;
    TAbout* About = nullptr;
    TFileList_FORM* FileList_FORM = nullptr;  // made at start; made here when missing

    QAction *New = nullptr, *Open = nullptr, *Save = nullptr, *SaveAs = nullptr, *miProject = nullptr,
            *miExport = nullptr, *miImport = nullptr, *miReWrite = nullptr, *miExit = nullptr;
    QAction *EditRecord = nullptr, *EditBase = nullptr;
    QAction *Alignment = nullptr, *LeftJustify = nullptr, *CenterJustify = nullptr, *RightJustify = nullptr,
            *Font = nullptr, *FillParam = nullptr, *Theme = nullptr;
    QActionGroup* SectionItems = nullptr;
    QAction *Build = nullptr, *TemplateBuilder = nullptr;
    QAction *miLoadGame = nullptr, *miTestGame = nullptr, *miSaveResult = nullptr;
    QAction *Help = nullptr, *AboutProgram = nullptr;
    QMenu* BuilderMenu = nullptr;

    // Fill progress, written by the fill while it runs.
    std::atomic<int> FilledCount{0};
    std::atomic<int> FillSlotCount{0};
    std::atomic<bool> FillFinished{false};

signals:
    // BuildBoardView has made the panels and numbered buttons (the record
    // editor returns to its button mode here).
    void BoardViewBuilt();
    // The board view's controls were destroyed (game controls inside panels went with them).
    void BoardViewCleared();
    // The letters and questions of a fill are on the board (before the final message).
    void FillApplied();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void RegisterFileAssociation();  // TavrimoShell.cpp

    void CreateActions();
    void CreateMenus();
    void CreateToolBar();
    void CreateStatusBar();
    void UpdateActions();
    void ApplyQuestionFormat();
    void LoadTextIntoQuestion(const QString& path);
    void CheckSectionFile();
    // The messages and the template open of the start, once the window is painted.
    void ContinueStartWhenPainted(int tries);
    void EndFill(std::shared_ptr<struct FillJob> job);

    QStringList parameters_;
    QStringList startMessages_;
    bool shown_ = false;
    int busy_ = 0;
    Qt::Alignment questionAlignment_ = Qt::AlignLeft;
    QPointer<QDialog> templateEditor_;
    QPointer<QDialog> sectionEditor_;
    QThread* fillThread_ = nullptr;
    QVariantAnimation* curtainAnimation_ = nullptr;
    QPointer<platform::THelpWindow> helpWindow_;

    friend struct BusyScope;
};
