// Files dropped on the main window, sent as the window system sends them
// (drag enter, move, drop with file URLs to the widget under the point), and
// the file list dialog that several files bring up.
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QScrollArea>
#include <QTextEdit>
#include <QTimer>
#include <QToolBar>
#include <QtTest>
#include <functional>
#include <memory>

#include "FileListUnit.h"
#include "Tavrimo.h"
#include "helpers/FakeDialogs.h"
#include "helpers/ProgramDir.h"

namespace {

using namespace testdata;

const QString WrongType = QString::fromUtf8("Тип полученого файла не соответствует шаблону!");
const QString GameQuestion =
    QString::fromUtf8("    Текущая игра не была сохранена.\rПодтверждаете загрузку нового шаблона?");

struct DragResult {
    bool entered = false;
    bool dropped = false;
    Qt::DropAction action = Qt::IgnoreAction;
};

// Drags the files onto `target` and drops them there; the window handles the
// drop once its queued call is delivered.
DragResult Drop(QWidget* target, const QList<QUrl>& urls,
                Qt::DropActions offered = Qt::CopyAction | Qt::MoveAction, Qt::DropAction proposed = Qt::MoveAction) {
    QMimeData data;
    data.setUrls(urls);
    // File managers offer the addresses as plain text as well.
    QStringList text;
    for (const QUrl& u : urls) text << u.toString();
    data.setText(text.join('\n'));
    const QPoint at = target->rect().center();
    DragResult r;
    QDragEnterEvent enter(at, offered, &data, Qt::LeftButton, Qt::NoModifier);
    enter.setDropAction(proposed);
    QApplication::sendEvent(target, &enter);
    r.entered = enter.isAccepted();
    if (!r.entered) return r;
    QDropEvent drop(QPointF(at), offered, &data, Qt::LeftButton, Qt::NoModifier);
    drop.setDropAction(proposed);
    QApplication::sendEvent(target, &drop);
    r.dropped = drop.isAccepted();
    r.action = drop.dropAction();
    return r;
}

QList<QUrl> Files(const QStringList& paths) {
    QList<QUrl> urls;
    for (const QString& p : paths) urls << QUrl::fromLocalFile(p);
    return urls;
}

QStringList Lines(const QListWidget* list) {
    QStringList lines;
    for (int i = 0; i < list->count(); ++i) lines << list->item(i)->text();
    return lines;
}

}  // namespace

class TestDrops : public QObject {
    Q_OBJECT

    std::unique_ptr<ProgramDir> program;
    FakeDialogs dialogs;
    std::unique_ptr<TForm1> form;
    std::unique_ptr<TFileList_FORM> fileList;

    QString Template(const QString& name) const { return program->path() + "Templates/" + name; }

    // Delivers the queued drop and waits until the board is quiet again.
    void Settle() {
        QCoreApplication::sendPostedEvents(form.get(), QEvent::MetaCall);
        QTRY_VERIFY_WITH_TIMEOUT(!form->IsBusy(), 5000);
    }

    // What the file list dialog shows and what it does, while it is shown modally.
    QStringList shownLines;
    bool yesEnabledAtShow = true;
    bool leftOpen = false;
    void WhenListShown(const std::function<void(TFileList_FORM&)>& act) {
        auto* poll = new QTimer(fileList.get());
        poll->setInterval(5);
        connect(poll, &QTimer::timeout, this, [this, poll, act] {
            if (!fileList->isVisible()) return;
            poll->stop();
            poll->deleteLater();
            shownLines = Lines(fileList->lbFileList);
            yesEnabledAtShow = fileList->sbYes->isEnabled();
            act(*fileList);
            if (fileList->isVisible()) {  // a failed step inside must not leave the test waiting
                leftOpen = true;
                fileList->reject();
            }
        });
        poll->start();
    }

private slots:
    void init() {
        program = std::make_unique<ProgramDir>();
        dialogs = FakeDialogs();
        form = std::make_unique<TForm1>(dialogs, program->path());
        form->CurtainMs = 10;
        fileList = std::make_unique<TFileList_FORM>(form.get());
        form->FileList_FORM = fileList.get();
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        QVERIFY(dialogs.asked.empty());
        shownLines.clear();
        leftOpen = false;
    }
    void cleanup() {
        QVERIFY2(dialogs.unexpected.isEmpty(), qPrintable(dialogs.unexpected.join('|')));
        QVERIFY2(!leftOpen, "the file list was left open");
        fileList.reset();
        form.reset();
    }

