// Save, Save As, export, import and rewrite driven through the real main
// window: the files they write, the dialogs they ask, the states they leave.
#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextEdit>
#include <QtTest>
#include <functional>
#include <memory>

#include "Tavrimo.h"
#include "core/cp1251.h"
#include "core/files.h"
#include "core/project_file.h"
#include "core/section.h"
#include "helpers/FakeDialogs.h"
#include "helpers/MainWindow.h"
#include "helpers/Memo.h"
#include "helpers/ProgramDir.h"
#include "output/pictures.h"

namespace {

using namespace testdata;

// Joins the memo lines with CR LF and puts no line end after the last one, so a file with a
// trailing line break does not compare equal.
QByteArray MemoFileBytes(const TForm1& f) { return Cp(MemoLines(f).join("\r\n")); }

// Lists the visible board row by row, from the panels and not from the document. A place without a
// panel gives "#", which sets it apart from an empty cell, whose trimmed text is "".
QStringList PanelTexts(const TForm1& f) {
    QStringList texts;
    // Rows and columns count from 1 and CellPanels is indexed column first. With 5 columns, column
    // 2 of row 3 lands at index (3 - 1) * 5 + 1 = 11 of the list.
    for (int r = 1; r <= f.Document().Board.RowCount; ++r)
        for (int c = 1; c <= f.Document().Board.ColCount; ++c)
            texts << (f.CellPanels[c][r] ? f.CellPanels[c][r]->text().trimmed() : QStringLiteral("#"));
    return texts;
}

const QString Filled = FilledFlags;

}  // namespace

// The tests queue their answers in `dialogs`, trigger a command of the window, then compare what
// was asked, the files under program->path() and the state of the document. The answers have to be
// queued first, since trigger() on a save or export runs through its dialogs before it returns.
class TestOutput : public MainWindowTest {
    Q_OBJECT

    // Both pictures in `folder` are what the painter makes of the board's model.
    void VerifyPictures(const TForm1& f, const QString& folder) {
        // The cell picture is read from the program folder at the moment of the check, so
        // Panel_Big.bmp has to be in place by then, even in a test that removed it earlier.
        const QImage cell = output::LoadCellPicture(program->path() + "Panel/Panel_Big.bmp");
        const output::PictureCells cells = output::CellsOfBoard(f.Document().Board);
        // QImage equality also needs equal formats, and the reader may pick another one for a BMP
        // file, hence the conversion. A mismatch here ends only this helper: the calling test is
        // marked as failed but runs on.
        QCOMPARE(QImage(folder + "Cross_Free.bmp").convertToFormat(QImage::Format_RGB32),
                 output::PaintPicture(cell, false, cells));
        QCOMPARE(QImage(folder + "Cross_Fill.bmp").convertToFormat(QImage::Format_RGB32),
                 output::PaintPicture(cell, true, cells));
        // Despite its suffix the file holds plain memo lines, with no RTF around them.
        QCOMPARE(ReadFile(folder + "Question.rtf"), MemoFileBytes(f));
    }

private slots:
    void init() { Reset(); }
    void cleanup() { Verify(); }

