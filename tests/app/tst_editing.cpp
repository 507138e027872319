// The record editor driven as a user would, on a board filled from the test
// program folder (Small template, seed 7):
//   Л . А . А      1 across and 1 down start at (1,1); 2 down at (3,1), 3 down at (5,1)
//   И   Б   Е      the down words ЛИМОН, АБВГД, АЕЁЖИ are filled,
//   М . В . Ё      the across words 1, 4 and 5 found nothing ("???")
//   О   Г   Ж
//   Н . Д . И
#include <QAction>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTextEdit>
#include <QToolButton>
#include <QtTest>
#include <deque>
#include <memory>

#include "Editing.h"
#include "helpers/MainWindow.h"
#include "Tavrimo.h"
#include "core/cp1251.h"
#include "core/record_editor.h"

namespace {

using namespace testdata;

QString Row(const TForm1& f, int r) {
    std::string s;
    for (int c = 1; c <= f.Document().Board.ColCount; ++c) s += f.Document().Board.LetterGrid[c][r];
    return QString::fromStdString(cp1251::toUtf8(s));
}
QString Col(const TForm1& f, int c) {
    std::string s;
    for (int r = 1; r <= f.Document().Board.RowCount; ++r) s += f.Document().Board.LetterGrid[c][r];
    return QString::fromStdString(cp1251::toUtf8(s));
}
QString Line(const TForm1& f, int i) { return QString::fromStdString(cp1251::toUtf8(f.Document().QuestionLines.at(i))); }

// Cyrillic cannot go through QTest::keyClicks: one key event per character.
void Type(QWidget* w, const QString& text) {
    for (QChar ch : text) QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(ch), Qt::NoModifier);
}

QStringList ListAnswers(const TEditForm& e) {
    QStringList s;
    for (int i = 0; i < e.lbWords->count(); ++i) s << e.lbWords->item(i)->data(Qt::UserRole).toString();
    return s;
}

}  // namespace

class TestEditing : public MainWindowTest {
    Q_OBJECT

    std::unique_ptr<TForm1> f;
    std::unique_ptr<TEditForm> e;
    std::deque<char> directions;  // scripted answers of the direction dialog
    int directionQuestions = 0;

    // The editor on a main window, made as at the program's start.
    void Attach(std::unique_ptr<TForm1> form) {
        f = std::move(form);
        e = std::make_unique<TEditForm>(*f, dialogs);
        e->ChooseDirection = [this] {
            ++directionQuestions;
            // The dialog can be answered: the main window is enabled meanwhile.
            if (!f->isEnabled()) return char(0);
            if (directions.empty()) return char('H');
            char d = directions.front();
            directions.pop_front();
            return d;
        };
    }

    void StartFilledEditor() {
        Attach(StartFilled());
        QCOMPARE(Row(*f, 1), QString("Л А А"));
        QCOMPARE(Col(*f, 5), QString("АЕЁЖИ"));
    }

    // Save once, so that the next change shows in the command states.
    void SavePictures() {
        SaveAs(*f, program->path() + "out");
        QVERIFY(!f->Save->isEnabled());
    }

    QPushButton* Button(const char* name) { return f->findChild<QPushButton*>(name); }
    // A click by mouse: the toolkit takes the state of Shift from the click itself.
    void Click(const char* name, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::mouseClick(Button(name), Qt::LeftButton, modifiers);
    }

private slots:
    void init() {
        Reset();
        directions.clear();
        directionQuestions = 0;
    }
    void cleanup() {
        e.reset();
        f.reset();
        Verify();
    }

    void fromANumberButtonATypedAnswer() {
        StartFilledEditor();
        SavePictures();
        directions = {'H'};
        Click("PN0101");
        QCOMPARE(directionQuestions, 1);
        QVERIFY(e->isVisible());
        QVERIFY(!f->isEnabled());
        QVERIFY(!e->Panel1->isEnabled());  // only this record
        QCOMPARE(e->eNumQuest1->text(), QString("1"));
        QVERIFY(e->rgOrientItems[0]->isChecked());
        QCOMPARE(e->eMask1->text(), QString("Л*А*А"));  // the filled down words fix their letters
        QCOMPARE(e->mQuest1->toPlainText(), QString("???"));
        QVERIFY(!e->sbOk->isEnabled());

        // Small letters become capitals; digits, Latin letters and Ё are not taken.
        Type(e->eAnswer1, "л1иaаЁн");
        QCOMPARE(e->eAnswer1->text(), QString("ЛИАН"));
        QVERIFY(e->sbOk->isEnabled());
        Type(e->eAnswer1, "а");
        e->mQuest1->selectAll();
        Type(e->mQuest1, "Растение?");  // "?" is not taken
        QCOMPARE(e->mQuest1->toPlainText(), QString("Растение"));
        e->sbOk->click();
        QVERIFY(dialogs.asked.empty());
        QCOMPARE(Row(*f, 1), QString("ЛИАНА"));
        QCOMPARE(Line(*f, 1), QString("1. *Растение*"));
        QCOMPARE(ViewMismatch(*f), QString());
        QVERIFY(f->Save->isEnabled());  // PictureUnsaved
        QVERIFY(!f->miReWrite->isEnabled());
        QCOMPARE(e->eAnswer1->text(), QString());
        QVERIFY(!e->sbOk->isEnabled());
        QVERIFY(e->isVisible());  // the editor stays on the same record

        e->sbCancel->click();
        QVERIFY(!e->isVisible());
        QVERIFY(f->isEnabled());
    }

