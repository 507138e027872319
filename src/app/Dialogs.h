// Every question, message and file or font choice of the windows goes through
// this interface: the program answers with Qt's dialogs, tests with a script.
#pragma once
#include <QFont>
#include <QColor>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

class QFileDialog;
class QFontDialog;
class QPrinter;
class QWidget;

class Dialogs {
public:
    enum class Kind { Error, Warning, Information, Confirmation };

    struct FontChoice {
        QFont font;
        QColor color;
    };

    virtual ~Dialogs() = default;

    // A box with Yes and No; true for Yes.
    virtual bool AskYesNo(QWidget* parent, Kind kind, const QString& text) = 0;
    // A box with OK.
    virtual void ShowMessage(QWidget* parent, Kind kind, const QString& text) = 0;
    // An existing file to open; nothing when cancelled. `filter` in Qt form ("Файлы шаблонов (*.shab)").
    virtual std::optional<QString> OpenFile(QWidget* parent, const QString& folder, const QString& filter) = 0;
    // A name to save under (the file may not exist yet); nothing when cancelled.
    virtual std::optional<QString> SaveFile(QWidget* parent, const QString& folder, const QString& filter) = 0;
    // A folder to write into, existing or new (the caller creates it);
    // `title` says what the folder is for; nothing when cancelled.
    virtual std::optional<QString> ChooseFolder(QWidget* parent, const QString& folder, const QString& title) = 0;
    // A name to save under with the entry of `filters` (Qt form, entries
    // separated by ";;") the user chose; an existing file is replaced only
    // after the user agreed. By default the name of SaveFile and the first entry.
    struct SaveChoice {
        QString path;
        QString filter;
    };
    virtual std::optional<SaveChoice> SaveFileTyped(QWidget* parent, const QString& folder, const QString& filters);
    // Qt's print preview of `printer`; `paint` draws every page onto it
    // (again whenever the user changes the page set-up), and the user may print from there.
    virtual void PrintPreview(QWidget* parent, QPrinter& printer, const std::function<void(QPrinter&)>& paint);
    // A font and colour, preset with the current ones; nothing when cancelled.
    virtual std::optional<FontChoice> ChooseFont(QWidget* parent, const FontChoice& current) = 0;
    // A whole number from min to max, preset with `value`, asked with `text`
    // in a box titled `title`;
    // nothing when cancelled. (Stand-ins that never ask one need not answer.)
    virtual std::optional<int> AskNumber(QWidget* parent, const QString& title, const QString& text, int value, int min, int max) {
        (void)parent, (void)title, (void)text, (void)value, (void)min, (void)max;
        return std::nullopt;
    }
};

// The text of a message as a box shows it: the program's messages carry
// their line breaks as CR (or CR LF), which a Qt label does not break at.
QString ShownText(const QString& text);

// Qt's own message boxes and file and font dialogs.
class QtDialogs : public Dialogs {
public:
    bool AskYesNo(QWidget* parent, Kind kind, const QString& text) override;
    void ShowMessage(QWidget* parent, Kind kind, const QString& text) override;
    std::optional<QString> OpenFile(QWidget* parent, const QString& folder, const QString& filter) override;
    std::optional<QString> SaveFile(QWidget* parent, const QString& folder, const QString& filter) override;
    std::optional<SaveChoice> SaveFileTyped(QWidget* parent, const QString& folder, const QString& filters) override;
    std::optional<QString> ChooseFolder(QWidget* parent, const QString& folder, const QString& title) override;
    std::optional<FontChoice> ChooseFont(QWidget* parent, const FontChoice& current) override;
    std::optional<int> AskNumber(QWidget* parent, const QString& title, const QString& text, int value, int min, int max) override;
};

// The dialogs QtDialogs shows, made here so that tests can look at them:
// Qt's own file dialog (not the desktop's, whose texts follow the system
// language) with sizes, dates and types in Russian; the folder choice, whose
// typed name is the folder's (an existing folder is chosen, a new name is
// taken as is); the font dialog with a Cyrillic sample.
std::unique_ptr<QFileDialog> MakeFileDialog(QWidget* parent, const QString& title, const QString& folder,
                                            const QString& filter, bool save);
std::unique_ptr<QFileDialog> MakeFolderDialog(QWidget* parent, const QString& title, const QString& folder);
std::unique_ptr<QFontDialog> MakeFontDialog(QWidget* parent, const QFont& preset);

// A file size as the program writes it ("42 байта", "1,5 КБ").
QString FileSizeText(qint64 bytes);

// Russian for the few texts of Qt's dialogs that Qt's own translation lacks
// ("Folder"); installed into the running application by InstallRussianQtTexts.
void InstallMissingRussianQtTexts();

// The font as the font dialog can preselect it: the family the system really
// draws for the (possibly aliased) name, and the size in points.
QFont FontDialogPreset(const QFont& font);

// Runs one command handler: a core::Error (or any std::exception) stops the
// command and is shown as an error box, the program's standard error report.
void RunCommand(QWidget* parent, Dialogs& dialogs, const std::function<void()>& command);

// CP1251 bytes of the core to text of the windows, and back (refusing text
// that has no CP1251 form with core::Error).
QString FromCp1251(const std::string& bytes);
std::string ToCp1251(const QString& text);
