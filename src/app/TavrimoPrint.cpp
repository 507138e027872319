// Printing and the export formats of the main window: "Печать..." with Qt's
// print preview, and "Экспорт" to PDF, SVG, PNG and ipuz, all from the document.
#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QPrinter>

#include "Tavrimo.h"
#include "core/files.h"
#include "output/exports.h"
#include "output/page_layout.h"
#include "output/print_content.h"

namespace {

const QString SolutionQuestion = QStringLiteral("Добавить в конец страницу с ответами (заполненную сетку)?");
const QString SvgFolderTitle = QStringLiteral("Экспорт в SVG: выберите папку или введите имя новой");
// The filter texts double as keys: ExportPdfClick compares the filter the dialog hands back with
// PdfLetter, so the text offered and the text compared must stay the same constant.
const QString PdfA4 = QStringLiteral("PDF, A4 (*.pdf)");
const QString PdfLetter = QStringLiteral("PDF, Letter (*.pdf)");
const QString IpuzFilter = QStringLiteral("Кроссворды ipuz (*.ipuz)");
// Fixed names, because the SVG export asks for a folder and not for a file name.
constexpr const char* FreeSvgName = "Cross_Free.svg";
constexpr const char* FillSvgName = "Cross_Fill.svg";

// The PNG resolutions offered, the default first.
const int PngResolutions[] = {output::DefaultPngDpi, 150, 600};
// Builds the dialog entry for one resolution, such as "PNG, 150 точек на дюйм (*.png)".
// ExportPngClick calls it again to recognise the chosen entry, so each resolution must give a
// different text.
QString pngFilter(int dpi) { return QStringLiteral("PNG, %1 точек на дюйм (*.png)").arg(dpi); }

// A name typed without the extension gets it.
QString withSuffix(const QString& path, const QString& suffix) {
    // QFileInfo::suffix is the part after the last dot, and case is ignored: "grid.PDF" stays as
    // it is, "grid" becomes "grid.pdf" and "grid.v2" becomes "grid.v2.pdf".
    return QFileInfo(path).suffix().compare(suffix, Qt::CaseInsensitive) == 0 ? path : path + '.' + suffix;
}

// The copy goes by length, so zero bytes inside PNG or PDF data are kept.
std::string bytesOf(const QByteArray& a) { return a.toStdString(); }

// Lays the pages out for the printer's sheet and resolution as they are now
// (the preview's page set-up may have changed them) and paints them.
void paintOnPrinter(QPrinter& printer, const output::PrintContent& content, bool solution) {
    printer.setFullPage(true);  // the layout keeps its own margins
    const double dpi = printer.resolution();
    // The whole sheet in pixels of the printer's own resolution, the unit the painter draws in. A
    // Letter sheet at 600 dpi gives 5100 by 6600.
    const QSizeF paper = printer.pageLayout().fullRectPixels(static_cast<int>(dpi)).size();
    const output::PageLayout layout = output::LayoutPages(content, paper, dpi, solution);
    QPainter painter;
    // When the printer cannot start a job, nothing is drawn and the caller is not told.
    if (!painter.begin(&printer)) return;
    output::PaintAllPages(printer, painter, layout, output::CellsOfBoard(content.Board));
    painter.end();
}

}  // namespace

void TForm1::CreatePrintActions() {
    auto make = [this](const char* name, const QString& text, void (TForm1::*handler)()) {
        auto* a = new QAction(text, this);
        a->setObjectName(name);
        // The handler runs inside BoardCommand, not straight from the signal. Both lambdas copy
        // the member pointer, since make has returned long before the action is triggered.
        connect(a, &QAction::triggered, this, [this, handler] { BoardCommand([this, handler] { (this->*handler)(); }); });
        return a;
    };
    miPrint = make("miPrint", QStringLiteral("Печать..."), &TForm1::PrintClick);
    miPrint->setShortcut(QKeySequence("Ctrl+P"));
    miExportPdf = make("miExportPdf", QStringLiteral("В PDF..."), &TForm1::ExportPdfClick);
    miExportSvg = make("miExportSvg", QStringLiteral("В SVG..."), &TForm1::ExportSvgClick);
    miExportPng = make("miExportPng", QStringLiteral("В PNG..."), &TForm1::ExportPngClick);
    miExportIpuz = make("miExportIpuz", QStringLiteral("В ipuz..."), &TForm1::ExportIpuzClick);
}

