// The section editor driven offscreen: adding, deleting and changing records,
// saving and reloading byte for byte, switching sections, the add-mode timer,
// files missing, damaged or out of order, and a fill that uses a saved word,
// also when installed (the user's own copy of the section).
#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QtTest>
#include <memory>

#include "EditBaseWord.h"
#include "Tavrimo.h"
#include "core/cp1251.h"
#include "core/section.h"
#include "helpers/FakeDialogs.h"
#include "helpers/ProgramDir.h"

using namespace testdata;

namespace {

// The General section of ProgramDir, in file order.
const QStringList GeneralWords = {"АБВГД", "АЕЁЖИ", "АРБУЗ", "ДКЛМН", "ДОПРС", "ИТУФХ", "ЛИМОН", "НЦЧШЩ"};

// Sends one key event per character, carrying only the text, so Cyrillic needs no key code or
// layout. The text passes through the widget's own key handling, which setText would skip.
void TypeInto(QWidget* w, const QString& text) {
    for (QChar ch : text) QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(ch), Qt::NoModifier);
}

// Rows count from 1, like the numbers shown in the grid, while the model counts from 0. Column 0
// is the number, 1 the word, 2 the question.
QString Cell(const TFormEditBase& e, int row, int col) {
    return e.Model->data(e.Model->index(row - 1, col), Qt::DisplayRole).toString();
}

QStringList WordColumn(const TFormEditBase& e) {
    QStringList words;
    for (int r = 1; r <= e.Model->rowCount(); ++r) words << Cell(e, r, 1);
    return words;
}

// Copies files and subfolders recursively. NoDotAndDotDot is needed to end the recursion, since
// "." would lead back into the same folder. QFile::copy does not overwrite, so the target should
// be new.
void CopyFolder(const QString& from, const QString& to) {
    QDir().mkpath(to);
    for (const QFileInfo& info : QDir(from).entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (info.isDir()) CopyFolder(info.filePath(), to + '/' + info.fileName());
        else QFile::copy(info.filePath(), to + '/' + info.fileName());
    }
}

// Builds the bytes a section file should have from readable lines of the form word, two tabs,
// question. The lines are turned into CP1251 before FormatSection gets them.
QByteArray SectionBytes(const QStringList& lines) {
    std::vector<std::string> cp;
    for (const QString& l : lines) cp.push_back(cp1251::fromUtf8(l.toStdString()));
    return QByteArray::fromStdString(core::FormatSection(cp));
}

}  // namespace

// The tests work on a fresh program folder and drive the editor mostly through its buttons. A
// record goes through three stages here: typed in add mode, confirmed into the grid, written to
// the section file by spSaveChange.
class TestSectionEditor : public QObject {
    Q_OBJECT

    std::unique_ptr<ProgramDir> program;
    FakeDialogs dialogs;

    // Showing the window loads the current section from its file, so hide and show, or close and
    // show, reads it again.
    std::unique_ptr<TFormEditBase> Open() {
        auto e = std::make_unique<TFormEditBase>(dialogs, program->path());
        e->show();
        return e;
    }
    QString Path(const QString& file) const { return program->path() + "Base/" + file; }

