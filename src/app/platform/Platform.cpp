// Linux side of the platform layer: QDesktopServices stands in for the
// shell's "start a program with a document".
#include "platform/Platform.h"

#include <QDesktopServices>
#include <QGuiApplication>
#include <QUrl>

namespace platform {

void ActivateRussianKeyboardLayout() {}

std::function<void(const QString& path)> DocumentOpener = [](const QString& path) {
    QDesktopServices::openUrl(QUrl::fromLocalFile(path));
};

void OpenDocument(const QString& path) {
    if (DocumentOpener) DocumentOpener(path);
}

// The modifiers of the event being handled, which the toolkit keeps up to
// date for real and for synthesized input alike.
bool ShiftHeld() { return QGuiApplication::keyboardModifiers() & Qt::ShiftModifier; }

}  // namespace platform
