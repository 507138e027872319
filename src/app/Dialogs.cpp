// The real dialogs: Qt message boxes with Russian captions and buttons, and
// Qt's file and font dialogs.
#include "Dialogs.h"

#include <QColorDialog>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QFontDatabase>
#include <QFontDialog>
#include <QFontInfo>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QInputDialog>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QTranslator>
#include <QTreeView>
#include <QCoreApplication>
#include <exception>

#include "core/cp1251.h"
#include "core/error.h"

namespace {

// The switch names each Kind and has no default, so the empty caption after it is reached only by
// a value outside the enum. iconOf below is built the same way, and a new Kind needs a case in
// both.
QString captionOf(Dialogs::Kind kind) {
    switch (kind) {
        case Dialogs::Kind::Error: return QStringLiteral("Ошибка");
        case Dialogs::Kind::Warning: return QStringLiteral("Предупреждение");
        case Dialogs::Kind::Information: return QStringLiteral("Информация");
        case Dialogs::Kind::Confirmation: return QStringLiteral("Подтверждение");
    }
    return {};
}

QMessageBox::Icon iconOf(Dialogs::Kind kind) {
    switch (kind) {
        case Dialogs::Kind::Error: return QMessageBox::Critical;
        case Dialogs::Kind::Warning: return QMessageBox::Warning;
        case Dialogs::Kind::Information: return QMessageBox::Information;
        case Dialogs::Kind::Confirmation: return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}

}  // namespace

// CR LF has to go first: "a\r\nb" then becomes one break. With the single CR replaced first, the
// same text would turn into "a\n\nb" and show a blank line.
QString ShownText(const QString& text) {
    QString shown = text;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return shown;
}

// Yes is the default button, so Enter agrees. Any other way out of the box gives false, and
// callers need not tell No from a closed box.
bool QtDialogs::AskYesNo(QWidget* parent, Kind kind, const QString& text) {
    QMessageBox box(iconOf(kind), captionOf(kind), ShownText(text), QMessageBox::Yes | QMessageBox::No, parent);
    // Messages can carry file paths and texts of exceptions. As plain text, a "<" in them is shown
    // as it is and is not taken for markup, and the line breaks of ShownText stay.
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(QMessageBox::Yes);
    return box.exec() == QMessageBox::Yes;
}

void QtDialogs::ShowMessage(QWidget* parent, Kind kind, const QString& text) {
    QMessageBox box(iconOf(kind), captionOf(kind), ShownText(text), QMessageBox::Ok, parent);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

namespace {

// Sizes, types and dates of the file list in the program's language: Qt
// takes them from the system locale and leaves "Folder" untranslated.
class RussianFileColumns : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    // The column numbers are those of QFileSystemModel: 1 size, 2 type, 3 date. A folder gets an
    // empty size, a file's type is left to the base class, and so is every role but the displayed
    // text. With another source model the cast gives null and nothing is changed.
    QVariant data(const QModelIndex& index, int role) const override {
        auto* files = qobject_cast<QFileSystemModel*>(sourceModel());
        if (role == Qt::DisplayRole && files && index.isValid()) {
            const QModelIndex source = mapToSource(index);
            switch (index.column()) {
                case 1: return files->isDir(source) ? QString() : FileSizeText(files->size(source));
                case 2:
                    if (files->isDir(source)) return QStringLiteral("Папка");
                    break;
                case 3: return QLocale().toString(files->lastModified(source), QStringLiteral("dd.MM.yyyy HH:mm"));
                default: break;
            }
        }
        return QIdentityProxyModel::data(index, role);
    }
};

// The folder choice takes the typed name as the folder's name: a name that
// is an existing folder is chosen, not entered as Qt's file dialog would do.
class FolderNameDialog : public QFileDialog {
public:
    using QFileDialog::QFileDialog;

protected:
    // One selected name that is an existing folder ends the dialog at once. If it is the folder
    // being shown, or no such folder exists, Qt's own accept decides. Canonical paths are compared
    // so that links and ".." do not make one folder look like two. Example: with /a shown and "b"
    // typed, an existing /a/b is returned, not opened.
    void accept() override {
        const QStringList files = selectedFiles();
        if (files.size() == 1 && QFileInfo(files.first()).isDir() &&
            QFileInfo(files.first()).canonicalFilePath() != QFileInfo(directory().path()).canonicalFilePath()) {
            done(QDialog::Accepted);
            return;
        }
        QFileDialog::accept();
    }
};

void prepareFileDialog(QFileDialog& dialog) {
    // This comes first because the proxy model and the tree view used below belong to Qt's own
    // dialog, not to the desktop's.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    // The dialog is the parent and so deletes the proxy. Qt puts the dialog's file system model
    // behind it, which is what data() casts sourceModel() to.
    dialog.setProxyModel(new RussianFileColumns(&dialog));
    dialog.setViewMode(QFileDialog::Detail);
    dialog.resize(900, 480);
    // Sizes, types and dates are shown whole; the names take the rest.
    if (auto* view = dialog.findChild<QTreeView*>("treeView")) {
        // "treeView" is the name of a widget inside Qt's dialog, not a public interface. When it
        // is not found, the columns simply keep Qt's widths.
        view->header()->resizeSection(0, 260);
        for (int column : {1, 2, 3}) view->header()->setSectionResizeMode(column, QHeaderView::ResizeToContents);
    }
}

// Cancel, an empty selection and an empty name all come back as nullopt, so a caller that gets a
// value has a name that is not empty. Only the first selected name is used.
std::optional<QString> runFileDialog(QFileDialog& dialog) {
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    QString name = dialog.selectedFiles().first();
    if (name.isEmpty()) return std::nullopt;
    return name;
}

}  // namespace

// Russian needs "байта" after 2, 3 and 4, except after 12, 13 and 14. So 22 (last 2, lastTwo 22)
// gives "22 байта", while 12 and 112 (lastTwo 12) give "байт", as do 0, 1 and 5.
QString FileSizeText(qint64 bytes) {
    if (bytes < 1024) {
        const qint64 last = bytes % 10, lastTwo = bytes % 100;
        const char* unit = "байт";
        if (last >= 2 && last <= 4 && (lastTwo < 12 || lastTwo > 14)) unit = "байта";
        return QString::number(bytes) + ' ' + QString::fromUtf8(unit);
    }
    // Each step divides by 1024: 1536 bytes give 1.5 КБ, and 1048576 bytes give 1024 КБ and then
    // 1.0 МБ. The limit of 3 keeps the index inside the four units, so larger sizes stay in ТБ.
    const char* units[] = {"КБ", "МБ", "ГБ", "ТБ"};
    double value = bytes / 1024.0;
    int unit = 0;
    while (value >= 1024 && unit < 3) {
        value /= 1024;
        ++unit;
    }
    // The decimal sign comes from the application's default locale; "1,5" needs a Russian one.
    return QLocale().toString(value, 'f', 1) + ' ' + QString::fromUtf8(units[unit]);
}

std::unique_ptr<QFileDialog> MakeFileDialog(QWidget* parent, const QString& title, const QString& folder,
                                            const QString& filter, bool save) {
    auto dialog = std::make_unique<QFileDialog>(parent, title, folder, filter);
    prepareFileDialog(*dialog);
    if (save) {
        dialog->setAcceptMode(QFileDialog::AcceptSave);
        dialog->setFileMode(QFileDialog::AnyFile);
        // With this option Qt does not ask before an existing name is accepted. SaveFile leaves
        // that question to its caller; SaveFileTyped turns the option off again.
        dialog->setOption(QFileDialog::DontConfirmOverwrite);
    } else {
        dialog->setFileMode(QFileDialog::ExistingFile);
    }
    return dialog;
}

std::unique_ptr<QFileDialog> MakeFolderDialog(QWidget* parent, const QString& title, const QString& folder) {
    std::unique_ptr<QFileDialog> dialog = std::make_unique<FolderNameDialog>(parent, title, folder);
    prepareFileDialog(*dialog);
    // Saving with AnyFile lets a name through that does not exist yet, which a choice limited to
    // existing folders would refuse.
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->setOption(QFileDialog::DontConfirmOverwrite);
    // Only folders are listed; the name typed is the folder's.
    dialog->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
    dialog->setNameFilter(QStringLiteral("Папки (*)"));
    // Hides the "(*)" of the filter, so that the user reads only "Папки".
    dialog->setOption(QFileDialog::HideNameFilterDetails);
    dialog->setLabelText(QFileDialog::FileName, QStringLiteral("Имя папки:"));
    dialog->setLabelText(QFileDialog::FileType, QStringLiteral("Показаны:"));
    dialog->setLabelText(QFileDialog::Accept, QStringLiteral("Выбрать папку"));
    return dialog;
}

std::unique_ptr<QFontDialog> MakeFontDialog(QWidget* parent, const QFont& preset) {
    auto dialog = std::make_unique<QFontDialog>(preset, parent);
    dialog->setWindowTitle(QStringLiteral("Шрифт"));
    dialog->setOption(QFontDialog::DontUseNativeDialog);
    // The writing system decides the sample ("AaBbYyZz" for any): Cyrillic
    // shows Russian letters and lists the fonts that have them.
    const QString cyrillic = QFontDatabase::writingSystemName(QFontDatabase::Cyrillic);
    // The writing system box is recognised by its Cyrillic entry, whatever its name or position;
    // other combo boxes are passed over.
    for (QComboBox* box : dialog->findChildren<QComboBox*>()) {
        const int at = box->findText(cyrillic);
        if (at < 0) continue;
        box->setCurrentIndex(at);
        // setCurrentIndex alone does not send activated, which Qt keeps for a choice by the user
        // and which the font dialog acts on. Without it the box would show Cyrillic but the font
        // list would stay as it was.
        emit box->activated(at);
        // Listing the fonts anew can move the selection, so the preset is put back afterwards.
        dialog->setCurrentFont(preset);
    }
    if (auto* sample = dialog->findChild<QLineEdit*>("qt_fontDialog_sampleEdit"))
        sample->setText(QStringLiteral("АаБбВвЭэЮюЯя"));
    return dialog;
}

std::optional<QString> QtDialogs::OpenFile(QWidget* parent, const QString& folder, const QString& filter) {
    auto dialog = MakeFileDialog(parent, QStringLiteral("Открыть"), folder, filter, false);
    return runFileDialog(*dialog);
}

std::optional<QString> QtDialogs::SaveFile(QWidget* parent, const QString& folder, const QString& filter) {
    auto dialog = MakeFileDialog(parent, QStringLiteral("Сохранить"), folder, filter, true);
    return runFileDialog(*dialog);
}

std::optional<Dialogs::SaveChoice> Dialogs::SaveFileTyped(QWidget* parent, const QString& folder,
                                                         const QString& filters) {
    std::optional<QString> path = SaveFile(parent, folder, filters);
    if (!path) return std::nullopt;
    // Section 0 is the part before the first ";;": "A (*.a);;B (*.b)" gives "A (*.a)".
    return SaveChoice{*path, filters.section(QStringLiteral(";;"), 0, 0)};
}

std::optional<Dialogs::SaveChoice> QtDialogs::SaveFileTyped(QWidget* parent, const QString& folder,
                                                           const QString& filters) {
    auto dialog = MakeFileDialog(parent, QStringLiteral("Сохранить"), folder, filters, true);
    dialog->setOption(QFileDialog::DontConfirmOverwrite, false);  // Qt asks before replacing a file
    std::optional<QString> path = runFileDialog(*dialog);
    if (!path) return std::nullopt;
    // The chosen filter is read after the dialog has run, so the dialog must live until here.
    return SaveChoice{*path, dialog->selectedNameFilter()};
}

void Dialogs::PrintPreview(QWidget* parent, QPrinter& printer, const std::function<void(QPrinter&)>& paint) {
    QPrintPreviewDialog preview(&printer, parent);
    preview.setWindowTitle(QStringLiteral("Предварительный просмотр"));
    // The lambda holds `paint` by reference. That is enough because exec() returns only when the
    // preview is closed, and the preview ends with this call.
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview, [&](QPrinter* p) { paint(*p); });
    if (parent) preview.resize(parent->size() * 0.9);
    preview.exec();
}

