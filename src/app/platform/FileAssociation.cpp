// Writes the template file association into the user's XDG folders. Helper
// programs get argument lists (never a shell) and a file is only rewritten
// when its content differs, so an ordinary start writes nothing.
#include "platform/FileAssociation.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QProcess>
#include <QSaveFile>
#include <QStandardPaths>
#include <algorithm>

static void InitAssociationResources() { Q_INIT_RESOURCE(association); }

namespace platform {

namespace {

QString XdgFolder(const char* variable, const char* fallback) {
    const QString value = qEnvironmentVariable(variable);
    if (!value.isEmpty() && QDir::isAbsolutePath(value)) return QDir::cleanPath(value);
    return QDir::homePath() + '/' + fallback;
}

QByteArray Resource(const QString& name) {
    InitAssociationResources();
    QFile f(":/xdg/" + name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QByteArray ReadExisting(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Writes `bytes` to `path` unless it holds them already; `changed` tells
// whether it wrote.
bool WriteIfChanged(const QString& path, const QByteArray& bytes, bool& changed) {
    changed = false;
    QFileInfo info(path);
    if (info.isFile() && ReadExisting(path) == bytes) return true;
    if (!QDir().mkpath(info.path())) return false;
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit()) return false;
    changed = true;
    return true;
}

// Runs a helper when it is installed; an absent helper is no failure.
bool RunHelperIfPresent(const QString& program, const QStringList& arguments) {
    const QString path = QStandardPaths::findExecutable(program);
    if (path.isEmpty()) return true;
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.setStandardOutputFile(QProcess::nullDevice());
    process.start(path, arguments);
    if (!process.waitForStarted(10000)) return false;
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished(1000);
        return false;
    }
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

bool Mentions(const QString& path, const QByteArray& text) { return ReadExisting(path).contains(text); }

// One argument of an Exec line. It is quoted only when it holds a reserved
// character (the simple launchers, such as xdg-open without a desktop, do not
// understand quotes); inside the quotes ", `, $ and \ take a backslash. A
// literal % is written %%.
QString ExecArgument(const QString& argument) {
    static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    const bool quote = std::any_of(argument.begin(), argument.end(), [](QChar c) { return reserved.contains(c); });
    QString out = quote ? "\"" : "";
    for (QChar c : argument) {
        if (quote && (c == '"' || c == '`' || c == '$' || c == '\\')) out += '\\';
        out += c;
        if (c == '%') out += '%';
    }
    return quote ? out + '"' : out;
}

// A desktop entry's string value: backslashes and control characters escaped.
QString EscapedValue(const QString& value) {
    QString out;
    for (QChar c : value) {
        if (c == '\\') out += "\\\\";
        else if (c == '\n') out += "\\n";
        else if (c == '\t') out += "\\t";
        else if (c == '\r') out += "\\r";
        else out += c;
    }
    return out;
}

bool IsGroupLine(const QByteArray& line) { return line.trimmed().startsWith('['); }

}  // namespace

QString UserDataFolder() { return XdgFolder("XDG_DATA_HOME", ".local/share"); }
QString UserConfigFolder() { return XdgFolder("XDG_CONFIG_HOME", ".config"); }

QByteArray DesktopEntryFor(const QString& executable) {
    const QByteArray exec = "Exec=" + EscapedValue(ExecArgument(executable)).toUtf8() + " %f";
    QList<QByteArray> lines = Resource(DesktopEntryId).split('\n');
    for (QByteArray& line : lines)
        if (line.startsWith("Exec=")) line = exec;
    return lines.join('\n');
}

QByteArray WithDefaultApplication(const QByteArray& list, const QString& mimeType, const QString& desktopId) {
    const QByteArray entry = mimeType.toUtf8() + '=' + desktopId.toUtf8();
    QList<QByteArray> lines;
    if (!list.isEmpty()) lines = list.split('\n');
    if (list.endsWith('\n')) lines.removeLast();
    qsizetype group = -1;
    for (qsizetype i = 0; i < lines.size(); ++i)
        if (lines[i].trimmed() == "[Default Applications]") {
            group = i;
            break;
        }
    if (group < 0) {
        if (!lines.isEmpty() && !lines.last().trimmed().isEmpty()) lines << QByteArray();
        lines << "[Default Applications]" << entry;
        return lines.join('\n') + '\n';
    }
    qsizetype end = group + 1;
    while (end < lines.size() && !IsGroupLine(lines[end])) ++end;
    for (qsizetype i = group + 1; i < end; ++i) {
        const qsizetype eq = lines[i].indexOf('=');
        if (eq > 0 && lines[i].left(eq).trimmed() == mimeType.toUtf8()) {
            lines[i] = entry;
            // A second line for the same type would be read instead of ours by some tools.
            for (qsizetype j = end - 1; j > i; --j) {
                const qsizetype e = lines[j].indexOf('=');
                if (e > 0 && lines[j].left(e).trimmed() == mimeType.toUtf8()) lines.removeAt(j);
            }
            return lines.join('\n') + '\n';
        }
    }
    qsizetype at = end;
    while (at > group + 1 && lines[at - 1].trimmed().isEmpty()) --at;
    lines.insert(at, entry);
    return lines.join('\n') + '\n';
}

bool RegisterTemplateType(const QString& executable) {
    const QString data = UserDataFolder();
    const QString mimeType = TemplateMimeType;
    bool changed = false;

    // The type of "*.shab".
    const QByteArray package = Resource(MimePackageName);
    if (package.isEmpty() || !WriteIfChanged(data + "/mime/packages/" + MimePackageName, package, changed)) return false;
    if (changed || !Mentions(data + "/mime/globs2", ':' + mimeType.toUtf8() + ':'))
        if (!RunHelperIfPresent("update-mime-database", {data + "/mime"})) return false;

    // The icon of the program and of its files.
    const QByteArray icon = Resource(QString(IconName) + ".svg");
    if (icon.isEmpty() ||
        !WriteIfChanged(data + "/icons/hicolor/scalable/apps/" + IconName + ".svg", icon, changed))
        return false;

    // The open command.
    const QByteArray entry = DesktopEntryFor(executable);
    if (!entry.contains("Exec=") || !WriteIfChanged(data + "/applications/" + DesktopEntryId, entry, changed))
        return false;
    if (changed || !Mentions(data + "/applications/mimeinfo.cache", mimeType.toUtf8() + '='))
        if (!RunHelperIfPresent("update-desktop-database", {data + "/applications"})) return false;

    // The program as the default opener of the type.
    // A list that exists but cannot be read is left alone: writing it from
    // nothing would lose the user's other choices.
    const QString listPath = UserConfigFolder() + "/mimeapps.list";
    QByteArray list;
    if (QFileInfo::exists(listPath)) {
        QFile f(listPath);
        if (!QFileInfo(listPath).isFile() || !f.open(QIODevice::ReadOnly)) return false;
        list = f.readAll();
    }
    return WriteIfChanged(listPath, WithDefaultApplication(list, mimeType, DesktopEntryId), changed);
}

}  // namespace platform
