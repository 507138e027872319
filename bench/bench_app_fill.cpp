// Times the main window's fill command on a 40 x 40 template with 200+ slots
// from a generated 100,000-answer section against the core's own work (read
// the section, fill), the longest pause of the event loop meanwhile, and the
// opening of the template with its curtain.
// Before Qt: it uses the word "slots", which Qt defines as a macro.
#include "../tests/core/test_support.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProgressBar>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <random>

#include "Tavrimo.h"
#include "core/crossword.h"
#include "core/files.h"
#include "core/fill.h"
#include "core/section.h"

namespace {

// Answers every question with Yes and keeps the last message.
class BenchDialogs : public Dialogs {
public:
    QString lastMessage;
    int messages = 0;
    std::function<void()> onMessage;
    bool AskYesNo(QWidget*, Kind, const QString&) override { return true; }
    void ShowMessage(QWidget*, Kind, const QString& text) override {
        lastMessage = text;
        ++messages;
        if (onMessage) onMessage();
    }
    std::optional<QString> OpenFile(QWidget*, const QString&, const QString&) override { return std::nullopt; }
    std::optional<QString> SaveFile(QWidget*, const QString&, const QString&) override { return std::nullopt; }
    std::optional<QString> ChooseFolder(QWidget*, const QString&, const QString&) override { return std::nullopt; }
    std::optional<FontChoice> ChooseFont(QWidget*, const FontChoice&) override { return std::nullopt; }
};

double ms(const QElapsedTimer& t) { return t.nsecsElapsed() / 1e6; }

// Runs the event loop until `done`, and reports the longest gap between
// ticks of a 5 ms timer (how long the window could not react).
double RunUntil(const std::function<bool()>& done) {
    QElapsedTimer sinceTick;
    sinceTick.start();
    double longest = 0;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&] {
        longest = std::max(longest, ms(sinceTick));
        sinceTick.restart();
    });
    tick.start(5);
    while (!done()) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return std::max(longest, ms(sinceTick));
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    QTemporaryDir dir;
    const std::string folder = dir.path().toStdString() + "/";
    // The window writes the file association when it is made: keep it out of the real home.
    qputenv("XDG_DATA_HOME", (dir.path() + "/xdg-data").toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (dir.path() + "/xdg-config").toLocal8Bit());
    std::mt19937 rng(2026);
    core::Board board;
    std::string shab;
    do {
        shab = testing_support::RandomTemplate(rng, 40, 40, 5000, 230);
        core::WriteFileAtomic(folder + "Big.shab", shab);
        board = core::ReadTemplateBoard(folder + "Big.shab");
    } while (board.SlotCount < 200 || board.ColCount != 40 || board.RowCount != 40);
    QDir().mkpath(dir.path() + "/Base");
    core::WriteFileAtomic(folder + "Base/General.bs",
                          core::FormatSection(testing_support::RandomWordLines(rng, 100000)));
    core::WriteFileAtomic(folder + "Def.txt", "H\r\n\r\n-\r\nV");
    std::printf("template 40 x 40, %d slots; section of 100000 answers\n", board.SlotCount);

    const int runs = 5;
    double coreMs = 0, coreFillMs = 0;
    core::Crossword doc;
    doc.Board = board;
    for (int i = 0; i < runs; ++i) {
        // The fill set-up that the window's worker and the command line share.
        QElapsedTimer t;
        t.start();
        core::Crossword filled = doc;
        core::FillCrossword(filled, {folder + "Base/General.bs", folder + "Def.txt", uint64_t(1000 + i)});
        coreMs += ms(t);
        // The fill alone, its files already read.
        core::Section section = core::ReadSection(folder + "Base/General.bs");
        auto header = core::ReadQuestionHeader(folder + "Def.txt");
        QElapsedTimer f;
        f.start();
        core::Board b = board;
        core::SeededRandom random(1000 + i);
        core::Fill(b, section, header, std::ref(random));
        coreFillMs += ms(f);
    }
    std::printf("core: read section + header + fill %.1f ms (the fill alone %.2f ms)\n", coreMs / runs,
                coreFillMs / runs);

    BenchDialogs dialogs;
    TForm1 form(dialogs, dir.path() + "/");
    form.show();
    QCoreApplication::processEvents();

    double openBuilt = 0, openRevealed = 0, openStall = 0;
    double fillApplied = 0, fillReported = 0, fillStall = 0;
    bool barMatches = true;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        form.OpenTemplateFile(dir.path() + "/Big.shab");
        openBuilt += ms(t);
        openStall += RunUntil([&] { return !form.IsBusy(); });
        openRevealed += ms(t);

        int seed = 1000 + i;
        form.FillSeed = [seed] { return uint64_t(seed); };
        bool applied = false;
        double appliedAt = 0;
        auto c = QObject::connect(&form, &TForm1::FillApplied, [&] {
            applied = true;
            appliedAt = ms(t);
        });
        int barAtMessage = -1;
        dialogs.onMessage = [&] { barAtMessage = form.FillProgressBar->value(); };
        const int before = dialogs.messages;
        t.restart();
        form.Build->trigger();
        fillStall = std::max(fillStall, RunUntil([&] { return dialogs.messages > before; }));
        fillReported += ms(t);
        fillApplied += appliedAt;
        QObject::disconnect(c);
        // The share the document shows: its question lines not in the unfilled form.
        const core::Crossword& doc = form.Document();
        int filled = 0;
        for (size_t k = 1; k < doc.QuestionLines.size(); ++k) {
            if (k > doc.HorizontalQuestionCount && k < size_t(doc.HorizontalQuestionCount) + 4u) continue;
            const std::string& line = doc.QuestionLines[k];
            if (!core::IsUnfilledQuestionLine(line, int(core::QuestionLineNumber(line)))) ++filled;
        }
        int percent = core::FillPercent(filled, doc.Board.SlotCount);
        if (!applied || barAtMessage != percent ||
            !dialogs.lastMessage.contains(QString(" %1% ").arg(percent).mid(1)))
            barMatches = false;
    }
    std::printf("open with curtain: board built %.1f ms, curtain gone %.1f ms (longest pause %.1f ms)\n",
                openBuilt / runs, openRevealed / runs, openStall / runs);
    std::printf("fill command: letters and questions in place %.1f ms, final message %.1f ms "
                "(longest pause of the window %.1f ms); bar ends at the reported share: %s\n",
                fillApplied / runs, fillReported / runs, fillStall, barMatches ? "yes" : "NO");
    std::printf("last message: %s\n", dialogs.lastMessage.toUtf8().constData());
    return barMatches ? 0 : 1;
}