    void saveAsksOnceThenWritesIntoTheSameFolder() {
        auto f = StartFilled();
        QCOMPARE(EnabledFlags(*f), Filled);
        const QString out = program->path() + "out";
        dialogs.fileAnswers.push_back(out);
        f->Save->trigger();
        // A request is recorded as its kind, the folder the dialog starts in and, after the bar,
        // its caption.
        QCOMPARE(dialogs.fileRequests, QStringList{"folder:" + program->path() + "Templates|Сохранить: выберите папку или введите имя новой"});
        QVERIFY(dialogs.asked.empty());
        // The answer has no final slash and the document adds one: ".../out" is stored as
        // ".../out/".
        QCOMPARE(QString::fromStdString(f->Document().OutputFolder), out + "/");
        VerifyPictures(*f, out + "/");
        QCOMPARE(EnabledFlags(*f), QString("101011000"));  // Save off, Save As stays

        // A later Save (Save enabled again by a change) writes there without
        // asking, even when the folder was removed meanwhile.
        QVERIFY(QDir(out).removeRecursively());
        // Save is disabled after the successful save above, so the click handler is run through
        // Command directly instead of through the action.
        f->Command([&] { f->SaveClick(); });
        QCOMPARE(dialogs.fileRequests.size(), 1);
        VerifyPictures(*f, out + "/");

        // Save As always asks and switches the remembered folder.
        const QString other = program->path() + "other";
        dialogs.fileAnswers.push_back(other);
        f->SaveAs->trigger();
        QCOMPARE(dialogs.fileRequests.size(), 2);
        QCOMPARE(QString::fromStdString(f->Document().OutputFolder), other + "/");
        VerifyPictures(*f, other + "/");
        QVERIFY(dialogs.asked.empty());
    }

    void cancelledSaveChangesNothing() {
        auto f = StartFilled();
        dialogs.fileAnswers.push_back(std::nullopt);
        f->Save->trigger();
        QCOMPARE(dialogs.fileRequests.size(), 1);
        // An empty OutputFolder is what makes the next Save ask; a folder stored here would let it
        // write without a dialog.
        QCOMPARE(QString::fromStdString(f->Document().OutputFolder), QString());
        QCOMPARE(EnabledFlags(*f), Filled);
        dialogs.fileAnswers.push_back(std::nullopt);
        f->SaveAs->trigger();
        QCOMPARE(EnabledFlags(*f), Filled);
        // Templates is the folder the dialog starts in, so it is where pictures would turn up if
        // cancelling were taken as accepting it.
        QVERIFY(!QFileInfo::exists(program->path() + "Templates/Cross_Free.bmp"));
    }

    void failedSaveKeepsSaveEnabledAndTheFolder() {
        auto f = StartFilled();
        QFile::remove(program->path() + "Panel/Panel_Big.bmp");
        const QString out = program->path() + "out";
        dialogs.fileAnswers.push_back(out);
        f->Save->trigger();
        QCOMPARE(dialogs.asked.size(), size_t(1));
        QCOMPARE(dialogs.asked[0].kind, Dialogs::Kind::Error);
        QVERIFY2(dialogs.asked[0].text.contains(program->path() + "Panel/Panel_Big.bmp"),
                 qPrintable(dialogs.asked[0].text));
        QVERIFY(f->Save->isEnabled());
        // The folder is stored although the save failed. That is why the retry below needs no
        // second dialog.
        QCOMPARE(QString::fromStdString(f->Document().OutputFolder), out + "/");
        QVERIFY(QDir(out).entryList(QDir::Files).isEmpty());

        // With the picture back, the next Save tries the same folder without asking.
        QFile::copy(TAVRIMO_DATA "/Panel/Panel_Big.bmp", program->path() + "Panel/Panel_Big.bmp");
        f->Save->trigger();
        QCOMPARE(dialogs.fileRequests.size(), 1);
        VerifyPictures(*f, out + "/");
        QVERIFY(!f->Save->isEnabled());

        // A folder that cannot be made: the error names the file, Save stays enabled.
        auto g = StartFilled();
        // A plain file takes the name of the parent, so "plain/sub" cannot be created whatever
        // rights the user running the test has.
        WriteFile(program->path() + "plain", "x");
        dialogs.fileAnswers.push_back(program->path() + "plain/sub");
        g->Save->trigger();
        // One again, although the first half left an error in the list: the test relies on
        // StartFilled to empty it.
        QCOMPARE(dialogs.asked.size(), size_t(1));
        QVERIFY2(dialogs.asked[0].text.contains("Cross_Free.bmp"), qPrintable(dialogs.asked[0].text));
        QVERIFY(g->Save->isEnabled());
    }

