// The main window driven as a user would: start, open, New, fill, the
// confirmations, closing, command states, board view, formatting, help.
#include <QAction>
#include <QActionGroup>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFontDialog>
#include <QFontInfo>
#include <QLocale>
#include <QLabel>
#include <QMessageBox>
#include <QMimeDatabase>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QScrollBar>
#include <QSet>
#include <QSettings>
#include <QSplitter>
#include <QTextBrowser>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QWindow>
#include <QtTest>
#include <memory>

#include "helpers/FakeDialogs.h"
#include "helpers/MainWindow.h"
#include "helpers/Memo.h"
#include "helpers/ProgramDir.h"
#include "Tavrimo.h"
#include "core/cp1251.h"
#include "core/fill.h"
#include "core/section.h"
#include "platform/Platform.h"

namespace {

using namespace testdata;

// The memo when it holds no questions: at the start, after an open and after New.
const QStringList HeaderLines = {"ПО ГОРИЗОНТАЛИ:", "", "-----", "ПО ВЕРТИКАЛИ:"};

// The "\r" and the run of spaces belong to the message and are compared exactly.
QString FillMessage(int percent) {
    return "Используя имеющуюся БД вопросов удалось заполнить \r                            " +
           QString::number(percent) + "% полей шаблона!";
}

// Number buttons are told by the "PN" prefix of their names. The search stays inside BoardArea, so
// push buttons elsewhere in the window are not counted.
QList<QPushButton*> NumberButtonsOf(const TForm1& f) {
    QList<QPushButton*> all;
    for (QPushButton* b : f.BoardArea->findChildren<QPushButton*>())
        if (b->objectName().startsWith("PN")) all << b;
    return all;
}

// Each command with its tool button (when it has one) and its flag.
struct CommandRow {
    // The object name of the action, which findChild looks up.
    const char* action;
    // Null when the command has no button on the tool bar; a test must check this before looking
    // the button up.
    const char* toolButton;
    // A pointer to member, so that one loop can read the matching flag from any CommandStates
    // value.
    bool core::CommandStates::*flag;
};
const CommandRow Commands[] = {
    {"New", "TBNew", &core::CommandStates::New},
    {"Save", "TBSave", &core::CommandStates::Save},
    {"SaveAs", nullptr, &core::CommandStates::SaveAs},
    {"Build", "TBBuild", &core::CommandStates::Build},
    {"EditRecord", nullptr, &core::CommandStates::EditRecord},
    {"miExport", nullptr, &core::CommandStates::miExport},
    {"miReWrite", nullptr, &core::CommandStates::miReWrite},
    {"miTestGame", nullptr, &core::CommandStates::miTestGame},
    {"miSaveResult", nullptr, &core::CommandStates::miSaveResult},
};

}  // namespace

// Each test makes its own window with the helpers of the base class and answers its dialogs from
// queues filled in advance. An answer has to be queued before the action that asks for it, since
// most actions ask while they are being triggered.
class TestMainWindow : public MainWindowTest {
    Q_OBJECT

private slots:
    void init() {
        Reset();
        // A global that the help test points at a lambda over its own locals. When that test fails
        // early it does not reach its own reset, so the next test starts with it cleared here.
        platform::DocumentOpener = nullptr;
        QSettings("Tavrimo", "Tavrimo").clear();  // every test starts fresh
    }
    void cleanup() { Verify(); }

    void qtBoxesSpeakRussian() {
        // Must come before the box is made, since the box takes its button texts when the buttons
        // are added.
        QVERIFY(InstallRussianQtTexts());
        QMessageBox box(QMessageBox::Warning, "", "", QMessageBox::Yes | QMessageBox::No);
        // The ampersand marks the keyboard shortcut in a button's text and may stand anywhere in
        // it.
        QCOMPARE(box.button(QMessageBox::Yes)->text().remove('&'), QString("Да"));
        QCOMPARE(box.button(QMessageBox::No)->text().remove('&'), QString("Нет"));
        // Texts that follow the default locale, such as the file types in the
        // file dialogs, are Russian whatever the system's language.
        QCOMPARE(QLocale().language(), QLocale::Russian);
        // The description is chosen by the default locale, not by the translations loaded for the
        // buttons, so it is checked separately.
        const QString type = QMimeDatabase().mimeTypeForName("text/plain").comment();
        QVERIFY2(type.startsWith(QString::fromUtf8("Текст")), qPrintable(type));
    }

    void fontDialogStartsWithTheMemoFont() {
        InstallRussianQtTexts();  // as the program runs: style names are translated
        auto f = Start();
        // The memo's font is named by an alias and sized in pixels; the
        // dialog must still show its real family, size and style, so that OK
        // without a change keeps the memo as it is.
        const QFont preset = FontDialogPreset(f->Question->font());
        auto dialog = MakeFontDialog(f.get(), preset);
        const QFont shown = dialog->currentFont();
        QCOMPARE(shown.family(), QFontInfo(f->Question->font()).family());
        QCOMPARE(shown.pointSize(), QFontInfo(f->Question->font()).pointSize());
        QVERIFY(shown.bold());
        QVERIFY(shown.italic());
        // The size went from pixels to points and back; 16 pixels must come out again or the memo
        // would change size on a plain OK.
        QCOMPARE(QFontInfo(shown).pixelSize(), 16);
    }

    void startWithoutTemplate() {
        auto f = Start();
        QVERIFY(dialogs.asked.empty());
        QCOMPARE(f->windowTitle(), QString("Tavrimo"));
        // All nine board commands are off, as there is no board yet.
        QCOMPARE(EnabledFlags(*f), QString("000000000"));
        // These commands do not depend on a template and must work in an empty window.
        for (const char* always : {"Open", "miImport", "miLoadGame", "TemplateBuilder", "EditBase", "LeftJustify",
                                   "Font", "Help", "AboutProgram", "miExit", "General"})
            QVERIFY2(f->findChild<QAction*>(always)->isEnabled(), always);
        QVERIFY(f->findChild<QAction*>("General")->isChecked());
        QCOMPARE(f->StatusPanels[0]->text(), QString("<Общий>"));
        QCOMPARE(MemoLines(*f), HeaderLines);
        // The progress bar sits right of the three panels and reaches the right edge.
        QVERIFY(f->FillProgressBar);
        QCOMPARE(f->FillProgressBar->x(), 130 + 120 + 3);
        // QRect::right() is x + width - 1, so a bar that touches the edge ends at the status bar's
        // width less 1.
        QCOMPARE(f->FillProgressBar->geometry().right(), f->StatusBar1->width() - 1);
        f->resize(1000, 600);
        // Lets the resize reach the status bar and the layout before the geometry is read again.
        QCoreApplication::processEvents();
        QCOMPARE(f->FillProgressBar->geometry().right(), f->StatusBar1->width() - 1);
        // The open dialog starts in Templates with the template filter.
        dialogs.fileAnswers.push_back(std::nullopt);
        f->Open->trigger();
        // The request is recorded as the kind of dialog, the starting folder and the filter. The
        // empty answer queued above cancels the dialog, so nothing is opened.
        QCOMPARE(dialogs.fileRequests, QStringList{"open:" + program->path() + "Templates|Файлы шаблонов (*.shab)"});
    }

