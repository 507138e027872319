// "Печать..." and the "Экспорт" entries driven through the real main window:
// when they are offered, what they ask, and that the files are made from the
// crossword document by the output layout.
#include <QAction>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QtTest>
#include <memory>

#include "Tavrimo.h"
#include "helpers/FakeDialogs.h"
#include "helpers/MainWindow.h"
#include "helpers/ProgramDir.h"
#include "output/exports.h"
#include "output/page_layout.h"
#include "output/print_content.h"

namespace {

using namespace testdata;

const QString SolutionQuestion = QStringLiteral("Добавить в конец страницу с ответами (заполненную сетку)?");

// Runs an external program and returns what it wrote to standard output. A program that is not
// installed gives an empty string, so the tests then fail on the missing text.
QString Tool(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Takes the number from the "Pages:" line of pdfinfo: "Pages:   2" becomes 2 after the six
// characters of the label are skipped. Without that line the result is -1, which equals no page
// count.
int PdfPages(const QString& path) {
    const QString info = Tool("pdfinfo", {path});
    const int at = info.indexOf("Pages:");
    return at < 0 ? -1 : info.mid(at + 6).section('\n', 0, 0).trimmed().toInt();
}

// The first question of the horizontal block as it is printed: without star marks.
QString FirstQuestion(const TForm1& f) {
    const auto content = output::ContentOf(f.Document());
    // at(0) needs at least one question across, so this is for a filled document.
    const auto q = output::AcrossQuestions(content).at(0);
    return QString::number(q.Number) + ". " + QString::fromUtf8(cp1251::toUtf8(q.Text));
}

}  // namespace

class TestPrint : public MainWindowTest {
    Q_OBJECT

    QList<QAction*> Commands(TForm1& f) {
        // miExportTo is the submenu entry itself; it is enabled and disabled together with the
        // commands in it.
        return {f.miPrint, f.miExportTo, f.miExportPdf, f.miExportSvg, f.miExportPng, f.miExportIpuz};
    }

private slots:
    void init() { Reset(); }
    void cleanup() { Verify(); }

    void offeredInTheFileMenuOnceThereIsACrossword() {
        auto f = Start();
        QMenu* file = f->menuBar()->findChild<QMenu*>("FileMenu");
        QVERIFY(file);
        QVERIFY(file->actions().contains(f->miPrint));
        QVERIFY(file->actions().contains(f->miExportTo));
        QCOMPARE(f->miPrint->text(), QStringLiteral("Печать..."));
        QCOMPARE(f->miPrint->shortcut(), QKeySequence("Ctrl+P"));
        QCOMPARE(f->miExportTo->text(), QStringLiteral("Экспорт"));
        QStringList entries;
        for (QAction* a : f->miExportTo->menu()->actions()) entries << a->text();
        QCOMPARE(entries, (QStringList{"В PDF...", "В SVG...", "В PNG...", "В ipuz..."}));

        for (QAction* a : Commands(*f)) QVERIFY2(!a->isEnabled(), qPrintable(a->objectName()));
        Open(*f, "Small.shab");
        // A template alone is not enough: the commands stay off until the fill below.
        for (QAction* a : Commands(*f)) QVERIFY2(!a->isEnabled(), qPrintable(a->objectName()));
        Fill(*f);
        for (QAction* a : Commands(*f)) QVERIFY2(a->isEnabled(), qPrintable(a->objectName()));
    }

    // The preview gets the layout's pages on A4 (here painted into a PDF).
    void printPreviewShowsTheLayoutsPages_data() {
        QTest::addColumn<bool>("solution");
        QTest::newRow("with the solution page") << true;
        QTest::newRow("without") << false;
    }
    void printPreviewShowsTheLayoutsPages() {
        QFETCH(bool, solution);
        auto f = StartFilled();
        dialogs.yesNoAnswers.push_back(solution);
        // The fake dialog paints the preview to this file, so the path must be set before the
        // trigger.
        dialogs.previewPdf = program->path() + "preview.pdf";
        f->miPrint->trigger();
        QCOMPARE(dialogs.TakeTexts(), QStringList{SolutionQuestion});
        QCOMPARE(dialogs.fileRequests, QStringList{"preview:Small"});

        const auto content = output::ContentOf(f->Document());
        // The expected page count comes from laying out the same document again, on A4 at 1200
        // dots per inch and with the answer just given.
        const auto layout = output::LayoutPages(content, output::PaperPixels(QPageSize(QPageSize::A4), 1200), 1200, solution);
        QCOMPARE(PdfPages(dialogs.previewPdf), int(layout.Pages.size()));
        // The final "-" sends the text to standard output, where Tool reads it. simplified() turns
        // line breaks into spaces, so a question that wraps on the page is still found.
        const QString text = Tool("pdftotext", {"-enc", "UTF-8", dialogs.previewPdf, "-"}).simplified();
        QVERIFY2(text.contains(FirstQuestion(*f)), qPrintable(text));
        QCOMPARE(text.contains(output::SolutionCaption), solution);
        QVERIFY(Tool("pdfinfo", {dialogs.previewPdf}).contains("(A4)"));
    }

