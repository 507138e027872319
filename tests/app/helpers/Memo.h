// The main window's question memo as the window tests read it: one entry
// per line of its text.
#pragma once
#include <QStringList>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>

#include "Tavrimo.h"

namespace testdata {

inline QStringList MemoLines(const TForm1& f) {
    QStringList lines;
    for (QTextBlock b = f.Question->document()->begin(); b.isValid(); b = b.next()) lines << b.text();
    return lines;
}

}  // namespace testdata
