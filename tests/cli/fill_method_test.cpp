// tavrimo-cli fill --method: the greedy fill stays byte for byte as it was
// recorded; the complete search fills at least as much in the same form.
#include <gtest/gtest.h>

#include <sstream>

#include "../support/CliRun.h"
#include "cli/commands.h"
#include "core/files.h"

namespace {

const std::string kDir = TAVRIMO_FIXTURES "/fill/";

using testing_support::Result;
using testing_support::RunCli;

std::vector<std::string> FillArgs(std::vector<std::string> more) {
    std::vector<std::string> args = {"fill", kDir + "Medium.shab", "--section", kDir + "Portrait.bs",
                                     "--def", kDir + "Def.txt", "--seed", "5"};
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

int FilledOf(const std::string& out) {
    size_t p = out.rfind("\nfilled ");
    return p == std::string::npos ? -1 : std::stoi(out.substr(p + 8));
}

}  // namespace

TEST(CliFillMethod, GreedyOutputIsUnchangedByteForByte) {
    const std::string recorded = core::ReadFileBytes(kDir + "greedy-seed5.txt");
    for (auto more : {std::vector<std::string>{}, {"--method", "greedy"}, {"--method", "greedy", "--time-limit", "10"}}) {
        Result r = RunCli(FillArgs(more));
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out, recorded);
    }
}

TEST(CliFillMethod, FullFillsEverySlotInTheSameForm) {
    Result greedy = RunCli(FillArgs({}));
    Result a = RunCli(FillArgs({"--method", "full"}));
    Result b = RunCli(FillArgs({"--time-limit", "5000", "--method", "full"}));
    ASSERT_EQ(a.status, 0) << a.err;
    EXPECT_LT(FilledOf(greedy.out), 23);
    // This base fills the template whole, long before the limit: the same seed gives the same crossword.
    EXPECT_NE(a.out.find("\nfilled 23 of 23 slots, 100%\n"), std::string::npos) << a.out;
    EXPECT_EQ(a.out, b.out);
    EXPECT_EQ(a.out.find("???"), std::string::npos);
    // Grid, blank line, question lines: as many lines as the greedy fill prints.
    EXPECT_EQ(std::count(a.out.begin(), a.out.end(), '\n'), std::count(greedy.out.begin(), greedy.out.end(), '\n'));
}

TEST(CliFillMethod, BadMethodOrLimitIsUsage) {
    for (auto more : std::vector<std::vector<std::string>>{{"--method", "fast"},
                                                           {"--method", "full", "--method", "greedy"},
                                                           {"--time-limit", "-1"},
                                                           {"--time-limit", "2s"},
                                                           {"--time-limit", ""},
                                                           {"--time-limit", "999999999"},
                                                           {"--method"}}) {
        Result r = RunCli(FillArgs(more));
        EXPECT_EQ(r.status, 2) << more[0];
        EXPECT_NE(r.err.find("--method greedy|full"), std::string::npos);
        EXPECT_EQ(r.out, "");
    }
}