    // One template opens without the open dialog, wherever on the window it lands.
    void oneTemplateOpens_data() {
        QTest::addColumn<QString>("target");
        QTest::newRow("board") << "BoardArea";
        QTest::newRow("question text") << "Question";
        QTest::newRow("tool bar") << "ToolBar1";
    }
    void oneTemplateOpens() {
        QFETCH(QString, target);
        QWidget* w = form->findChild<QWidget*>(target);
        QVERIFY(w);
        const DragResult r = Drop(w, Files({Template("Small.shab")}));
        QVERIFY(r.entered && r.dropped);
        QCOMPARE(r.action, Qt::CopyAction);  // never a move: the source keeps its file
        Settle();
        QCOMPARE(form->StatusPanels[1]->text(), QString("Small.shab"));
        QCOMPARE(QString::fromStdString(form->Document().TemplatePath), Template("Small.shab"));
        QVERIFY(form->Build->isEnabled());
        QVERIFY(!form->miTestGame->isEnabled());
        QVERIFY(dialogs.fileRequests.isEmpty());
        QVERIFY(dialogs.asked.empty());
        QCOMPARE(form->Document().QuestionLines.size(), size_t(4));  // the header, read again
    }

    // An input box on the board (as the game puts into its cells) does not
    // take the file's address as text: the window opens the template.
    void dropOnAnInputBox() {
        auto* box = new QLineEdit(form->BoardArea);
        box->show();
        QVERIFY(box->acceptDrops());
        QVERIFY(Drop(box, Files({Template("Small.shab")})).dropped);
        Settle();
        QVERIFY(box->text().isEmpty());
        QCOMPARE(form->StatusPanels[1]->text(), QString("Small.shab"));
    }