    // The board view and the memo show the document after every command that changes it.
    void viewFollowsTheDocumentThroughEveryCommand() {
        auto f = Start();
        QCOMPARE(ViewMismatch(*f), QString());
        // The order matters: export writes the project that import reads, and the save before
        // "new" is why that step needs no answer to a question about unsaved pictures.
        const std::pair<const char*, std::function<void()>> steps[] = {
            {"open", [&] { Open(*f, "Small.shab"); }},
            {"fill", [&] { Fill(*f); }},
            {"save as", [&] { SaveAs(*f, program->path() + "out"); }},
            {"export", [&] { Export(*f, program->path() + "proj"); }},
            {"new", [&] { f->New->trigger(); }},
            {"fill again", [&] { Fill(*f); }},
            {"import", [&] {
                 dialogs.yesNoAnswers.push_back(true);
                 Import(*f, program->path() + "proj/Main.cpr");
             }},
            {"open another", [&] {
                 dialogs.yesNoAnswers.push_back(true);
                 Open(*f, "Tiny.shab");
             }},
        };
        for (const auto& [name, step] : steps) {
            step();
            QVERIFY2(ViewMismatch(*f).isEmpty(), qPrintable(QString(name) + ": " + ViewMismatch(*f)));
        }
        // A leftover answer would mean that one of the two questions was not asked.
        QVERIFY(dialogs.yesNoAnswers.empty());
    }

    void exportThenImportGivesBackTheCrossword() {
        auto f = StartFilled();
        const QString proj = program->path() + "proj";
        Export(*f, proj);
        QCOMPARE(dialogs.fileRequests,
                 QStringList{"folder:" + program->path() + "Templates|Экспорт: выберите папку проекта или введите имя новой"});
        QVERIFY(dialogs.asked.empty());
        const QByteArray cpr = ReadFile(proj + "/Main.cpr");
        QCOMPARE(cpr, QByteArray::fromStdString(core::FormatProjectFile(f->Document().Board, f->Document().TemplatePath)));
        // The header is checked as literal text as well, because the comparison above would follow
        // a change made in FormatProjectFile itself. It is the full template path, then "False",
        // each ended by CR LF.
        QVERIFY(cpr.startsWith((program->path() + "Templates/Small.shab\r\nFalse\r\n").toUtf8()));
        QCOMPARE(ReadFile(proj + "/Question.rtf"), MemoFileBytes(*f));
        QCOMPARE(EnabledFlags(*f), Filled);  // export changes no state
        const auto letters = f->Document().Board.LetterGrid;
        const QStringList panels = PanelTexts(*f), memo = MemoLines(*f);
        const uint8_t horizontal = f->Document().HorizontalQuestionCount;
        f.reset();

        auto g = Start();
        dialogs.fileRequests.clear();
        Import(*g, proj + "/Main.cpr");
        QVERIFY(dialogs.asked.empty());
        QCOMPARE(dialogs.fileRequests, QStringList{"open:" + program->path() + "Templates|Файлы проэктов (*.cpr)"});
        QVERIFY(g->Document().Board.LetterGrid == letters);
        QCOMPARE(PanelTexts(*g), panels);
        QCOMPARE(ViewMismatch(*g), QString());
        QCOMPARE(MemoLines(*g), memo);
        QCOMPARE(g->Document().HorizontalQuestionCount, horizontal);
        // Fixed numbers next to the comparison with the first window: 3 questions across out of 6
        // slots. Two windows that both counted 0 would pass the line above.
        QCOMPARE(int(g->Document().HorizontalQuestionCount), 3);
        QCOMPARE(int(g->Document().Board.SlotCount), 6);
        QCOMPARE(EnabledFlags(*g), Filled);
        QCOMPARE(QString::fromStdString(g->Document().ImportedProjectPath), proj + "/Main.cpr");
        QCOMPARE(QString::fromStdString(g->Document().TemplatePath), program->path() + "Templates/Small.shab");
        QCOMPARE(g->StatusPanels[1]->text(), QString("Main.cpr"));
        QVERIFY(g->Document().BoardFilled);
        QVERIFY(QString::fromStdString(g->Document().OutputFolder).isEmpty());
        QVERIFY(!g->CurtainPanel);

        // The open dialog of a template keeps its own filter.
        dialogs.fileAnswers.push_back(std::nullopt);
        dialogs.yesNoAnswers.push_back(true);  // the pictures of the import are unsaved
        // The confirmation is answered Yes and the file dialog is cancelled. The two kinds of
        // answer are queued separately, so the order of the pushes has no effect.
        g->Open->trigger();
        QCOMPARE(dialogs.fileRequests.last(), "open:" + program->path() + "Templates|Файлы шаблонов (*.shab)");
    }

