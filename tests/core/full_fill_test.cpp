// The complete search and its bound: small built cases where the greedy fill
// misses, and random small cases checked against brute force.
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "core/fill_check.h"
#include "core/full_fill.h"
#include "core/template_file.h"
#include "test_support.h"

using core::Board;
using testing_support::SectionOf;
using testing_support::TempDir;
using testing_support::W;
using testing_support::Fixed;
using testing_support::Load;

namespace {

const std::vector<std::string> kHeader = {"H", "x", "y", "V"};

struct Word {
    int dir, col, row, len;
};

// A template drawn from slots with the editor's codes.
Board Draw(int cols, int rows, const std::vector<Word>& words) {
    core::Grid<int32_t> g{};
    for (const Word& w : words) testing_support::PlaceCodes(g, w.dir, w.col, w.row, w.len);
    return Load(core::FormatTemplate(g, cols, rows));
}

void ExpectSound(const Board& before, const Board& after, const core::Section& section, const core::FillResult& r) {
    auto faults = core::CheckFillResult(before, after, section, kHeader, r);
    for (const auto& f : faults) ADD_FAILURE() << f;
    EXPECT_TRUE(core::EmptySlotsThatFit(after, section, r).empty()) << "a slot left empty has a fitting entry";
}

// The most slots any fill can fill, by trying everything (tiny cases only).
int BruteForceBest(const Board& board, const core::Section& section) {
    Board b = board;
    std::set<size_t> used;
    int best = 0;
    std::function<void(int, int)> go = [&](int k, int filled) {
        if (filled + (b.SlotCount - k + 1) <= best) return;
        if (k > b.SlotCount) {
            best = std::max(best, filled);
            return;
        }
        const core::SlotRecord& slot = b.SlotList[k];
        auto cells = Board::SlotCells(slot);
        for (size_t e = 0; e < section.WordBase.size(); ++e) {
            if (used.count(e)) continue;
            std::string answer(core::AnswerOf(section.WordBase[e]));
            if (answer.size() != slot.Length) continue;
            bool fits = true;
            for (int p = 0; p < slot.Length && fits; ++p) {
                char x = b.LetterGrid[cells[p].first][cells[p].second];
                fits = (x == core::NoCell || x == core::EmptyCell || x == answer[p]) &&
                       !(core::IsHardLetter(answer[p]) && b.CodeGrid[cells[p].first][cells[p].second] != 1);
            }
            if (!fits) continue;
            auto saved = b.LetterGrid;
            core::PlaceWord(b, slot, answer);
            used.insert(e);
            go(k + 1, filled + 1);
            used.erase(e);
            b.LetterGrid = saved;
        }
        go(k + 1, filled);
    };
    go(1, 0);
    return best;
}

// Maximum matching of slots to answers of their length that keep the hard
// letters in cells of code 1, found slot by slot with augmenting paths.
int MatchingBound(const Board& b, const core::Section& section) {
    std::vector<std::vector<size_t>> fits(b.SlotCount + 1);
    for (int k = 1; k <= b.SlotCount; ++k) {
        auto cells = Board::SlotCells(b.SlotList[k]);
        for (size_t e = 0; e < section.WordBase.size(); ++e) {
            std::string a(core::AnswerOf(section.WordBase[e]));
            if (a.size() != b.SlotList[k].Length) continue;
            bool ok = true;
            for (int p = 0; p < b.SlotList[k].Length; ++p)
                if (core::IsHardLetter(a[p]) && b.CodeGrid[cells[p].first][cells[p].second] != 1) ok = false;
            if (ok) fits[k].push_back(e);
        }
    }
    std::vector<int> owner(section.WordBase.size(), 0);
    int matched = 0;
    for (int k = 1; k <= b.SlotCount; ++k) {
        std::vector<bool> seen(section.WordBase.size(), false);
        std::function<bool(int)> augment = [&](int s) {
            for (size_t e : fits[s]) {
                if (seen[e]) continue;
                seen[e] = true;
                if (owner[e] == 0 || augment(owner[e])) {
                    owner[e] = s;
                    return true;
                }
            }
            return false;
        };
        if (augment(k)) ++matched;
    }
    return matched;
}

}  // namespace