    void startWithMissingSection() {
        // Removed before the window exists, so the start itself meets the missing file.
        QFile::remove(program->path() + "Base/General.bs");
        auto f = Start();
        Wait(*f);
        QCOMPARE(dialogs.TakeTexts(),
                 QStringList{"Не обнаружен файл " + program->path() + "Base/General.bs текущего раздела данных!"});
        QCOMPARE(f->StatusPanels[0]->text(), QString());
        // Filling reports the same text again and changes nothing.
        Open(*f, "Small.shab");
        f->Build->trigger();
        // Read right after the trigger without waiting: the missing section is noticed before a
        // fill is started, which is also why Build stays on and the timer is idle.
        QCOMPARE(dialogs.TakeTexts(),
                 QStringList{"Не обнаружен файл " + program->path() + "Base/General.bs текущего раздела данных!"});
        QVERIFY(f->Build->isEnabled());
        QVERIFY(!f->TimerForPrBar->isActive());
    }

    void startWithTwoParametersJoined() {
        // The two parts are put together with nothing between them: "Sm" and "all.shab" give
        // "Small.shab".
        auto f = Start({program->path() + "Templates/Sm", "all.shab"});
        Wait(*f);
        QVERIFY(dialogs.asked.empty());
        QVERIFY(dialogs.fileRequests.isEmpty());
        QCOMPARE(QString::fromStdString(f->Document().TemplatePath), program->path() + "Templates/Small.shab");
        QCOMPARE(f->StatusPanels[1]->text(), QString("Small.shab"));
        QCOMPARE(int(f->Document().Board.SlotCount), 6);
        // Six words but five numbers, because the across word and the down word that start in the
        // top left cell share number 1.
        QCOMPARE(NumberButtonsOf(*f).size(), 5);
        QVERIFY(f->Build->isEnabled());
    }

    // `missing` is a file to delete before the start, `parameters` the command line. Each row must
    // lead to exactly one error message.
    void startUpMessagesShowOverThePaintedWindow_data() {
        QTest::addColumn<QString>("missing");
        QTest::addColumn<QStringList>("parameters");
        QTest::newRow("bad template") << QString() << QStringList{program->path() + "Templates/Bad.shab"};
        QTest::newRow("missing template") << QString() << QStringList{program->path() + "Templates/None.shab"};
        QTest::newRow("missing section") << QString("Base/General.bs") << QStringList{};
        QTest::newRow("missing header") << QString("Def.txt") << QStringList{};
    }
    void startUpMessagesShowOverThePaintedWindow() {
        QFETCH(QString, missing);
        QFETCH(QStringList, parameters);
        // Written for every row, though one row opens it. The "x" stands where a cell code is
        // expected, so the template is refused.
        WriteFile(program->path() + "Templates/Bad.shab", "5\r\n1\t1\tx\t");
        if (!missing.isEmpty()) QFile::remove(program->path() + missing);
        // Made by hand instead of with Start(), because the paint counter and the onShow hook must
        // be in place before the window is shown.
        auto f = std::make_unique<TForm1>(dialogs, program->path());
        f->SetCommandLine(parameters);
        int boardPaints = 0;
        // Counts paint events and returns false, so that the board is still painted. It is
        // destroyed before the window, and Qt then drops it as a filter by itself.
        struct PaintCounter : QObject {
            int& count;
            PaintCounter(int& c) : count(c) {}
            bool eventFilter(QObject*, QEvent* e) override {
                if (e->type() == QEvent::Paint) ++count;
                return false;
            }
        } counter(boardPaints);
        // A scroll area is painted through its viewport; a filter on ScrollBox itself would miss
        // the board's paint events.
        f->ScrollBox->viewport()->installEventFilter(&counter);
        bool exposed = false;
        int paintsAtBox = 0;
        // Runs at the moment a message would appear. What it notes is the state behind the
        // message, which could not be told afterwards.
        dialogs.onShow = [&](const FakeDialogs::Asked&) {
            exposed = f->windowHandle() && f->windowHandle()->isExposed() && f->ScrollBox->isVisible();
            paintsAtBox = boardPaints;
        };
        f->show();
        // The message has to come from the event loop, which first runs in Wait below, or it would
        // appear over a window not painted yet.
        QVERIFY(dialogs.asked.empty());  // not from inside show()
        Wait(*f);
        QCOMPARE(dialogs.asked.size(), size_t(1));
        QCOMPARE(dialogs.asked[0].kind, Dialogs::Kind::Error);
        QVERIFY(exposed);
        QVERIFY(paintsAtBox > 0);
        QCOMPARE(f->StatusPanels[1]->text(), QString());
        // After each of the four failures the window is left as one without a template.
        QCOMPARE(EnabledFlags(*f), QString("000000000"));
    }

    void relativeParameterIsKeptAsAnAbsolutePath() {
        // The template's path goes into exported projects, which are read
        // later from wherever the program then runs.
        const QString before = QDir::currentPath();
        QDir::setCurrent(program->path() + "Templates");
        auto f = Start({"Small.shab"});
        Wait(*f);
        // Put back before the first check, because a failing QCOMPARE leaves the test at once and
        // later tests would run in the wrong folder.
        QDir::setCurrent(before);
        QCOMPARE(QString::fromStdString(f->Document().TemplatePath), program->path() + "Templates/Small.shab");
        QCOMPARE(f->StatusPanels[1]->text(), QString("Small.shab"));
    }

    void boardViewOfTinyTemplate() {
        auto f = Start();
        Open(*f, "Tiny.shab");
        // Tiny has three cells across and one more below the first, four in all.
        QCOMPARE(f->BoardArea->findChildren<QLabel*>(QRegularExpression("^Panel")).size(), 4);
        const QList<QPushButton*> buttons = NumberButtonsOf(*f);
        QCOMPARE(buttons.size(), 1);
        QCOMPARE(buttons[0]->objectName(), QString("PN0101"));
        QCOMPARE(buttons[0]->text(), QString("1"));
        // The button starts one pixel outside the panel on both sides, so its border lies over the
        // panel's.
        QCOMPARE(buttons[0]->geometry(), QRect(-1, -1, 24, 11));
        QCOMPARE(buttons[0]->parentWidget(), f->CellPanels[1][1]);
        // Names "Panel" + column*row + row, 25 x 25 at (column*25+10, row*25+10).
        struct { int c, r; const char* name; } cells[] = {{1, 1, "Panel11"}, {2, 1, "Panel21"}, {3, 1, "Panel31"},
                                                        {1, 2, "Panel22"}};
        // The name is the product of column and row, followed by the row: column 1, row 2 gives
        // "2" and "2", so Panel22. The position uses the plain column and row: column 3, row 1 is
        // at 85, 35.
        for (auto& cell : cells) {
            QLabel* p = f->CellPanels[cell.c][cell.r];
            QVERIFY(p);
            QCOMPARE(p->objectName(), QString(cell.name));
            QCOMPARE(p->geometry(), QRect(cell.c * 25 + 10, cell.r * 25 + 10, 25, 25));
            QVERIFY(p->isVisibleTo(f->BoardArea));
            QCOMPARE(p->text(), QString());
        }
        // There is no cell at column 2, row 2, although the panel of column 1, row 2 is the one
        // named Panel22.
        QVERIFY(!f->CellPanels[2][2]);
        QVERIFY(!f->CurtainPanel);
    }

