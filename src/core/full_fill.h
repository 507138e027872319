// The complete-search fill ("Полный перебор"): the same rules as the greedy
// fill, but it goes back, so it fills every slot the word base allows when time permits.
#pragma once
#include <atomic>

#include "core/fill.h"

namespace core {

// No fill of this board from this section can fill more slots: per answer
// length, a maximum matching of the slots to the answers that keep the hard
// letters in cells of code 1, crossings ignored.
int FillBound(const Board& board, const Section& section);

struct FullFillOptions {
    int TimeLimitMs = 2000;
    // Set from another thread to end the search at once with the best fill found.
    const std::atomic<bool>* Stop = nullptr;
};

// The result of the complete search. Bound is FillBound of the board;
// Proven is true when no better fill exists (the bound was reached or the
// search went through every possibility).
struct FullFillResult : FillResult {
    int Bound = 0;
    bool Proven = false;
};

// Runs the greedy fill of the same random source first and keeps it unless
// the search finds more. Slots are taken fewest candidates first, crossing
// slots pruned as words go in, values from a random start in cyclic order,
// leaving the slot empty last, with restarts of growing budgets until the
// time limit, the stop flag, a full fill or the bound. The result is
// maximal: no unused entry fits a slot it leaves empty. `progress` is called
// with the best count so far whenever it grows.
FullFillResult FullFill(Board& board, const Section& section, const std::vector<std::string>& header,
                        const RandomSource& random, const FullFillOptions& options = {},
                        const FillProgress& progress = {}, const ScanIndex* index = nullptr);

}  // namespace core
