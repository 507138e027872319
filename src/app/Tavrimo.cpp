// The main window: its layout, menus and tool bar, the start-up, the command
// states, opening a template, New, closing, the section menu and the small
// formatting and help commands.
#include "Tavrimo.h"
#include "Style.h"

#include <QAction>
#include <QActionGroup>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QCursor>
#include <QScreen>
#include <QSettings>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QSplitter>
#include <QStatusBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QThread>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVariantAnimation>
#include <QWindow>

#include "AboutProgram.h"
#include "core/error.h"
#include "core/files.h"
#include "core/section.h"
#include "platform/HelpWindow.h"
#include "platform/Platform.h"

// Builds and runs the main window around one document, doc_, which the widgets only display. The
// constructor makes the actions before the menus and tool bar that use them, and the first
// showEvent leads to FormShow, which loads the question header and checks the section file. Start
// messages and a template named by the parameters wait until the window is exposed, with busy_
// raised so that board commands are ignored meanwhile. Menu handlers run through Command or
// BoardCommand; changes go through EditDocument or OpenBoard. Closing asks about unsaved work,
// stores the window settings and stops a running fill.
static void InitTavrimoResources() { Q_INIT_RESOURCE(tavrimo); }

namespace {

using style::SkyBlue;
using style::TemplateFilter;

}  // namespace

