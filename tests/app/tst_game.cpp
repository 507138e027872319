// The game driven through the real main window: loading a project as a
// game, typing with both layouts, the direction dialog, the test colours and
// their timer, saving the result and loading it again.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest>
#include <memory>

#include "Napravlenie.h"
#include "Tavrimo.h"
#include "core/cp1251.h"
#include "helpers/FakeDialogs.h"
#include "helpers/Memo.h"
#include "helpers/ProgramDir.h"

namespace {

using namespace testdata;

// New Save SaveAs Build EditRecord miExport miReWrite miTestGame miSaveResult.
QString EnabledFlags(const TForm1& f) {
    // One character for each action in the order of the list, so a failed comparison shows by its
    // position which command differs.
    QString s;
    for (QAction* a : {f.New, f.Save, f.SaveAs, f.Build, f.EditRecord, f.miExport, f.miReWrite, f.miTestGame,
                       f.miSaveResult})
        s += a->isEnabled() ? '1' : '0';
    return s;
}

// The eighth character is miTestGame and the ninth miSaveResult: a game just loaded can be tested
// but has nothing to save. The first accepted letter turns this into "000000011".
const QString InGame = "000000010";

// The solution on the Small template (5 x 5, words along rows and columns 1, 3, 5).
const char* SolutionRows[5] = {"АБВГД", "Е0Ж0З", "ИЙКЛМ", "Н0О0П", "РСТУФ"};

// The exported rows of the solution; cells named "column,row" in `unfilled` are written "@".
QString ExportRows(const QStringList& unfilled = {}) {
    // Each cell is written as a space and one character, so the first row gives " А Б В Г Д", and
    // with "3,1" unfilled " А Б @ Г Д". A "0" marks a position without a cell. No line break
    // follows the last row.
    QStringList rows;
    for (int r = 0; r < 5; ++r) {
        // The array holds UTF-8, where a Cyrillic letter takes two bytes; decoding first lets
        // row[c] pick a whole letter.
        QString row = QString::fromUtf8(SolutionRows[r]), line;
        for (int c = 0; c < 5; ++c) line += ' ' + (unfilled.contains(QStringLiteral("%1,%2").arg(c + 1).arg(r + 1)) ? QChar('@') : row[c]);
        rows << line;
    }
    return rows.join("\r\n");
}

// A line edit paints its background with the Base role, which is what the colour test changes.
QColor ColourOf(QLineEdit* box) { return box->palette().color(QPalette::Base); }

}  // namespace

// A test makes its own window as a local over the members below, so the window is gone before
// `init` replaces the program folder and the dialogs it refers to.
class TestGame : public QObject {
    Q_OBJECT

    std::unique_ptr<ProgramDir> program;
    FakeDialogs dialogs;

    // Writes the three parts of a project: the template's full path, the kind ("False" for an
    // exported project, "True" once a result has been saved) and the rows. Question.rtf lies
    // beside it under a fixed name, so all projects of one test share the same questions.
    QString Project(const QString& name, const QString& kind, const QString& rows) {
        const QString path = program->path() + "Games/" + name;
        WriteFile(program->path() + "Games/Question.rtf", Cp("ПО ГОРИЗОНТАЛИ:\r\n1. *Первое*\r\nПО ВЕРТИКАЛИ:"));
        WriteFile(path, Cp(program->path() + "Templates/Small.shab\r\n" + kind + "\r\n" + rows));
        return path;
    }

    std::unique_ptr<TForm1> Start() {
        auto f = std::make_unique<TForm1>(dialogs, program->path());
        // Set before the window is shown and before a board is opened, so that the curtain does
        // not slow the tests down.
        f->CurtainMs = 0;
        f->show();
        // Keyboard focus belongs to the active window, and the typing tests follow the focus from
        // box to box.
        QApplication::setActiveWindow(f.get());
        return f;
    }

    // The file answer is queued first because the trigger asks for it at once. Answers to yes/no
    // questions are up to the caller, who must queue them before this call. A timeout marks the
    // test as failed but returns from this helper alone.
    void Load(TForm1& f, const QString& path) {
        dialogs.fileAnswers.push_back(path);
        f.miLoadGame->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(!f.IsBusy(), 5000);
    }