    // "Добавить", the word typed key by key, the question, a tick of the timer.
    void StartAdding(TFormEditBase& e, const QString& word, const QString& question) {
        // The word box is read-only outside add mode, so the button has to come first.
        e.spAddRec->click();
        QVERIFY(e.AddMode());
        TypeInto(e.eWord, word);
        e.mmEditQuest->setPlainText(question);
        // Calls the timer's handler directly, so the test need not wait for a tick to see spChange
        // enabled or disabled by the new text.
        e.TimerFillTimer();
    }
    void Add(TFormEditBase& e, const QString& word, const QString& question) {
        StartAdding(e, word, question);
        QVERIFY2(e.spChange->isEnabled(), qPrintable(word));
        // spChange has two roles: it confirms the new record in add mode and applies an edited
        // question in browse mode.
        e.spChange->click();
    }
    void SelectWord(TFormEditBase& e, const QString& word) {
        // A word that is not found gives -1 + 1 = 0, which the check below rejects before a row is
        // selected.
        const int row = WordColumn(e).indexOf(word) + 1;
        QVERIFY2(row > 0, qPrintable(word));
        e.SelectRow(row);
    }
    void SwitchTo(TFormEditBase& e, int index) {
        // The focus event has to come before the index changes, as it does with a real click.
        // Sending it directly works even when the window is not active, as may be the case
        // offscreen.
        QFocusEvent focus(QEvent::FocusIn);
        QApplication::sendEvent(e.cbRazdel, &focus);  // cbRazdelEnter, as a click on it gives
        e.cbRazdel->setCurrentIndex(index);
    }

private slots:
    void init() {
        program = std::make_unique<ProgramDir>();
        dialogs = FakeDialogs();
        // Art gets a single known record; the tests reach this section as index 4 of the box.
        WriteFile(Path("Art.bs"), SectionBytes({"ЛЕС\t\tМного деревьев"}));
    }
    void cleanup() { QVERIFY2(dialogs.unexpected.isEmpty(), qPrintable(dialogs.unexpected.join("; "))); }