    void importForgetsThePictureFolderOfTheWindow() {
        // In the same window: Save remembers a folder, import forgets it.
        auto f = StartFilled();
        dialogs.fileAnswers.push_back(program->path() + "out");
        f->Save->trigger();
        QCOMPARE(QString::fromStdString(f->Document().OutputFolder), program->path() + "out/");
        Export(*f, program->path() + "proj");
        // No answer is queued: the pictures were saved above, so the import goes straight to its
        // file dialog without a confirmation.
        Import(*f, program->path() + "proj/Main.cpr");
        QVERIFY(dialogs.asked.empty());
        QVERIFY(f->Document().OutputFolder.empty());
        const int requests = dialogs.fileRequests.size();
        dialogs.fileAnswers.push_back(program->path() + "again");
        f->Save->trigger();
        QCOMPARE(dialogs.fileRequests.size(), requests + 1);
        QVERIFY(dialogs.fileRequests.last().startsWith("folder:"));
        VerifyPictures(*f, program->path() + "again/");
    }

    void exportAfterImportWritesIntoTheProjectFolder() {
        auto f = StartFilled();
        Export(*f, program->path() + "proj");
        // The same project under another name in another folder.
        const QString folder = program->path() + "moved";
        // The project gets the name Other.cpr, so the checks below can tell whether a command
        // writes Main.cpr into the folder or overwrites the imported file.
        WriteFile(folder + "/Other.cpr", ReadFile(program->path() + "proj/Main.cpr"));
        WriteFile(folder + "/Question.rtf", ReadFile(program->path() + "proj/Question.rtf"));
        dialogs.yesNoAnswers.push_back(true);  // pictures unsaved
        Import(*f, folder + "/Other.cpr");
        dialogs.asked.clear();

        // Export of the imported project writes into its folder without a dialog.
        const int requests = dialogs.fileRequests.size();
        f->miExport->trigger();
        QCOMPARE(dialogs.fileRequests.size(), requests);
        QCOMPARE(ReadFile(folder + "/Main.cpr"), ReadFile(program->path() + "proj/Main.cpr"));
        // Removed so that the Main.cpr found later can only come from the rewrite.
        QFile::remove(folder + "/Main.cpr");

        // New on an imported project enables rewrite; rewrite writes Main.cpr beside it.
        dialogs.yesNoAnswers.push_back(true);
        f->New->trigger();
        QVERIFY(f->miReWrite->isEnabled());
        f->miReWrite->trigger();
        QCOMPARE(dialogs.fileRequests.size(), requests);
        QVERIFY(!f->miReWrite->isEnabled());
        // The expected bytes are formatted now, after New, so they describe the emptied board and
        // not the imported one.
        QCOMPARE(ReadFile(folder + "/Main.cpr"),
                 QByteArray::fromStdString(core::FormatProjectFile(f->Document().Board, f->Document().TemplatePath)));
        QVERIFY(ReadFile(folder + "/Main.cpr").contains(" @"));  // New emptied the letters
        QCOMPARE(ReadFile(folder + "/Other.cpr"), ReadFile(program->path() + "proj/Main.cpr"));
        QCOMPARE(ReadFile(folder + "/Question.rtf"), MemoFileBytes(*f));
    }

