// The template file association as the main window writes it at creation:
// the files in the user's XDG folders, what xdg-mime makes of them, writes
// skipped when nothing changed, and the message when the folder is unwritable.
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include "Tavrimo.h"
#include "helpers/FakeDialogs.h"
#include "helpers/ProgramDir.h"
#include "platform/FileAssociation.h"

namespace {

using namespace testdata;

// Checks what creating a TForm1 leaves in the user's XDG folders, and the platform functions that
// compose the desktop entry and the mimeapps.list text. A window test first makes a Home, which
// points the XDG variables at a temporary folder, then a ProgramDir and FakeDialogs, and the form
// last, because the files are written during its construction. The two table-driven tests need no
// window and compare text only. Checks that rely on a system tool are skipped where it is absent.
const QString FailureMessage = QString::fromUtf8(
    "Не удалось зарегестрировать программу в реестре!\r    Возможно у Вас недостаточно прав доступа.");
// The window's icon and MIME package are compared with the files kept here in the source tree.
const QString SourceFolder = TAVRIMO_DATA "/../src/app/";

// XDG data and config folders of one test, set for the program while it lives.
struct Home {
    QTemporaryDir dir;
    // Member initialisers run before the constructor's body, so the former values are saved before
    // Use() overwrites them.
    QByteArray oldData = qgetenv("XDG_DATA_HOME"), oldConfig = qgetenv("XDG_CONFIG_HOME");
    Home() { Use(dir.path() + "/data", dir.path() + "/config"); }
    // This body runs before `dir` is destroyed, so the variables stop naming the folder before it
    // is removed.
    ~Home() {
        qputenv("XDG_DATA_HOME", oldData);
        qputenv("XDG_CONFIG_HOME", oldConfig);
    }
    // Can be called again in the middle of a test; the saved values stay as they were, so the
    // destructor still restores the first ones.
    void Use(const QString& data, const QString& config) {
        qputenv("XDG_DATA_HOME", data.toLocal8Bit());
        qputenv("XDG_CONFIG_HOME", config.toLocal8Bit());
    }
    // Built from `dir`, not from the environment: after a later Use() with other folders this
    // still names the original place.
    QString data() const { return dir.path() + "/data/"; }
    QString config() const { return dir.path() + "/config/"; }
};

// xdg-mime's answer in its plain form (no desktop detected: only the paths
// and this test's folders are passed on).
QString XdgMime(const QStringList& arguments) {
    QProcess p;
    // Read at the time of the call, so it holds the folders that Home has set.
    const QProcessEnvironment system = QProcessEnvironment::systemEnvironment();
    QProcessEnvironment env;
    for (const char* v : {"PATH", "HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_DATA_DIRS", "XDG_CONFIG_DIRS"})
        if (system.contains(v)) env.insert(v, system.value(v));
    p.setProcessEnvironment(env);
    p.start("xdg-mime", arguments);
    // A program that fails to start ends here too; the text returned matches no expected answer,
    // so the comparison fails visibly.
    if (!p.waitForFinished(30000)) return "(no answer)";
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

}  // namespace

// Every window test declares its Home first and so destroys it last: the private folders stay in
// force for as long as the form lives.
class TestAssociation : public QObject {
    Q_OBJECT

private slots:
    void startWritesTheAssociation() {
        Home home;
        ProgramDir program;
        FakeDialogs dialogs;
        // Creation alone must write the association; the window is never shown here.
        TForm1 form(dialogs, program.path());
        QVERIFY2(dialogs.asked.empty(), qPrintable(dialogs.TakeTexts().join('|')));

        QCOMPARE(ReadFile(home.data() + "mime/packages/tavrimo.xml"),
                 ReadFile(SourceFolder + "platform/xdg/tavrimo.xml"));
        QCOMPARE(ReadFile(home.data() + "icons/hicolor/scalable/apps/tavrimo.svg"),
                 ReadFile(SourceFolder + "icons/tavrimo.svg"));
        const QByteArray entry = ReadFile(home.data() + "applications/tavrimo.desktop");
        const QByteArray self = QCoreApplication::applicationFilePath().toUtf8();
        // A path with a blank is written in quotes, so the bare form is expected only without one.
        if (!self.contains(' ')) QVERIFY(entry.contains("\nExec=" + self + " %f\n"));
        // The line breaks on both sides make this match a whole line, not a part of a longer one.
        QVERIFY(entry.contains("\nMimeType=application/x-tavrimo-template;\n"));
        QVERIFY(entry.contains("\nIcon=tavrimo\n"));
        QVERIFY(ReadFile(home.config() + "mimeapps.list")
                    .contains("[Default Applications]\napplication/x-tavrimo-template=tavrimo.desktop\n"));
        // The skip leaves the test function, so it stands after the checks that need no tool.
        if (QStandardPaths::findExecutable("update-mime-database").isEmpty()) QSKIP("update-mime-database is absent");
        // globs2 is generated from the package by update-mime-database. The leading colon leaves
        // the weight before it open, and "cs" marks the pattern as case-sensitive.
        QVERIFY(ReadFile(home.data() + "mime/globs2").contains(":application/x-tavrimo-template:*.shab:cs"));
    }

