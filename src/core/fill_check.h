// The rules every fill result keeps, whichever method made it: used by the
// tests of both fill methods and by the benchmark to vouch for what it times.
#pragma once
#include <string>
#include <vector>

#include "core/board.h"
#include "core/fill.h"
#include "core/section.h"

namespace core {

// What the result breaks, one text per fault; empty when it keeps every rule:
// each placed entry has the slot's length and stands in its cells, crossings
// agree, hard letters stand only in cells of code 1, no entry is used twice,
// no other cell changed, the counts and the share are right, and the question
// lines are the header, the horizontal block, three header lines and the
// vertical block, each sorted by number, with "???" for an unfilled slot.
std::vector<std::string> CheckFillResult(const Board& before, const Board& after, const Section& section,
                                         const std::vector<std::string>& header, const FillResult& result);

// Slots the result left empty that some unused entry would fit as the board
// now stands (a maximal fill has none).
std::vector<int> EmptySlotsThatFit(const Board& after, const Section& section, const FillResult& result);

}  // namespace core