    void failedRewriteStaysEnabled() {
        auto f = StartFilled();
        Export(*f, program->path() + "proj");
        QVERIFY(QFile::rename(program->path() + "proj/Main.cpr", program->path() + "proj/Other.cpr"));
        QDir().mkpath(program->path() + "proj/Main.cpr");  // a folder in the way of the project file
        dialogs.yesNoAnswers.push_back(true);
        Import(*f, program->path() + "proj/Other.cpr");
        dialogs.yesNoAnswers.push_back(true);
        f->New->trigger();
        dialogs.asked.clear();
        f->miReWrite->trigger();
        QCOMPARE(dialogs.TakeTexts(), QStringList{QString::fromUtf8(core::ExportFailedMessage)});
        QVERIFY(f->miReWrite->isEnabled());
    }

    void cancelledExportWritesNothing() {
        auto f = StartFilled();
        dialogs.fileAnswers.push_back(std::nullopt);
        f->miExport->trigger();
        QVERIFY(!QFileInfo::exists(program->path() + "Templates/Main.cpr"));
        QVERIFY(dialogs.asked.empty());
    }

    void importConfirmations_data() {
        QTest::addColumn<bool>("picture");
        QTest::addColumn<bool>("game");
        QTest::addColumn<bool>("import");
        QTest::addColumn<QStringList>("asked");
        const QString p = "Шаблон не был сохранен в битовые образы.\r   Подтверждаете импортирование файла?";
        const QString g = "  Текущая игра не была сохранена.\rПодтверждаете импортирование файла?";
        const QString i = "Текущий импортированный файл не был сохранен.\r   Подтверждаете нового импортирование файла?";
        QTest::newRow("pictures unsaved, No") << true << false << false << QStringList{p};
        QTest::newRow("game unsaved, No") << false << true << false << QStringList{g};
        QTest::newRow("import unsaved, No") << false << false << true << QStringList{i};
        // A Yes only leads to the next question; the No at the end stops the import, whichever
        // question it answers.
        QTest::newRow("all three, Yes Yes No") << true << true << true << QStringList{p, g, i};
    }

    void importConfirmations() {
        QFETCH(bool, picture);
        QFETCH(bool, game);
        QFETCH(bool, import);
        QFETCH(QStringList, asked);
        auto f = import ? StartImportedUnsaved() : StartFilled();
        // Both ways to start leave the pictures unsaved, so that condition is removed by a save.
        // Its requests are cleared because the test expects an empty list at the end.
        if (!picture) {
            SaveAs(*f, program->path() + "out");
            dialogs.fileRequests.clear();
        }
        if (game) TypeInGame(*f);
        QCOMPARE(f->PictureUnsaved(), picture);
        QCOMPARE(f->ImportUnsaved(), import);
        const std::string importedBefore = f->Document().ImportedProjectPath;
        // One Yes for each question but the last, then a No. Three expected texts give k = 1 and
        // 2, so Yes, Yes, No; one text skips the loop and gives just No.
        for (int k = 1; k < asked.size(); ++k) dialogs.yesNoAnswers.push_back(true);
        dialogs.yesNoAnswers.push_back(false);
        const auto letters = f->Document().Board.LetterGrid;
        const QStringList memo = MemoLines(*f);
        f->miImport->trigger();
        QCOMPARE(dialogs.TakeTexts(), asked);
        for (const auto& a : dialogs.asked) QCOMPARE(a.kind, Dialogs::Kind::Warning);
        // The file dialog comes after the confirmations, so a No must end the import before it
        // opens.
        QVERIFY(dialogs.fileRequests.isEmpty());
        QVERIFY(f->Document().Board.LetterGrid == letters);
        QCOMPARE(MemoLines(*f), memo);
        QCOMPARE(f->Document().ImportedProjectPath, importedBefore);
    }