    void xdgMimeKnowsTheTypeAndItsOpener() {
        if (QStandardPaths::findExecutable("xdg-mime").isEmpty() ||
            QStandardPaths::findExecutable("update-mime-database").isEmpty())
            QSKIP("xdg-utils or shared-mime-info is absent (scripts/setup.sh installs them)");
        Home home;
        ProgramDir program;
        FakeDialogs dialogs;
        TForm1 form(dialogs, program.path());
        QVERIFY(dialogs.asked.empty());
        // The template lies in the program folder, while the type is found through the data folder
        // that XdgMime passes on.
        QCOMPARE(XdgMime({"query", "filetype", program.path() + "Templates/Small.shab"}),
                 QString("application/x-tavrimo-template"));
        QCOMPARE(XdgMime({"query", "default", "application/x-tavrimo-template"}), QString("tavrimo.desktop"));
        const QString validator = QStandardPaths::findExecutable("desktop-file-validate");
        // The validator is optional: without it the test still passes on the two queries above.
        if (!validator.isEmpty())
            QCOMPARE(QProcess::execute(validator, {home.data() + "applications/tavrimo.desktop"}), 0);
    }

    // A second start leaves right files alone and mends a changed one.
    void laterStartsWriteOnlyWhatChanged() {
        Home home;
        ProgramDir program;
        FakeDialogs dialogs;
        { TForm1 first(dialogs, program.path()); }
        // The desktop entry is missing from this list because it is the one file changed below.
        QStringList files = {home.data() + "mime/packages/tavrimo.xml",
                             home.data() + "icons/hicolor/scalable/apps/tavrimo.svg", home.config() + "mimeapps.list"};
        // The MIME database is not rebuilt either while its package is unchanged.
        if (QFileInfo::exists(home.data() + "mime/mime.cache")) files << home.data() + "mime/mime.cache";
        // Three days back is far enough that a rewrite shows even where file times are coarse.
        const QDateTime past = QDateTime::currentDateTime().addDays(-3);
        for (const QString& f : files) {
            QFile file(f);
            // ReadWrite keeps the contents, where WriteOnly would empty the file; setFileTime
            // needs the file open.
            QVERIFY(file.open(QIODevice::ReadWrite));
            QVERIFY(file.setFileTime(past, QFileDevice::FileModificationTime));
        }
        const QString entryPath = home.data() + "applications/tavrimo.desktop";
        const QByteArray entry = ReadFile(entryPath);
        // Stands for an entry left by a program that has since moved: its Exec line names another
        // place.
        QVERIFY(WriteFile(entryPath, "[Desktop Entry]\nExec=/old/place/tavrimo %f\n"));

        TForm1 second(dialogs, program.path());
        QVERIFY(dialogs.asked.empty());
        for (const QString& f : files)
            QVERIFY2(QFileInfo(f).lastModified() == past, qPrintable(f + " was written again"));
        // The mended entry must equal the first one byte for byte.
        QCOMPARE(ReadFile(entryPath), entry);
    }

    void unwritableDataFolderIsReportedOnceAndTheWindowWorks() {
        Home home;
        // Nothing can be created below a plain file, whatever the user's rights, so this fails
        // even for root, whom a read-only folder would not stop.
        QVERIFY(WriteFile(home.dir.path() + "/plainfile", "x"));
        // Only the data folder is unusable. The config folder could still be written, so a missing
        // mimeapps.list shows that the work stopped at the first failure.
        home.Use(home.dir.path() + "/plainfile/data", home.dir.path() + "/config");
        ProgramDir program;
        FakeDialogs dialogs;
        TForm1 form(dialogs, program.path());
        // The whole list is compared, so a second message would fail as well. TakeTexts also
        // empties the record, which the check at the end of this test relies on.
        QCOMPARE(dialogs.TakeTexts(), QStringList{FailureMessage});
        QCOMPARE(dialogs.asked.size(), size_t(0));
        QVERIFY(!QFileInfo::exists(home.config() + "mimeapps.list"));  // later steps skipped

        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        // The answer is queued before the trigger, because the scripted dialog takes it from the
        // queue as soon as it is asked.
        dialogs.fileAnswers.push_back(program.path() + "Templates/Tiny.shab");
        form.Open->trigger();
        QCOMPARE(form.StatusPanels[1]->text(), QString("Tiny.shab"));
        QVERIFY(form.Build->isEnabled());
        QVERIFY2(dialogs.asked.empty(), qPrintable(dialogs.TakeTexts().join('|')));
    }

