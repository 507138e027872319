// From the template editor to a filled crossword: the main window's command
// opens the editor, a template is drawn with the mouse and saved, then the
// main window opens that file and fills it.
#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <algorithm>

#include "Build.h"
#include "Napravlenie.h"
#include "Tavrimo.h"
#include "core/cp1251.h"
#include "core/section.h"
#include "helpers/FakeDialogs.h"

// Runs the editor and the main window against one throwaway program folder, so the template file
// written by the first is the very one read by the second. The folder is stocked before the form
// is built on it. A zero-delay timer is queued before the editor's command is triggered, and its
// callback draws, saves and closes inside the modal loop. After that the file's exact bytes, the
// opened board and the filled letters are checked in turn. File names are queued in the scripted
// dialogs ahead of each command that asks for one.
class TestBuilderToMain : public QObject {
    Q_OBJECT

private slots:
    void drawnTemplateOpensAndFills() {
        QTemporaryDir dir;
        const QString folder = dir.path() + "/";
        QDir().mkpath(folder + "Panel");
        QDir().mkpath(folder + "Base");
        QDir().mkpath(folder + "Templates");
        // QFile::copy does not create folders, so the three paths must exist by now.
        QVERIFY(QFile::copy(TAVRIMO_DATA "/Panel/Panel_Small.bmp", folder + "Panel/Panel_Small.bmp"));
        QVERIFY(QFile::copy(TAVRIMO_DATA "/Def.txt", folder + "Def.txt"));
        std::vector<std::string> words;
        for (const char* w : {"КОТ\t\tзверь", "КИТ\t\tкит", "ТОН\t\tзвук", "ТИК\t\tдерево", "НОС\t\tлицо"})
            words.push_back(cp1251::fromUtf8(w));
        // Sorted after conversion, so the order is that of the cp1251 bytes.
        std::sort(words.begin(), words.end());
        QFile base(folder + "Base/General.bs");
        QVERIFY(base.open(QIODevice::WriteOnly));
        base.write(QByteArray::fromStdString(core::FormatSection(words)));
        base.close();

        FakeDialogs dialogs;
        TForm1 form(dialogs, folder);
        form.FillSeed = [] { return uint64_t{3}; };
        // Declared after the form, so both dialogs are destroyed before it.
        TNaprav naprav(&form);
        TBuilder builder(dialogs, folder, &form);
        builder.SetDirectionDialog(&naprav);
        form.SetTemplateEditor(&builder);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));

        const QString saved = folder + "Templates/Drawn";
        // A failed QVERIFY inside the callback would only leave the callback, so the outcome is
        // carried out in this flag and checked once the editor has closed.
        bool drawn = false;
        // The editor runs modally: draw, save and close it from inside its loop.
        QTimer::singleShot(0, &builder, [&] {
            // Closing here ends the modal loop; otherwise the trigger below would never return.
            if (!QTest::qWaitForWindowExposed(&builder)) {
                builder.close();
                return;
            }
            auto* table = builder.findChild<BuilderTable*>("Table");
            auto at = [&](int c, int r) { return table->CellRect(c, r).center(); };
            auto draw = [&](int c, int r, int length, const char* dir) {
                builder.findChild<QSpinBox*>("CountLetter")->setValue(length);
                builder.findChild<QRadioButton*>(dir)->click();
                // Sent straight to the grid: the window system would route a
                // pointer over the modal editor by its screen position.
                const QPointF p = at(c, r), g = table->viewport()->mapToGlobal(p);
                QMouseEvent move(QEvent::MouseMove, p, g, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
                QMouseEvent press(QEvent::MouseButtonPress, p, g, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
                QMouseEvent release(QEvent::MouseButtonRelease, p, g, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
                for (QMouseEvent* e : {&move, &press, &release}) QApplication::sendEvent(table->viewport(), e);
            };
            // Across over columns 4 to 6 of row 3, down over rows 3 to 5 of column 4, across again
            // in row 5. The down word shares its first and last cells with the across words, as
            // КОТ does with КИТ and ТОН.
            draw(4, 3, 3, "RBH");
            draw(4, 3, 3, "RBV");
            draw(4, 5, 3, "RBH");
            dialogs.fileAnswers.push_back(saved);
            auto* save = builder.findChild<QPushButton*>("SBSaveShab");
            // Read before the click, since a successful save disables the button again.
            const bool changed = save->isEnabled();
            save->click();
            drawn = changed && !save->isEnabled();
            builder.close();
        });
        form.TemplateBuilder->trigger();
        QVERIFY(drawn);
        QVERIFY(!builder.isVisible());
        QVERIFY(dialogs.asked.empty());
        QFile file(saved + ".shab");
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The empty margin is not saved: the drawing began at column 4, row 3, yet the file holds
        // just its 3 by 3 extent.
        QCOMPARE(file.readAll(), QByteArray("3\r\n2333\t1\t1\t\r\n1\t0\t0\t\r\n23\t1\t1\t"));

        dialogs.fileAnswers.push_back(saved + ".shab");
        form.Open->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(!form.IsBusy(), 5000);
        QCOMPARE(int(form.Document().Board.ColCount), 3);
        QCOMPARE(int(form.Document().Board.RowCount), 3);
        QCOMPARE(int(form.Document().Board.SlotCount), 3);
        QVERIFY(form.Build->isEnabled());

        form.Build->trigger();
        // Waiting for the message first guarantees that asked[0] exists below.
        QTRY_VERIFY_WITH_TIMEOUT(!dialogs.asked.empty(), 5000);
        QTRY_VERIFY_WITH_TIMEOUT(!form.IsBusy(), 5000);
        QVERIFY(dialogs.asked[0].text.startsWith("Используя имеющуюся БД вопросов удалось заполнить"));
        // The leading space matters: " 100%" also ends in "0%" but must pass.
        QVERIFY(!dialogs.asked[0].text.contains(" 0%"));
        QVERIFY(form.Document().BoardFilled);
        // The shared first cell carries a letter of both its words.
        QVERIFY(form.Document().Board.LetterGrid[1][1] != ' ' && form.Document().Board.LetterGrid[1][1] != '0');
        QCOMPARE(form.CellPanels[1][1]->text(), FromCp1251(std::string(1, form.Document().Board.LetterGrid[1][1])));
        QVERIFY(dialogs.unexpected.isEmpty());
    }
};

QTEST_MAIN(TestBuilderToMain)
#include "tst_builder_main.moc"
