#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>

#include "../support/CliRun.h"
#include "cli/commands.h"
#include "core/board.h"
#include "core/cp1251.h"
#include "core/files.h"
#include "core/section.h"
#include "../support/TempDir.h"

namespace {

using testing_support::Result;
using testing_support::RunCli;

std::string Data(const std::string& rel) { return std::string(TAVRIMO_DATA) + "/" + rel; }

// Files of one test program run, removed when it ends.
const testing_support::TempDir& Temp() {
    static const testing_support::TempDir dir;
    return dir;
}

std::string TempFile(const std::string& name, const std::string& bytes) { return Temp().File(name, bytes); }

std::vector<std::string> Lines(const std::string& s) {
    std::vector<std::string> v;
    std::istringstream in(s);
    for (std::string l; std::getline(in, l);) v.push_back(l);
    return v;
}

}  // namespace

TEST(Cli, SlotsOfTheFormatExample) {
    Result r = RunCli({"slots", Data("Templates/Example.shab")});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "3 2\n1 1 3 2 1\n1 1 2 3 1\n");
    EXPECT_EQ(r.err, "");
}

TEST(Cli, FillWithASeedIsRepeatableAndWellFormed) {
    const std::string shab = Data("Templates/Small.shab");
    Result a = RunCli({"fill", shab, "--seed", "42"});
    Result b = RunCli({"fill", shab, "--seed", "42", "--section-name", "General", "--def", Data("Def.txt")});
    ASSERT_EQ(a.status, 0) << a.err;
    EXPECT_EQ(a.out, b.out);

    core::Board board;
    board.ReadTemplate(shab);
    board.DeriveSlots();
    auto lines = Lines(a.out);
    ASSERT_GE(lines.size(), size_t(board.RowCount) + 4);
    // The grid: '#' no cell, '.' empty letter cell, else a letter; one line per row.
    for (int r = 1; r <= board.RowCount; ++r) {
        std::string row = cp1251::fromUtf8(lines[r - 1]);
        ASSERT_EQ(row.size(), board.ColCount);
        for (int c = 1; c <= board.ColCount; ++c)
            EXPECT_EQ(row[c - 1] == '#', board.CodeGrid[c][r] == 0) << r << "," << c;
    }
    EXPECT_EQ(lines[board.RowCount], "");
    // Question text: the header's first line, then numbered lines; last line the share.
    auto header = core::SplitLines(core::ReadFileBytes(Data("Def.txt")));
    EXPECT_EQ(cp1251::fromUtf8(lines[board.RowCount + 1]), header[0]);
    EXPECT_EQ(lines[lines.size() - 2], "");
    const std::string& last = lines.back();
    EXPECT_EQ(last.rfind("filled ", 0), 0u) << last;
    EXPECT_NE(last.find(" of " + std::to_string(board.SlotCount) + " slots, "), std::string::npos) << last;
    EXPECT_EQ(last.back(), '%');
}

