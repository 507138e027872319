// The fill: a template and a section both made from the input, filled with
// the fast scan and with the literal one from the same random numbers; both
// place the very same answers, and every placed answer fits its slot.
#include <cstdint>
#include <string>
#include <vector>

#include "core/board.h"
#include "core/error.h"
#include "core/files.h"
#include "core/fill.h"
#include "core/section.h"
#include "core/template_file.h"
#include "fuzz_support.h"

namespace {

// A repeatable source of random numbers drawn from a seed, checked to be
// asked only for a number below a positive bound.
struct Numbers {
    uint64_t state;
    uint32_t operator()(uint32_t n) {
        FUZZ_CHECK(n > 0);
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<uint32_t>(state >> 33) % n;
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Input: a seed byte, the template's bytes, a NUL, the section's word
    // lines (answers and questions) one per line.
    if (size < 2) return 0;
    const std::string all(reinterpret_cast<const char*>(data) + 1, size - 1);
    const size_t split = all.find('\0');
    if (split == std::string::npos) return 0;
    const std::string templateBytes = all.substr(0, split);

    // Word lines grouped by length as the section editor writes them; the
    // reader refuses what it must.
    std::vector<std::vector<std::string>> byLength(core::MaxAnswerLength + 1);
    for (const std::string& line : core::SplitLines(all.substr(split + 1))) {
        size_t len = core::AnswerOf(line).size();
        if (len >= core::MinAnswerLength && len <= core::MaxAnswerLength) byLength[len].push_back(line);
    }
    std::vector<std::string> lines;
    for (const auto& group : byLength) lines.insert(lines.end(), group.begin(), group.end());
    core::Section section;
    try {
        section = core::ParseSection(core::FormatSection(lines), "f.bs");
    } catch (const core::Error&) {
        return 0;
    }

    core::Board board;
    try {
        board.ReadTemplate(fuzz::ScratchFile("f.shab", templateBytes));
    } catch (const core::Error&) {
        return 0;
    }
    board.DeriveSlots();
    board.SortSlots();
    const std::vector<std::string> header = {"H1", "H2", "H3", "H4"};

    core::Board fast = board, literal = board;
    Numbers a{data[0]}, b{data[0]};
    core::FillResult rf = core::Fill(fast, section, header, std::ref(a), {}, core::ScanMode::Fast);
    core::FillResult rl = core::Fill(literal, section, header, std::ref(b), {}, core::ScanMode::Literal);
    FUZZ_CHECK(fast.LetterGrid == literal.LetterGrid);
    FUZZ_CHECK(rf.QuestionList == rl.QuestionList);
    FUZZ_CHECK(rf.FilledCount == rl.FilledCount && rf.Percent == rl.Percent);
    FUZZ_CHECK(a.state == b.state);
    FUZZ_CHECK(rf.FilledCount <= rf.SlotCount && rf.Percent >= 0 && rf.Percent <= 100);
    for (int k = 1; k <= fast.SlotCount; ++k) {
        const core::SlotRecord& s = fast.SlotList[k];
        if (k >= static_cast<int>(rf.Entries.size()) || rf.Entries[k] < 0) continue;
        const std::string_view answer = core::AnswerOf(section.WordBase[static_cast<size_t>(rf.Entries[k])]);
        FUZZ_CHECK(answer.size() == s.Length);
        for (int i = 0; i < s.Length; ++i) {
            auto [c, r] = core::Board::SlotCells(s)[i];
            FUZZ_CHECK(fast.LetterGrid[c][r] == answer[i]);
        }
    }
    return 0;
}
