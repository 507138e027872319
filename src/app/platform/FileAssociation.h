// The Linux form of the template file association: a shared-mime-info type
// for "*.shab", a desktop entry that opens it, the icon and the default opener.
#pragma once
#include <QByteArray>
#include <QString>

namespace platform {

// The names the association is known by. The files themselves are
// src/app/platform/xdg/tavrimo.xml and tavrimo.desktop (and the program
// icon src/app/icons/tavrimo.svg): an installed copy ships the same files.
inline constexpr char TemplateMimeType[] = "application/x-tavrimo-template";
inline constexpr char DesktopEntryId[] = "tavrimo.desktop";
inline constexpr char IconName[] = "tavrimo";
inline constexpr char MimePackageName[] = "tavrimo.xml";

// The folders the association is written into: $XDG_DATA_HOME and
// $XDG_CONFIG_HOME, or ~/.local/share and ~/.config when they are unset or
// not absolute (as the XDG base directory rules say).
QString UserDataFolder();
QString UserConfigFolder();

// The shipped desktop entry with its Exec line naming `executable` (quoted
// and escaped by the desktop entry rules when it holds blanks or other
// reserved characters), followed by %f (the opened file as one argument).
QByteArray DesktopEntryFor(const QString& executable);

// `list` (the text of a mimeapps.list) with `desktopId` as the default
// application of `mimeType`; every other line is kept as it was.
QByteArray WithDefaultApplication(const QByteArray& list, const QString& mimeType, const QString& desktopId);

// Writes the association for `executable` into the user's folders: the MIME
// package (then refreshes the MIME database when update-mime-database is
// present), the icon, the desktop entry (then update-desktop-database), and
// the default opener in mimeapps.list. A file whose content is already right
// is not written again. Stops at the first failure and returns false.
bool RegisterTemplateType(const QString& executable);

}  // namespace platform