    void showsTheSectionInItsGrid() {
        auto e = Open();
        QCOMPARE(e->windowTitle(), QString("Редактор разделов базы данных"));
        QCOMPARE(e->cbRazdel->count(), 7);
        QCOMPARE(e->cbRazdel->itemText(3), QString("<Исторический>"));
        QCOMPARE(e->SectionPath(6), Path("Child.bs"));
        QCOMPARE(e->Model->headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), QString("№"));
        QCOMPARE(e->Model->headerData(2, Qt::Horizontal, Qt::DisplayRole).toString(), QString("ВОПРОС"));
        QCOMPARE(WordColumn(*e), GeneralWords);
        QCOMPARE(Cell(*e, 8, 0), QString("8"));
        // Browse mode on row 1.
        QCOMPARE(e->eWord->text(), QString("АБВГД"));
        QCOMPARE(e->mmEditQuest->toPlainText(), QString("первое"));
        QVERIFY(e->eWord->isReadOnly());
        QCOMPARE(e->spChange->text(), QString("Изменить"));
        QVERIFY(!e->spChange->isEnabled() && !e->sbCancel->isEnabled() && !e->spSaveChange->isEnabled());
        QVERIFY(e->spDelRec->isEnabled() && e->spAddRec->isEnabled());
        QVERIFY(dialogs.asked.empty());
    }

    void addDeleteChangeSaveAndReload() {
        auto e = Open();
        // Small letters become capitals; digits, Latin and Ё are not typed.
        Add(*e, "ж1уЁкq", "Насекомое");
        QVERIFY(!e->AddMode());
        QCOMPARE(e->eWord->text(), QString("ЖУК"));  // the new record is selected
        Add(*e, "АРКАН", "Лассо");
        SelectWord(*e, "ДКЛМН");
        e->spDelRec->click();
        QCOMPARE(e->eWord->text(), QString("ДОПРС"));  // the record now at the selected row
        SelectWord(*e, "ЛИМОН");
        e->mmEditQuest->setPlainText("Жёлтый цитрус");
        QVERIFY(e->spChange->isEnabled());
        e->spChange->click();
        QVERIFY(!e->spChange->isEnabled());
        QVERIFY(e->spSaveChange->isEnabled());

        // Shorter words come first, then alphabetical order: three-letter ЖУК leads, and АРКАН
        // follows АРБУЗ because К comes after Б. 8 records plus 2 added minus 1 deleted make 9.
        const QStringList rows = {"ЖУК",   "АБВГД", "АЕЁЖИ", "АРБУЗ", "АРКАН",
                                  "ДОПРС", "ИТУФХ", "ЛИМОН", "НЦЧШЩ"};
        QCOMPARE(WordColumn(*e), rows);
        // Numbers follow the position, so adding and deleting has to renumber the rest.
        for (int r = 1; r <= rows.size(); ++r) QCOMPARE(Cell(*e, r, 0), QString::number(r));

        e->spSaveChange->click();
        QVERIFY(!e->spSaveChange->isEnabled());
        const QByteArray expected = SectionBytes(
            {"ЖУК\t\tНасекомое", "АБВГД\t\tпервое", "АЕЁЖИ\t\tвторое", "АРБУЗ\t\tягода", "АРКАН\t\tЛассо",
             "ДОПРС\t\tчетвёртое", "ИТУФХ\t\tпятое", "ЛИМОН\t\tЖёлтый цитрус", "НЦЧШЩ\t\tшестое"});
        QCOMPARE(ReadFile(Path("General.bs")), expected);
        e->hide();
        e->show();
        QCOMPARE(WordColumn(*e), rows);
        QCOMPARE(Cell(*e, 8, 2), QString("Жёлтый цитрус"));
        QVERIFY(dialogs.asked.empty());
    }

    void confirmIsEnabledForTwoToNineLettersAndAQuestion() {
        auto e = Open();
        // The words stand at and beyond both limits: Я has 1 letter, ЯК 2, ПАРОХОДИК 9,
        // ПАРОХОДСТВО 11. ЛЕС has a valid length and fails for lack of a question.
        struct Case {
            const char* word;
            const char* question;
            bool enabled;
        } cases[] = {{"Я", "Буква", false},        {"ЯК", "Бык", true},         {"ПАРОХОДИК", "Судно", true},
                     {"ПАРОХОДСТВО", "Флот", false}, {"ЛЕС", "", false}};
        for (const auto& c : cases) {
            StartAdding(*e, c.word, c.question);
            QCOMPARE(e->spChange->text(), QString("Подтвердить"));
            QVERIFY(!e->sgBaseRed->isEnabled() && !e->cbRazdel->isEnabled() && !e->spDelRec->isEnabled());
            QCOMPARE(e->spChange->isEnabled(), c.enabled);
            // Cancelling puts the editor back in browse mode, where the next pass can start adding
            // again.
            e->sbCancel->click();
            QVERIFY(!e->AddMode() && !e->sbCancel->isEnabled());
        }
        QCOMPARE(WordColumn(*e), GeneralWords);  // "Отмена" adds nothing
    }

    void duplicateWarnsAndStaysInAddMode() {
        auto e = Open();
        StartAdding(*e, "АРБУЗ", "Бахчевая культура");
        e->spChange->click();
        QCOMPARE(dialogs.TakeTexts(), QStringList{"База данных уже содержит введённое слово!"});
        QCOMPARE(dialogs.asked.size(), size_t(0));
        QVERIFY(e->AddMode());
        QCOMPARE(e->eWord->text(), QString("АРБУЗ"));
        QCOMPARE(e->mmEditQuest->toPlainText(), QString("Бахчевая культура"));
        QVERIFY(!e->spSaveChange->isEnabled());
        // The same word is welcome in another section.
        e->sbCancel->click();
        // The refused record changed nothing, so switching asks no question.
        SwitchTo(*e, 4);
        Add(*e, "АРБУЗ", "Бахчевая культура");
        QVERIFY(dialogs.asked.empty());
        QCOMPARE(WordColumn(*e), (QStringList{"ЛЕС", "АРБУЗ"}));
    }

    void escHeldEndsAddModeWithoutClosing() {
        auto e = Open();
        StartAdding(*e, "ЛУГ", "Поле");
        // Only the press is sent and the key stays down until the release below; the window must
        // not treat Escape as a request to close.
        QTest::keyPress(e->eWord, Qt::Key_Escape);
        QVERIFY(e->isVisible());
        QVERIFY(e->AddMode());  // until the timer sees it
        QTRY_VERIFY_WITH_TIMEOUT(!e->AddMode(), 1000);
        QTest::keyRelease(e->eWord, Qt::Key_Escape);
        QCOMPARE(e->spChange->text(), QString("Изменить"));
        QVERIFY(!e->sbCancel->isEnabled());
        QVERIFY(e->eWord->isReadOnly());
        QCOMPARE(WordColumn(*e), GeneralWords);
        QVERIFY(e->isVisible());
    }

    void switchingWithYesWritesTheSectionThatWasLeft() {
        auto e = Open();
        const QByteArray art = ReadFile(Path("Art.bs"));
        SelectWord(*e, "АРБУЗ");
        e->mmEditQuest->setPlainText("Полосатая ягода");
        e->spChange->click();
        dialogs.yesNoAnswers = {true};
        SwitchTo(*e, 4);
        QCOMPARE(dialogs.TakeTexts(), QStringList{"Не сохранены изменения текущего раздела!\r                  Выполнить?"});
        // Yes saves under the section that was left. The box already shows the new one, so writing
        // by its index would overwrite Art.bs.
        QVERIFY(ReadFile(Path("General.bs")).contains(Cp("АРБУЗ\t\tПолосатая ягода")));
        QCOMPARE(ReadFile(Path("Art.bs")), art);
        QCOMPARE(WordColumn(*e), QStringList{"ЛЕС"});
        QVERIFY(!e->spSaveChange->isEnabled() && e->cbRazdel->isEnabled());
        QCOMPARE(e->EnteredSection, -1);

        // No discards; the file stays as it was.
        e->spDelRec->click();
        dialogs.yesNoAnswers = {false};
        SwitchTo(*e, 0);
        QCOMPARE(dialogs.TakeTexts().size(), 1);
        QCOMPARE(ReadFile(Path("Art.bs")), art);
        QCOMPARE(e->eWord->text(), QString("АБВГД"));
    }

    // Closing with changes not yet written asks: No drops them, Yes writes them,
    // and a write that fails keeps the window open with the changes.
    void closingAsksAboutUnsavedChanges() {
        const QString question = "Не сохранены изменения текущего раздела!\rСохранить их в файле БД?";
        auto e = Open();
        const QByteArray before = ReadFile(Path("General.bs"));
        e->spDelRec->click();
        Add(*e, "ЯК", "Бык");
        dialogs.yesNoAnswers = {false};
        QVERIFY(e->close());
        QCOMPARE(dialogs.TakeTexts(), QStringList{question});
        QCOMPARE(ReadFile(Path("General.bs")), before);
        e->show();
        // Showing again reloads the file, so the deletion and ЯК are both gone.
        QCOMPARE(WordColumn(*e), GeneralWords);
        QVERIFY(!e->spSaveChange->isEnabled());

        // Nothing changed: no question.
        QVERIFY(e->close());
        QVERIFY(dialogs.asked.empty());

        e->show();
        Add(*e, "ЯК", "Бык");
        dialogs.yesNoAnswers = {true};
        QVERIFY(e->close());
        QCOMPARE(dialogs.TakeTexts(), QStringList{question});
        QVERIFY(ReadFile(Path("General.bs")).contains(Cp("ЯК\t\tБык")));

        e->show();
        e->spDelRec->click();
        // Without the folder the section file cannot be written, so the Yes below leads to an
        // error.
        QVERIFY(QDir(program->path() + "Base").removeRecursively());
        dialogs.yesNoAnswers = {true};
        QVERIFY(!e->close());
        QCOMPARE(dialogs.TakeTexts(), (QStringList{question, "Ошибка доступа к файлу!"}));
        QVERIFY(e->isVisible() && e->spSaveChange->isEnabled());
        // The changes are still unsaved, so closing asks again, and No is the way out while the
        // file cannot be written.
        dialogs.yesNoAnswers = {false};
        QVERIFY(e->close());
    }

    void deletingTheOnlyRecordSavesAnEmptySection() {
        auto e = Open();
        SwitchTo(*e, 4);
        e->spDelRec->click();
        // An empty section still has one row, left blank. The row count alone therefore does not
        // tell an empty section from one with a single record.
        QCOMPARE(e->Model->rowCount(), 1);
        QCOMPARE(Cell(*e, 1, 0), QString());
        QCOMPARE(e->eWord->text(), QString());
        QVERIFY(!e->spDelRec->isEnabled());
        e->spSaveChange->click();
        // The empty file keeps its two header lines: a 0, then eight tab-separated entries a0 to
        // h0, with no line end after them.
        QCOMPARE(ReadFile(Path("Art.bs")), QByteArray("0\r\na0\tb0\tc0\td0\te0\tf0\tg0\th0"));
        // The first word of the empty section fills row 1.
        Add(*e, "ЛЕС", "Бор");
        QCOMPARE(WordColumn(*e), QStringList{"ЛЕС"});
        QCOMPARE(Cell(*e, 1, 0), QString("1"));
        QVERIFY(e->spDelRec->isEnabled());
    }

    void failedSaveKeepsTheChanges() {
        auto e = Open();
        e->spDelRec->click();
        // The folder is gone: nothing can be written.
        QVERIFY(QDir(program->path() + "Base").removeRecursively());
        e->spSaveChange->click();
        QCOMPARE(dialogs.TakeTexts(), QStringList{"Ошибка доступа к файлу!"});
        QVERIFY(e->spSaveChange->isEnabled());
        // Switching with Yes and a failed save stays on the section, changes kept.
        dialogs.yesNoAnswers = {true};
        SwitchTo(*e, 4);
        QCOMPARE(dialogs.TakeTexts().size(), 2);
        // The failed save cancels the switch, so the box has to go back to index 0, the section
        // whose changes are still in the grid.
        QCOMPARE(e->cbRazdel->currentIndex(), 0);
        QCOMPARE(WordColumn(*e), GeneralWords.mid(1));
        QVERIFY(e->spSaveChange->isEnabled() && e->cbRazdel->isEnabled());
    }

    void missingDamagedAndUnsortedFiles() {
        // Missing: the message, an empty grid, and a save creates the file.
        QFile::remove(Path("General.bs"));
        auto e = Open();
        QCOMPARE(dialogs.TakeTexts(), QStringList{"Не обнаружен файл " + Path("General.bs") + " текущего раздела данных!"});
        QCOMPARE(e->Model->rowCount(), 1);
        Add(*e, "ЯК", "Бык");
        e->spSaveChange->click();
        QCOMPARE(ReadFile(Path("General.bs")), SectionBytes({"ЯК\t\tБык"}));

        // Damaged: told so, and nothing can change it.
        const QByteArray damaged = "5\r\na1\tb0\tc0\td0\te0\tf0\tg0\th0\r\n\r\n" + Cp("ДА\t\tСогласие");
        WriteFile(Path("Art.bs"), damaged);
        SwitchTo(*e, 4);
        QStringList texts = dialogs.TakeTexts();
        QCOMPARE(texts.size(), 1);
        QVERIFY2(texts[0].contains(Path("Art.bs")) && texts[0].contains("не открыт для изменений"), qPrintable(texts[0]));
        QVERIFY(!e->spAddRec->isEnabled() && !e->spDelRec->isEnabled());
        QCOMPARE(ReadFile(Path("Art.bs")), damaged);

        // Out of order within a length group: sorted, and told once.
        WriteFile(Path("History.bs"), SectionBytes({"ЯК\t\tБык", "ДА\t\tСогласие", "КОТ\t\tМурлыка", "ДОМ\t\tЖилище"}));
        SwitchTo(*e, 3);
        texts = dialogs.TakeTexts();
        QCOMPARE(texts.size(), 1);
        QVERIFY2(texts[0].contains("при следующем сохранении"), qPrintable(texts[0]));
        // The sort works within each length: ЯК, ДА become ДА, ЯК, and КОТ, ДОМ become ДОМ, КОТ.
        QCOMPARE(WordColumn(*e), (QStringList{"ДА", "ЯК", "ДОМ", "КОТ"}));
        Add(*e, "ЕЖ", "Колючий");
        QCOMPARE(WordColumn(*e), (QStringList{"ДА", "ЕЖ", "ЯК", "ДОМ", "КОТ"}));
        e->spSaveChange->click();
        QCOMPARE(ReadFile(Path("History.bs")),
                 SectionBytes({"ДА\t\tСогласие", "ЕЖ\t\tКолючий", "ЯК\t\tБык", "ДОМ\t\tЖилище", "КОТ\t\tМурлыка"}));
    }

    void typingFirstLettersJumpsToTheWord() {
        auto e = Open();
        e->sgBaseRed->setFocus();
        TypeInto(e->sgBaseRed, "л");
        QCOMPARE(e->eWord->text(), QString("ЛИМОН"));
        TypeInto(e->sgBaseRed, "д");  // "ЛД": no such word, the selection stays
        QCOMPARE(e->eWord->text(), QString("ЛИМОН"));
        // Letters typed within the input interval add up to one search text. The wait starts a new
        // one; otherwise ДО would be added to ЛД and find nothing.
        QTest::qWait(QApplication::keyboardInputInterval() + 50);
        // Д alone would stop at ДКЛМН, which comes first; the О moves on to ДОПРС.
        TypeInto(e->sgBaseRed, "ДО");
        QCOMPARE(e->eWord->text(), QString("ДОПРС"));
    }

    void pastedQuestionLosesTabsAndLineBreaks() {
        auto e = Open();
        e->mmEditQuest->clear();
        QMimeData mime;
        mime.setText("Сладкая\tягода?\nс косточками");
        e->mmEditQuest->insertFromMimeData(&mime);
        // The tab and the line break each become a space and the question mark is dropped:
        // "ягода?\nс" gives "ягода с".
        QCOMPARE(e->mmEditQuest->toPlainText(), QString("Сладкая ягода с косточками"));
        for (const char* dropped : {"?", "\r", "\t"}) QCOMPARE(TFormEditBase::mmEditQuestKeyPress(dropped), QString());
        QCOMPARE(TFormEditBase::mmEditQuestKeyPress("я"), QString("я"));
        // Pasted into the word box, text goes through the answer rule.
        e->spAddRec->click();
        e->eWord->setFocus();
        QTest::sendKeyEvent(QTest::Click, e->eWord, Qt::Key_unknown, "к", Qt::NoModifier);
        QCOMPARE(e->eWord->text(), QString("К"));
        e->eWord->insert("от 1");
        emit e->eWord->textEdited(e->eWord->text());
        // "К" and "от 1" make "Кот 1"; the rule turns letters into capitals and drops the space
        // and the digit.
        QCOMPARE(e->eWord->text(), QString("КОТ"));
    }

    void savedWordIsUsedByTheNextFill() {
        TForm1 form(dialogs, program->path());
        // A fixed seed makes the fill repeat the same choices in each run.
        form.FillSeed = [] { return uint64_t{3}; };
        TFormEditBase editor(dialogs, program->path(), &form);
        form.SetSectionEditor(&editor);
        form.show();
        // "Редактор разделов" shows the editor modally.
        bool shown = false;
        // trigger() below blocks while the editor is open as a modal window. The timer is set
        // beforehand and fires inside that event loop; its close() is what lets trigger() return.
        QTimer::singleShot(0, &editor, [&] {
            shown = editor.isVisible() && editor.isModal();
            Add(editor, "ДОМ", "Жилище");
            Add(editor, "ДА", "Согласие");
            editor.spSaveChange->click();
            editor.close();
        });
        form.EditBase->trigger();
        QVERIFY(shown);

        dialogs.fileAnswers.push_back(program->path() + "Templates/Tiny.shab");
        form.Open->trigger();
        // Opening goes on after trigger() returns, so the fill may start only when the window is
        // no longer busy.
        QTRY_VERIFY_WITH_TIMEOUT(!form.IsBusy(), 5000);
        form.Build->trigger();
        // Filling also runs on: first its closing message has to appear, then the busy state has
        // to end, before the grid is read.
        QTRY_VERIFY_WITH_TIMEOUT(!dialogs.asked.empty(), 5000);
        QTRY_VERIFY_WITH_TIMEOUT(!form.IsBusy(), 5000);
        QVERIFY2(dialogs.asked.back().text.contains("100%"), qPrintable(dialogs.asked.back().text));
        std::string across;
        // Indexed column first, so this reads columns 1 to 3 of row 1.
        for (int c = 1; c <= 3; ++c) across += form.Document().Board.LetterGrid[c][1];
        // General held five-letter words only before the editor saved, so ДОМ must be the added
        // record.
        QCOMPARE(QString::fromStdString(cp1251::toUtf8(across)), QString("ДОМ"));
    }
    // Installed, the program folder is read-only: the saved section goes to
    // the user's copy, the shipped one stays, and the next fill reads the copy.
    void installedProgramSavesIntoTheUsersCopy() {
        QTemporaryDir prefix;
        // Lays out an installed tree under the temporary prefix: data in share/tavrimo, the
        // program folder in bin.
        const QString shared = prefix.path() + "/share/tavrimo/";
        CopyFolder(program->path(), shared);
        QDir().mkpath(prefix.path() + "/bin");
        WriteFile(prefix.path() + "/share/applications/tavrimo.desktop", "[Desktop Entry]\n");
        const QString userData = qEnvironmentVariable("XDG_DATA_HOME");
        QDir(userData).removeRecursively();
        const QByteArray shipped = ReadFile(shared + "Base/General.bs");

        // The window is told only its bin folder and has to find the data in ../share/tavrimo from
        // there.
        TForm1 form(dialogs, prefix.path() + "/bin/");
        form.FillSeed = [] { return uint64_t{3}; };
        TFormEditBase editor(dialogs, prefix.path() + "/bin/", &form);
        form.SetSectionEditor(&editor);
        form.show();
        QTimer::singleShot(0, &editor, [&] {
            Add(editor, "ДОМ", "Жилище");
            Add(editor, "ДА", "Согласие");
            editor.spSaveChange->click();
            editor.close();
        });
        form.EditBase->trigger();

        const QString own = userData + "/tavrimo/Base/General.bs";
        QVERIFY(ReadFile(own).contains(Cp("ДОМ\t\tЖилище")));
        QCOMPARE(ReadFile(shared + "Base/General.bs"), shipped);
        // The package's association is the one the desktop reads: none of the user's own is written.
        QVERIFY(!QFile::exists(userData + "/applications/tavrimo.desktop"));

        dialogs.fileAnswers.push_back(shared + "Templates/Tiny.shab");
        form.Open->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(!form.IsBusy(), 5000);
        form.Build->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(!dialogs.asked.empty(), 5000);
        QTRY_VERIFY_WITH_TIMEOUT(!form.IsBusy(), 5000);
        std::string across;
        for (int c = 1; c <= 3; ++c) across += form.Document().Board.LetterGrid[c][1];
        QCOMPARE(QString::fromStdString(cp1251::toUtf8(across)), QString("ДОМ"));

        // Opened again, the editor shows the user's copy.
        editor.show();
        // Loading prefers the user's copy: ДОМ is not in the shipped section.
        QVERIFY(WordColumn(editor).contains("ДОМ"));
        editor.close();
    }
};

// Builds a separate test program with its own main(); the test slots run in the order they are
// declared.
QTEST_MAIN(TestSectionEditor)
#include "tst_section_editor.moc"
