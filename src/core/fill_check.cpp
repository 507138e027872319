// Checks of a fill result written apart from the fill code, from the rules
// alone, so a fault of either fill method cannot hide behind a shared helper.
#include "core/fill_check.h"

#include <algorithm>
#include <optional>
#include <set>

namespace core {

namespace {

// Verifies a finished fill by working out from its entries what the board and the question list
// should be, and describes the differences as text. CheckFillResult first goes through the slots,
// comparing answers with the board before and after, then looks for changes outside the filled
// slots, and last rebuilds the question list and compares it line by line. EmptySlotsThatFit
// covers the opposite case, slots left empty although an unused answer would go in. Neither
// changes the boards or the result.
std::string lineOf(int number, std::optional<std::string_view> entry) {
    std::string text = "???";
    if (entry) {
        size_t tab = entry->rfind('\t');
        text = tab == std::string_view::npos ? *entry : entry->substr(tab + 1);
    }
    return std::to_string(number) + ". *" + text + "*";
}

// Gives texts such as "slot 3 (2,5 across)", column before row.
std::string where(int k, const SlotRecord& s) {
    return "slot " + std::to_string(k) + " (" + std::to_string(s.StartCol) + "," + std::to_string(s.StartRow) +
           (s.Direction == Horizontal ? " across" : " down") + ")";
}

// Has to list the same bytes as IsHardLetter; a difference would report good fills or let bad ones
// through.
bool hard(char c) {
    switch (static_cast<unsigned char>(c)) {
        case 0xC6: case 0xC7: case 0xD8: case 0xD9: case 0xDC: case 0xDE: case 0xDF: return true;
        default: return false;
    }
}

}  // namespace

// Fill writes into the board it is given, so the caller must copy the board beforehand to have a
// `before`. Faults are collected instead of stopping at the first, and an empty list means that
// none was found.
std::vector<std::string> CheckFillResult(const Board& before, const Board& after, const Section& section,
                                         const std::vector<std::string>& header, const FillResult& result) {
    std::vector<std::string> faults;
    const int n = before.SlotCount;
    if (result.SlotCount != n) faults.push_back("SlotCount differs from the board's");
    if (result.Entries.size() != static_cast<size_t>(n + 1)) {
        faults.push_back("Entries does not have one place per slot");
        // The loops below index Entries from 1 to n, so a wrong size ends the check here.
        return faults;
    }
    const auto size = static_cast<int32_t>(section.WordBase.size());
    std::set<int32_t> used;
    Grid<bool> covered{};
    int filled = 0;
    for (int k = 1; k <= n; ++k) {
        const SlotRecord& slot = before.SlotList[k];
        const int32_t e = result.Entries[k];
        if (e < 0) continue;
        // Counted before the range test, so an entry out of range still counts as filled when
        // FilledCount and Percent are compared.
        ++filled;
        if (e >= size) {
            faults.push_back(where(k, slot) + ": entry out of range");
            continue;
        }
        if (!used.insert(e).second) faults.push_back(where(k, slot) + ": entry " + std::to_string(e) + " used twice");
        const std::string_view line = section.WordBase[e];
        // The answer ends at the first TAB, whereas lineOf takes the question after the last one:
        // "A\tB\tC" has the answer A and the question C. Without a TAB the whole line serves as
        // both.
        const std::string answer(line.substr(0, line.find('\t')));
        // Must precede the loop over the cells, which indexes the answer up to slot.Length.
        if (answer.size() != slot.Length) {
            faults.push_back(where(k, slot) + ": answer of another length");
            continue;
        }
        auto cells = Board::SlotCells(slot);
        for (int p = 0; p < slot.Length; ++p) {
            auto [c, r] = cells[p];
            covered[c][r] = true;
            // A shared cell is compared once for each filled slot through it, so two answers that
            // disagree there show up as a fault in at least one of them.
            if (after.LetterGrid[c][r] != answer[p])
                faults.push_back(where(k, slot) + ": letter " + std::to_string(p + 1) + " differs from the answer");
            if (hard(answer[p]) && before.CodeGrid[c][r] != 1)
                faults.push_back(where(k, slot) + ": hard letter in a shared or start cell");
            char old = before.LetterGrid[c][r];
            if (old != NoCell && old != EmptyCell && old != answer[p])
                faults.push_back(where(k, slot) + ": overwrote a letter already on the board");
        }
    }
    // Slots skipped above for a bad entry have not marked their cells, so letters written only for
    // them are reported here as well.
    for (int c = 1; c <= MaxSide; ++c)
        for (int r = 1; r <= MaxSide; ++r)
            if (!covered[c][r] && after.LetterGrid[c][r] != before.LetterGrid[c][r])
                faults.push_back("cell (" + std::to_string(c) + "," + std::to_string(r) + ") changed outside any filled slot");
    if (result.FilledCount != filled) faults.push_back("FilledCount differs from the entries placed");
    if (result.Percent != FillPercent(filled, n)) faults.push_back("Percent is not the share of filled slots");

    // The question text, built here from the entries alone.
    const Grid<int> numbers = QuestionNumbers(before);
    std::vector<std::pair<int, std::string>> across, down;
    for (int k = 1; k <= n; ++k) {
        const SlotRecord& slot = before.SlotList[k];
        const int32_t e = result.Entries[k];
        int number = numbers[slot.StartCol][slot.StartRow];
        std::string line = lineOf(number, e >= 0 && e < size ? std::optional(section.WordBase[e]) : std::nullopt);
        (slot.Direction == Horizontal ? across : down).emplace_back(number, line);
    }
    auto byNumber = [](const auto& a, const auto& b) { return a.first < b.first; };
    // Only the numbers are compared; lines with equal numbers keep their slot order.
    std::stable_sort(across.begin(), across.end(), byNumber);
    std::stable_sort(down.begin(), down.end(), byNumber);
    std::vector<std::string> expected;
    // Missing header lines count as empty, so the expected list has four header lines whatever
    // size the header has.
    expected.push_back(header.size() > 0 ? header[0] : "");
    for (auto& [number, line] : across) expected.push_back(line);
    for (size_t i = 1; i <= 3; ++i) expected.push_back(header.size() > i ? header[i] : "");
    for (auto& [number, line] : down) expected.push_back(line);
    if (result.HorizontalQuestionCount != across.size()) faults.push_back("HorizontalQuestionCount is not the number of across slots");
    if (result.QuestionList != expected) {
        size_t i = 0;
        while (i < expected.size() && i < result.QuestionList.size() && expected[i] == result.QuestionList[i]) ++i;
        // i is the first differing index, counted from 0; when one list is merely the beginning of
        // the other, it is the length of the shorter.
        faults.push_back("question line " + std::to_string(i) + " differs from the expected layout");
    }
    return faults;
}

// Tests against the final board. During a fill letters are only added and answers only used up, so
// an answer that still fits at the end also fitted when the slot had its turn.
std::vector<int> EmptySlotsThatFit(const Board& after, const Section& section, const FillResult& result) {
    std::set<int32_t> used;
    for (size_t k = 1; k < result.Entries.size(); ++k)
        if (result.Entries[k] >= 0) used.insert(result.Entries[k]);
    std::vector<int> fitting;
    for (int k = 1; k <= after.SlotCount && k < static_cast<int>(result.Entries.size()); ++k) {
        if (result.Entries[k] >= 0) continue;
        const SlotRecord& slot = after.SlotList[k];
        auto cells = Board::SlotCells(slot);
        // Goes through the whole word base rather than the slot's length group, so it does not
        // depend on section.Index, at the price of a full pass for a slot that nothing fits.
        for (int32_t e = 0; e < static_cast<int32_t>(section.WordBase.size()); ++e) {
            if (used.count(e)) continue;
            const std::string_view line = section.WordBase[e];
            const std::string answer(line.substr(0, line.find('\t')));
            if (answer.size() != slot.Length) continue;
            bool fits = true;
            for (int p = 0; p < slot.Length && fits; ++p) {
                auto [c, r] = cells[p];
                char x = after.LetterGrid[c][r];
                fits = (x == NoCell || x == EmptyCell || x == answer[p]) && !(hard(answer[p]) && after.CodeGrid[c][r] != 1);
            }
            if (fits) {
                fitting.push_back(k);
                // One fitting answer is enough, so each slot is listed at most once.
                break;
            }
        }
    }
    return fitting;
}

}  // namespace core
