// The look the windows share: their colours, the font families the program
// names, and the file filters of the open and save dialogs.
#pragma once
#include <QColor>
#include <QFont>
#include <QString>

namespace style {

inline const QColor SkyBlue(166, 202, 240);      // the ground of every window
inline const QColor Navy(0, 0, 128);             // texts, numbers, the question memo
inline const QColor Cream(255, 251, 240);        // cells of the template editor
inline const QColor DesktopColor(58, 110, 165);  // the curtain over the board
inline const QColor ArrowGreen(0, 128, 0);       // across: arrows and buttons
inline const QColor ArrowRed(200, 0, 0);         // down: arrows and buttons

// fontconfig maps these to the metric-compatible Liberation fonts.
inline const QString SerifFamily = QStringLiteral("Times New Roman");
inline const QString SansFamily = QStringLiteral("MS Sans Serif");
inline const QString MonoFamily = QStringLiteral("Courier New");

// A bold font of the family, sized in pixels.
inline QFont BoldFont(const QString& family, int pixels) {
    QFont f(family);
    f.setBold(true);
    f.setPixelSize(pixels);
    return f;
}

inline const QString TemplateFilter = QStringLiteral("Файлы шаблонов (*.shab)");
inline const QString ProjectFilter = QStringLiteral("Файлы проэктов (*.cpr)");

}  // namespace style