    // A single file that is not exactly a template is refused; the board stays.
    void oneOtherFileIsRefused_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("text file") << "notes.txt";
        QTest::newRow("upper-case extension") << "Upper.SHAB";
        QTest::newRow("no extension") << "shab";
    }
    void oneOtherFileIsRefused() {
        QFETCH(QString, name);
        dialogs.fileAnswers.push_back(Template("Tiny.shab"));
        form->Open->trigger();
        Settle();
        form->ApplyCommandEvent(core::CommandEvent::GameLoaded);  // "Тестирование" on
        const core::Board before = form->Document().Board;
        QVERIFY(WriteFile(program->path() + name, SmallShab));
        QVERIFY(Drop(form->BoardArea, Files({program->path() + name})).dropped);
        Settle();
        QCOMPARE(dialogs.asked.size(), size_t(1));
        QCOMPARE(dialogs.asked[0].text, WrongType);
        QCOMPARE(dialogs.asked[0].kind, Dialogs::Kind::Error);
        QCOMPARE(form->StatusPanels[1]->text(), QString("Tiny.shab"));
        QVERIFY(form->Document().Board.CodeGrid == before.CodeGrid);
        QVERIFY(!form->miTestGame->isEnabled());
    }

    // Refused drags: web links (only local files are taken), and any drag
    // while the board is being rebuilt, as the board's commands are ignored then.
    void refusedDrags() {
        QVERIFY(!Drop(form->BoardArea, {QUrl("https://example.org/one.shab")}).entered);
        Settle();
        QVERIFY(dialogs.asked.empty());
        QVERIFY(form->StatusPanels[1]->text().isEmpty());

        form->CurtainMs = 300;
        dialogs.fileAnswers.push_back(Template("Tiny.shab"));
        form->Open->trigger();
        QVERIFY(form->IsBusy());
        QVERIFY(!Drop(form->BoardArea, Files({Template("Small.shab")})).entered);
        Settle();
        QCOMPARE(form->StatusPanels[1]->text(), QString("Tiny.shab"));
        QVERIFY(dialogs.asked.empty());
    }

    // The open's own confirmations still apply to a dropped template.
    void droppedTemplateAsksAboutAnUnsavedGame() {
        dialogs.fileAnswers.push_back(Template("Tiny.shab"));
        form->Open->trigger();
        Settle();
        form->ApplyCommandEvent(core::CommandEvent::GameLoaded);
        form->ApplyCommandEvent(core::CommandEvent::GameLetterChanged);
        const core::Board before = form->Document().Board;

        dialogs.yesNoAnswers = {false};
        QVERIFY(Drop(form->BoardArea, Files({Template("Small.shab")})).dropped);
        Settle();
        QCOMPARE(dialogs.TakeTexts(), QStringList{GameQuestion});
        QVERIFY(form->Document().Board.CodeGrid == before.CodeGrid);  // the game stays on the board
        QCOMPARE(form->StatusPanels[1]->text(), QString("Tiny.shab"));
        QVERIFY(form->miSaveResult->isEnabled());
        QVERIFY(!form->miTestGame->isEnabled());  // disabled all the same

        dialogs.yesNoAnswers = {true};
        QVERIFY(Drop(form->BoardArea, Files({Template("Small.shab")})).dropped);
        Settle();
        QCOMPARE(dialogs.TakeTexts(), QStringList{GameQuestion});
        QCOMPARE(form->StatusPanels[1]->text(), QString("Small.shab"));
    }

    // Several files: only exact templates are listed, by their shortened
    // paths, and the confirmed line is opened.
    void severalFilesListTheTemplates() {
        QVERIFY(WriteFile(program->path() + "notes.txt", "x"));
        QVERIFY(WriteFile(program->path() + "Upper.SHAB", SmallShab));
        WhenListShown([](TFileList_FORM& list) {
            list.lbFileList->item(0)->setSelected(true);
            list.sbYes->click();
        });
        QVERIFY(Drop(form->ScrollBox, Files({program->path() + "notes.txt", Template("Small.shab"),
                                              program->path() + "Upper.SHAB"}))
                    .dropped);
        Settle();
        QCOMPARE(shownLines, QStringList{ShownAs(Template("Small.shab"))});
        QVERIFY(!yesEnabledAtShow);
        QCOMPARE(FileListChoice, 0);
        QCOMPARE(fileList->lbFileList->item(0)->toolTip(), Template("Small.shab"));
        QCOMPARE(form->StatusPanels[1]->text(), QString("Small.shab"));
        QVERIFY(dialogs.asked.empty());
    }
    // The test's folders are deep: the list shows the first folder and the name.
    static QString ShownAs(const QString& path) {
        const QStringList parts = path.split('/');
        return "/" + parts[1] + "/.../" + parts.last();
    }

    // The second of two templates; then the same drop cancelled, closed, and
    // confirmed without a chosen line: nothing is opened, nothing asked, and
    // the command states stay.
    void choosingAndNotChoosing() {
        QVERIFY(WriteFile(program->path() + "Other/Tiny.shab", TinyShab));
        const QList<QUrl> both = Files({Template("Small.shab"), program->path() + "Other/Tiny.shab"});
        bool yesAfterClick = false;
        WhenListShown([&](TFileList_FORM& list) {
            QTest::mouseClick(list.lbFileList->viewport(), Qt::LeftButton, {},
                              list.lbFileList->visualItemRect(list.lbFileList->item(1)).center());
            yesAfterClick = list.sbYes->isEnabled();
            list.sbYes->click();
        });
        QVERIFY(Drop(form->BoardArea, both).dropped);
        Settle();
        QVERIFY(yesAfterClick);
        QCOMPARE(shownLines.size(), 2);
        QCOMPARE(QString::fromStdString(form->Document().TemplatePath), program->path() + "Other/Tiny.shab");
        form->ApplyCommandEvent(core::CommandEvent::GameLoaded);  // "Тестирование" on

        const std::function<void(TFileList_FORM&)> ways[] = {
            [](TFileList_FORM& list) {
                list.lbFileList->item(0)->setSelected(true);
                list.sbCancel->click();
            },
            [](TFileList_FORM& list) { list.close(); },  // the close box
            // A line chosen and unchosen again: "Подтвердить" is off, Esc leaves.
            [](TFileList_FORM& list) {
                const QPoint at = list.lbFileList->visualItemRect(list.lbFileList->item(0)).center();
                QTest::mouseClick(list.lbFileList->viewport(), Qt::LeftButton, {}, at);
                QTest::mouseClick(list.lbFileList->viewport(), Qt::LeftButton, Qt::ControlModifier, at);
                if (list.sbYes->isEnabled()) return;  // left open: the test warns and fails below
                QTest::keyClick(&list, Qt::Key_Escape);
            },
        };
        for (const auto& way : ways) {
            WhenListShown(way);
            QVERIFY(Drop(form->BoardArea, both).dropped);
            Settle();
            QCOMPARE(shownLines.size(), 2);
            QCOMPARE(FileListChoice, -1);
            QCOMPARE(QString::fromStdString(form->Document().TemplatePath), program->path() + "Other/Tiny.shab");
            QVERIFY(form->miTestGame->isEnabled());
            QVERIFY(dialogs.asked.empty());
            QVERIFY(!leftOpen);
        }
    }

    // Several files without a template: an empty list that can only be left.
    void severalFilesWithoutATemplate() {
        QVERIFY(WriteFile(program->path() + "a.txt", "x"));
        QVERIFY(WriteFile(program->path() + "b.SHAB", SmallShab));
        bool yesAfterClick = true;
        WhenListShown([&](TFileList_FORM& list) {
            QTest::mouseClick(list.lbFileList->viewport(), Qt::LeftButton, {}, QPoint(20, 20));
            yesAfterClick = list.sbYes->isEnabled();
            list.sbCancel->click();
        });
        QVERIFY(Drop(form->BoardArea, Files({program->path() + "a.txt", program->path() + "b.SHAB"})).dropped);
        Settle();
        QVERIFY(shownLines.isEmpty());
        QVERIFY(!yesAfterClick);
        QVERIFY(dialogs.asked.empty());
        QVERIFY(form->StatusPanels[1]->text().isEmpty());
    }

    // A double click on a line confirms it.
    void doubleClickConfirms() {
        QVERIFY(WriteFile(program->path() + "a.txt", "x"));
        WhenListShown([](TFileList_FORM& list) {
            const QPoint at = list.lbFileList->visualItemRect(list.lbFileList->item(0)).center();
            QTest::mouseClick(list.lbFileList->viewport(), Qt::LeftButton, {}, at);
            QTest::mouseDClick(list.lbFileList->viewport(), Qt::LeftButton, {}, at);
        });
        QVERIFY(Drop(form->BoardArea, Files({program->path() + "a.txt", Template("Tiny.shab")})).dropped);
        Settle();
        QCOMPARE(form->StatusPanels[1]->text(), QString("Tiny.shab"));
    }

    void fileListDialogLayout() {
        TFileList_FORM& d = *fileList;
        QCOMPARE(d.windowTitle(), QString::fromUtf8("Список доступных файлов"));
        QCOMPARE(d.size(), QSize(263, 208));
        QCOMPARE(d.lbFileList->geometry(), QRect(0, 0, 263, 180));
        QCOMPARE(d.findChild<QWidget*>("Panel2")->geometry(), QRect(0, 180, 263, 28));
        QCOMPARE(d.sbYes->text(), QString::fromUtf8("Подтвердить"));
        QCOMPARE(d.sbYes->geometry(), QRect(13, 3, 132, 22));
        QCOMPARE(d.sbCancel->text(), QString::fromUtf8("Отмена"));
        QCOMPARE(d.sbCancel->geometry(), QRect(152, 3, 98, 22));
        QVERIFY(d.sbYes->font().bold() && d.sbYes->font().underline());
        d.AddFile("/a/.../x.shab", "/a/b/c/x.shab");
        QCOMPARE(d.lbFileList->visualItemRect(d.lbFileList->item(0)).height(), 13);
    }
};

QTEST_MAIN(TestDrops)
#include "tst_drops.moc"