    // Column first, then row, both counted from 1. The result is null where the board has no cell
    // or no game is loaded, and several tests rely on that.
    QLineEdit* Box(TForm1& f, int c, int r) { return f.findChild<QLineEdit*>(QStringLiteral("ED%1_%2").arg(c).arg(r)); }

    // Letters are sent as text with an unknown key, so the box has just the text to go by. All of
    // them go to `w`, even when the first one moves the focus elsewhere.
    void TypeText(QWidget* w, const QString& text) {
        for (QChar ch : text) QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(ch), Qt::NoModifier);
    }

    // A key of a Latin layout: its Latin text and the X keycode of the key.
    void TypeLatinKey(QWidget* w, const QString& text, quint32 scanCode) {
        // Built by hand, because the QTest helper used above has no argument for a scan code.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, scanCode, 0, 0, text);
        QApplication::sendEvent(w, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, scanCode, 0, 0, text);
        QApplication::sendEvent(w, &release);
    }

private slots:
    void init() {
        program = std::make_unique<ProgramDir>();
        // Drops the answers and records left by the test before, which may have stopped halfway.
        dialogs = FakeDialogs{};
    }

    // Runs after the test body, so a dialog problem noted during the test fails it even when its
    // own checks passed.
    void cleanup() { QVERIFY2(dialogs.unexpected.isEmpty(), qPrintable(dialogs.unexpected.join("; "))); }

    void loadShowsBoxesAndHidesTheSolution() {
        auto f = Start();
        Load(*f, Project("Main.cpr", "False", ExportRows()));
        // The dialog starts in Templates although the project lies in Games. value(0) gives an
        // empty string when nothing was requested, so the check fails instead of reading past the
        // end.
        QCOMPARE(dialogs.fileRequests.value(0), "open:" + program->path() + "Templates|Файлы проэктов (*.cpr)");
        // ExportRows() without arguments leaves no "@", so there is nothing to ask about.
        QVERIFY(dialogs.asked.empty());
        int boxes = 0;
        for (int r = 1; r <= 5; ++r) {
            for (int c = 1; c <= 5; ++c) {
                QLineEdit* box = Box(*f, c, r);
                // The solution strings count from 0 and the board from 1, hence the two
                // subtractions.
                const bool cell = QString::fromUtf8(SolutionRows[r - 1])[c - 1] != '0';
                QCOMPARE(box != nullptr, cell);
                // Holds for missing cells too: both sides are null there, so the array and the
                // widget tree must agree on all 25 positions.
                QCOMPARE(f->CellEdits[c][r], box);
                if (!box) continue;
                ++boxes;
                QCOMPARE(box->parentWidget(), static_cast<QWidget*>(f->CellPanels[c][r]));
                QCOMPARE(box->geometry(), QRect(12, 5, 10, 15));
                QVERIFY(!box->hasFrame());
                QCOMPARE(box->font().family(), QString("Courier New"));
                QCOMPARE(box->font().pointSize(), 10);
                QVERIFY(box->font().bold());
                QCOMPARE(box->text(), QString());
                // The panel stays blank as well; a letter shown behind the box would give the
                // solution away.
                QCOMPARE(f->CellPanels[c][r]->text(), QString());
                if (f->NumberButtons[c][r]) QVERIFY(!f->NumberButtons[c][r]->isEnabled());
            }
        }
        // 25 positions less the two zeros in row 2 and the two in row 4.
        QCOMPARE(boxes, 21);
        QCOMPARE(MemoLines(*f), (QStringList{"ПО ГОРИЗОНТАЛИ:", "1. *Первое*", "ПО ВЕРТИКАЛИ:"}));
        QCOMPARE(EnabledFlags(*f), InGame);
        QVERIFY(!f->Document().GamePath.empty());
    }

    void typingWalksAlongWordsAndAsksAtADoubleStart() {
        auto f = Start();
        Load(*f, Project("Main.cpr", "False", ExportRows()));
        // Row 3 from its second cell: right while there is a box to the
        // right; the last cell of the row has only a box below.
        QLineEdit* box = Box(*f, 2, 3);
        // The second cell of row 3 is inside a word, so the walk can begin without the direction
        // dialog.
        box->setFocus();
        // Each step gives the letter to type and the box where the focus must be afterwards.
        const struct {
            QString letter;
            int c, r;
        } walk[] = {{"й", 3, 3}, {"к", 4, 3}, {"л", 5, 3}, {"м", 5, 4}};
        // The column of the box that has just been typed into, one step behind the focus: й goes
        // into column 2 while the focus moves to column 3.
        int c = 2;
        for (const auto& step : walk) {
            TypeText(f->focusWidget(), step.letter);
            QCOMPARE(f->focusWidget(), static_cast<QWidget*>(Box(*f, step.c, step.r)));
            // Small letters are typed and capitals are stored.
            QCOMPARE(Box(*f, c, 3)->text(), step.letter.toUpper());
            ++c;
        }
        // The typed letters made the game unsaved, so miSaveResult is on now.
        QCOMPARE(EnabledFlags(*f), "000000011");

        // Swallowed: a digit, ё, a Latin letter with the Latin typing off.
        f->miLatinTyping->setChecked(false);
        // The target is taken once, so all three characters go to box 5,4. It must stay empty and
        // keep the focus after each.
        TypeText(f->focusWidget(), "1ёq");
        QCOMPARE(f->focusWidget(), static_cast<QWidget*>(Box(*f, 5, 4)));
        QCOMPARE(Box(*f, 5, 4)->text(), QString());

        // A double start: the direction dialog decides, every time.
        int shown = 0;
        auto answer = [&](bool vertical) {
            // Queued before the letter is typed, because the dialog blocks inside TypeText and its
            // own event loop runs this timer. `vertical` is copied since `answer` has returned by
            // then; the rest are locals of the test and still alive.
            QTimer::singleShot(0, [&, vertical] {
                auto* dialog = qobject_cast<TNaprav*>(QApplication::activeModalWidget());
                QVERIFY(dialog);
                ++shown;
                (vertical ? dialog->Ver : dialog->Hor)->click();
            });
        };
        // An across word and a down word both begin at this cell, so the letter alone does not
        // tell which way to go on.
        Box(*f, 1, 1)->setFocus();
        answer(true);
        TypeText(Box(*f, 1, 1), "а");
        QCOMPARE(shown, 1);
        QCOMPARE(f->focusWidget(), static_cast<QWidget*>(Box(*f, 1, 2)));
        answer(false);
        // The box already holds А. The new letter replaces it instead of joining it, and the
        // question comes again for the same cell.
        TypeText(Box(*f, 1, 1), "б");
        QCOMPARE(shown, 2);
        QCOMPARE(f->focusWidget(), static_cast<QWidget*>(Box(*f, 2, 1)));
        QCOMPARE(Box(*f, 1, 1)->text(), QString("Б"));

        // Enter: nothing in an empty box; on along TypingDirection from a filled one.
        QTest::keyClick(Box(*f, 2, 1), Qt::Key_Return);
        QCOMPARE(f->focusWidget(), static_cast<QWidget*>(Box(*f, 2, 1)));
        Box(*f, 1, 1)->setFocus();
        QTest::keyClick(Box(*f, 1, 1), Qt::Key_Return);
        // The last answer was horizontal, so Enter goes right and leaves the letter in place.
        QCOMPARE(f->focusWidget(), static_cast<QWidget*>(Box(*f, 2, 1)));
        QCOMPARE(Box(*f, 1, 1)->text(), QString("Б"));

        // Arrows: a position without a cell blocks them, the edge too.
        QTest::keyClick(Box(*f, 2, 1), Qt::Key_Down);
        // Position 2,2 is a "0" in the solution. The arrow does not jump over it to row 3.
        QCOMPARE(f->focusWidget(), static_cast<QWidget*>(Box(*f, 2, 1)));
        QTest::keyClick(Box(*f, 2, 1), Qt::Key_Left);
        QCOMPARE(f->focusWidget(), static_cast<QWidget*>(Box(*f, 1, 1)));
        QCOMPARE(Box(*f, 1, 1)->selectedText(), QString("Б"));  // moving selects the box's text
        QTest::keyClick(Box(*f, 1, 1), Qt::Key_Up);
        QCOMPARE(f->focusWidget(), static_cast<QWidget*>(Box(*f, 1, 1)));
        QTest::keyClick(Box(*f, 1, 1), Qt::Key_Down);
        QCOMPARE(f->focusWidget(), static_cast<QWidget*>(Box(*f, 1, 2)));
        // The last arrow went down, yet the direction is still the one of the last typed letter.
        QCOMPARE(f->Game().TypingDirection, 'H');  // arrows leave it as the last letter set it
    }

    void latinLayoutTypesTheLetterOfTheKey() {
        auto f = Start();
        Load(*f, Project("Main.cpr", "False", ExportRows()));
        QVERIFY(f->miLatinTyping->isCheckable());
        QVERIFY(f->miLatinTyping->isChecked());
        // q, w on a Latin layout are Й, Ц on a Russian keyboard; "/" is its full stop.
        TypeLatinKey(Box(*f, 2, 5), "q", 24);
        QCOMPARE(Box(*f, 2, 5)->text(), QString("Й"));
        // Row 5 has nothing below it and box 2,5 is inside the word, so the focus goes right
        // without a question.
        QCOMPARE(f->focusWidget(), static_cast<QWidget*>(Box(*f, 3, 5)));
        TypeLatinKey(Box(*f, 3, 5), "W", 25);
        QCOMPARE(Box(*f, 3, 5)->text(), QString("Ц"));
        // Back to a box that holds Й: the full stop counts as an accepted character and replaces
        // the letter.
        TypeLatinKey(Box(*f, 2, 5), "/", 61);
        QCOMPARE(Box(*f, 2, 5)->text(), QString("."));
        f->miLatinTyping->trigger();
        QVERIFY(!f->miLatinTyping->isChecked());
        // The same kind of key press with the Latin typing switched off leaves the box empty.
        TypeLatinKey(Box(*f, 4, 5), "e", 26);
        QCOMPARE(Box(*f, 4, 5)->text(), QString());
    }

    void pasteLeavesOneAcceptedLetter() {
        auto f = Start();
        Load(*f, Project("Main.cpr", "False", ExportRows()));
        QLineEdit* box = Box(*f, 1, 2);
        QApplication::clipboard()->setText("кот");
        box->setFocus();
        // Selecting first makes the paste replace the box's contents, as a user would do it.
        box->selectAll();
        box->paste();
        // Of the three pasted letters the last one stays, as a capital.
        QCOMPARE(box->text(), QString("Т"));
        QCOMPARE(EnabledFlags(*f), "000000011");
        QApplication::clipboard()->setText("12");
        box->selectAll();
        box->paste();
        // Nothing in "12" is acceptable, so the earlier letter stays although it was selected for
        // replacement.
        QCOMPARE(box->text(), QString("Т"));
    }

    void testColoursCellsAndTheTimerRestoresWhite() {
        auto f = Start();
        // Answers the question about the one unfilled cell, 3,1, which Load is about to raise.
        dialogs.yesNoAnswers = {true};
        Load(*f, Project("Main.cpr", "False", ExportRows({"3,1"})));
        // Two of the boxes typed into start a down word at the top row; a fixed answer keeps the
        // real dialog from blocking the test.
        f->AskDirection = [] { return 'H'; };
        TypeText(Box(*f, 1, 1), "а");  // right
        TypeText(Box(*f, 1, 5), "я");  // wrong
        TypeText(Box(*f, 3, 1), "ф");  // over an unfilled solution
        const QColor green(0, 128, 0), red(255, 0, 0), yellow(255, 255, 0), white(Qt::white);
        // Typing by itself colours nothing, neither a right letter nor a wrong one.
        QCOMPARE(ColourOf(Box(*f, 1, 1)), white);
        // 400 ms leaves time for the colour checks and the 150 ms wait below, and ends well inside
        // the 2000 ms limit of the last wait.
        f->tmTestGame->setInterval(400);
        f->miTestGame->trigger();
        QVERIFY(f->tmTestGame->isActive());
        QCOMPARE(ColourOf(Box(*f, 1, 5)), red);
        // Nothing is known about the right letter here, so the typed Ф is neither right nor wrong.
        QCOMPARE(ColourOf(Box(*f, 3, 1)), yellow);
        // Yellow also marks a box left empty, even though its solution С is known.
        QCOMPARE(ColourOf(Box(*f, 2, 5)), yellow);
        // The panel around the box gets the same colour, kept as a property of the widget.
        QCOMPARE(f->CellPanels[1][5]->property("cellColour").value<QColor>(), red);
        QCOMPARE(f->CellPanels[2][5]->property("cellColour").value<QColor>(), yellow);
        QCOMPARE(ColourOf(Box(*f, 1, 1)), green);
        QCOMPARE(f->CellPanels[1][1]->property("cellColour").value<QColor>(), green);
        QCOMPARE(EnabledFlags(*f), "000000011");
        // A second test does not restart the timer.
        QTest::qWait(150);
        const int left = f->tmTestGame->remainingTime();
        f->miTestGame->trigger();
        // About 250 ms are left at the first reading. A restart would raise the value to nearly
        // 400 and fail this comparison.
        QVERIFY(f->tmTestGame->remainingTime() <= left);
        QTRY_COMPARE_WITH_TIMEOUT(ColourOf(Box(*f, 1, 5)), white, 2000);
        QVERIFY(!f->tmTestGame->isActive());
        QCOMPARE(f->CellPanels[1][5]->property("cellColour").value<QColor>(), white);
    }

    void savedResultLoadsAgainWithTheTypedLetters() {
        auto f = Start();
        const QString path = Project("Game.cpr", "False", ExportRows({"3,1"}));
        dialogs.yesNoAnswers = {true};
        Load(*f, path);
        TypeText(Box(*f, 1, 5), "р");
        TypeText(Box(*f, 2, 5), "с");
        TypeText(Box(*f, 3, 1), "ъ");
        TypeText(Box(*f, 5, 5), ".");
        f->miSaveResult->trigger();
        QCOMPARE(EnabledFlags(*f), InGame);
        const QByteArray saved = ReadFile(path);
        // Each cell is now the solution followed by the typed character or "#" for none: "А#" is
        // untouched, "РР" is right, "Ф." holds a typed full stop and "@Ъ" a letter over an
        // unfilled solution. The second line has changed from "False" to "True".
        QCOMPARE(saved, Cp(program->path() + "Templates/Small.shab\r\nTrue\r\n"
                           " А# Б# @Ъ Г# Д#\r\n Е# 0# Ж# 0# З#\r\n И# Й# К# Л# М#\r\n Н# 0# О# 0# П#\r\n РР СС Т# У# Ф."));
        QCOMPARE(ReadFile(program->path() + "Games/Question.rtf"), Cp("ПО ГОРИЗОНТАЛИ:\r\n1. *Первое*\r\nПО ВЕРТИКАЛИ:"));

        // Loaded again: the same boxes; saved again: the same bytes.
        dialogs.asked.clear();
        // The "@" was saved as it was, so loading asks about unfilled cells again.
        dialogs.yesNoAnswers = {true};
        Load(*f, path);
        QCOMPARE(dialogs.TakeTexts(), QStringList{"  Обнаружены незаполненые ячейки!\rПродолжить формирование структуры?"});
        QCOMPARE(Box(*f, 1, 5)->text(), QString("Р"));
        QCOMPARE(Box(*f, 3, 1)->text(), QString("Ъ"));
        QCOMPARE(Box(*f, 5, 5)->text(), QString("."));
        QCOMPARE(Box(*f, 4, 5)->text(), QString());
        TypeText(Box(*f, 4, 5), "у");
        TypeText(Box(*f, 4, 5), ".");
        f->miSaveResult->trigger();
        // Box 4,5 is the one that changed, from "У#" to "У.", so putting "#" back must give the
        // earlier file byte for byte.
        QCOMPARE(ReadFile(path).replace(Cp(" У."), Cp(" У#")), saved);
    }

    void unfilledCellsAskOnceAndNoLeavesAnEmptyBoard() {
        auto f = Start();
        const QString path = Project("Main.cpr", "False", ExportRows({"3,1", "5,5"}));
        dialogs.yesNoAnswers = {false};
        Load(*f, path);
        // Two cells are unfilled, but the question comes once for the whole project.
        QCOMPARE(dialogs.TakeTexts(), QStringList{"  Обнаружены незаполненые ячейки!\rПродолжить формирование структуры?"});
        QCOMPARE(dialogs.asked.size(), size_t(0));
        QVERIFY(!Box(*f, 1, 1));
        // After a No neither boxes nor panels exist, the memo has its headings alone and the nine
        // commands are off.
        QVERIFY(!f->CellPanels[1][1]);
        QCOMPARE(MemoLines(*f), (QStringList{"ПО ГОРИЗОНТАЛИ:", "", "-----", "ПО ВЕРТИКАЛИ:"}));
        QCOMPARE(EnabledFlags(*f), "000000000");

        dialogs.yesNoAnswers = {true};
        // The same window takes the same project after a refusal, so the No left nothing behind
        // that blocks a load.
        Load(*f, path);
        QCOMPARE(dialogs.TakeTexts().size(), 1);
        QVERIFY(Box(*f, 3, 1));
        QCOMPARE(EnabledFlags(*f), InGame);
    }

    void confirmationsAndRefusedFilesLeaveTheGame() {
        auto f = Start();
        dialogs.fileAnswers.push_back(program->path() + "Templates/Small.shab");
        f->Open->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(!f->IsBusy(), 5000);
        Load(*f, Project("Main.cpr", "False", ExportRows()));
        QCOMPARE(f->StatusPanels[1]->text(), QString("Main.cpr"));  // the status bar names the game on the board
        TypeText(Box(*f, 2, 5), "с");
        // An unsaved game: No keeps it.
        dialogs.yesNoAnswers = {false};
        f->miLoadGame->trigger();
        QCOMPARE(dialogs.TakeTexts(), QStringList{"  Текущая игра не была сохранена.\rПодтверждаете загрузку новой игры?"});
        QCOMPARE(Box(*f, 2, 5)->text(), QString("С"));
        // The No came before the file dialog, so the number of requests did not grow.
        QCOMPARE(dialogs.fileRequests.size(), 2);  // the template's and the first game's

        // A project whose rows are shorter than the template: refused, the game stays.
        const QString bad = Project("Bad.cpr", "False", " А Б В Г\r\n Е 0 Ж 0 З\r\n И Й К Л М\r\n Н 0 О 0 П\r\n Р С Т У Ф");
        dialogs.yesNoAnswers = {true};
        Load(*f, bad);
        QStringList texts = dialogs.TakeTexts();
        // First the question about the unsaved game, then the error, which names the file.
        QCOMPARE(texts.size(), 2);
        QVERIFY2(texts[1].contains(bad), qPrintable(texts[1]));
        QCOMPARE(Box(*f, 2, 5)->text(), QString("С"));
        QCOMPARE(EnabledFlags(*f), "000000011");

        // Opening a template ends the game: its controls go with the board.
        dialogs.yesNoAnswers = {true};
        // The one Yes is enough: the game is unsaved, but there are no unsaved pictures or
        // imported project to ask about.
        dialogs.fileAnswers.push_back(program->path() + "Templates/Tiny.shab");
        f->Open->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(!f->IsBusy(), 5000);
        QVERIFY(!Box(*f, 1, 1));
        // Box() searches the widgets, while this looks at the array itself: a pointer left to a
        // deleted box would pass the first check and fail here.
        for (const auto& column : f->CellEdits)
            for (QLineEdit* e : column) QVERIFY(!e);
        QVERIFY(!f->miTestGame->isEnabled());
    }
};

// The class with Q_OBJECT is declared in a .cpp file, so the code moc makes for it has to be
// included after it.
QTEST_MAIN(TestGame)
#include "tst_game.moc"