    void numbersFollowScanOrderAndButtonsReachTheRecordEditor() {
        auto f = Start();
        Open(*f, "Small.shab");
        QStringList got;
        for (int r = 1; r <= 5; ++r)
            for (int c = 1; c <= 5; ++c)
                if (QPushButton* b = f->NumberButtons[c][r]) got << b->objectName() + "=" + b->text();
        // Numbers rise row by row from left to right. The name is the column and the row in two
        // digits each, so PN0301 is column 3, row 1 and carries number 2.
        QCOMPARE(got, (QStringList{"PN0101=1", "PN0301=2", "PN0501=3", "PN0103=4", "PN0105=5"}));
        // Cells of code 1 or 4 get a panel and no button.
        QVERIFY(f->CellPanels[3][3] && !f->NumberButtons[3][3]);
        QVERIFY(f->CellPanels[1][2] && !f->NumberButtons[1][2]);

        QList<QPushButton*> clicked;
        // Replaces what a click does, so the test sees which button arrives without opening an
        // editor.
        f->NumberButtonClicked = [&](QPushButton* b) { clicked << b; };
        QTest::mouseClick(f->NumberButtons[3][1], Qt::LeftButton);
        QCOMPARE(clicked, QList<QPushButton*>{f->NumberButtons[3][1]});
    }

    void gameDocumentIsShownWithButtonsOffAndRevealedAfterItsControls() {
        auto f = Start();
        Open(*f, "Small.shab");
        // A game puts its controls into the panels while the curtain still covers them.
        core::Crossword game = core::OpenTemplate((program->path() + "Templates/Small.shab").toStdString(), {});
        // A path here is what makes the document a game; without it the number buttons would stay
        // enabled.
        game.GamePath = (program->path() + "Main.cpr").toStdString();
        bool coveredAtBuilt = false;
        connect(f.get(), &TForm1::BoardViewBuilt, f.get(), [&] {
            // Asks for both: the curtain is up, and the panel already exists but is still hidden.
            // isVisibleTo leaves the state of the window around the board out of the answer.
            coveredAtBuilt = f->CurtainPanel && f->CurtainPanel->isVisible() && f->CellPanels[1][1] &&
                             !f->CellPanels[1][1]->isVisibleTo(f->BoardArea);
        });
        f->OpenBoard(game, core::CommandEvent::GameLoaded);
        // The signal comes from inside OpenBoard, so the flag is settled when the call returns. By
        // then the panels are shown, although the curtain may still be moving.
        QVERIFY(coveredAtBuilt);
        QVERIFY(f->CellPanels[1][1]->isVisibleTo(f->BoardArea));
        for (QPushButton* b : NumberButtonsOf(*f)) QVERIFY(!b->isEnabled());
        QVERIFY(f->Document().States.miTestGame);
        Wait(*f);
        // The curtain goes away in the event loop, after the board is complete.
        QVERIFY(!f->CurtainPanel);
    }

    void curtainCoversTheBoardWhileItIsRebuilt() {
        auto f = Start();
        Open(*f, "Small.shab");
        bool coveredWhileCleared = false;
        // The connection ends with `watch`, before the flag: the window's
        // destructor clears the board view once more.
        QObject watch;
        connect(f.get(), &TForm1::BoardViewCleared, &watch, [&] {
            // The curtain must cover the visible part of the board at the moment the old cells go;
            // up to four pixels less in height are accepted.
            coveredWhileCleared = f->CurtainPanel && f->CurtainPanel->isVisible() &&
                                  f->CurtainPanel->height() >= f->ScrollBox->height() - 4;
        });
        dialogs.fileRequests.clear();
        dialogs.fileAnswers.push_back(program->path() + "Templates/Tiny.shab");
        f->Open->trigger();
        QVERIFY(coveredWhileCleared);
        QVERIFY(f->CurtainPanel);  // still sliding away
        // While the curtain moves the window counts as busy, which is what makes the three
        // triggers below do nothing.
        QVERIFY(f->IsBusy());
        // Board commands are ignored meanwhile: no dialog, no question.
        f->Open->trigger();
        f->New->trigger();
        f->Build->trigger();
        // The one request is from the first open; the second trigger did not get as far as the
        // file dialog.
        QCOMPARE(dialogs.fileRequests.size(), 1);
        QVERIFY(dialogs.asked.empty());
        Wait(*f);
        QVERIFY(!f->CurtainPanel);
        // The member being null is not enough: the widget itself must be gone, or each open would
        // leave one more behind.
        QVERIFY(f->findChildren<QWidget*>("CurtainPanel").isEmpty());
    }

    void openCancelledOrRefusedChangesNothing() {
        auto f = Start();
        Open(*f, "Small.shab");
        // Leaves pictures that have not been saved, which is what makes an open ask for
        // confirmation.
        Fill(*f);
        dialogs.asked.clear();
        const auto letters = f->Document().Board.LetterGrid;
        const QStringList memo = MemoLines(*f);
        const QString flags = EnabledFlags(*f);
        // The address is kept to tell later whether the panels were rebuilt; a new board view
        // would have new widgets even with the same letters.
        QLabel* panel = f->CellPanels[1][1];
        dialogs.fileRequests.clear();

        dialogs.yesNoAnswers = {false};  // No to the first confirmation
        f->Open->trigger();
        dialogs.yesNoAnswers = {true};   // Yes, then cancel the dialog
        // An empty answer stands for a cancelled file dialog.
        dialogs.fileAnswers.push_back(std::nullopt);
        f->Open->trigger();
        QCOMPARE(dialogs.TakeTexts(),
                 (QStringList{"Шаблон не был сохранен в битовые образы.\r  Подтверждаете загрузку нового шаблона?",
                              "Шаблон не был сохранен в битовые образы.\r  Подтверждаете загрузку нового шаблона?"}));
        // The No ended the first attempt before the file dialog, so just the second attempt asked
        // for a file.
        QCOMPARE(dialogs.fileRequests.size(), 1);
        QVERIFY(f->Document().Board.LetterGrid == letters);
        QCOMPARE(MemoLines(*f), memo);
        QCOMPARE(EnabledFlags(*f), flags);
        QCOMPARE(f->CellPanels[1][1], panel);
    }