    void cancelledImportChangesNothing() {
        auto f = StartFilled();
        dialogs.yesNoAnswers.push_back(true);
        dialogs.fileAnswers.push_back(std::nullopt);
        const auto letters = f->Document().Board.LetterGrid;
        f->miImport->trigger();
        QCOMPARE(dialogs.fileRequests.size(), 1);
        QVERIFY(f->Document().Board.LetterGrid == letters);
        QCOMPARE(EnabledFlags(*f), Filled);
        QVERIFY(QString::fromStdString(f->Document().ImportedProjectPath).isEmpty());
        QCOMPARE(f->StatusPanels[1]->text(), QString("Small.shab"));
    }

    void badProjectLeavesTheCrosswordAsItWas_data() {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("named");
        QTest::newRow("template gone") << "template" << "Templates/Gone.shab";
        QTest::newRow("grid line too short") << "short" << "proj/Main.cpr";
        QTest::newRow("letter where the template has no cell") << "letter" << "proj/Main.cpr";
        QTest::newRow("question text missing") << "question" << "proj/Question.rtf";
    }

    void badProjectLeavesTheCrosswordAsItWas() {
        QFETCH(QString, change);
        QFETCH(QString, named);
        auto f = StartFilled();
        Export(*f, program->path() + "proj");
        const QString cprPath = program->path() + "proj/Main.cpr";
        QByteArray cpr = ReadFile(cprPath);
        QList<QByteArray> lines = cpr.split('\n');
        if (change == "template") cpr.replace("Small.shab", "Gone.shab");
        if (change == "short") cpr.chop(2);
        if (change == "letter") {
            // Splitting at '\n' gives the template path, "False", then the grid rows, so index 3
            // is row 2. Each cell is a space and a CP1251 letter (0xC0 is "А"), five cells in all.
            // The split leaves the '\r' on each line, so the new one needs it too.
            lines[3] = " \xC0 \xC0 \xC0 \xC0 \xC0\r";  // row 2 has no cells in columns 2 and 4
            cpr = lines.join('\n');
        }
        if (change == "question") QFile::remove(program->path() + "proj/Question.rtf");
        WriteFile(cprPath, cpr);

        const auto letters = f->Document().Board.LetterGrid;
        const QStringList memo = MemoLines(*f), panels = PanelTexts(*f);
        const QString flags = EnabledFlags(*f);
        dialogs.yesNoAnswers.push_back(true);
        Import(*f, cprPath);
        // The confirmation comes first and the error second, which is why the error is read from
        // index 1.
        QCOMPARE(dialogs.asked.size(), size_t(2));
        QCOMPARE(dialogs.asked[1].kind, Dialogs::Kind::Error);
        // The message has to name the file at fault and not just the one chosen: a missing
        // template is reported as Gone.shab, a missing question text as Question.rtf.
        QVERIFY2(dialogs.asked[1].text.contains(program->path() + named), qPrintable(dialogs.asked[1].text));
        QVERIFY(f->Document().Board.LetterGrid == letters);
        QCOMPARE(PanelTexts(*f), panels);
        QCOMPARE(MemoLines(*f), memo);
        QCOMPARE(EnabledFlags(*f), flags);
        QVERIFY(QString::fromStdString(f->Document().ImportedProjectPath).isEmpty());
        QCOMPARE(QString::fromStdString(f->Document().TemplatePath), program->path() + "Templates/Small.shab");
        QVERIFY(!f->CurtainPanel);
    }
};

// Gives the file its own main() with a QApplication, which the widgets need. The moc output is
// included below it because a class with Q_OBJECT declared in a .cpp file has no header for moc to
// read.
QTEST_MAIN(TestOutput)
#include "tst_output.moc"