bool TForm1::AskSolutionPage() { return dialogs.AskYesNo(this, Dialogs::Kind::Confirmation, SolutionQuestion); }

void TForm1::PrintClick() {
    // Taken once, before the question; every repaint of the preview then draws from this same
    // content.
    const output::PrintContent content = output::ContentOf(doc_);
    const bool solution = AskSolutionPage();
    QPrinter printer(QPrinter::HighResolution);
    // Zero margins, since the page layout brings its own; A4 portrait is only the starting choice,
    // as paintOnPrinter reads the sheet again on each call.
    printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
    printer.setFullPage(true);
    printer.setDocName(content.Title);
    printer.setCreator(QStringLiteral("Tavrimo"));
    // The lambda holds content and solution by reference, so it may be called only while
    // PrintPreview is running.
    dialogs.PrintPreview(this, printer, [&](QPrinter& p) { paintOnPrinter(p, content, solution); });
}

void TForm1::ExportPdfClick() {
    const output::PrintContent content = output::ContentOf(doc_);
    const bool solution = AskSolutionPage();
    // Qt separates the entries of a filter list with ";;".
    std::optional<Dialogs::SaveChoice> chosen = dialogs.SaveFileTyped(this, SaveDialogFolder, PdfA4 + ";;" + PdfLetter);
    if (!chosen || chosen->path.isEmpty()) return;
    // Any filter text other than the Letter one falls back to A4.
    const QPageSize size(chosen->filter == PdfLetter ? QPageSize::Letter : QPageSize::A4);
    const QString path = withSuffix(chosen->path, QStringLiteral("pdf"));
    core::WriteFileAtomic(path.toStdString(), bytesOf(output::PdfBytes(content, size, solution)));
}

void TForm1::ExportSvgClick() {
    const output::PrintContent content = output::ContentOf(doc_);
    std::optional<QString> folder = ChooseOutputFolder(SvgFolderTitle);
    if (!folder) return;
    const QDir dir(*folder);
    // Both pictures are rendered before the write call starts, so a failure while rendering leaves
    // the folder's files untouched. The flag is false for the Free picture and true for the Fill
    // one.
    core::WriteFileSetAtomic({{dir.filePath(FreeSvgName).toStdString(), bytesOf(output::SvgBytes(content, false))},
                            {dir.filePath(FillSvgName).toStdString(), bytesOf(output::SvgBytes(content, true))}});
}

void TForm1::ExportPngClick() {
    const output::PrintContent content = output::ContentOf(doc_);
    QStringList filters;
    for (int dpi : PngResolutions) filters << pngFilter(dpi);
    std::optional<Dialogs::SaveChoice> chosen = dialogs.SaveFileTyped(this, SaveDialogFolder, filters.join(";;"));
    if (!chosen || chosen->path.isEmpty()) return;
    // The resolution is found by rebuilding each entry's text and comparing: the entry made for
    // 600 sets dpi to 600, and a text that matches none leaves the default.
    int dpi = output::DefaultPngDpi;
    for (int d : PngResolutions)
        if (chosen->filter == pngFilter(d)) dpi = d;
    const QString path = withSuffix(chosen->path, QStringLiteral("png"));
    core::WriteFileAtomic(path.toStdString(), bytesOf(output::PngBytes(content, false, dpi)));
}

void TForm1::ExportIpuzClick() {
    const output::PrintContent content = output::ContentOf(doc_);
    std::optional<Dialogs::SaveChoice> chosen = dialogs.SaveFileTyped(this, SaveDialogFolder, IpuzFilter);
    if (!chosen || chosen->path.isEmpty()) return;
    const QString path = withSuffix(chosen->path, QStringLiteral("ipuz"));
    core::WriteFileAtomic(path.toStdString(), output::IpuzText(content));
}