// Call it with the application object already made, since the translator is parented to that
// object and installed into it. The default locale is changed first and stays Russian even when
// false is returned.
bool InstallRussianQtTexts() {
    // Qt texts that follow the default locale (the file types the file
    // dialogs name) are Russian too; the file dialogs write sizes and dates
    // in it as well (Dialogs.cpp), whatever the system's language.
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    auto* translator = new QTranslator(QCoreApplication::instance());
    // Locale, base name and prefix combine into a file name such as qtbase_ru, looked up in Qt's
    // own translations folder.
    if (!translator->load(QLocale(QLocale::Russian), "qtbase", "_",
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        // The translator was not installed, so it is removed here instead of staying as an unused
        // child of the application until exit.
        delete translator;
        return false;
    }
    QCoreApplication::installTranslator(translator);
    InstallMissingRussianQtTexts();
    return true;
}

// The order of the steps matters: the data folders come first, then the actions, then the menus
// and tool bar that hold them, then the widgets, and last the saved geometry and the first command
// event, which work on all of these.
TForm1::TForm1(Dialogs& dialogs_, const QString& programFolder, QWidget* parent)
    : QMainWindow(parent), dialogs(dialogs_), ProgramFolder(programFolder) {
    // Registers the compiled-in resources before the first ":/icons/..." path is used.
    // Q_INIT_RESOURCE must not be expanded inside a namespace, hence the small function at file
    // level.
    InitTavrimoResources();
    Data = core::LocateData(ProgramFolder.toStdString());
    // From here on ProgramFolder is the folder the data was found in, which may differ from the
    // one passed in. File names are appended to it directly, as in ProgramFolder + "Def.txt", so
    // it has to end with '/'.
    ProgramFolder = QString::fromStdString(Data.ProgramFolder);
    setObjectName("Form1");
    setWindowTitle(QStringLiteral("Tavrimo"));
    setWindowIcon(QIcon(":/icons/tavrimo.svg"));
    setFont(QFont(style::SansFamily, 8));
    QPalette pal = palette();
    pal.setColor(QPalette::Window, SkyBlue);
    setPalette(pal);
    setAutoFillBackground(true);

    // Menus and tool bar only place actions that already exist, so this call comes first.
    // CreatePrintActions, run at its end, supplies the print and export actions that CreateMenus
    // adds.
    CreateActions();
    CreateMenus();
    CreateToolBar();

    ScrollBox = new QScrollArea;
    ScrollBox->setObjectName("ScrollBox");
    // The board keeps its own size and the scroll box scrolls over it. With resizing on, the area
    // would be stretched to the viewport. It starts at 0 x 0, so there is nothing to scroll until
    // a board is built.
    ScrollBox->setWidgetResizable(false);
    ScrollBox->setFrameShape(QFrame::StyledPanel);
    BoardArea = new QWidget;
    BoardArea->setObjectName("BoardArea");
    BoardArea->resize(0, 0);
    BoardArea->setFont(QFont(style::SerifFamily, 10, QFont::Bold));
    ScrollBox->setWidget(BoardArea);
    QPalette boardPal = ScrollBox->palette();
    boardPal.setColor(QPalette::Window, SkyBlue);
    ScrollBox->setPalette(boardPal);
    ScrollBox->viewport()->setPalette(boardPal);
    ScrollBox->viewport()->setAutoFillBackground(true);
    BoardArea->setPalette(boardPal);
    ScrollBox->setMinimumWidth(100);
    // Lets eventFilter see the scroll box's resizes, which the curtain has to follow.
    ScrollBox->installEventFilter(this);

    Question = new QTextEdit;
    Question->setObjectName("Question");
    Question->setReadOnly(true);
    Question->setAcceptDrops(false);
    Question->setLineWrapMode(QTextEdit::NoWrap);
    Question->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Question->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QFont questionFont(style::SerifFamily);
    questionFont.setPixelSize(16);
    questionFont.setBold(true);
    questionFont.setItalic(true);
    Question->setFont(questionFont);
    QPalette qpal = Question->palette();
    qpal.setColor(QPalette::Text, style::Navy);
    Question->setPalette(qpal);
    Question->setMinimumWidth(100);

    Splitter1 = new QSplitter(Qt::Horizontal);
    Splitter1->setObjectName("Splitter1");
    Splitter1->setHandleWidth(5);
    Splitter1->setChildrenCollapsible(false);
    Splitter1->addWidget(ScrollBox);
    Splitter1->addWidget(Question);
    // With factors 0 and 1 the extra width of a growing window goes to the question memo, and the
    // board pane keeps its width.
    Splitter1->setStretchFactor(0, 0);
    Splitter1->setStretchFactor(1, 1);
    setCentralWidget(Splitter1);

    CreateStatusBar();

    TimerForPrBar = new QTimer(this);
    TimerForPrBar->setObjectName("TimerForPrBar");
    TimerForPrBar->setInterval(100);
    connect(TimerForPrBar, &QTimer::timeout, this, &TForm1::TimerForPrBarTimer);
    tmTestGame = new QTimer(this);
    tmTestGame->setObjectName("tmTestGame");
    tmTestGame->setInterval(5000);
    connect(tmTestGame, &QTimer::timeout, this, &TForm1::tmTestGameTimer);
    // The game's input boxes live in the cell panels: made when a game's
    // board is built, forgotten when the panels go.
    connect(this, &TForm1::BoardViewBuilt, this, &TForm1::BuildGameBoxes);
    connect(this, &TForm1::BoardViewCleared, this, &TForm1::ForgetGameBoxes);

    About = new TAbout(this);

    // The defaults are set first and the saved geometry is laid over them, so a first run or
    // unreadable settings still leave a usable size. The result is kept because showEvent centres
    // the window only when nothing was restored.
    SetDefaultGeometry();
    restoredGeometry_ = RestoreWindowSettings();

    // Window creation: the document starts empty; the window takes dropped
    // files and writes the file association (TavrimoShell.cpp).
    ApplyCommandEvent(core::CommandEvent::ProgramStart);
    RegisterWithShell();
}

// The fill thread writes its progress into members of this object, so it must have ended before
// they are destroyed. The search is told to stop first, which keeps the wait short; only then are
// the thread object and the board's controls removed.
TForm1::~TForm1() {
    StopRunningFill();
    if (fillThread_) {
        fillThread_->wait();
        delete fillThread_;
        fillThread_ = nullptr;
    }
    ClearBoard();
}

// --- layout ---------------------------------------------------------------------

void TForm1::CreateActions() {
    // Makes an action owned by the window. The object name is the identifier other code can find
    // it by; the shortcut is set only when one is given.
    auto make = [this](const char* name, const QString& text, const QKeySequence& keys = {}) {
        auto* a = new QAction(text, this);
        a->setObjectName(name);
        if (!keys.isEmpty()) a->setShortcut(keys);
        return a;
    };
    New = make("New", QStringLiteral("Очистить"), QKeySequence("Ctrl+N"));
    New->setToolTip(QStringLiteral("Очистить текущую форму шаблона"));
    New->setIcon(QIcon(":/icons/new.svg"));
    Open = make("Open", QStringLiteral("Открыть"), QKeySequence("Ctrl+O"));
    Open->setToolTip(QStringLiteral("Открыть шаблон"));
    Open->setIcon(QIcon(":/icons/open.svg"));
    Save = make("Save", QStringLiteral("Сохранить"), QKeySequence("Ctrl+S"));
    Save->setToolTip(QStringLiteral("Сохранить в виде битовых изображений"));
    Save->setIcon(QIcon(":/icons/save.svg"));
    SaveAs = make("SaveAs", QStringLiteral("Сохранить как ..."), QKeySequence("Shift+Ctrl+S"));
    miExport = make("miExport", QStringLiteral("<-- Экспорт -->"));
    miImport = make("miImport", QStringLiteral("--> Импорт <--"));
    miReWrite = make("miReWrite", QStringLiteral("Перезаписать"));
    miExit = make("miExit", QStringLiteral("Выход"), QKeySequence("Alt+F4"));
    EditRecord = make("EditRecord", QStringLiteral("Редактор записей"));
    EditBase = make("EditBase", QStringLiteral("Редактор разделов"));
    LeftJustify = make("LeftJustify", QStringLiteral("По левому краю"));
    CenterJustify = make("CenterJustify", QStringLiteral("По центру"));
    RightJustify = make("RightJustify", QStringLiteral("По правому краю"));
    Font = make("Font", QStringLiteral("Шрифт"));
    Build = make("Build", QStringLiteral("Заполнить шаблон"));
    Build->setToolTip(QStringLiteral("Заполнить поля текущего шаблона"));
    Build->setIcon(QIcon(":/icons/build.svg"));
    TemplateBuilder = make("TemplateBuilder", QStringLiteral("Редактор шаблонов"));
    TemplateBuilder->setToolTip(QStringLiteral("Редактор шаблонов"));
    TemplateBuilder->setIcon(QIcon(":/icons/builder.svg"));
    miLoadGame = make("miLoadGame", QStringLiteral("Загрузить"));
    miTestGame = make("miTestGame", QStringLiteral("Тестирование"));
    miSaveResult = make("miSaveResult", QStringLiteral("Сохранить результат"));
    // Cyrillic letters from the keys of a Latin layout, by their place on a Russian keyboard.
    miLatinTyping = make("miLatinTyping", QStringLiteral("Русские буквы на латинской раскладке"));
    // No handler is connected here: the check mark itself is the setting, and it is on at every
    // start.
    miLatinTyping->setCheckable(true);
    miLatinTyping->setChecked(true);
    Help = make("Help", QStringLiteral("Помощь"), QKeySequence(Qt::Key_F1));
    AboutProgram = make("AboutProgram", QStringLiteral("О программе"));

    // Commands that replace or change the board are ignored while it is busy.
    auto board = [this](QAction* a, void (TForm1::*handler)()) {
        connect(a, &QAction::triggered, this, [this, handler] { BoardCommand([this, handler] { (this->*handler)(); }); });
    };
    // These commands run even while the board is busy, so leaving the program, the help or the
    // text alignment stay available during a fill. A command that replaces or changes the board
    // belongs to the other helper.
    auto plain = [this](QAction* a, void (TForm1::*handler)()) {
        connect(a, &QAction::triggered, this, [this, handler] { Command([this, handler] { (this->*handler)(); }); });
    };
    board(New, &TForm1::NewClick);
    board(Open, &TForm1::LoadTemplateClick);
    board(Save, &TForm1::SaveClick);
    board(SaveAs, &TForm1::SaveAsClick);
    board(miExport, &TForm1::miExportClick);
    board(miImport, &TForm1::miImportClick);
    board(miReWrite, &TForm1::miReWriteClick);
    board(EditRecord, &TForm1::EditRecordClick);
    board(Build, &TForm1::BuildClick);
    board(miLoadGame, &TForm1::miLoadGameClick);
    board(miTestGame, &TForm1::miTestGameClick);
    board(miSaveResult, &TForm1::miSaveResultClick);
    plain(miExit, &TForm1::miExitClick);
    plain(EditBase, &TForm1::EditBaseClick);
    plain(LeftJustify, &TForm1::LeftJustifyClick);
    plain(CenterJustify, &TForm1::CenterJustifyClick);
    plain(RightJustify, &TForm1::RightJustifyClick);
    plain(Font, &TForm1::FontClick);
    plain(TemplateBuilder, &TForm1::TemplateBuilderClick);
    plain(Help, &TForm1::HelpClick);
    plain(AboutProgram, &TForm1::AboutProgramClick);
    // Has to run before CreateMenus, which puts miPrint and the export actions into the file menu.
    CreatePrintActions();
}

void TForm1::CreateMenus() {
    QMenu* file = menuBar()->addMenu(QStringLiteral("Файл"));
    file->setObjectName("FileMenu");
    file->addAction(New);
    file->addAction(Open);
    file->addSeparator();
    file->addAction(Save);
    file->addAction(SaveAs);
    file->addSeparator();
    QMenu* project = file->addMenu(QStringLiteral("Проэкт"));
    // A submenu is represented by its menu action. Keeping that pointer allows the whole submenu
    // to be named or disabled like a single command, as UpdateActions does with miExportTo.
    miProject = project->menuAction();
    miProject->setObjectName("miProject");
    project->addAction(miExport);
    project->addSeparator();
    project->addAction(miImport);
    project->addAction(miReWrite);
    file->addSeparator();
    file->addAction(miPrint);
    QMenu* exportTo = file->addMenu(QStringLiteral("Экспорт"));
    miExportTo = exportTo->menuAction();
    miExportTo->setObjectName("miExportTo");
    for (QAction* a : {miExportPdf, miExportSvg, miExportPng, miExportIpuz}) exportTo->addAction(a);
    file->addSeparator();
    file->addAction(miExit);
    file->setDefaultAction(miExit);

    QMenu* edit = menuBar()->addMenu(QStringLiteral("Правка"));
    edit->setObjectName("EditMenu");
    edit->addAction(EditRecord);
    edit->addAction(EditBase);

    QMenu* format = menuBar()->addMenu(QStringLiteral("Формат"));
    format->setObjectName("FormatMenu");
    QMenu* alignment = format->addMenu(QStringLiteral("Выравнивание"));
    Alignment = alignment->menuAction();
    Alignment->setObjectName("Alignment");
    alignment->addAction(LeftJustify);
    alignment->addAction(CenterJustify);
    alignment->addAction(RightJustify);
    format->addAction(Font);
    format->addSeparator();
    QMenu* fillParam = format->addMenu(QStringLiteral("Параметры заполнения"));
    FillParam = fillParam->menuAction();
    FillParam->setObjectName("FillParam");
    QMenu* theme = fillParam->addMenu(QStringLiteral("Раздел"));
    Theme = theme->menuAction();
    Theme->setObjectName("Theme");
    // Exclusive, so checking one section unchecks the previous one and one section at a time
    // counts as chosen.
    SectionItems = new QActionGroup(this);
    SectionItems->setExclusive(true);
    for (const core::SectionInfo& s : core::Sections) {
        QAction* item = theme->addAction(QString::fromUtf8(s.Caption));
        // The object name is more than a label: ItemThemeClick builds the section's file name from
        // it. Changing it makes the program look for another file.
        item->setObjectName(s.Name);
        item->setCheckable(true);
        SectionItems->addAction(item);
    }
    // The group's triggered signal comes from a user's choice, not from setChecked. FormShow can
    // therefore tick the first item without running ItemThemeClick.
    connect(SectionItems, &QActionGroup::triggered, this, [this](QAction* item) { ItemThemeClick(item); });
    CreateFillMethodMenu(fillParam);

    BuilderMenu = menuBar()->addMenu(QStringLiteral("Построитель"));
    BuilderMenu->setObjectName("BuilderMenu");
    BuilderMenu->addAction(Build);
    BuilderMenu->addSeparator();
    BuilderMenu->addAction(TemplateBuilder);
    // Ctrl+B opens the builder menu, as its menu title's shortcut.
    auto* builderKey = new QShortcut(QKeySequence("Ctrl+B"), this);
    connect(builderKey, &QShortcut::activated, this,
            [this] { menuBar()->setActiveAction(BuilderMenu->menuAction()); });

    QMenu* game = menuBar()->addMenu(QStringLiteral("Игра"));
    game->setObjectName("GameMenu");
    game->addAction(miLoadGame);
    game->addAction(miTestGame);
    game->addSeparator();
    game->addAction(miSaveResult);
    game->addSeparator();
    game->addAction(miLatinTyping);

    QMenu* help = menuBar()->addMenu(QStringLiteral("Справка"));
    help->setObjectName("HelpMenu");
    help->addAction(Help);
    help->addSeparator();
    help->addAction(AboutProgram);
}

void TForm1::CreateToolBar() {
    ToolBar1 = addToolBar(QStringLiteral("ToolBar1"));
    ToolBar1->setObjectName("ToolBar1");
    ToolBar1->setMovable(false);
    ToolBar1->setFloatable(false);
    ToolBar1->setToolButtonStyle(Qt::ToolButtonIconOnly);
    ToolBar1->setIconSize(QSize(20, 20));
    ToolBar1->setFixedHeight(26);
    // Together with the hidden toggle action below, this leaves the user no context menu through
    // which the tool bar could be switched off.
    ToolBar1->setContextMenuPolicy(Qt::PreventContextMenu);
    ToolBar1->toggleViewAction()->setVisible(false);
    auto add = [this](QAction* a, const char* name) {
        ToolBar1->addAction(a);
        // The button exists only once the action has been added, so the name is given after
        // addAction.
        ToolBar1->widgetForAction(a)->setObjectName(name);
    };
    add(New, "TBNew");
    add(Open, "TBOpen");
    add(Save, "TBSave");
    ToolBar1->addSeparator();
    add(TemplateBuilder, "TBBuilder");
    ToolBar1->addSeparator();
    add(Build, "TBBuild");
}

void TForm1::CreateStatusBar() {
    StatusBar1 = new QStatusBar;
    StatusBar1->setObjectName("StatusBar1");
    StatusBar1->setSizeGripEnabled(false);
    StatusBar1->setFixedHeight(20);
    setStatusBar(StatusBar1);
    // Fixed widths, placed by hand and not by the status bar's layout. The panels start at 0, 130
    // and 250, and the progress bar made later in FormShow starts behind them at 253.
    const int widths[3] = {130, 120, 3};
    int left = 0;
    for (int i = 0; i < 3; ++i) {
        auto* panel = new QLabel(StatusBar1);
        panel->setObjectName(QString("StatusPanel%1").arg(i));
        panel->setAlignment(Qt::AlignCenter);
        panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        panel->setGeometry(left, 1, widths[i], StatusBar1->height() - 1);
        StatusPanels[i] = panel;
        left += widths[i];
    }
    CreateStopButton();
    // Installed last, when all three panels and the stop button have been set up, because the
    // filter resizes the panels and calls FormCanResize.
    StatusBar1->installEventFilter(this);
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
    if (watched == StatusBar1 && event->type() == QEvent::Resize) {
        // The panels lie outside the status bar's layout and would not follow its height by
        // themselves. Their widths stay; with a bar 20 pixels high they become 19 high, below a
        // top margin of 1.
        for (QLabel* p : StatusPanels) p->resize(p->width(), StatusBar1->height() - 1);
        FormCanResize();
    } else if (watched == ScrollBox && event->type() == QEvent::Resize && CurtainPanel && !curtainAnimation_) {
        // Keeps a resting curtain over the board when the pane changes size. While the curtain
        // animation runs this is skipped, so that the two do not both set its geometry.
        CurtainPanel->setGeometry(0, 0, ScrollBox->width() - 4, ScrollBox->height() - 4);
    }
    // The event is only observed, never consumed: the base class decides, and the watched widget
    // still handles its own resize.
    return QMainWindow::eventFilter(watched, event);
}

// --- command states ---------------------------------------------------------------

void TForm1::ApplyCommandEvent(core::CommandEvent event) {
    // The document holds the states and the window only mirrors them, so the actions are refreshed
    // right after the change. Code inside EditDocument can call the document's method directly,
    // since the refresh follows there anyway.
    doc_.ApplyCommandEvent(event);
    UpdateActions();
}

// Copies the document's command states to the actions. Actions not named here, such as Open or
// miImport, are not governed by these states and stay as they are.
void TForm1::UpdateActions() {
    const core::CommandStates& s = doc_.States;
    New->setEnabled(s.New);
    Save->setEnabled(s.Save);
    SaveAs->setEnabled(s.SaveAs);
    Build->setEnabled(s.Build);
    EditRecord->setEnabled(s.EditRecord);
    miExport->setEnabled(s.miExport);
    // Printing and the export formats write the crossword as "Сохранить как ..." does.
    for (QAction* a : {miPrint, miExportTo, miExportPdf, miExportSvg, miExportPng, miExportIpuz})
        if (a) a->setEnabled(s.SaveAs);
    miReWrite->setEnabled(s.miReWrite);
    miTestGame->setEnabled(s.miTestGame);
    miSaveResult->setEnabled(s.miSaveResult);
}

void TForm1::Command(const std::function<void()>& handler) { RunCommand(this, dialogs, handler); }

// A busy board makes the command a silent no-op: it is neither queued nor reported, so a caller
// must not count on the handler having run.
void TForm1::BoardCommand(const std::function<void()>& handler) {
    if (IsBusy()) return;
    RunCommand(this, dialogs, handler);
}

// --- the document -----------------------------------------------------------------

void TForm1::EditDocument(const std::function<void(core::Crossword&)>& edit) {
    // The guard's destructor refreshes the window on both ways out, normal return and exception,
    // and the exception then travels on to the caller. In FormShow, for example, an unreadable
    // header leaves the guard first and is then caught and kept as a start message.
    struct Show {
        TForm1& f;
        ~Show() { f.ShowDocument(); }  // what changed before a failure is shown too
    } show{*this};
    edit(doc_);
}

void TForm1::ShowDocument() {
    ShowLetters();
    ShowQuestionLines();
    UpdateActions();
}

// The memo shows the document's question lines; it is set again only when
// they changed, so its scroll position stays otherwise.
void TForm1::ShowQuestionLines() {
    // An empty shownLines_ means that the memo must be loaded whatever it holds. NewClick resets
    // it for that purpose, so even identical lines are set again.
    if (shownLines_ && *shownLines_ == doc_.QuestionLines) return;
    QStringList text;
    for (const std::string& line : doc_.QuestionLines) text << FromCp1251(line);
    Question->setPlainText(text.join('\n'));
    // setPlainText replaces the whole text, so the chosen alignment has to be applied to the new
    // paragraphs each time.
    ApplyQuestionFormat();
    shownLines_ = doc_.QuestionLines;
}

// Works through its own cursor on the memo's document, so the user's cursor and selection are not
// moved. Merging changes the alignment alone and keeps the other paragraph settings.
void TForm1::ApplyQuestionFormat() {
    QTextCursor cursor(Question->document());
    cursor.select(QTextCursor::Document);
    QTextBlockFormat format;
    format.setAlignment(questionAlignment_);
    cursor.mergeBlockFormat(format);
}

// Read from the disk at each call, so an edited Def.txt takes effect at the next open or New. A
// read failure reaches the caller as an exception.
std::vector<std::string> TForm1::QuestionHeader() const {
    return core::ReadTextLines((ProgramFolder + "Def.txt").toStdString());
}

// --- start ------------------------------------------------------------------------

void TForm1::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // A window gets a show event again after it was hidden, but the start must run once: a second
    // FormShow would reset the board size and the question lines.
    if (shown_) return;
    shown_ = true;
    if (QScreen* screen = ScreenAtHand(); screen && !restoredGeometry_) {
        // The frame includes the title bar and borders, so the window is centred as the user sees
        // it; move also takes the frame's corner, not that of the inner area.
        QRect frame = frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
    FormShow();
}

// --- size, position and splitter, kept between runs -----------------------------------

QSettings ProgramSettings() {
    // ~/.config/Tavrimo/Tavrimo.conf (or under $XDG_CONFIG_HOME).
    return QSettings(QStringLiteral("Tavrimo"), QStringLiteral("Tavrimo"));
}

// Prefers the screen under the mouse pointer and falls back to the primary one. The result can be
// null, so callers test it.
QScreen* TForm1::ScreenAtHand() const {
    if (QScreen* under = QGuiApplication::screenAt(QCursor::pos())) return under;
    return QGuiApplication::primaryScreen();
}

void TForm1::SetDefaultGeometry() {
    // Room for a board of 23 columns and for the questions beside it, as far
    // as the screen allows; on a narrow screen both panes share the width.
    const int questionWidth = 420;
    // Board 600, splitter handle 5, questions 420 and 40 to spare give 1065 x 760, cut to nine
    // tenths of the available screen area.
    QSize size(600 + 5 + questionWidth + 40, 760);
    if (QScreen* screen = ScreenAtHand()) size = size.boundedTo(screen->availableGeometry().size() * 9 / 10);
    resize(size);
    // The board gets up to 600 pixels, but at least half the window. At 1065 wide: min(600, 640)
    // is 600, more than the half of 532, so 600. At 720 wide: min(600, 295) is 295, less than the
    // half of 360, so 360, and the questions get 355.
    const int board = std::max(size.width() / 2, std::min(600, size.width() - 5 - questionWidth));
    Splitter1->setSizes({board, size.width() - board - 5});
}

// Returns true only when a saved geometry exists and Qt accepts it. The splitter state is restored
// only together with it, since its pane sizes belong to that window size; otherwise the defaults
// stand.
bool TForm1::RestoreWindowSettings() {
    QSettings settings = ProgramSettings();
    const QByteArray geometry = settings.value("MainWindow/Geometry").toByteArray();
    const bool restored = !geometry.isEmpty() && restoreGeometry(geometry);
    if (restored) Splitter1->restoreState(settings.value("MainWindow/Splitter").toByteArray());
    return restored;
}

void TForm1::SaveWindowSettings() {
    QSettings settings = ProgramSettings();
    settings.setValue("MainWindow/Geometry", saveGeometry());
    settings.setValue("MainWindow/Splitter", Splitter1->saveState());
    // Writes the settings out now, without waiting for the event loop, which may be about to end.
    settings.sync();
}

void TForm1::FormShow() {
    platform::ActivateRussianKeyboardLayout();
    doc_.Board.ColCount = 1;
    doc_.Board.RowCount = 1;
    // Made here and not in the constructor, so FormCanResize has to cope with a null pointer for
    // resizes that come earlier.
    if (!FillProgressBar) {
        FillProgressBar = new QProgressBar(StatusBar1);
        FillProgressBar->setObjectName("FillProgressBar");
        FillProgressBar->setRange(0, 100);
        FillProgressBar->setValue(0);
        FillProgressBar->setTextVisible(false);
        int left = 0;
        for (QLabel* p : StatusPanels) left += p->width();
        FillProgressBar->setGeometry(left, 2, StatusBar1->width() - left, StatusBar1->height() - 2);
        FillProgressBar->show();
    }
    // Ticks the item without triggering it, so neither path nor status text is set by this;
    // CheckSectionFile does both. It uses Base/General.bs with the first item's caption, so that
    // section has to stay first in core::Sections.
    SectionItems->actions().first()->setChecked(true);
    // A missing header is reported; the start goes on without it. The
    // messages of the start wait until the window is on the screen.
    startMessages_.clear();
    try {
        EditDocument([this](core::Crossword& doc) { doc.QuestionLines = QuestionHeader(); });
    } catch (const std::exception& e) {
        startMessages_ << QString::fromUtf8(e.what());
    }
    CheckSectionFile();
    OpenDialogFolder = ProgramFolder + "Templates";
    // An installed program's folder is read-only: pictures go to the home folder first.
    SaveDialogFolder = Data.Installed ? QDir::homePath() : ProgramFolder + "Templates";
    if (!parameters_.isEmpty() || !startMessages_.isEmpty()) {
        // Busy until then, so that no other command replaces the board first.
        ++busy_;
        // A delay of zero lets FormShow return to the event loop first. The busy count raised
        // above is lowered once, in ContinueStartWhenPainted.
        QTimer::singleShot(0, this, [this] { ContinueStartWhenPainted(0); });
    }
}

// Calls itself again through a timer, with tries counting the rounds, until the window is exposed.
// It then shows the collected messages and opens the template named by the parameters.
void TForm1::ContinueStartWhenPainted(int tries) {
    // The window is shown before it is on the screen: a box shown from
    // FormShow would stand alone, with no main window behind it.
    QWindow* window = windowHandle();
    // At most 200 rounds of 10 ms, about two seconds. After that the start goes on even if the
    // window never reports itself exposed, otherwise busy_ would stay raised and block the board
    // commands for good.
    if (window && !window->isExposed() && tries < 200) {
        QTimer::singleShot(10, this, [this, tries] { ContinueStartWhenPainted(tries + 1); });
        return;
    }
    repaint();
    // Must come before the BoardCommand below, which would drop the open while the count is above
    // zero.
    --busy_;
    // Copied and cleared before the first box appears, because a modal box runs its own event loop
    // and the member should not still hold messages already being shown.
    const QStringList messages = startMessages_;
    startMessages_.clear();
    for (const QString& text : messages) dialogs.ShowMessage(this, Dialogs::Kind::Error, text);
    if (!parameters_.isEmpty()) {
        const QString file = parameters_.join(QString());
        BoardCommand([this, file] { OpenTemplateFile(file); });
    }
}

// The path is set before the test and stays set when the file cannot be opened. The failure only
// adds a start message and leaves the section panel of the status bar empty.
void TForm1::CheckSectionFile() {
    currentSectionFile_ = "Base/General.bs";
    CurrentSectionPath = QString::fromStdString(Data.ReadPath(currentSectionFile_));
    // Opened only to find out whether it can be read; nothing is read from it here.
    QFile file(CurrentSectionPath);
    if (!file.open(QIODevice::ReadOnly)) {
        startMessages_ << QString::fromUtf8(core::MissingSectionMessage(CurrentSectionPath.toStdString()));
        return;
    }
    file.close();
    StatusPanels[0]->setText(SectionItems->actions().first()->text());
}

// --- open, New, leaving ------------------------------------------------------------

bool TForm1::ConfirmReplacing(const char* pictureText, const char* gameText, const char* importText) {
    // The three conditions are evaluated together, then asked about in this order. With an unsaved
    // game and an unsaved import the user sees two questions, and a No to the first ends it
    // without the second.
    const std::pair<bool, const char*> questions[] = {
        {PictureUnsaved(), pictureText}, {GameUnsaved(), gameText}, {ImportUnsaved(), importText}};
    for (const auto& [unsaved, text] : questions)
        if (unsaved && !dialogs.AskYesNo(this, Dialogs::Kind::Warning, QString::fromUtf8(text))) return false;
    return true;
}

namespace {

const char* const OpenPictureQuestion =
    "Шаблон не был сохранен в битовые образы.\r  Подтверждаете загрузку нового шаблона?";
const char* const OpenGameQuestion = "    Текущая игра не была сохранена.\rПодтверждаете загрузку нового шаблона?";
const char* const OpenImportQuestion =
    " Импортированный файл не был сохранен.\rПодтверждаете загрузку нового шаблона?";

}  // namespace

void TForm1::LoadTemplateClick() {
    // Asked before the file dialog, so a refusal costs no file choice. Cancelling the dialog
    // afterwards leaves the document untouched too.
    if (!ConfirmReplacing(OpenPictureQuestion, OpenGameQuestion, OpenImportQuestion)) return;
    std::optional<QString> chosen = dialogs.OpenFile(this, OpenDialogFolder, TemplateFilter);
    if (!chosen) return;
    OpenTemplate(*chosen);
}

void TForm1::OpenTemplateFile(const QString& path) {
    if (!ConfirmReplacing(OpenPictureQuestion, OpenGameQuestion, OpenImportQuestion)) return;
    OpenTemplate(path);
}

// The question header and the template are read and checked into a new
// document first: a file that cannot be read leaves the shown crossword as it was.
void TForm1::OpenTemplate(const QString& path) {
    // A relative name (from the command line) is fixed against the current
    // folder now: the path is written into exported projects.
    const QString templatePath = QFileInfo(path).absoluteFilePath();
    // Reading throws on failure, so OpenBoard and the status text below are reached only with a
    // complete document. The file name in the status bar thus changes only after the board has.
    core::Crossword doc = core::OpenTemplate(templatePath.toStdString(), QuestionHeader());
    OpenBoard(std::move(doc), core::CommandEvent::TemplateOpened);
    StatusPanels[1]->setText(QFileInfo(templatePath).fileName());
}

void TForm1::NewClick() {
    if (PictureUnsaved() &&
        !dialogs.AskYesNo(this, Dialogs::Kind::Warning, QStringLiteral("Все поля будут очищены. Подтверждаете?")))
        return;
    // Edits the existing document in place, without OpenBoard, so the board view is not rebuilt
    // and no curtain appears.
    EditDocument([this](core::Crossword& doc) {
        shownLines_.reset();  // the memo is loaded afresh, as by an open
        doc.Board.ClearLetters();
        // Emptied before the header is read: if that read fails, the guard in EditDocument shows
        // an empty memo and not the old questions.
        doc.QuestionLines.clear();
        doc.QuestionLines = QuestionHeader();
        doc.OutputFolder.clear();
        doc.ApplyCommandEvent(core::CommandEvent::NewConfirmed);
        doc.BoardFilled = false;
    });
}

void TForm1::miExitClick() {
    // Saved here because ending the event loop with exit sends the window no close event, so
    // closeEvent would not do it.
    SaveWindowSettings();
    if (Terminate) Terminate();
    else QCoreApplication::exit(0);
}

// Asks about an unsaved game, then an unsaved import; the first No keeps the window open. It
// changes nothing itself, so closeEvent can act on the answer.
bool TForm1::FormCloseQuery() {
    if (GameUnsaved() &&
        !dialogs.AskYesNo(this, Dialogs::Kind::Warning,
                          QStringLiteral("Текущая игра не была сохранена!\rПодтверждаете закрытие формы?")))
        return false;
    if (ImportUnsaved() &&
        !dialogs.AskYesNo(this, Dialogs::Kind::Warning,
                          QStringLiteral("Импортированный файл не был сохранен!\r      Подтверждаете закрытие формы?")))
        return false;
    return true;
}

void TForm1::closeEvent(QCloseEvent* event) {
    if (FormCloseQuery()) {
        SaveWindowSettings();
        StopRunningFill();  // closing does not wait for a search
        // Set once the close is certain, so a fill that still finishes afterwards shows nothing.
        // The thread itself is waited for in the destructor.
        closing_ = true;
        event->accept();
    } else {
        event->ignore();
    }
}

// --- sections, formatting, other windows, help ---------------------------------------

void TForm1::ItemThemeClick(QAction* item) {
    // The object name becomes the file name, so an item named General gives "Base/General.bs". The
    // relative name is kept beside the full path that ReadPath finds for it in the data folders.
    currentSectionFile_ = "Base/" + item->objectName().toStdString() + ".bs";
    CurrentSectionPath = QString::fromStdString(Data.ReadPath(currentSectionFile_));
    StatusPanels[0]->setText(item->text());
}

void TForm1::LeftJustifyClick() {
    // Remembered in the member and not only applied, because ShowQuestionLines uses it again for
    // each newly loaded text.
    questionAlignment_ = Qt::AlignLeft;
    ApplyQuestionFormat();
}

void TForm1::CenterJustifyClick() {
    questionAlignment_ = Qt::AlignHCenter;
    ApplyQuestionFormat();
}

void TForm1::RightJustifyClick() {
    questionAlignment_ = Qt::AlignRight;
    ApplyQuestionFormat();
}

void TForm1::FontClick() {
    Dialogs::FontChoice current{Question->font(), Question->palette().color(QPalette::Text)};
    std::optional<Dialogs::FontChoice> chosen = dialogs.ChooseFont(this, current);
    if (!chosen) return;
    // Font and colour are set on the widget and not on the text, so they also hold for questions
    // loaded later.
    Question->setFont(chosen->font);
    QPalette pal = Question->palette();
    pal.setColor(QPalette::Text, chosen->color);
    Question->setPalette(pal);
}

void TForm1::TemplateBuilderClick() {
    // The pointer is a QPointer: it is null before an editor is set and becomes null again if the
    // dialog is destroyed, and the command then does nothing. exec returns when the dialog closes.
    if (templateEditor_) templateEditor_->exec();
}

void TForm1::EditBaseClick() {
    if (sectionEditor_) sectionEditor_->exec();
}

void TForm1::AboutProgramClick() { About->exec(); }

// The help is shown in the program's own window: the desktop's opener may
// have no program for rich text and then shows nothing at all.
void TForm1::HelpClick() {
    // Made at the first use and kept for later ones; as a QPointer it turns null if the window is
    // destroyed, and a new one is made. The page is loaded afresh at each call.
    if (!helpWindow_) helpWindow_ = new platform::THelpWindow(this);
    helpWindow_->Load(ProgramFolder + "Help.html");
    helpWindow_->show();
    // show does nothing for a window that is already open, so it is also brought to the front and
    // given the focus.
    helpWindow_->raise();
    helpWindow_->activateWindow();
}

void TForm1::FormCanResize() {
    // "Стоп" takes the right end of the status bar while it is shown.
    int right = StatusBar1->width();
    // The button is placed even while hidden, ready to be shown, but takes room only when visible.
    // In a bar 1065 wide with the progress bar at 253, the progress bar is 812 wide without the
    // button and 752 with it.
    if (StopFill) {
        StopFill->setGeometry(right - 60, 1, 60, StatusBar1->height() - 1);
        if (!StopFill->isHidden()) right -= 60;
    }
    if (FillProgressBar)
        FillProgressBar->setGeometry(FillProgressBar->x(), 2, right - FillProgressBar->x(), StatusBar1->height() - 2);
}
