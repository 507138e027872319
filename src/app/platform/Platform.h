// What the Windows platform gave the program and Linux gives differently:
// the keyboard layout, the state of Shift, and starting the desktop's opener
// for a document.
#pragma once
#include <QString>
#include <functional>

namespace platform {

// The program asks for the Russian keyboard layout at start; on Linux the
// user's desktop owns the layout, so there is nothing to do.
void ActivateRussianKeyboardLayout();

// Opens a document with the desktop's default application. Tests replace
// DocumentOpener to see what would be opened.
extern std::function<void(const QString& path)> DocumentOpener;
void OpenDocument(const QString& path);

// Whether Shift is held down with the input event being handled (a click
// on a numbered button clears its word then).
bool ShiftHeld();

}  // namespace platform