    // Questions come in the order picture, game, import, and the first No ends them. `asked` is
    // how many were shown by then, so "no to game" gives 2.
    void openConfirmations_data() {
        QTest::addColumn<bool>("game");
        QTest::addColumn<bool>("imported");
        QTest::addColumn<int>("noAt");  // which question is answered No (-1: none)
        QTest::addColumn<int>("asked");
        QTest::addColumn<bool>("opened");
        QTest::newRow("picture+game+import, all yes") << true << true << -1 << 3 << true;
        QTest::newRow("no to picture") << true << true << 0 << 1 << false;
        QTest::newRow("no to game") << true << true << 1 << 2 << false;
        QTest::newRow("no to import") << true << true << 2 << 3 << false;
        QTest::newRow("picture only") << false << false << -1 << 1 << true;
    }
    void openConfirmations() {
        QFETCH(bool, game);
        QFETCH(bool, imported);
        QFETCH(int, noAt);
        QFETCH(int, asked);
        QFETCH(bool, opened);
        auto f = imported ? StartImportedUnsaved() : StartFilled();
        if (game) TypeInGame(*f);
        // Yes to everything except question number noAt: with noAt = 1 the answers are Yes, No,
        // Yes, and with -1 all are Yes.
        for (int i = 0; i < 3; ++i) dialogs.yesNoAnswers.push_back(i != noAt);
        dialogs.fileAnswers.push_back(program->path() + "Templates/Tiny.shab");
        f->Open->trigger();
        Wait(*f);
        const QStringList all = {
            "Шаблон не был сохранен в битовые образы.\r  Подтверждаете загрузку нового шаблона?",
            "    Текущая игра не была сохранена.\rПодтверждаете загрузку нового шаблона?",
            " Импортированный файл не был сохранен.\rПодтверждаете загрузку нового шаблона?"};
        QStringList expected;
        // The picture question applies in every row, because both ways of starting leave a filled,
        // unsaved board.
        for (int i = 0; i < 3; ++i)
            if (i == 0 || (i == 1 && game) || (i == 2 && imported)) expected << all[i];
        // Cuts the full list after the question that was refused: the expected texts are its first
        // `asked` entries.
        QCOMPARE(dialogs.TakeTexts(), expected.mid(0, asked));
        // Answers behind a No were not used, nor was the file answer. They are dropped so that
        // they cannot reach a later dialog or count as left over.
        dialogs.yesNoAnswers.clear();
        dialogs.fileAnswers.clear();
        // Checks both outcomes at once: after a No the path must still be the old template's.
        QCOMPARE(QString::fromStdString(f->Document().TemplatePath).endsWith("Tiny.shab"), opened);
        if (opened) {
            // After a fill, an open leaves New and miExport as they were.
            QCOMPARE(EnabledFlags(*f), QString("100101000"));
            QCOMPARE(QString::fromStdString(f->Document().ImportedProjectPath), QString());
            QVERIFY(!f->Document().BoardFilled);
            QCOMPARE(MemoLines(*f), HeaderLines);
        }
    }

    void fillOnFixedSeedMatchesTheCoreAndReportsOnceAfterwards() {
        auto f = Start();
        Open(*f, "Small.shab");
        // What the core gives for the same template, section and seed.
        core::Board board;
        // The order matters: words are derived from the codes just read, and sorted afterwards.
        // The order of the words decides which random number goes to which word, so another order
        // would fill the board differently.
        board.ReadTemplate((program->path() + "Templates/Small.shab").toStdString());
        board.DeriveSlots();
        board.SortSlots();
        core::Section section = core::ReadSection((program->path() + "Base/General.bs").toStdString());
        // The window's own fill must draw from the same seed, 7, or the two boards would differ
        // for no fault of the window.
        core::SeededRandom random(7);
        // std::ref passes the generator itself, since handing it over plainly would copy it.
        core::FillResult want = core::Fill(board, section, core::ReadQuestionHeader((program->path() + "Def.txt").toStdString()),
                                           std::ref(random));
        // Guards the comparisons below, which two empty boards would also pass.
        QVERIFY(want.FilledCount > 0);

        bool lettersInPlaceAtMessage = false;
        int barAtMessage = -1;
        // Notes what is on the screen when the message comes. Checks after the fill could not tell
        // whether the letters were put in place before or after it.
        dialogs.onShow = [&](const FakeDialogs::Asked&) {
            lettersInPlaceAtMessage = f->Document().Board.LetterGrid == board.LetterGrid &&
                                      f->CellPanels[1][1]->text() == FromCp1251(std::string(1, board.LetterGrid[1][1])) &&
                                      MemoLines(*f).size() == int(want.QuestionList.size());
            barAtMessage = f->FillProgressBar->value();
        };
        f->Build->trigger();
        // Off as soon as the fill starts, so a second fill cannot be started over the first.
        QVERIFY(!f->Build->isEnabled());
        QTRY_COMPARE_WITH_TIMEOUT(int(dialogs.asked.size()), 1, 5000);
        QTest::qWait(300);  // the timer keeps running? It must not report twice.
        QCOMPARE(dialogs.TakeTexts(), QStringList{FillMessage(want.Percent)});
        QCOMPARE(dialogs.asked.size(), size_t(0));
        QVERIFY(lettersInPlaceAtMessage);
        // The bar shows the final share while the message is up and goes back to 0 once it is
        // closed.
        QCOMPARE(barAtMessage, want.Percent);
        QCOMPARE(f->FillProgressBar->value(), 0);
        QVERIFY(!f->TimerForPrBar->isActive());

        QStringList wantLines;
        for (const auto& l : want.QuestionList) wantLines << FromCp1251(l);
        QCOMPARE(MemoLines(*f), wantLines);
        QCOMPARE(int(f->Document().HorizontalQuestionCount), int(want.HorizontalQuestionCount));
        QVERIFY(f->Document().Board.LetterGrid == board.LetterGrid);
        QCOMPARE(ViewMismatch(*f), QString());
        QVERIFY(f->Document().BoardFilled);
        // New, Save, SaveAs, EditRecord and miExport are on. Build is off until New clears the
        // board.
        QCOMPARE(EnabledFlags(*f), QString("111011000"));
        QVERIFY(f->PictureUnsaved());
    }

    void fillOfAnImportedProjectEnablesRewrite() {
        auto f = StartImported();
        // A project just imported equals its file, so there is nothing to rewrite yet.
        QVERIFY(!f->ImportUnsaved());
        dialogs.yesNoAnswers.push_back(true);
        f->New->trigger();
        // Clearing the letters made the board differ from the imported file, so that counts as a
        // change by itself.
        QVERIFY(f->ImportUnsaved());  // New of an imported project
        SaveAs(*f, program->path() + "out");
        Fill(*f);
        // Still to be rewritten after the pictures were saved and the board was filled again:
        // saving pictures does not write the project.
        QVERIFY(f->ImportUnsaved());
        QVERIFY(f->PictureUnsaved());
    }

