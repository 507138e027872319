// The two fill methods side by side, as shares of the bound (no fill can
// fill more) with medians over templates and seeds: the greedy fill, the best
// of repeated greedy fills in the time the 2 s search took, and the complete
// search with limits of 10 ms, 100 ms, 1 s and 2 s. On the shipped templates
// with every section, and on generated 40 x 40 templates of about 250 slots
// with 10,000 and 100,000 answers. Every result is checked against the rules.
// Usage: bench_full_fill [SEEDS [TEMPLATES]]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <random>
#include <vector>

#include "../tests/core/test_support.h"
#include "core/fill_check.h"
#include "core/full_fill.h"
#include "core/template_editor.h"

namespace {

using Clock = std::chrono::steady_clock;

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

double msSince(Clock::time_point t0) { return std::chrono::duration<double, std::milli>(Clock::now() - t0).count(); }

// A template as a user draws it, dense: words tried mostly across cells
// already drawn, kept when the template editor's placement rules allow them.
std::string EditorTemplate(std::mt19937& rng, int maxSlots) {
    core::TemplateEditor editor;
    editor.Show();
    std::vector<std::pair<int, int>> cells;
    int slots = 0;
    for (int a = 0; a < 400000 && slots < maxSlots; ++a) {
        auto dir = std::uniform_int_distribution<int>(0, 1)(rng) ? core::Horizontal : core::Vertical;
        int len = std::uniform_int_distribution<int>(2, 9)(rng);
        int col = std::uniform_int_distribution<int>(1, 40)(rng), row = std::uniform_int_distribution<int>(1, 40)(rng);
        if (!cells.empty() && std::uniform_int_distribution<int>(0, 9)(rng) < 9) {
            auto [c, r] = cells[std::uniform_int_distribution<size_t>(0, cells.size() - 1)(rng)];
            int back = std::uniform_int_distribution<int>(0, len - 1)(rng);
            col = dir == core::Horizontal ? c - back : c;
            row = dir == core::Vertical ? r - back : r;
            if (col < 1 || row < 1) continue;
        }
        if (!editor.TestPlacement(col, row, len, dir)) continue;
        editor.HoverCol = col;
        editor.HoverRow = row;
        editor.WordLength = len;
        editor.AddWordSlot(dir);
        ++slots;
        for (int i = 0; i < len; ++i)
            cells.emplace_back(dir == core::Horizontal ? col + i : col, dir == core::Vertical ? row + i : row);
    }
    return editor.TemplateBytes();
}

const std::vector<int> kLimits = {10, 100, 1000, 2000};
const std::vector<std::string> kHeader = {"H", "", "-", "V"};

// Shares of the bound and times of one group of cases.
struct Figures {
    std::vector<double> greedy, greedyMs, bestOf, bestOfRuns;
    std::vector<std::vector<double>> full = std::vector<std::vector<double>>(kLimits.size()),
                                     fullMs = std::vector<std::vector<double>>(kLimits.size());
    std::vector<int> atBound = std::vector<int>(kLimits.size(), 0);
    int cases = 0, faults = 0;
};

void checked(const core::Board& before, const core::Board& after, const core::Section& section,
             const core::FillResult& r, Figures& f) {
    if (!core::CheckFillResult(before, after, section, kHeader, r).empty() ||
        !core::EmptySlotsThatFit(after, section, r).empty())
        ++f.faults;
}

void runCase(const core::Board& board, const core::Section& section, const core::ScanIndex& index, uint64_t seed,
             Figures& f) {
    const int bound = core::FillBound(board, section);
    if (bound == 0) return;
    ++f.cases;
    {
        core::Board b = board;
        core::SeededRandom r(seed);
        auto t0 = Clock::now();
        auto res = core::Fill(b, section, kHeader, std::ref(r), {}, core::ScanMode::Fast, &index);
        f.greedyMs.push_back(msSince(t0));
        f.greedy.push_back(double(res.FilledCount) / bound);
        checked(board, b, section, res, f);
    }
    double lastMs = 0;
    for (size_t i = 0; i < kLimits.size(); ++i) {
        core::Board b = board;
        core::SeededRandom r(seed);
        auto t0 = Clock::now();
        auto res = core::FullFill(b, section, kHeader, std::ref(r), {kLimits[i], nullptr}, {}, &index);
        lastMs = msSince(t0);
        f.fullMs[i].push_back(lastMs);
        f.full[i].push_back(double(res.FilledCount) / bound);
        if (res.FilledCount >= bound) ++f.atBound[i];
        checked(board, b, section, res, f);
    }
    // Greedy fills of new seeds for as long as the 2 s search ran.
    int best = 0, runs = 0;
    auto t0 = Clock::now();
    do {
        core::Board b = board;
        core::SeededRandom r(seed * 1000 + runs);
        best = std::max(best, core::Fill(b, section, kHeader, std::ref(r), {}, core::ScanMode::Fast, &index).FilledCount);
        ++runs;
    } while (msSince(t0) < lastMs);
    f.bestOf.push_back(double(best) / bound);
    f.bestOfRuns.push_back(runs);
}

void print(const char* what, const Figures& f) {
    std::printf("%s: %d cases%s\n", what, f.cases, f.faults ? " -- RESULTS BREAKING THE RULES!" : "");
    std::printf("  greedy                 %6.1f %% of the bound, %8.2f ms\n", 100 * median(f.greedy), median(f.greedyMs));
    std::printf("  greedy best of %-6.0f  %6.1f %% of the bound, in the time of the 2 s search\n",
                median(f.bestOfRuns), 100 * median(f.bestOf));
    for (size_t i = 0; i < kLimits.size(); ++i)
        std::printf("  full, limit %5d ms    %6.1f %% of the bound, %8.2f ms; bound reached in %d of %d\n", kLimits[i],
                    100 * median(f.full[i]), median(f.fullMs[i]), f.atBound[i], f.cases);
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    const int seeds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    const int generated = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
    bool faults = false;

    std::vector<std::string> templates;
    for (const auto& e : std::filesystem::directory_iterator(TAVRIMO_DATA "/Templates"))
        if (e.path().extension() == ".shab") templates.push_back(e.path().string());
    std::sort(templates.begin(), templates.end());
    Figures shipped;
    for (const auto& info : core::Sections) {
        core::Section section = core::ReadSection(std::string(TAVRIMO_DATA "/Base/") + info.File);
        core::ScanIndex index(section);
        Figures one;
        for (const auto& t : templates) {
            core::Board board = core::ReadTemplateBoard(t);
            for (int s = 1; s <= seeds; ++s) {
                runCase(board, section, index, s, one);
                runCase(board, section, index, s, shipped);
            }
        }
        std::string what = std::string("shipped templates, section ") + info.Name;
        print(what.c_str(), one);
        faults |= one.faults > 0;
    }
    print("shipped templates, every section", shipped);

    std::mt19937 rng(2026);
    testing_support::TempDir dir;
    // Two kinds of generated 40 x 40 templates: drawn by the editor's rules,
    // and the random codes of the fill tests, where words of one direction
    // may also overlap (no editor draws those; a full fill rarely exists).
    for (int kind = 0; kind < 2; ++kind) {
        std::vector<core::Board> boards;
        double slots = 0;
        while (static_cast<int>(boards.size()) < generated) {
            std::string bytes =
                kind == 0 ? EditorTemplate(rng, 254) : testing_support::RandomTemplate(rng, 40, 40, 6000, 254);
            core::Board b = core::ReadTemplateBoard(dir.File("g.shab", bytes));
            if (b.SlotCount < 240 || b.ColCount != 40 || b.RowCount != 40) continue;
            slots += b.SlotCount;
            boards.push_back(b);
        }
        for (int words : {10000, 100000}) {
            core::Section section =
                core::ParseSection(core::FormatSection(testing_support::RandomWordLines(rng, words)), "gen.bs");
            core::ScanIndex index(section);
            Figures f;
            for (const auto& b : boards)
                for (int s = 1; s <= seeds; ++s) runCase(b, section, index, s, f);
            std::string what = std::string(kind == 0 ? "40 x 40 templates drawn by the editor's rules"
                                                     : "40 x 40 templates of random codes, overlapping words") +
                               " (" + std::to_string(int(slots / boards.size())) + " slots on average), " +
                               std::to_string(words) + " answers";
            print(what.c_str(), f);
            faults |= f.faults > 0;
        }
    }
    return faults ? 1 : 0;
}