TEST(FullFill, FindsTheFullFillTheGreedyFillMisses) {
    // A double start: the greedy fill gives the down slot КОТ, and no answer
    // across begins with К; the search puts ЛЕС down and ЛУК across.
    Board before = Load("3\r\n2333\t1\t1\t\r\n1\t0\t0\t\r\n1\t0\t0\t");
    auto section = SectionOf({{"КОТ", "Мурлыка"}, {"ЛЕС", "Много деревьев"}, {"ЛУК", "Оружие стрелка"}});
    Board greedy = before, full = before;
    EXPECT_EQ(core::Fill(greedy, section, kHeader, Fixed(0)).FilledCount, 1);

    auto r = core::FullFill(full, section, kHeader, Fixed(0));
    EXPECT_EQ(r.FilledCount, 2);
    EXPECT_EQ(r.Percent, 100);
    EXPECT_EQ(r.Bound, 2);
    EXPECT_TRUE(r.Proven);
    EXPECT_EQ(r.QuestionList,
              (std::vector<std::string>{"H", W("1. *Оружие стрелка*"), "x", "y", "V", W("1. *Много деревьев*")}));
    ExpectSound(before, full, section, r);
}

TEST(FullFill, ProvesWhenNoBetterFillExistsAndLeavesPlaceholders) {
    // Two 3-letter slots crossing in their middles and one answer only.
    Board before = Draw(3, 3, {{2, 1, 2, 3}, {3, 2, 1, 3}});
    auto section = SectionOf({{"ДОМ", "Жилище"}});
    Board full = before;
    auto r = core::FullFill(full, section, kHeader, core::SeededRandom(3));
    EXPECT_EQ(r.FilledCount, 1);
    EXPECT_EQ(r.Bound, 1);
    EXPECT_TRUE(r.Proven);
    EXPECT_EQ(r.Percent, 50);
    ExpectSound(before, full, section, r);
}

TEST(FillBound, HandMadeCases) {
    struct Case {
        const char* what;
        Board board;
        std::vector<std::pair<std::string, std::string>> words;
        int bound;
    } cases[] = {
        {"more slots than answers of a length", Draw(5, 5, {{2, 1, 1, 3}, {2, 1, 3, 3}, {2, 1, 5, 3}}),
         {{"ДОМ", "a"}, {"КОТ", "b"}, {"УМ", "c"}}, 2},
        // Across (1,1) has no cell of code 1: its second cell starts the down slot.
        {"a hard letter with no cell of code 1", Draw(3, 3, {{2, 1, 1, 2}, {3, 2, 1, 2}}), {{"УЖ", "a"}, {"ЁЖ", "b"}}, 1},
        {"hard letter at the start never fits", Draw(4, 1, {{2, 1, 1, 4}}), {{"ЖУРА", "a"}}, 0},
        {"the matching must move an answer", Draw(4, 4, {{2, 1, 1, 2}, {3, 2, 1, 2}, {2, 1, 4, 2}}),
         {{"УЖ", "a"}, {"ОН", "b"}}, 2},
        {"no slots", Load("2\r\n0\t0\t"), {{"ОН", "b"}}, 0},
        {"no answers of the length", Draw(5, 1, {{2, 1, 1, 5}}), {{"ОН", "b"}}, 0},
    };
    for (auto& c : cases) {
        auto section = SectionOf(c.words);
        EXPECT_EQ(core::FillBound(c.board, section), c.bound) << c.what;
        EXPECT_EQ(MatchingBound(c.board, section), c.bound) << c.what;
    }
}