    void fillWithoutSlotsReportsZero() {
        // Two cells of code 1 and no cell where a word starts. With no words the share would be 0
        // out of 0, and it must be reported as 0%.
        WriteFile(program->path() + "Templates/Empty.shab", "2\r\n1\t1\t");
        auto f = Start();
        Open(*f, "Empty.shab");
        Fill(*f);
        QCOMPARE(dialogs.TakeTexts(), QStringList{FillMessage(0)});
    }

    // In both rows the failure comes after the fill has started, and Build, switched off at the
    // start, stays off.
    void fillFailures_data() {
        QTest::addColumn<QString>("broken");  // file made unreadable or wrong
        QTest::addColumn<bool>("buildAfter");
        QTest::newRow("section disagrees with its count") << "Base/General.bs" << false;
        QTest::newRow("Def.txt missing") << "Def.txt" << false;
    }
    void fillFailures() {
        QFETCH(QString, broken);
        QFETCH(bool, buildAfter);
        auto f = Start();
        Open(*f, "Small.shab");
        if (broken.endsWith(".bs")) {
            QFile file(program->path() + broken);
            QVERIFY(file.open(QIODevice::ReadWrite));
            QByteArray bytes = file.readAll();
            // One byte for one byte: the length stays the same, so writing from position 0 covers
            // the old contents and leaves no tail.
            bytes.replace(0, 1, "9");  // N no longer matches the word lines
            file.seek(0);
            file.write(bytes);
        } else {
            QFile::remove(program->path() + broken);
        }
        f->Build->trigger();
        // Unlike a missing section, this error comes while the fill is under way, so the test has
        // to wait for it.
        QTRY_COMPARE_WITH_TIMEOUT(int(dialogs.asked.size()), 1, 5000);
        Wait(*f);
        QCOMPARE(dialogs.asked[0].kind, Dialogs::Kind::Error);
        dialogs.asked.clear();
        QCOMPARE(f->Build->isEnabled(), buildAfter);
        QVERIFY(!f->TimerForPrBar->isActive());
        QVERIFY(!f->Document().BoardFilled);
        // A failed fill must not leave some of its letters on the board.
        QCOMPARE(f->CellPanels[1][1]->text(), QString());
    }

    void fillFromAnotherSection() {
        auto f = Start();
        Open(*f, "Small.shab");
        QAction* art = f->findChild<QAction*>("Art");
        art->trigger();
        QVERIFY(art->isChecked());
        // The sections exclude each other, so choosing one takes the mark off the one chosen
        // before.
        QVERIFY(!f->findChild<QAction*>("General")->isChecked());
        QCOMPARE(f->StatusPanels[0]->text(), QString("<Искусство>"));
        f->Build->trigger();  // Art.bs does not exist in this program folder
        // The file name comes from the action's name: Art leads to Base/Art.bs. The section is
        // looked for when filling, not when it is chosen, so choosing it raised no message.
        QCOMPARE(dialogs.TakeTexts(),
                 QStringList{"Не обнаружен файл " + program->path() + "Base/Art.bs текущего раздела данных!"});
        QVERIFY(f->Build->isEnabled());
    }

