// The fitting-answers search and the rule for masks typed by a user.
#include "core/answer_search.h"

#include <algorithm>
#include <bit>

#include "core/error.h"

namespace core {

namespace {

// Positions among the word lines, ascending, of the answers of the mask's
// length agreeing with it at every position not holding '*'.
std::vector<int32_t> fittingPositions(const ScanIndex& index, std::string_view mask) {
    std::vector<int32_t> found;
    const int len = static_cast<int>(mask.size());
    const GroupBits* g = index.Group(len);
    // No group means the section has no answers of this length.
    if (!g) return found;
    std::vector<const uint64_t*> must;
    for (int p = 0; p < len; ++p) {
        if (mask[p] == '*') continue;
        int s = g->letterSet[p][static_cast<unsigned char>(mask[p])];
        // A negative entry means no answer of this length has that letter in that place, so the
        // search can stop at once.
        if (s < 0) return found;
        must.push_back(g->sets[s].data());
    }
    // Each 64-bit word covers 64 answers. It starts with the usable ones and is ANDed with one bit
    // set per fixed letter; a mask of '*' only keeps them all. v &= v - 1 clears the lowest bit,
    // so positions come out ascending: start 100, w 1, bit 5 gives 169.
    for (int w = 0; w < g->words; ++w) {
        uint64_t v = g->fits[w];
        for (size_t i = 0; i < must.size() && v; ++i) v &= must[i][w];
        for (; v; v &= v - 1) found.push_back(g->start + w * 64 + std::countr_zero(v));
    }
    return found;
}

}  // namespace

// The index must be built from section_, since the parameter has been moved from; this needs
// section_ declared before index_.
AnswerSearch::AnswerSearch(Section section) : section_(std::move(section)), index_(section_) {}

std::vector<FittingAnswer> AnswerSearch::Fitting(std::string_view mask, const std::vector<std::string>& exclude) const {
    std::vector<FittingAnswer> result;
    for (int32_t pos : fittingPositions(index_, mask)) {
        const std::string_view line = section_.WordBase[pos];
        std::string answer(AnswerOf(line));
        if (std::find(exclude.begin(), exclude.end(), answer) != exclude.end()) continue;
        result.push_back({std::move(answer), std::string(QuestionOf(line))});
    }
    return result;
}

std::string NormalizeMask(std::string_view mask, const std::string& shown) {
    // The size in bytes is the number of characters, as CP1251 uses one byte for each.
    if (mask.size() < MinAnswerLength || mask.size() > MaxAnswerLength)
        throw Error("Маска \"" + shown + "\" должна содержать от 2 до 9 знаков, а в ней " +
                    std::to_string(mask.size()) + ".");
    std::string upper;
    for (char ch : mask) {
        unsigned char c = static_cast<unsigned char>(ch);
        // Capitals lie 32 below small letters, so 0xEA (к) becomes 0xCA (К). The letter ё lies
        // outside that range and needs its own case.
        if (c >= 0xE0) c = static_cast<unsigned char>(c - 32);
        else if (c >= 'a' && c <= 'z') c = static_cast<unsigned char>(c - 32);
        else if (c == 0xB8) c = 0xA8;  // ё
        bool letter = c >= 0xC0 || (c >= 'A' && c <= 'Z') || c == 0xA8;
        if (!letter && c != '*')
            throw Error("В маске \"" + shown + "\" допускаются только буквы и \"*\" на месте любой буквы.");
        upper += static_cast<char>(c);
    }
    return upper;
}

}  // namespace core
