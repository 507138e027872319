/*
 * Checks the words command, which prints the answers of a section that fit a mask, by running it
 * in process and comparing its status, output and messages. Small sections are written to a
 * temporary folder, while the calls that name no file read the program's own base. Status 1 marks
 * a mask or section that is refused, and status 2 a malformed command line.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <unistd.h>

#include "cli/commands.h"
#include "core/cp1251.h"
#include "core/files.h"
#include "core/section.h"
#include "../support/CliRun.h"
#include "../support/TempDir.h"

namespace {

using testing_support::Result;

Result Words(std::vector<std::string> args) {
    args.insert(args.begin(), "words");
    return testing_support::RunCli(std::move(args));
}

// Converts the lines to Windows-1251, writes them as a section file and returns its path. The
// folder is shared by every call in this program, so tests need different file names: a repeated
// name would mean the same file.
std::string Section(const std::string& name, const std::vector<std::string>& utf8Lines) {
    std::vector<std::string> lines;
    for (const auto& l : utf8Lines) lines.push_back(cp1251::fromUtf8(l));
    static const testing_support::TempDir dir;  // removed when the test program ends
    return dir.File(name, core::FormatSection(lines));
}

}  // namespace

TEST(CliWords, PrintsFittingAnswersInFileOrder) {
    std::string bs = Section("w.bs", {"КИТ\t\tМорской зверь", "КОТ\t\tДомашний зверь", "РОТ\t\tЧасть лица",
                                      "КОТЁЛ\t\tПосуда"});
    Result r = Words({"к*т", "--section", bs});
    ASSERT_EQ(r.status, 0) << r.err;
    // The lower-case mask fits КИТ and КОТ. РОТ differs in its first letter and КОТЁЛ is too long,
    // because each star stands for exactly one letter. The two TABs of the stored line come out as
    // one.
    EXPECT_EQ(r.out, "КИТ\tМорской зверь\nКОТ\tДомашний зверь\n2 answers\n");
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(Words({"***", "--section", bs}).out, "КИТ\tМорской зверь\nКОТ\tДомашний зверь\nРОТ\tЧасть лица\n3 answers\n");
    EXPECT_EQ(Words({"Я**", "--section", bs}).out, "0 answers\n");
}

TEST(CliWords, DefaultAndNamedSectionsAreTheProgramsOwn) {
    // The program folder of the test is the build's bin folder with its copy of the data.
    Result byDefault = Words({"*О*"});
    Result named = Words({"*о*", "--section-name", "General"});
    ASSERT_EQ(byDefault.status, 0) << byDefault.err;
    EXPECT_EQ(byDefault.out, named.out);
    // The leading newline ties the match to the start of a line, so a longer answer ending in КОТ
    // would not satisfy it.
    EXPECT_NE(byDefault.out.find("\nКОТ\t"), std::string::npos);
    Result child = Words({"*о*", "--section-name", "Child"});
    ASSERT_EQ(child.status, 0) << child.err;
    EXPECT_NE(child.out, named.out);
}

TEST(CliWords, RefusedMasksAndSections) {
    std::string broken = Section("broken.bs", {"КОТ\t\tq"});
    {  // a count on line 1 that disagrees with the lines
        std::string bytes = core::ReadFileBytes(broken);
        // Everything before the first CR is the word count, so this replaces 1 with 7 and leaves
        // the rest of the file intact.
        core::WriteFileAtomic(broken, "7" + bytes.substr(bytes.find('\r')));
    }
    // message is a part that the error text must contain. An empty one is found in any text, so
    // the euro case checks only the status and the empty output.
    struct Case {
        std::vector<std::string> args;
        std::string message;
    } cases[] = {
        {{"к"}, "от 2 до 9"},
        {{"**********"}, "от 2 до 9"},
        {{"ко€т"}, ""},  // € is in the code page: a character, not a letter
        {{"日本"}, "Windows-1251"},
        {{"к?т"}, "только буквы"},
        {{"кот", "--section", "/nonexistent/G.bs"}, "Не обнаружен файл /nonexistent/G.bs текущего раздела данных!"},
        {{"кот", "--section", broken}, broken},
    };
    for (const auto& c : cases) {
        Result r = Words(c.args);
        EXPECT_EQ(r.status, 1) << c.args[0];
        EXPECT_EQ(r.out, "") << c.args[0];
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    }
}

TEST(CliWords, BadUsage) {
    // In order: no mask, an option without its value, an unknown section name, an option this
    // command does not take, both section options together, and a second mask.
    for (std::vector<std::string> args : std::vector<std::vector<std::string>>{
             {}, {"кот", "--section"}, {"кот", "--section-name", "Nope"}, {"кот", "--seed", "1"},
             {"кот", "--section", "a", "--section-name", "General"}, {"кот", "x"}}) {
        Result r = Words(args);
        EXPECT_EQ(r.status, 2) << args.size();
        EXPECT_NE(r.err.find("usage:"), std::string::npos);
    }
}