    void failedOpenLeavesTheCrosswordAsItWas_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("refused template") << "Bad.shab";
        QTest::newRow("missing template") << "Missing.shab";
        QTest::newRow("missing header") << "Small.shab";
    }
    void failedOpenLeavesTheCrosswordAsItWas() {
        QFETCH(QString, name);
        WriteFile(program->path() + "Templates/Bad.shab", "5\r\n1\t1\tx\t");
        auto f = Start();
        Open(*f, "Small.shab");
        Fill(*f);
        dialogs.asked.clear();
        // A full copy to compare with, since the window's document would change under a reference.
        const core::Crossword before = f->Document();
        const QString flags = EnabledFlags(*f);
        QLabel* panel = f->CellPanels[1][1];
        // Removed after the first open, which needs it. This row opens a good template and fails
        // at the question headings.
        if (name == "Small.shab") QFile::remove(program->path() + "Def.txt");
        dialogs.yesNoAnswers = {true};
        Open(*f, name);
        // The question about unsaved pictures comes first, then the error.
        QCOMPARE(dialogs.asked.size(), size_t(2));
        QCOMPARE(dialogs.asked[1].kind, Dialogs::Kind::Error);
        dialogs.asked.clear();
        // Everything is read before the board changes: the filled crossword stays.
        QVERIFY(f->Document() == before);
        // The same address means the old panels were kept, not taken down and built again.
        QCOMPARE(f->CellPanels[1][1], panel);
        QCOMPARE(ViewMismatch(*f), QString());
        QVERIFY(!f->CurtainPanel);
        QCOMPARE(EnabledFlags(*f), flags);
        QCOMPARE(f->StatusPanels[1]->text(), QString("Small.shab"));
    }

    void newClearsTheLetters() {
        auto f = Start();
        Open(*f, "Small.shab");
        Fill(*f);
        dialogs.asked.clear();
        // A copy of the letters, to show that a No changes none of them.
        const auto letters = f->Document().Board.LetterGrid;
        dialogs.yesNoAnswers = {false};
        f->New->trigger();
        QCOMPARE(dialogs.TakeTexts(), QStringList{"Все поля будут очищены. Подтверждаете?"});
        QVERIFY(f->Document().Board.LetterGrid == letters);

        // Saved pictures: New asks nothing and forgets their folder.
        SaveAs(*f, program->path() + "out");
        // A folder given without a closing slash is kept with one.
        QCOMPARE(QString::fromStdString(f->Document().OutputFolder), program->path() + "out/");
        f->New->trigger();
        QVERIFY(dialogs.asked.empty());
        for (int r = 1; r <= 5; ++r)
            for (int c = 1; c <= 5; ++c) {
                // An emptied cell holds a space and a position without a cell holds "0"; the codes
                // of the template tell them apart and are not touched by New.
                QCOMPARE(f->Document().Board.LetterGrid[c][r], f->Document().Board.CodeGrid[c][r] ? ' ' : '0');
                if (f->CellPanels[c][r]) QCOMPARE(f->CellPanels[c][r]->text(), QString());
            }
        // The numbers belong to the template, not to the fill, so the buttons stay.
        QCOMPARE(NumberButtonsOf(*f).size(), 5);
        QCOMPARE(MemoLines(*f), HeaderLines);
        QCOMPARE(ViewMismatch(*f), QString());
        QCOMPARE(QString::fromStdString(f->Document().OutputFolder), QString());
        QVERIFY(!f->Document().BoardFilled);
        QCOMPARE(EnabledFlags(*f), QString("001100000"));  // SaveAs kept, Build again
        // With unsaved pictures it asks first.
        Fill(*f);
        dialogs.asked.clear();
        dialogs.yesNoAnswers = {true};
        f->New->trigger();
        QCOMPARE(dialogs.TakeTexts(), QStringList{"Все поля будут очищены. Подтверждаете?"});
        QCOMPARE(ViewMismatch(*f), QString());
        // Without unsaved pictures New asks nothing; the same template fills again.
        Fill(*f);
        // The one message is the fill's own report; no question came with it.
        QCOMPARE(dialogs.asked.size(), size_t(1));
        dialogs.asked.clear();
        QVERIFY(f->Document().BoardFilled);
    }

    void everyCommandStateRowReachesTheActions() {
        // The events run one after another on the same window, so each starts from the state the
        // one before has left. FillFinished and RecordChanged come twice to be tried from
        // different states.
        const core::CommandEvent events[] = {
            core::CommandEvent::ProgramStart,     core::CommandEvent::TemplateOpened,
            core::CommandEvent::FillFinished,     core::CommandEvent::FileDropped,
            core::CommandEvent::FillStarted,      core::CommandEvent::FillFinished,
            core::CommandEvent::NewConfirmed,     core::CommandEvent::PicturesSaved,
            core::CommandEvent::RecordChanged,    core::CommandEvent::ProjectImported,
            core::CommandEvent::RecordChanged,    core::CommandEvent::ProjectRewritten,
            core::CommandEvent::GameLoaded,       core::CommandEvent::GameLetterChanged,
            core::CommandEvent::GameResultSaved,  core::CommandEvent::TemplateOpenFailed,
        };
        for (bool imported : {false, true}) {
            // The rows that look at an imported project see one after an import.
            auto f = imported ? StartImported() : Start();
            QCOMPARE(f->Document().ImportedProjectPath.empty(), !imported);
            for (core::CommandEvent e : events) {
                // The expected value is computed by the core from a copy taken before the event.
                // The test therefore checks that the states reach the window, not whether the
                // rules for them are right.
                core::CommandStates want = f->Document().States;
                core::ApplyCommandEvent(want, e, imported);
                f->ApplyCommandEvent(e);
                QVERIFY(f->Document().States == want);
                for (const CommandRow& c : Commands) {
                    // The flag is read through the pointer from the table, so the action and the
                    // flag are paired in one place.
                    QCOMPARE(f->findChild<QAction*>(c.action)->isEnabled(), want.*c.flag);
                    if (c.toolButton) QCOMPARE(f->findChild<QToolButton*>(c.toolButton)->isEnabled(), want.*c.flag);
                }
                // The three questions about unsaved work have no state of their own here: each
                // must agree with the command that would save that work.
                QCOMPARE(f->PictureUnsaved(), f->Save->isEnabled());
                QCOMPARE(f->GameUnsaved(), f->miSaveResult->isEnabled());
                QCOMPARE(f->ImportUnsaved(), f->miReWrite->isEnabled());
            }
        }
    }

    // The game question comes before the import question and a No ends the closing. `answers`
    // lists just the replies that will be used, so its length equals `asked`.
    void closeQuestions_data() {
        QTest::addColumn<bool>("game");
        QTest::addColumn<bool>("imported");
        QTest::addColumn<QList<bool>>("answers");
        QTest::addColumn<int>("asked");
        QTest::addColumn<bool>("closed");
        QTest::newRow("nothing unsaved") << false << false << QList<bool>{} << 0 << true;
        QTest::newRow("game: no") << true << true << QList<bool>{false} << 1 << false;
        QTest::newRow("game yes, import no") << true << true << QList<bool>{true, false} << 2 << false;
        QTest::newRow("both yes") << true << true << QList<bool>{true, true} << 2 << true;
        QTest::newRow("import only, yes") << false << true << QList<bool>{true} << 1 << true;
    }
    void closeQuestions() {
        QFETCH(bool, game);
        QFETCH(bool, imported);
        QFETCH(QList<bool>, answers);
        QFETCH(int, asked);
        QFETCH(bool, closed);
        // Pictures unsaved in every row: never asked on closing.
        auto f = imported ? StartImportedUnsaved() : StartFilled();
        if (game) TypeInGame(*f);
        dialogs.yesNoAnswers.assign(answers.begin(), answers.end());
        // close() returns false when the window refused to close.
        QCOMPARE(f->close(), closed);
        QStringList texts = dialogs.TakeTexts();
        QCOMPARE(texts.size(), asked);
        if (game) QCOMPARE(texts.value(0), QString("Текущая игра не была сохранена!\rПодтверждаете закрытие формы?"));
        // True for the rows in which the import question was reached: both questions were asked,
        // or there was no game to ask about. A No to the game leaves `asked` at 1 and is left out.
        // texts is not empty here, as its size has been compared with `asked`.
        if (asked == 2 || (!game && imported))
            QCOMPARE(texts.last(), QString("Импортированный файл не был сохранен!\r      Подтверждаете закрытие формы?"));
    }

    void exitAsksNothing() {
        // Both kinds of work that closing asks about are unsaved here, which makes the silence of
        // the exit command worth checking.
        auto f = StartImportedUnsaved();
        TypeInGame(*f);
        int terminated = 0;
        // Replaces the end of the program, which would take the test process with it.
        f->Terminate = [&] { ++terminated; };
        f->miExit->trigger();
        QCOMPARE(terminated, 1);
        QVERIFY(dialogs.asked.empty());
        QCOMPARE(f->miExit->shortcut(), QKeySequence("Alt+F4"));
    }

    void formattingSurvivesAnOpen() {
        auto f = Start();
        QFont chosen("Courier New", 14);
        dialogs.fontAnswers.push_back(std::nullopt);  // cancelled: nothing changes
        f->Font->trigger();
        // The memo starts in italics, and the cancelled dialog must leave it so.
        QVERIFY(f->Question->font().italic());
        dialogs.fontAnswers.push_back(Dialogs::FontChoice{chosen, Qt::darkRed});
        f->Font->trigger();
        // Set before the open and the fill, which put new text into the memo; the new lines must
        // take the alignment over.
        f->RightJustify->trigger();
        Open(*f, "Small.shab");
        Fill(*f);
        QCOMPARE(f->Question->font().family(), chosen.family());
        QCOMPARE(f->Question->palette().color(QPalette::Text), QColor(Qt::darkRed));
        // Alignment belongs to each block of text, so every line is checked. The mask removes the
        // vertical bits, which may be set as well.
        for (QTextBlock b = f->Question->document()->begin(); b.isValid(); b = b.next())
            QCOMPARE(b.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
        f->CenterJustify->trigger();
        // The last line here and the first line below show that the change reaches both ends of
        // the text.
        QCOMPARE(f->Question->document()->lastBlock().blockFormat().alignment() & Qt::AlignHorizontal_Mask,
                 Qt::AlignHCenter);
        f->LeftJustify->trigger();
        QCOMPARE(f->Question->document()->firstBlock().blockFormat().alignment() & Qt::AlignHorizontal_Mask,
                 Qt::AlignLeft);
        QVERIFY(!f->Question->acceptDrops());
        QVERIFY(f->Question->isReadOnly());
    }

    void helpShowsItsOwnWindowWithContentsLinks() {
        auto f = Start();
        QStringList opened;
        // Takes the place of the desktop's opener and records what it is given, so a help page
        // sent to a browser would show up in `opened`.
        platform::DocumentOpener = [&](const QString& p) { opened << p; };
        // Without the help file: a clear message, no window.
        f->Help->trigger();
        QCOMPARE(dialogs.asked.size(), size_t(1));
        QCOMPARE(dialogs.asked[0].kind, Dialogs::Kind::Error);
        QVERIFY(dialogs.asked[0].text.startsWith("Не найден файл справки " + program->path() + "Help.html"));
        dialogs.asked.clear();
        // The window may exist already or not; it must not be visible.
        QVERIFY(!f->findChild<QWidget*>("HelpWindow") || !f->findChild<QWidget*>("HelpWindow")->isVisible());

        // The shipped help, opened by F1 as by the menu.
        QVERIFY(QFile::copy(TAVRIMO_DATA "/Help.html", program->path() + "Help.html"));
        QCOMPARE(f->Help->shortcut(), QKeySequence(Qt::Key_F1));
        f->Help->trigger();
        QVERIFY(dialogs.asked.empty());
        QVERIFY(opened.isEmpty());  // nothing handed to the desktop
        auto* window = f->findChild<QWidget*>("HelpWindow");
        // isWindow() is needed beside the search: findChild also finds widgets placed inside the
        // main window.
        QVERIFY(window && window->isVisible() && window->isWindow());
        auto* browser = window->findChild<QTextBrowser*>("HelpBrowser");
        QVERIFY(browser);
        const QString text = browser->toPlainText();
        QVERIFY(text.contains("Содержание"));
        QVERIFY(text.contains("Быстрый старт"));
        // Every contents entry is a link to a heading of the text.
        QStringList links;
        // Goes through the runs of equal formatting in each block. Anchors that just name a
        // heading have no address and are skipped, which leaves the links.
        for (QTextBlock b = browser->document()->begin(); b.isValid(); b = b.next())
            for (auto it = b.begin(); !it.atEnd(); ++it)
                if (it.fragment().charFormat().isAnchor() && !it.fragment().charFormat().anchorHref().isEmpty())
                    links << it.fragment().charFormat().anchorHref();
        QVERIFY2(links.size() > 20, qPrintable(links.join(' ')));
        QVERIFY(links.contains("#s1"));
        // Following a link moves within the text.
        browser->verticalScrollBar()->setValue(0);
        // An address that is a fragment alone stays in the current page and scrolls to the anchor.
        // The bar was set to 0 first, so a value above 0 proves the move.
        browser->setSource(QUrl("#s9"));
        QTRY_VERIFY(browser->verticalScrollBar()->value() > 0);
        // The same text shows that the page was not replaced by an empty or different one.
        QCOMPARE(browser->toPlainText(), text);
        // Asking again shows the same window.
        f->Help->trigger();
        // A second request brings back the existing window instead of adding another.
        QCOMPARE(f->findChildren<QWidget*>("HelpWindow").size(), 1);
        // The lambda refers to `opened`, which ends with this test.
        platform::DocumentOpener = nullptr;
    }

    void otherWindowsAreShownModally() {
        auto f = Start();
        QDialog templates, sections;
        f->SetTemplateEditor(&templates);
        f->SetSectionEditor(&sections);
        bool templatesModal = false, sectionsModal = false;
        // Queued before the trigger, which does not return until the dialog is closed. The timer
        // fires in the dialog's own loop, notes its state and closes it; without the reject the
        // test would hang.
        QTimer::singleShot(0, [&] { templatesModal = templates.isModal() && templates.isVisible(); templates.reject(); });
        f->TemplateBuilder->trigger();
        QTimer::singleShot(0, [&] { sectionsModal = sections.isModal() && sections.isVisible(); sections.reject(); });
        f->EditBase->trigger();
        QVERIFY(templatesModal);
        QVERIFY(sectionsModal);
        // The tool button is the same command.
        QCOMPARE(f->findChild<QToolButton*>("TBBuilder")->defaultAction(), f->TemplateBuilder);

        // The About window is found before it is first shown, so it is made together with the main
        // window.
        QDialog* about = f->findChild<QDialog*>("About");
        QVERIFY(about);
        QCOMPARE(about->windowTitle(), QString("О программе!"));
        QStringList texts;
        for (QLabel* l : about->findChildren<QLabel*>()) texts << l->text();
        QVERIFY(texts.contains("Tavrimo"));
        QVERIFY(texts.contains("Версия 2.6"));
        bool aboutModal = false;
        QTimer::singleShot(0, [&] { aboutModal = about->isVisible() && about->isModal(); about->reject(); });
        f->AboutProgram->trigger();
        QVERIFY(aboutModal);
    }

    void menusAndToolBar() {
        auto f = Start();
        // Object name, caption and shortcut of each action. An empty third text makes an empty key
        // sequence, so those rows check that the action has no shortcut.
        struct { const char* name; const char* text; const char* keys; } items[] = {
            {"New", "Очистить", "Ctrl+N"},          {"Open", "Открыть", "Ctrl+O"},
            {"Save", "Сохранить", "Ctrl+S"},        {"SaveAs", "Сохранить как ...", "Shift+Ctrl+S"},
            {"miProject", "Проэкт", ""},            {"miExport", "<-- Экспорт -->", ""},
            {"miImport", "--> Импорт <--", ""},     {"miReWrite", "Перезаписать", ""},
            {"EditRecord", "Редактор записей", ""}, {"EditBase", "Редактор разделов", ""},
            {"Alignment", "Выравнивание", ""},      {"FillParam", "Параметры заполнения", ""},
            {"Theme", "Раздел", ""},                {"Build", "Заполнить шаблон", ""},
            {"TemplateBuilder", "Редактор шаблонов", ""}, {"miLoadGame", "Загрузить", ""},
            {"miTestGame", "Тестирование", ""},     {"miSaveResult", "Сохранить результат", ""},
            {"Help", "Помощь", "F1"},                 {"AboutProgram", "О программе", ""},
        };
        for (auto& it : items) {
            QAction* a = f->findChild<QAction*>(it.name);
            QVERIFY2(a, it.name);
            QCOMPARE(a->text(), QString(it.text));
            QCOMPARE(a->shortcut(), QKeySequence(it.keys));
        }
        QStringList sections;
        for (QAction* a : f->SectionItems->actions()) sections << a->objectName() + ":" + a->text();
        // The order in the menu is checked along with the names. The object names also name the
        // section files, so renaming one would lead to a different file in Base.
        QCOMPARE(sections, (QStringList{"General:<Общий>", "Scien_Tech:<Наука и Техника>",
                                        "Nature_Man:<Природа и Человек>", "History:<Исторический>",
                                        "Art:<Искусство>", "Ver_Port:<Словесный портрет>", "Child:<Детский>"}));
        struct { const char* name; const char* hint; } buttons[] = {
            {"TBNew", "Очистить текущую форму шаблона"}, {"TBOpen", "Открыть шаблон"},
            {"TBSave", "Сохранить в виде битовых изображений"}, {"TBBuilder", "Редактор шаблонов"},
            {"TBBuild", "Заполнить поля текущего шаблона"}};
        for (auto& b : buttons) {
            auto* tb = f->findChild<QToolButton*>(b.name);
            QVERIFY2(tb, b.name);
            QCOMPARE(tb->toolTip(), QString(b.hint));
            // A resource that was not found gives a null icon and no error, so it is asked for
            // here.
            QVERIFY(!tb->icon().isNull());
        }
    }

    void numbersOfThreeDigitsLeaveTheLetterReadable() {
        // 9 rows of 13 two-letter words each: numbers up to 117.
        QStringList rows;
        for (int r = 1; r <= 17; ++r) {
            QStringList cells;
            // Columns 1, 4, 7 and so on start a word, the next column ends it and the third is a
            // gap. Even rows are empty, so no down words arise and each start cell gets exactly
            // one number.
            for (int c = 1; c <= 39; ++c) cells << (r % 2 == 0 ? "0" : (c % 3 == 1 ? "22" : (c % 3 == 2 ? "1" : "0")));
            rows << cells.join('\t') + '\t';
        }
        // The first line gives the number of columns, 39; the rows follow with a tab after each
        // cell.
        WriteFile(program->path() + "Templates/Many.shab", ("39\r\n" + rows.join("\r\n")).toLatin1());
        auto f = Start();
        Open(*f, "Many.shab");
        QVERIFY(dialogs.asked.empty());
        int checked = 0;
        for (int r = 1; r <= 17; r += 2)
            for (int c = 1; c <= 39; c += 3) {
                QPushButton* button = f->NumberButtons[c][r];
                QLabel* panel = f->CellPanels[c][r];
                QVERIFY(button && panel);
                // Numbers 100 to 117 are left, 18 buttons in the last two word rows.
                if (button->text().size() < 3) continue;
                // The ink of the number alone and of the letter alone share no pixel.
                auto ink = [&](const QString& letter, bool number) {
                    // Draws the panel with its button, with the given letter and with or without
                    // the number, then puts the caption back for the next call. The result is the
                    // set of dark pixels, each as y * 100 + x, which is unique while the image is
                    // less than 100 pixels wide.
                    const QString caption = button->text();
                    panel->setText(letter);
                    if (!number) button->setText(QString());
                    const QImage image = panel->grab().toImage();
                    button->setText(caption);
                    QSet<int> dark;
                    for (int y = 0; y < image.height(); ++y)
                        for (int x = 0; x < image.width(); ++x)
                            if (qGray(image.pixel(x, y)) < 150) dark.insert(y * 100 + x);
                    return dark;
                };
                // Neither letter nor number: what is dark now is the border, which would otherwise
                // count as shared ink.
                const QSet<int> frame = ink(QString(), false);
                const QSet<int> number = ink(QString(), true) - frame;
                // Without this check a number that is not drawn at all would pass the test.
                QVERIFY(!number.isEmpty());
                // Й and Ё carry marks above the letter, close to the number; Ш and Ж are wide, and
                // Д reaches below the line.
                for (const char* letter : {"Й", "Ё", "Ш", "Ж", "Д"}) {
                    const QSet<int> letterInk = ink(letter, false) - frame;
                    QVERIFY2(!(number & letterInk).size(), qPrintable(button->text() + " " + letter));
                }
                ++checked;
            }
        // Makes sure that the loop did compare three-digit numbers and did not skip them all.
        QVERIFY(checked >= 17);
    }

    void windowFitsTheScreenAndKeepsItsSizeBetweenRuns() {
        QPoint place;
        {
            auto f = Start();
            Open(*f, "Small.shab");
            Fill(*f);
            dialogs.asked.clear();
            // The default size fits the screen and leaves the questions readable.
            const QRect screen = f->screen()->availableGeometry();
            // The frame is measured, not the client area, so the title bar has to fit on the
            // screen too.
            QVERIFY(screen.contains(f->frameGeometry()));
            const QFontMetrics metrics(f->Question->font());
            // The first line of a question with 40 pixels to spare must fit without wrapping.
            QVERIFY2(f->Question->viewport()->width() > metrics.horizontalAdvance("3. *Надпись на экран") + 40,
                     qPrintable(QString::number(f->Question->viewport()->width())));
            QVERIFY(f->ScrollBox->width() >= std::min(600, f->width() / 2));
            f->resize(700, 500);
            // Away from the corner, so that a restored position differs from one at the screen's
            // edge.
            f->move(screen.topLeft() + QPoint(30, 20));
            f->Splitter1->setSizes({250, 445});
            // The resize, the move and the new split must have taken effect before the position is
            // read and the window closed.
            QCoreApplication::processEvents();
            // Read back from the window, since the window system may not place it exactly where it
            // was asked to.
            place = f->pos();
            // Closing writes the settings. The block then ends and destroys the window, so the
            // next one can learn the size from the settings alone.
            QVERIFY(f->close());
        }
        // Kept in the private config folder of the test, not in the real home.
        const QString file = qEnvironmentVariable("XDG_CONFIG_HOME") + "/Tavrimo/Tavrimo.conf";
        QVERIFY2(QFile::exists(file), qPrintable(file));
        // Fails when the tests were run against the user's real settings folder, which init()
        // clears.
        QVERIFY(!qEnvironmentVariable("XDG_CONFIG_HOME").startsWith(QDir::homePath() + "/.config"));
        auto g = Start();
        QCoreApplication::processEvents();
        QCOMPARE(g->size(), QSize(700, 500));
        QCOMPARE(g->pos(), place);
        // The first part of the splitter is compared; the second follows from the width of the
        // window.
        QCOMPARE(g->Splitter1->sizes().first(), 250);
        // "Выход" keeps them too.
        g->resize(720, 520);
        // Does nothing, so the exit command saves the settings and the test goes on.
        g->Terminate = [] {};
        g->miExit->trigger();
        // Gone before the next window starts, so the size below has to come from what the exit
        // command saved.
        g.reset();
        auto h = Start();
        QCOMPARE(h->size(), QSize(720, 520));
    }
};

// moc's code for the class is included below, because the class is declared in this .cpp file and
// not in a header.
QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