    void fromTheMenuAnAnswerFromTheList() {
        StartFilledEditor();
        directions = {'V'};
        f->EditRecord->trigger();
        QVERIFY(e->isVisible());
        QVERIFY(!f->isEnabled());
        QVERIFY(e->Panel1->isEnabled());
        QCOMPARE(e->eNumQuest1->text(), QString("1"));
        QVERIFY(e->rgOrient1->findChild<QRadioButton*>("rgOrient1_1")->isChecked());
        QCOMPARE(e->eMask1->text(), QString("*****"));  // every across word is unfilled
        QCOMPARE(e->mQuest1->toPlainText(), QString("цитрус"));
        // The section's five-letter answers not on the board, in file order.
        QCOMPARE(ListAnswers(*e), (QStringList{"АРБУЗ", "ДКЛМН", "ДОПРС", "ИТУФХ", "НЦЧШЩ"}));

        // The up-down steps to question 2 and loads it.
        e->UpDown1->findChild<QToolButton*>("up")->click();
        QCOMPARE(e->eNumQuest1->text(), QString("2"));
        QCOMPARE(e->mQuest1->toPlainText(), QString("первое"));
        QCOMPARE(directionQuestions, 1);  // 2 starts only a down word
        QCOMPARE(e->EditCol, 3);

        e->lbWords->setCurrentRow(2);
        QCOMPARE(e->eAnswer1->text(), QString("ДОПРС"));
        QCOMPARE(e->mQuest1->toPlainText(), QString("четвёртое"));
        QVERIFY(e->sbOk->isEnabled());
        e->sbOk->click();
        QCOMPARE(Col(*f, 3), QString("ДОПРС"));
        const int h = f->Document().HorizontalQuestionCount;
        QCOMPARE(Line(*f, h + 5), QString("2. *четвёртое*"));
        QCOMPARE(ViewMismatch(*f), QString());
        // The list follows the board: the answer just placed left it, the one replaced came back.
        QCOMPARE(ListAnswers(*e), (QStringList{"АБВГД", "АРБУЗ", "ДКЛМН", "ИТУФХ", "НЦЧШЩ"}));

        // The number stops at the last question, without wrapping.
        for (int i = 0; i < 6; ++i) e->UpDown1->findChild<QToolButton*>("up")->click();
        QCOMPARE(e->eNumQuest1->text(), QString("5"));
        QCOMPARE(e->eMask1->text(), QString("Н*С*И"));  // 2 down now ends in С

        QTest::keyClick(e->eAnswer1, Qt::Key_Escape);
        QVERIFY(!e->isVisible());
        QVERIFY(f->isEnabled());
    }

    void anAnswerNotFittingTheMaskIsRefused() {
        StartFilledEditor();
        Click("PN0501");
        QCOMPARE(e->eMask1->text(), QString("*****"));
        const auto before = f->Document();
        Type(e->eAnswer1, "дом");
        e->sbOk->click();
        QCOMPARE(dialogs.TakeTexts(), QStringList{QString::fromUtf8(core::MaskMismatchMessage)});
        QVERIFY(f->Document() == before);
        QCOMPARE(e->eAnswer1->text(), QString("ДОМ"));  // the typed answer stays
        // Closed by the title bar: the main window is enabled again.
        e->close();
        QVERIFY(!e->isVisible());
        QVERIFY(f->isEnabled());
    }

    void shiftClickClearsTheWordWithoutTheEditor() {
        StartFilledEditor();
        SavePictures();
        Click("PN0501", Qt::ShiftModifier);
        QVERIFY(!e->isVisible());
        QVERIFY(f->isEnabled());
        QCOMPARE(Col(*f, 5), QString("     "));  // no filled across word crosses it
        const int h = f->Document().HorizontalQuestionCount;
        QCOMPARE(Line(*f, h + 6), QString("3. *???*"));
        QCOMPARE(ViewMismatch(*f), QString());
        QVERIFY(f->Save->isEnabled());

        // On the double start the direction is asked; no across word is
        // filled, so clearing 1 down empties its whole column.
        directions = {'V'};
        Click("PN0101", Qt::ShiftModifier);
        QCOMPARE(directionQuestions, 1);
        QCOMPARE(Col(*f, 1), QString("     "));
        QCOMPARE(Line(*f, h + 4), QString("1. *???*"));
        QCOMPARE(Row(*f, 1), QString("  А  "));  // 2 down keeps its letter
    }

    void aChangeToAnImportedProjectAwaitsItsRewrite() {
        Attach(StartImported());
        QVERIFY(!f->miReWrite->isEnabled());
        Click("PN0301");
        e->mQuest1->selectAll();
        Type(e->mQuest1, "Буквы");
        e->sbOk->click();
        const int h = f->Document().HorizontalQuestionCount;
        QCOMPARE(Line(*f, h + 5), QString("2. *Буквы*"));
        QVERIFY(f->miReWrite->isEnabled());  // ImportUnsaved
        e->sbCancel->click();
        QVERIFY(f->isEnabled());
    }

    void nothingHappensBeforeAFill() {
        Attach(Start());
        Open(*f, "Small.shab");
        Click("PN0301");
        QVERIFY(!e->isVisible());
        QVERIFY(f->isEnabled());
        QVERIFY(!f->EditRecord->isEnabled());
    }
};

QTEST_MAIN(TestEditing)
#include "tst_editing.moc"