    // Each row pairs a path with its full Exec line. In the "reserved" row one backslash of the
    // path becomes two by quoting and four in the file, which takes eight in the C++ literal.
    void desktopEntryQuotesTheExecutable_data() {
        QTest::addColumn<QString>("executable");
        QTest::addColumn<QByteArray>("exec");
        QTest::newRow("plain") << "/usr/bin/tavrimo" << QByteArray("Exec=/usr/bin/tavrimo %f");
        // A single % would start a field code such as the final %f, so it is doubled; that alone
        // calls for no quotes.
        QTest::newRow("percent") << "/opt/100%/tavrimo" << QByteArray("Exec=/opt/100%%/tavrimo %f");
        QTest::newRow("blanks") << "/opt/my games/tavrimo" << QByteArray("Exec=\"/opt/my games/tavrimo\" %f");
        // Inside quotes ", `, $ and \ take a backslash, which the file doubles; % is doubled.
        QTest::newRow("reserved") << "/a\"b`c$d\\e%f/tavrimo"
                                  << QByteArray("Exec=\"/a\\\\\"b\\\\`c\\\\$d\\\\\\\\e%%f/tavrimo\" %f");
        // The file holds a backslash and an n here, since a real line break would cut the entry in
        // two.
        QTest::newRow("line break") << "/a\nb/tavrimo" << QByteArray("Exec=\"/a\\nb/tavrimo\" %f");
        QTest::newRow("cyrillic") << QString::fromUtf8("/home/я/tavrimo")
                                  << QString::fromUtf8("Exec=/home/я/tavrimo %f").toUtf8();
    }
    void desktopEntryQuotesTheExecutable() {
        QFETCH(QString, executable);
        QFETCH(QByteArray, exec);
        const QList<QByteArray> lines = platform::DesktopEntryFor(executable).split('\n');
        // The expected line must occur exactly once, and the loop below rules out a further Exec
        // line with another value.
        QCOMPARE(lines.count(exec), 1);
        for (const QByteArray& l : lines)
            if (l.startsWith("Exec=")) QCOMPARE(l, exec);
    }

    void defaultApplicationKeepsTheOtherLines_data() {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QByteArray>("after");
        const QByteArray ours = "application/x-tavrimo-template=tavrimo.desktop";
        QTest::newRow("no file") << QByteArray() << "[Default Applications]\n" + ours + "\n";
        // The unfinished last line gets its break, and a blank line sets off the new group.
        QTest::newRow("other group only, no final break")
            << QByteArray("[Added Associations]\ntext/plain=vim.desktop;")
            << "[Added Associations]\ntext/plain=vim.desktop;\n\n[Default Applications]\n" + ours + "\n";
        // The new line goes before the blank line that separates the groups, not after it.
        QTest::newRow("added at the end of its group")
            << QByteArray("[Default Applications]\ntext/plain=vim.desktop\n\n[Added Associations]\nx/y=z.desktop\n")
            << "[Default Applications]\ntext/plain=vim.desktop\n" + ours +
                   "\n\n[Added Associations]\nx/y=z.desktop\n";
        // The key is recognised despite the blanks around "=". The first match is replaced where
        // it stands, so the order of the other lines holds.
        QTest::newRow("another opener replaced, a second line dropped")
            << QByteArray("[Default Applications]\napplication/x-tavrimo-template = gedit.desktop;\n"
                          "image/png=eog.desktop\napplication/x-tavrimo-template=kate.desktop\n")
            << "[Default Applications]\n" + ours + "\nimage/png=eog.desktop\n";
        // Text that is already right comes back unchanged, in keeping with later starts leaving
        // mimeapps.list alone.
        QTest::newRow("already ours") << "[Default Applications]\n" + ours + "\n"
                                      << "[Default Applications]\n" + ours + "\n";
        // Only a line in [Default Applications] counts, so the equal line under another group does
        // not stop the new one from being added.
        QTest::newRow("same type in another group untouched")
            << "[Removed Associations]\n" + ours + "\n"
            << "[Removed Associations]\n" + ours + "\n\n[Default Applications]\n" + ours + "\n";
    }
    void defaultApplicationKeepsTheOtherLines() {
        QFETCH(QByteArray, before);
        QFETCH(QByteArray, after);
        QCOMPARE(platform::WithDefaultApplication(before, platform::TemplateMimeType, platform::DesktopEntryId), after);
    }
};

// Creates the application object the windows need and runs the private slots as tests; a slot
// ending in _data supplies the rows for its namesake.
QTEST_MAIN(TestAssociation)
#include "tst_association.moc"
