// The main window as the window tests drive it: a program folder of its own,
// scripted dialogs, and the commands a user gives (open, fill, save, export,
// import), each waiting until the board is quiet again. A test class derives
// from MainWindowTest and calls Reset() in init() and Verify() in cleanup().
#pragma once
#include <QAction>
#include <QObject>
#include <QtTest>
#include <memory>

#include "FakeDialogs.h"
#include "Memo.h"
#include "ProgramDir.h"
#include "Tavrimo.h"

namespace testdata {

// The enabled state of New Save SaveAs Build EditRecord miExport miReWrite
// miTestGame miSaveResult, one digit each.
inline QString EnabledFlags(const TForm1& f) {
    QString s;
    for (QAction* a : {f.New, f.Save, f.SaveAs, f.Build, f.EditRecord, f.miExport, f.miReWrite, f.miTestGame,
                       f.miSaveResult})
        s += a->isEnabled() ? '1' : '0';
    return s;
}

inline const QString FilledFlags = "111011000";  // after a fill or an import

class MainWindowTest : public QObject {
protected:
    std::unique_ptr<ProgramDir> program;
    FakeDialogs dialogs;

    void Reset() {
        program = std::make_unique<ProgramDir>();
        dialogs = FakeDialogs();
    }
    void Verify() { QVERIFY2(dialogs.unexpected.isEmpty(), qPrintable(dialogs.unexpected.join("; "))); }

    // A shown main window on the program folder, filling with seed 7.
    std::unique_ptr<TForm1> Start(const QStringList& parameters = {}) {
        auto f = std::make_unique<TForm1>(dialogs, program->path());
        f->FillSeed = [] { return uint64_t{7}; };
        f->SetCommandLine(parameters);
        f->show();
        return f;
    }

    void Wait(TForm1& f) { QTRY_VERIFY_WITH_TIMEOUT(!f.IsBusy(), 5000); }

    // "Открыть" with the template chosen in the dialog.
    void Open(TForm1& f, const QString& name) {
        dialogs.fileAnswers.push_back(program->path() + "Templates/" + name);
        f.Open->trigger();
        Wait(f);
    }

    // "Заполнить шаблон", waiting for the final message.
    void Fill(TForm1& f) {
        const size_t before = dialogs.asked.size();
        f.Build->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(dialogs.asked.size() > before, 5000);
        Wait(f);
    }

    // Small.shab opened and filled; the dialogs' records emptied afterwards.
    std::unique_ptr<TForm1> StartFilled() {
        auto f = Start();
        Open(*f, "Small.shab");
        Fill(*f);
        dialogs.asked.clear();
        dialogs.fileRequests.clear();
        return f;
    }

    // "Сохранить как ..." into `folder`.
    void SaveAs(TForm1& f, const QString& folder) {
        dialogs.fileAnswers.push_back(folder);
        f.SaveAs->trigger();
    }

    // "Экспорт" into `folder` (the dialog is asked unless a project was imported).
    void Export(TForm1& f, const QString& folder) {
        dialogs.fileAnswers.push_back(folder);
        f.miExport->trigger();
    }

    // "Импорт" of `project`.
    void Import(TForm1& f, const QString& project) {
        dialogs.fileAnswers.push_back(project);
        f.miImport->trigger();
        Wait(f);
    }

    // The filled Small.shab exported and imported again: an imported project on the board.
    std::unique_ptr<TForm1> StartImported() {
        auto f = StartFilled();
        Export(*f, program->path() + "P");
        dialogs.yesNoAnswers.push_back(true);  // the pictures are unsaved
        Import(*f, program->path() + "P/Main.cpr");
        dialogs.asked.clear();
        dialogs.fileRequests.clear();
        return f;
    }

    // The imported project cleared by New and filled again: its pictures and
    // its project file are both unsaved.
    std::unique_ptr<TForm1> StartImportedUnsaved() {
        auto f = StartImported();
        dialogs.yesNoAnswers.push_back(true);  // "Все поля будут очищены"
        f->New->trigger();
        Fill(*f);
        dialogs.asked.clear();
        return f;
    }

    // A game's typed letter, the one unsaved state no command of this window
    // reaches yet: the game's window applies the same row.
    void TypeInGame(TForm1& f) { f.ApplyCommandEvent(core::CommandEvent::GameLetterChanged); }
};

}  // namespace testdata
