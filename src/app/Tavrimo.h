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
#include <optional>
#include <string>
#include <vector>

#include "Dialogs.h"
#include "core/board.h"
#include "core/command_states.h"
#include "core/crossword.h"
#include "core/data_location.h"
#include "core/game.h"
#include "core/fill.h"
#include "core/section_cache.h"

class QAction;
class QActionGroup;
class QLabel;
class QLineEdit;
class TNaprav;
class QMenu;
class QProgressBar;
class QPushButton;
class QScreen;
class QScrollArea;
class QSettings;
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

// The program's settings file (window geometry, fill method), under the XDG config folder.
QSettings ProgramSettings();

// How to use the main window from other windows and handlers:
//  - The crossword is one core::Crossword (board, question lines, paths,
//    command states). Document() reads it; the window shows it and nothing
//    is read back from a widget.
//  - EditDocument() changes it in place (a record, a letter, a flag) and then
//    shows it again: panels' captions, the question memo, the actions.
//  - OpenBoard() replaces it with a whole new document, built and checked
//    before (core::OpenTemplate, core::ImportProject, a game reader): the
//    curtain covers the board, the view is rebuilt from the new document,
//    BoardViewBuilt is emitted (game controls go into the panels then), and
//    the curtain goes. The row of `event` is applied to the command states.
//  - While IsBusy() (board rebuilt, curtain moving, fill running) commands that
//    replace or change the board must return at once; BoardCommand() does that.
//    The menu and tool-bar actions already run their handlers through it (and
//    Command() for the others); a direct call, such as a drop opening a
//    template with OpenTemplateFile, goes through BoardCommand() as well.
//  - CellPanels / NumberButtons hold the board view's controls, made from the
//    document's board when it is shown, destroyed when it is replaced.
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
    // "Редактор записей": opens the record editor at question 1.
    std::function<void()> RecordEditorRequested;

    // Program parameters; joined without separator they name a template that
    // FormShow opens.
    void SetCommandLine(const QStringList& parameters) { parameters_ = parameters; }

    // Fill randomness: by default seeded from the clock at every fill.
    std::function<uint64_t()> FillSeed;
    // The fill method and the search time of "Полный перебор" are kept
    // between runs beside the window's size and position.
    bool FullSearchMethod() const;
    int SearchSeconds = 2;  // "Время поиска..."
    // How "Выход" ends the program (the toolkit's exit by default).
    std::function<void()> Terminate;
    // Length of the curtain's uncovering, in milliseconds.
    int CurtainMs = 120;

    bool IsBusy() const { return busy_ > 0; }
    // The word base section of the fill, chosen in the section menu.
    const QString& SectionPath() const { return CurrentSectionPath; }

    // --- the crossword ----------------------------------------------------------
    const core::Crossword& Document() const { return doc_; }
    void EditDocument(const std::function<void(core::Crossword&)>& edit);
    void OpenBoard(core::Crossword doc, core::CommandEvent event);

    void ApplyCommandEvent(core::CommandEvent event);
    bool PictureUnsaved() const { return doc_.PictureUnsaved(); }
    bool GameUnsaved() const { return doc_.GameUnsaved(); }
    bool ImportUnsaved() const { return doc_.ImportUnsaved(); }

    // --- the board view's controls (made from the document's board) ---------------
    core::Grid<QLabel*> CellPanels{};
    core::Grid<QPushButton*> NumberButtons{};
    // The game: its input boxes (none where there is no box) and their texts
    // with TypingDirection. AskDirection shows the direction dialog.
    core::Grid<QLineEdit*> CellEdits{};
    const core::Game& Game() const { return game_; }
    std::function<char()> AskDirection;
    void SetDirectionDialog(TNaprav* dialog) { naprav_ = dialog; }

    // Runs a command handler through the standard error report.
    void Command(const std::function<void()>& handler);
    // The same, ignored while the board is busy.
    void BoardCommand(const std::function<void()>& handler);

    // --- handlers ---------------------------------------------------------------
    void FormShow();
    void LoadTemplateClick();
    // Opening a template named without the dialog (command line, drop): the
    // confirmations of "Открыть", then the file.
    void OpenTemplateFile(const QString& path);
    void NewClick();
    void miExitClick();
    bool FormCloseQuery();  // true when the window may close
    void BuildClick();
    void TimerForPrBarTimer();
    void ItemThemeClick(QAction* item);
    void MethodClick(QAction* item);  // "Быстрый" or "Полный перебор"
    void miSearchTimeClick();
    void StopFillClick();             // "Стоп": the search ends with the best fill found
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
    // Print and export (TavrimoPrint.cpp), all drawn from the document.
    void PrintClick();       // print preview, printing from there
    void ExportPdfClick();   // the printed pages as PDF, A4 or Letter
    void ExportSvgClick();   // Cross_Free.svg and Cross_Fill.svg into a folder
    void ExportPngClick();   // the empty grid as PNG at a chosen resolution
    void ExportIpuzClick();  // the crossword in the ipuz format
    // Game and record editor.
    void miLoadGameClick();
    void miTestGameClick();
    void miSaveResultClick();
    void tmTestGameTimer();
    // The game's input boxes (GameCellEdit) report here; the cell is read from the box's name.
    void CellKeyPress(QLineEdit* box, char typed);  // a CP1251 byte
    void CellKeyDown(QLineEdit* box, int key);      // Qt::Key_Left, Key_Up, Key_Right, Key_Down
    void CellClick(QLineEdit* box);
    void CellTextEdited(QLineEdit* box, const QString& text);  // pasted, dropped or deleted text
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
    QAction *Method = nullptr, *miFastFill = nullptr, *miFullFill = nullptr, *miSearchTime = nullptr;
    QActionGroup* MethodItems = nullptr;
    QPushButton* StopFill = nullptr;  // in the status bar while a complete search runs
    QAction *Build = nullptr, *TemplateBuilder = nullptr;
    QAction *miLoadGame = nullptr, *miTestGame = nullptr, *miSaveResult = nullptr, *miLatinTyping = nullptr;
    QAction *Help = nullptr, *AboutProgram = nullptr;
    QAction *miPrint = nullptr, *miExportTo = nullptr, *miExportPdf = nullptr, *miExportSvg = nullptr,
            *miExportPng = nullptr, *miExportIpuz = nullptr;
    QMenu* BuilderMenu = nullptr;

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
    // The questions before the board is replaced: each warning is asked only
    // while its unsaved condition (pictures, game, import) holds; false at the first No.
    bool ConfirmReplacing(const char* pictureText, const char* gameText, const char* importText);

    // Where the shipped data is read (ProgramFolder: the executable's folder
    // in a build, ../share/tavrimo installed) and where the user's changes go.
    core::DataFolders Data;
    QString ProgramFolder;        // ends with '/'
    std::string currentSectionFile_;  // the chosen section relative to the data folders ("Base/General.bs")
    QString CurrentSectionPath;
    QString OpenDialogFolder;     // first folder of the template open dialog (Templates)
    QString SaveDialogFolder;     // first folder of the folder choice of Save (Templates)
    // Fill progress, written by the fill while it runs.
    std::atomic<int> FilledCount{0};
    std::atomic<int> FillSlotCount{0};
    std::atomic<bool> FillFinished{false};

    void RegisterWithShell();  // drops and the file association (TavrimoShell.cpp)

    // The board view and the memo, drawn from the document.
    void CoverBoard();
    void ClearBoard();
    void BuildBoardView();
    void RevealBoard();
    void ShowLetters();
    void ShowQuestionLines();
    void ShowDocument();  // letters, question lines, actions
    void OpenTemplate(const QString& path);
    std::vector<std::string> QuestionHeader() const;  // ProgramFolder + "Def.txt"

    void CreateActions();
    void CreatePrintActions();  // TavrimoPrint.cpp
    bool AskSolutionPage();
    void CreateMenus();
    void CreateToolBar();
    void CreateStatusBar();
    void UpdateActions();
    void ApplyQuestionFormat();
    void CheckSectionFile();
    // The window's size and splitter: fitted to the screen at first, then as
    // the user left them (QSettings under the XDG config folder).
    QScreen* ScreenAtHand() const;
    void SetDefaultGeometry();
    bool RestoreWindowSettings();
    void SaveWindowSettings();
    // The messages and the template open of the start, once the window is painted.
    void ContinueStartWhenPainted(int tries);
    void EndFill(std::shared_ptr<struct FillJob> job);
    void CreateFillMethodMenu(QMenu* fillParam);  // TavrimoFill.cpp
    void CreateStopButton();
    void RestoreFillSettings();
    void SaveFillSettings() const;
    void StopRunningFill();                       // a running search returns at once

    // The game (TavrimoGame.cpp).
    void BuildGameBoxes();
    void ForgetGameBoxes();
    void MoveToBox(const std::optional<core::FocusMove>& move);
    void ShowBoxText(int c, int r);
    void SetCellColour(int c, int r, const QColor& colour);

    core::Crossword doc_;
    core::Game game_;
    core::Game pendingGame_;  // the boxes of a game being put on the board
    TNaprav* naprav_ = nullptr;
    std::optional<std::vector<std::string>> shownLines_;  // what the memo shows
    QStringList parameters_;
    QStringList startMessages_;
    bool restoredGeometry_ = false;
    bool shown_ = false;
    int busy_ = 0;
    Qt::Alignment questionAlignment_ = Qt::AlignLeft;
    QPointer<QDialog> templateEditor_;
    QPointer<QDialog> sectionEditor_;
    QThread* fillThread_ = nullptr;
    std::shared_ptr<struct FillJob> fillJob_;  // the fill running now
    core::SectionCache sectionCache_;
    bool fillProven_ = false;
    bool closing_ = false;     // the window was closed: a fill ending now shows nothing  // the last fill was a search that proved no fill is better
    QVariantAnimation* curtainAnimation_ = nullptr;
    QPointer<platform::THelpWindow> helpWindow_;

    friend struct BusyScope;
};