    void pdfOnLetterGetsItsSuffix() {
        auto f = StartFilled();
        dialogs.yesNoAnswers.push_back(false);
        dialogs.fileAnswers.push_back(program->path() + "cross");
        // The page size comes from the chosen filter, and the suffix from the command, since the
        // typed name has none.
        dialogs.filterAnswers.push_back("PDF, Letter (*.pdf)");
        f->miExportPdf->trigger();
        QCOMPARE(dialogs.fileRequests,
                 QStringList{"save:" + program->path() + "Templates|PDF, A4 (*.pdf);;PDF, Letter (*.pdf)"});
        const QString pdf = program->path() + "cross.pdf";
        QVERIFY(Tool("pdfinfo", {pdf}).contains("(letter)"));
        QVERIFY(Tool("pdftotext", {"-enc", "UTF-8", pdf, "-"}).simplified().contains(FirstQuestion(*f)));
        QCOMPARE(dialogs.TakeTexts(), QStringList{SolutionQuestion});
    }

    void svgPngAndIpuzAreTheDocumentsOwn() {
        auto f = StartFilled();
        const auto content = output::ContentOf(f->Document());

        // SVG export takes a folder, not a file name, and puts both variants in it under fixed
        // names.
        dialogs.fileAnswers.push_back(program->path() + "svg");
        f->miExportSvg->trigger();
        QCOMPARE(ReadFile(program->path() + "svg/Cross_Free.svg"), output::SvgBytes(content, false));
        QCOMPARE(ReadFile(program->path() + "svg/Cross_Fill.svg"), output::SvgBytes(content, true));

        dialogs.fileAnswers.push_back(program->path() + "grid.png");
        dialogs.filterAnswers.push_back("PNG, 150 точек на дюйм (*.png)");
        f->miExportPng->trigger();
        const QImage png(program->path() + "grid.png");
        // PNG stores whole dots per metre: 150 dots per inch is 5905.5, kept as 5905 or 5906.
        // Either one times 0.0254 rounds back to 150.
        QCOMPARE(qRound(png.dotsPerMeterX() * 0.0254), 150);

        dialogs.fileAnswers.push_back(program->path() + "c");
        f->miExportIpuz->trigger();
        const QByteArray ipuz = ReadFile(program->path() + "c.ipuz");
        QCOMPARE(ipuz, QByteArray::fromStdString(output::IpuzText(content)));
        QCOMPARE(QJsonDocument::fromJson(ipuz).object()["title"].toString(), QStringLiteral("Small"));
        // Covers the three exports above: none of them asks about a solution page, unlike print
        // and PDF.
        QVERIFY(dialogs.asked.empty());
    }

    void cancelledOrFailedExportLeavesNoFile() {
        auto f = StartFilled();
        dialogs.fileAnswers.push_back(std::nullopt);
        f->miExportIpuz->trigger();
        // PDF asks about the solution page before the file name, so an answer to that question is
        // needed even though the file dialog is cancelled.
        dialogs.yesNoAnswers.push_back(true);
        dialogs.fileAnswers.push_back(std::nullopt);
        f->miExportPdf->trigger();
        QCOMPARE(dialogs.TakeTexts(), QStringList{SolutionQuestion});

        const QString missing = program->path() + "no/such/c.ipuz";
        dialogs.fileAnswers.push_back(missing);
        f->miExportIpuz->trigger();
        QCOMPARE(dialogs.asked.size(), size_t(1));
        QCOMPARE(dialogs.asked[0].kind, Dialogs::Kind::Error);
        QVERIFY2(dialogs.asked[0].text.contains(missing), qPrintable(dialogs.asked[0].text));
        dialogs.asked.clear();
        // The failed export must not create the folders on the way to the file either.
        QVERIFY(!QFileInfo::exists(program->path() + "no"));
        QVERIFY(f->miExportIpuz->isEnabled());
    }
};

QTEST_MAIN(TestPrint)
#include "tst_print.moc"
