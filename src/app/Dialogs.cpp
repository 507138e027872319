// The real dialogs: Qt message boxes with Russian captions and buttons, and
// Qt's file and font dialogs.
#include "Dialogs.h"

#include <QColorDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QFontInfo>
#include <QMessageBox>
#include <exception>

#include "core/cp1251.h"
#include "core/error.h"

namespace {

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

QString ShownText(const QString& text) {
    QString shown = text;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return shown;
}

bool QtDialogs::AskYesNo(QWidget* parent, Kind kind, const QString& text) {
    QMessageBox box(iconOf(kind), captionOf(kind), ShownText(text), QMessageBox::Yes | QMessageBox::No, parent);
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(QMessageBox::Yes);
    return box.exec() == QMessageBox::Yes;
}

void QtDialogs::ShowMessage(QWidget* parent, Kind kind, const QString& text) {
    QMessageBox box(iconOf(kind), captionOf(kind), ShownText(text), QMessageBox::Ok, parent);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

std::optional<QString> QtDialogs::OpenFile(QWidget* parent, const QString& folder, const QString& filter) {
    QString name = QFileDialog::getOpenFileName(parent, QStringLiteral("Открыть"), folder, filter);
    if (name.isEmpty()) return std::nullopt;
    return name;
}

namespace {

// The save dialog that chooses a folder (filter "DirectoryName (*)") takes
// the typed name as the folder's name: a name that is an existing folder is
// chosen, not entered as Qt's file dialog would do.
class FolderNameDialog : public QFileDialog {
public:
    using QFileDialog::QFileDialog;

protected:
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

}  // namespace

std::optional<QString> QtDialogs::SaveFile(QWidget* parent, const QString& folder, const QString& filter) {
    if (filter == QStringLiteral("DirectoryName (*)")) {
        FolderNameDialog dialog(parent, QStringLiteral("Сохранить"), folder, filter);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
        return dialog.selectedFiles().first();
    }
    QString name = QFileDialog::getSaveFileName(parent, QStringLiteral("Сохранить"), folder, filter, nullptr,
                                                QFileDialog::DontConfirmOverwrite);
    if (name.isEmpty()) return std::nullopt;
    return name;
}

QFont FontDialogPreset(const QFont& font) {
    // The dialog lists real families only, reads sizes in points and matches
    // styles by the names the fonts give (a translated "Bold Italic" is not
    // found): an alias such as "Times New Roman", a pixel size or a style by
    // weight alone would leave it on another font, which OK would then put
    // on the memo.
    const QFontInfo real(font);
    QFont preset(font);
    preset.setFamily(real.family());
    preset.setPointSizeF(real.pointSizeF());
    preset.setStyleName(real.styleName());
    return preset;
}

std::optional<Dialogs::FontChoice> QtDialogs::ChooseFont(QWidget* parent, const FontChoice& current) {
    bool ok = false;
    QFont font = QFontDialog::getFont(&ok, FontDialogPreset(current.font), parent, QStringLiteral("Шрифт"));
    if (!ok) return std::nullopt;
    QColor color = QColorDialog::getColor(current.color, parent, QStringLiteral("Цвет шрифта"));
    return FontChoice{font, color.isValid() ? color : current.color};
}

void RunCommand(QWidget* parent, Dialogs& dialogs, const std::function<void()>& command) {
    try {
        command();
    } catch (const std::exception& e) {
        dialogs.ShowMessage(parent, Dialogs::Kind::Error, QString::fromUtf8(e.what()));
    }
}

QString FromCp1251(const std::string& bytes) { return QString::fromUtf8(cp1251::toUtf8(bytes)); }

std::string ToCp1251(const QString& text) { return cp1251::fromUtf8(text.toUtf8().toStdString()); }