// Random small crosswords with a small alphabet, so that crossings bind:
// the search finds the best fill brute force finds and says it is proven; the
// bound is the matching bound and never below the best fill; the result keeps
// the rules, is maximal and never worse than the greedy fill of the same seed.
TEST(FullFill, RandomSmallCasesAgainstBruteForce) {
    std::mt19937 rng(161);
    const std::string letters = W("АОКТЖШ");
    int greedyMissed = 0;
    for (int round = 0; round < 150; ++round) {
        Board before = Load(testing_support::RandomTemplate(rng, 6, 6, 40, 7));
        std::vector<std::pair<std::string, std::string>> words;
        int count = std::uniform_int_distribution<int>(0, 14)(rng);
        std::set<std::string> seen;
        for (int i = 0; i < count; ++i) {
            int len = std::uniform_int_distribution<int>(2, 4)(rng);
            std::string a;
            for (int p = 0; p < len; ++p) a += letters[std::uniform_int_distribution<size_t>(0, letters.size() - 1)(rng)];
            // SectionOf takes UTF-8.
            words.emplace_back(cp1251::toUtf8(a), "q" + std::to_string(i));
        }
        auto section = SectionOf(words);
        uint64_t seed = rng();
        Board greedy = before, full = before;
        core::SeededRandom r1(seed), r2(seed);
        auto g = core::Fill(greedy, section, kHeader, std::ref(r1));
        auto r = core::FullFill(full, section, kHeader, std::ref(r2), {10000, nullptr});
        SCOPED_TRACE("round " + std::to_string(round));
        ExpectSound(before, greedy, section, g);
        ExpectSound(before, full, section, r);
        const int best = BruteForceBest(before, section);
        EXPECT_EQ(r.FilledCount, best);
        EXPECT_TRUE(r.Proven);
        EXPECT_GE(r.FilledCount, g.FilledCount);
        EXPECT_EQ(r.Bound, MatchingBound(before, section));
        EXPECT_GE(r.Bound, best);
        if (r.FilledCount > g.FilledCount) ++greedyMissed;
    }
    EXPECT_GT(greedyMissed, 5) << "the cases should include ones the greedy fill does not solve";
}

// Stopped before it starts, or with no time: the greedy fill's result,
// made maximal, and still sound; bigger random cases keep the rules too.
TEST(FullFill, AnytimeResultsKeepTheRules) {
    std::mt19937 rng(99);
    core::Section section =
        core::ParseSection(core::FormatSection(testing_support::RandomWordLines(rng, 3000)), "r.bs");
    std::atomic<bool> stop{true};
    const core::FullFillOptions stopped{5000, &stop}, noTime{0, nullptr}, someTime{100, nullptr};
    for (const auto* options : {&stopped, &noTime, &someTime}) {
        for (int round = 0; round < 3; ++round) {
            Board before = Load(testing_support::RandomTemplate(rng, 20, 20, 300));
            uint64_t seed = rng();
            Board greedy = before, full = before;
            core::SeededRandom r1(seed), r2(seed);
            auto g = core::Fill(greedy, section, kHeader, std::ref(r1));
            int lastProgress = -1, calls = 0;
            auto r = core::FullFill(full, section, kHeader, std::ref(r2), *options, [&](int filled, int slots) {
                EXPECT_EQ(slots, before.SlotCount);
                EXPECT_GE(filled, lastProgress);
                lastProgress = filled;
                ++calls;
            });
            EXPECT_GE(r.FilledCount, g.FilledCount);
            EXPECT_LE(r.FilledCount, r.Bound);
            EXPECT_EQ(lastProgress, r.FilledCount);
            EXPECT_GE(calls, 1);
            ExpectSound(before, full, section, r);
        }
    }
}

// When the greedy fill already fills everything the search has nothing to add:
// the result is the greedy fill itself, byte for byte.
TEST(FullFill, KeepsTheGreedyFillWhenItIsComplete) {
    Board before = Draw(5, 3, {{2, 1, 1, 3}, {2, 1, 3, 5}});
    auto section = SectionOf({{"ДОМ", "a"}, {"КОТ", "b"}, {"ПАРТА", "c"}});
    Board greedy = before, full = before;
    auto g = core::Fill(greedy, section, kHeader, core::SeededRandom(5));
    auto r = core::FullFill(full, section, kHeader, core::SeededRandom(5));
    EXPECT_EQ(r.QuestionList, g.QuestionList);
    EXPECT_EQ(full.LetterGrid, greedy.LetterGrid);
    EXPECT_EQ(r.Entries, g.Entries);
}
