// A program folder of its own for a window test: Def.txt, a small General
// section, the Small and Tiny templates and the cell picture, in a
// temporary folder removed with the object.
#pragma once
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QTemporaryDir>
#include <algorithm>
#include <string>
#include <vector>

#include "core/cp1251.h"
#include "core/section.h"

namespace testdata {

// Small: a double start top-left, vertical words down columns 1, 3, 5 and
// horizontal words along rows 1, 3, 5. Tiny: the 3 x 2 example.
inline const char* SmallShab =
    "5\r\n2535\t1\t35\t1\t35\t\r\n1\t0\t1\t0\t1\t\r\n25\t1\t4\t1\t4\t\r\n1\t0\t1\t0\t1\t\r\n25\t1\t4\t1\t4\t";
inline const char* TinyShab = "3\r\n2332\t1\t1\t\r\n1\t0\t0\t";

inline QByteArray Cp(const QString& utf) { return QByteArray::fromStdString(cp1251::fromUtf8(utf.toStdString())); }

inline bool WriteFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly)) return false;
    return f.write(bytes) == bytes.size();
}

inline QByteArray ReadFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(missing)");
}

struct ProgramDir {
    QTemporaryDir dir;
    QString path() const { return dir.path() + '/'; }

    ProgramDir() {
        WriteFile(path() + "Def.txt", Cp("ПО ГОРИЗОНТАЛИ:\r\n\r\n-----\r\nПО ВЕРТИКАЛИ:"));
        std::vector<std::string> words;
        for (const char* w : {"АБВГД\t\tпервое", "АЕЁЖИ\t\tвторое", "ДКЛМН\t\tтретье", "ДОПРС\t\tчетвёртое",
                              "ИТУФХ\t\tпятое", "НЦЧШЩ\t\tшестое", "АРБУЗ\t\tягода", "ЛИМОН\t\tцитрус"})
            words.push_back(cp1251::fromUtf8(w));
        std::sort(words.begin(), words.end());
        WriteFile(path() + "Base/General.bs", QByteArray::fromStdString(core::FormatSection(words)));
        WriteFile(path() + "Templates/Small.shab", SmallShab);
        WriteFile(path() + "Templates/Tiny.shab", TinyShab);
        QDir().mkpath(path() + "Panel");
        QFile::copy(TAVRIMO_DATA "/Panel/Panel_Big.bmp", path() + "Panel/Panel_Big.bmp");
    }
};

}  // namespace testdata