std::optional<QString> QtDialogs::ChooseFolder(QWidget* parent, const QString& folder, const QString& title) {
    auto dialog = MakeFolderDialog(parent, title, folder);
    return runFileDialog(*dialog);
}

QFont FontDialogPreset(const QFont& font) {
    // The dialog lists real families only, reads sizes in points and matches
    // styles by the names the fonts give (a translated "Bold Italic" is not
    // found): an alias such as "Times New Roman", a pixel size or a style by
    // weight alone would leave it on another font, which OK would then put
    // on the memo.
    const QFontInfo real(font);
    // The copy keeps what the setters below leave alone, such as underline and strike-out.
    QFont preset(font);
    preset.setFamily(real.family());
    // Setting points also replaces a size given in pixels, for which the font's own pointSizeF()
    // would be -1.
    preset.setPointSizeF(real.pointSizeF());
    preset.setStyleName(real.styleName());
    return preset;
}

// Two dialogs in a row: Cancel in the first gives up the whole choice, Cancel in the second keeps
// the new font with the current colour. An invalid QColor marks that second case.
std::optional<Dialogs::FontChoice> QtDialogs::ChooseFont(QWidget* parent, const FontChoice& current) {
    auto dialog = MakeFontDialog(parent, FontDialogPreset(current.font));
    if (dialog->exec() != QDialog::Accepted) return std::nullopt;
    const QFont font = dialog->selectedFont();
    QColorDialog colors(current.color, parent);
    colors.setWindowTitle(QStringLiteral("Цвет шрифта"));
    colors.setOption(QColorDialog::DontUseNativeDialog);
    const QColor color = colors.exec() == QDialog::Accepted ? colors.selectedColor() : QColor();
    return FontChoice{font, color.isValid() ? color : current.color};
}

