// Times the fill of a 40 x 40 template with 200+ slots from generated sections
// of 100,000 and 10,000 answers, with the fast scan and with the literal cyclic
// scan, checks that both give the same crossword, and prints the ratio.
#include <chrono>
#include <cstdio>
#include <random>

#include "../tests/core/test_support.h"
#include "core/fill.h"

namespace {

// Returns the mean time of one fill, not a median. Run i uses seed 1000 + i whatever the mode, so
// two calls with the same board and section are fed the same random sequences. The result and
// board of the last run are left in the two output parameters for comparison.
double millisPerFill(const core::Board& board, const core::Section& section, core::ScanMode mode, int runs,
                     core::FillResult& last, core::Board& lastBoard, const core::ScanIndex* index = nullptr) {
    const std::vector<std::string> header = {"H", "", "-", "V"};
    auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < runs; ++i) {
        // A fill writes letters into its board, so each run starts again from the unfilled one.
        // This copy is part of the measured time in both modes.
        lastBoard = board;
        core::SeededRandom random(1000 + i);
        last = core::Fill(lastBoard, section, header, std::ref(random), {}, mode, index);
    }
    auto t1 = std::chrono::steady_clock::now();
    return std::chrono::duration<double, std::milli>(t1 - t0).count() / runs;
}

}  // namespace

int main() {
    std::mt19937 rng(2026);
    testing_support::TempDir dir;
    core::Board board;
    std::string shab;
    // The generator keeps its state between attempts, so a template with too few slots is followed
    // by a different one.
    do {
        shab = testing_support::RandomTemplate(rng, 40, 40, 5000, 254);
        board = core::ReadTemplateBoard(dir.File("big.shab", shab));
    } while (board.SlotCount < 200);
    std::printf("template 40 x 40, %d slots\n", board.SlotCount);

    for (int words : {100000, 10000}) {
        core::Section section =
            core::ParseSection(core::FormatSection(testing_support::RandomWordLines(rng, words)), "gen.bs");
        core::FillResult fast, literal;
        core::Board fastBoard, literalBoard;
        int runs = words >= 100000 ? 5 : 20;
        auto t0 = std::chrono::steady_clock::now();
        // Built once and timed apart from the fills; only the fast scan receives it.
        core::ScanIndex index(section);
        double tIndex = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        double tf = millisPerFill(board, section, core::ScanMode::Fast, runs, fast, fastBoard, &index);
        double tl = millisPerFill(board, section, core::ScanMode::Literal, runs, literal, literalBoard);
        // Compares the last run of each mode, which share a seed: 1004 after 5 runs, 1019 after
        // 20.
        bool same = fast.QuestionList == literal.QuestionList && fastBoard.LetterGrid == literalBoard.LetterGrid;
        // The second ratio charges the whole index build to a single fill, the worst case for the
        // fast scan.
        std::printf("%6d answers: fast scan %7.3f ms (+ index %6.2f ms once per section read), literal scan %8.2f ms, "
                    "ratio %6.1f (with the index build %4.1f), filled %d/%d (%d%%), identical: %s\n",
                    words, tf, tIndex, tl, tl / tf, tl / (tf + tIndex), fast.FilledCount, fast.SlotCount, fast.Percent,
                    same ? "yes" : "NO");
        if (!same) return 1;
    }
    return 0;
}