TEST(Cli, UnfilledSlotsReadNumberAndPlaceholder) {
    // A section without 5-letter answers: every slot of Small gets "N. *???*".
    std::string empty = TempFile("empty.bs", "0\r\na0\tb0\tc0\td0\te0\tf0\tg0\th0");
    Result r = RunCli({"fill", Data("Templates/Small.shab"), "--section", empty, "--seed", "1"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("\n1. *???*\n"), std::string::npos);
    EXPECT_NE(r.out.find("filled 0 of "), std::string::npos);
    EXPECT_NE(r.out.find(" slots, 0%"), std::string::npos);
}

TEST(Cli, RefusedInputGivesStatusOneAndTheMessage) {
    std::string bad = TempFile("bad.shab", "3\r\n30\t1\t1\t");
    std::string broken = TempFile("broken.bs", "5\r\na1\tb0\tc0\td0\te0\tf0\tg0\th0\r\n\r\nAA\t\tq");
    struct {
        std::vector<std::string> args;
        std::string message;
    } cases[] = {
        {{"slots", bad}, bad},
        {{"slots", "/nonexistent/x.shab"}, "/nonexistent/x.shab"},
        {{"fill", bad, "--seed", "1"}, bad},
        {{"fill", Data("Templates/Small.shab"), "--section", "/nonexistent/G.bs"}, "Не обнаружен файл /nonexistent/G.bs текущего раздела данных!"},
        {{"fill", Data("Templates/Small.shab"), "--section", broken}, broken},
        {{"fill", Data("Templates/Small.shab"), "--def", "/nonexistent/Def.txt"}, "/nonexistent/Def.txt"},
    };
    for (const auto& c : cases) {
        Result r = RunCli(c.args);
        EXPECT_EQ(r.status, 1) << c.args[1];
        EXPECT_EQ(r.out, "") << c.args[1];
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    }
}

// Bad usage: status 2 and the usage text, after a first line naming what was wrong where one thing was.
TEST(Cli, BadUsageGivesStatusTwoAndUsage) {
    struct {
        std::vector<std::string> args;
        std::string reason;
    } cases[] = {
        {{}, ""},
        {{"slots"}, ""},
        {{"fill"}, ""},
        {{"fly"}, "tavrimo-cli: unknown command fly\n"},
        {{"fill", "x", "--seed"}, "tavrimo-cli: --seed wants a value\n"},
        {{"fill", "x", "--seed", "abc"}, "tavrimo-cli: --seed wants a whole number of at most 19 digits, not 'abc'\n"},
        {{"fill", "x", "--time-limit", "-5"}, "not '-5'"},
        {{"fill", "x", "--method", "fast"}, "tavrimo-cli: --method is greedy or full, not 'fast'\n"},
        {{"fill", "x", "--section-name", "Nope"}, "unknown section name 'Nope' (one of General, "},
        {{"words", "к*т", "--section-name", "Nope"}, "unknown section name 'Nope'"},
        {{"words", "к*т", "--colour", "red"}, "tavrimo-cli: unknown option --colour\n"},
        {{"fill", "x", "--colour", "red"}, "tavrimo-cli: unknown or repeated option, or a wrong value: --colour red\n"},
        {{"fill", "x", "--seed", "1", "--seed", "2"}, "unknown or repeated option, or a wrong value: --seed 2"},
        {{"fill", "x", "--dpi", "300"}, "--dpi goes with --png"},
    };
    for (const auto& c : cases) {
        Result r = RunCli(c.args);
        const std::string shown = c.args.empty() ? "(none)" : c.args[0];
        EXPECT_EQ(r.status, 2) << shown;
        EXPECT_NE(r.err.find("usage:"), std::string::npos) << shown;
        if (c.reason.empty())
            EXPECT_EQ(r.err.rfind("usage:", 0), 0u) << r.err;
        else
            EXPECT_LT(r.err.find(c.reason), r.err.find("usage:")) << r.err;
    }
}

TEST(Cli, TheProgramExitsWithTheStatus) {
    std::string cmd = std::string(TAVRIMO_BIN) + "/tavrimo-cli slots /nonexistent.shab 2>/dev/null";
    int raw = std::system(cmd.c_str());
    EXPECT_EQ(WEXITSTATUS(raw), 1);
    raw = std::system((std::string(TAVRIMO_BIN) + "/tavrimo-cli 2>/dev/null").c_str());
    EXPECT_EQ(WEXITSTATUS(raw), 2);
}

TEST(Cli, CheckPrintsTheTestOfAGameFile) {
    // Example.shab: 3 x 2, КОТ across and КИ down from the top-left cell.
    const std::string shab = Data("Templates/Example.shab");
    auto w = [](const std::string& s) { return cp1251::fromUtf8(s); };
    testing_support::TempDir dir;
    auto TempFile = [&](const std::string& name, const std::string& bytes) { return dir.File(name, bytes); };
    TempFile("Question.rtf", w("Вопросы"));
    // Right, wrong, nothing typed; an unfilled solution with a letter typed over it.
    std::string game = TempFile("game.cpr", w(shab + "\r\nTrue\r\n КК ОБ Т#\r\n @И 0# 0#"));
    Result r = RunCli({"check", game});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "GRY\nY##\ngreen 1, red 1, yellow 2 of 4 cells\n");

    std::string project = TempFile("project.cpr", w(shab + "\r\nFalse\r\n К О Т\r\n И 0 0"));
    r = RunCli({"check", project});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "YYY\nY##\ngreen 0, red 0, yellow 4 of 4 cells\n");

    // A letter where the template has no cell is refused as the game load refuses it.
    std::string bad = TempFile("bad.cpr", w(shab + "\r\nFalse\r\n К О Т\r\n И Ж 0"));
    r = RunCli({"check", bad});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find(bad), std::string::npos) << r.err;
    EXPECT_EQ(RunCli({"check"}).status, 2);
}

TEST(Cli, SpecialFilesAndHugeSeedsEndInAnOrderlyWay) {
    // The real program, so that an abort or a blocked read shows as such.
    auto dir = std::filesystem::temp_directory_path() / ("tavrimo-cli-special-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string fifo = (dir / "pipe").string(), err = (dir / "err").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    core::WriteFileAtomic((dir / "Question.rtf").string(), "Q");
    const std::string zeroProject = (dir / "zero.cpr").string(), fifoProject = (dir / "fifo.cpr").string();
    core::WriteFileAtomic(zeroProject, "/dev/zero\r\nFalse\r\n @");
    core::WriteFileAtomic(fifoProject, fifo + "\r\nFalse\r\n @");
    struct {
        std::string args;
        int status;
        std::string message;
    } cases[] = {
        {"project " + zeroProject, 1, "/dev/zero: это не обычный файл"},
        {"project " + fifoProject, 1, fifo + ": это не обычный файл"},
        {"slots /dev/zero", 1, "/dev/zero: это не обычный файл"},
        {"fill " + Data("Templates/Example.shab") + " --section " + fifo, 1, fifo},
        {"fill " + Data("Templates/Example.shab") + " --def /dev/zero", 1, "/dev/zero"},
        {"fill " + Data("Templates/Example.shab") + " --seed 12345678901234567890", 2, "usage:"},
        {"fill " + Data("Templates/Example.shab") + " --seed 99999999999999999999", 2, "usage:"},
        // Painting starts Qt, which must not talk about its run-time folder.
        {"fill " + Data("Templates/Example.shab") + " --seed 1 --pictures " + (dir / "pics").string(), 0, ""},
    };
    for (const auto& c : cases) {
        std::string cmd = "env -u XDG_RUNTIME_DIR timeout 60 " + std::string(TAVRIMO_BIN) + "/tavrimo-cli " + c.args +
                          " >/dev/null 2>" + err;
        int raw = std::system(cmd.c_str());
        EXPECT_TRUE(WIFEXITED(raw)) << c.args;
        EXPECT_EQ(WEXITSTATUS(raw), c.status) << c.args;
        std::string text = core::ReadFileBytes(err);
        EXPECT_NE(text.find(c.message), std::string::npos) << c.args << ": " << text;
        EXPECT_EQ(text.find("XDG_RUNTIME_DIR"), std::string::npos) << c.args << ": " << text;
    }
    std::filesystem::remove_all(dir);
}