// Catches whatever the command throws, since exceptions must not pass through Qt's event loop.
// Nothing is rolled back here: a command has to do its checks before its first change.
void RunCommand(QWidget* parent, Dialogs& dialogs, const std::function<void()>& command) {
    try {
        command();
    } catch (...) {
        dialogs.ShowMessage(parent, Dialogs::Kind::Error, QString::fromUtf8(core::CurrentExceptionMessage()));
    }
}

QString FromCp1251(const std::string& bytes) { return QString::fromUtf8(cp1251::toUtf8(bytes)); }

std::string ToCp1251(const QString& text) { return cp1251::fromUtf8(text.toUtf8().toStdString()); }

namespace {

// Texts of Qt's dialogs that its Russian translation lacks, by context and source.
class MissingRussianTexts : public QTranslator {
public:
    using QTranslator::QTranslator;
    // No translation file is loaded into this object, so the base class would report it as empty
    // although translate() has texts.
    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* source, const char* disambiguation = nullptr,
                      int n = -1) const override {
        Q_UNUSED(disambiguation);
        Q_UNUSED(n);
        struct Text { const char* context; const char* source; const char* russian; };
        static const Text texts[] = {
            {"QAbstractFileIconProvider", "Folder", "Папка"},
            {"QAbstractFileIconProvider", "Drive", "Диск"},
            {"QAbstractFileIconProvider", "File", "Файл"},
        };
        for (const Text& t : texts)
            if (qstrcmp(context, t.context) == 0 && qstrcmp(source, t.source) == 0) return QString::fromUtf8(t.russian);
        // A null string means "not known here", and Qt then asks the other installed translators.
        return {};
    }
};

}  // namespace

void InstallMissingRussianQtTexts() {
    // The application becomes the owner, so it must exist before this call.
    QCoreApplication::installTranslator(new MissingRussianTexts(QCoreApplication::instance()));
}

std::optional<int> QtDialogs::AskNumber(QWidget* parent, const QString& title, const QString& text, int value, int min, int max) {
    bool ok = false;
    int v = QInputDialog::getInt(parent, title, text, value, min, max, 1, &ok);
    // After Cancel getInt returns the preset: with 5 preset, a cancelled box and an accepted 5
    // both give 5. Only `ok` tells them apart.
    if (!ok) return std::nullopt;
    return v;
}
