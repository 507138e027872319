// The fill. The fast scan keeps, per answer length, one bit set of the
// unused answers and, per position, one bit set per letter and one of hard
// letters; a slot's candidates are their AND, searched from the random start
// with a wrap-around, which finds exactly what the cyclic scan finds.
#include "core/fill.h"

#include <algorithm>
#include <array>
#include <bit>
#include <memory>

#include "core/files.h"

namespace core {

// Fills a board's slots one after another from a section's answers and builds the question list
// alongside. For each slot Fill draws a random start in the slot's length group, takes the first
// unused answer from there that agrees with the board, writes its letters and adds a question
// line, then sorts the list once all slots are done. A placed answer is never taken back, so its
// letters bind the crossing slots that come later. The bit sets of ScanIndex are only read during
// a fill; used answers are struck from Fill's own copies, so one index can serve many fills.
bool IsHardLetter(char c) {
    switch (static_cast<unsigned char>(c)) {
        case 0xC6: case 0xC7: case 0xD8: case 0xD9: case 0xDC: case 0xDE: case 0xDF: return true;
        default: return false;
    }
}

// Indexes the answer by slot position, so the answer must have at least slot.Length letters;
// fitsLetters tests the length before it calls this.
bool CheckCrossLetters(const Board& board, const SlotRecord& slot, std::string_view answer) {
    auto cells = Board::SlotCells(slot);
    for (int i = 0; i < slot.Length; ++i) {
        auto [c, r] = cells[i];
        if (board.CodeGrid[c][r] != 1 && IsHardLetter(answer[i])) return false;
    }
    return true;
}

// Overwrites whatever the cells hold without a check, so the answer must already have passed the
// search for this very slot.
void PlaceWord(Board& board, const SlotRecord& slot, std::string_view answer) {
    auto cells = Board::SlotCells(slot);
    for (int i = 0; i < slot.Length; ++i) board.LetterGrid[cells[i].first][cells[i].second] = answer[i];
}

std::string QuestionLine(int number, std::optional<std::string_view> entry) {
    if (!entry) return std::to_string(number) + ". *???*";
    return std::to_string(number) + ". *" + std::string(QuestionOf(*entry)) + "*";
}

namespace {

// Reads the leading digits before the first dot: "12. *x*" gives 12. An empty line or one that
// starts with no digit gives 0 and so sorts to the front.
long numberOf(const std::string& line) {
    size_t dot = line.find('.');
    std::string_view s(line.data(), dot == std::string::npos ? line.size() : dot);
    long v = 0;
    for (char c : s) {
        if (c < '0' || c > '9') break;
        v = v * 10 + (c - '0');
    }
    return v;
}

// The length test must come first, since the loop and CheckCrossLetters index the answer up to
// slot.Length. An empty cell accepts every letter here, a filled one only its own.
bool fitsLetters(const Board& board, const SlotRecord& slot, std::string_view answer) {
    if (answer.size() != slot.Length) return false;
    auto cells = Board::SlotCells(slot);
    for (int i = 0; i < slot.Length; ++i) {
        char x = board.LetterGrid[cells[i].first][cells[i].second];
        if (x != NoCell && x != EmptyCell && x != answer[i]) return false;
    }
    return CheckCrossLetters(board, slot, answer);
}

// Bit i lives in word i / 64 at place i % 64, so answer 70 is bit 6 of word 1. FindCandidate turns
// positions back the same way.
void setBit(std::vector<uint64_t>& bits, int i) { bits[i / 64] |= uint64_t{1} << (i % 64); }

}  // namespace

GroupBits::GroupBits(const Section& section, int length) {
    const auto& e = section.Index[length];
    start = e.Start;
    count = e.Count;
    // Rounds up to whole words: 130 answers take 3 words, with the bits past the last answer left
    // clear.
    words = (count + 63) / 64;
    fits.assign(words, 0);
    // 0 is a valid index into sets, so the zeroed table has to be set to -1 before any letter is
    // looked up.
    for (auto& perLetter : letterSet) perLetter.fill(-1);
    for (int p = 0; p < length; ++p) hard[p].assign(words, 0);
    for (int i = 0; i < count; ++i) {
        std::string_view answer = AnswerOf(section.WordBase[start + i]);
        if (answer.size() != static_cast<size_t>(length)) continue;  // never fits
        setBit(fits, i);
        for (int p = 0; p < length; ++p) {
            // A letter's set is created when the letter first appears at this position. The
            // reference points into letterSet, not sets, so it stays valid when sets grows. The
            // cast keeps letters above 0x7F from becoming negative indexes.
            int& slot = letterSet[p][static_cast<unsigned char>(answer[p])];
            if (slot < 0) {
                slot = static_cast<int>(sets.size());
                sets.emplace_back(words, 0);
            }
            setBit(sets[slot], i);
            if (IsHardLetter(answer[p])) setBit(hard[p], i);
        }
    }
}

// Indexed by answer length itself; a length without answers keeps a null pointer.
struct ScanIndex::Groups {
    std::array<std::unique_ptr<GroupBits>, MaxAnswerLength + 1> byLength;
};

ScanIndex::ScanIndex(const Section& section) : groups_(std::make_unique<Groups>()) {
    for (int l = MinAnswerLength; l <= MaxAnswerLength; ++l)
        if (section.Index[l].Count > 0) groups_->byLength[l] = std::make_unique<GroupBits>(section, l);
}
// Defined here because deleting the unique_ptr's target needs the complete Groups, which the
// header only declares.
ScanIndex::~ScanIndex() = default;

const GroupBits* ScanIndex::Group(int length) const {
    return length >= MinAnswerLength && length <= MaxAnswerLength ? groups_->byLength[length].get() : nullptr;
}

namespace {

// First candidate of the slot at or after `from` (relative to the group's
// start), wrapping around to the group's beginning; -1 if none.
int FindCandidate(const GroupBits& g, const std::vector<uint64_t>& unused, const Board& board,
                  const SlotRecord& slot, int from) {
    // Room for nine positions, the same bound as the tables of GroupBits, so a slot may not be
    // longer than that.
    std::array<const uint64_t*, 9> must{};
    std::array<const uint64_t*, 9> mustNot{};
    int nMust = 0, nMustNot = 0;
    auto cells = Board::SlotCells(slot);
    for (int p = 0; p < slot.Length; ++p) {
        auto [c, r] = cells[p];
        char x = board.LetterGrid[c][r];
        if (x != NoCell && x != EmptyCell) {
            int s = g.letterSet[p][static_cast<unsigned char>(x)];
            // No answer of the group has this letter at this position, so there is nothing to
            // search.
            if (s < 0) return -1;
            must[nMust++] = g.sets[s].data();
        }
        if (board.CodeGrid[c][r] != 1) mustNot[nMustNot++] = g.hard[p].data();
    }
    // Starts from the unused answers, whose bits past the group's end are clear. The inverted hard
    // sets have ones there, but the AND keeps them from becoming false candidates. Both loops stop
    // as soon as no candidate is left in the word.
    auto word = [&](int w) {
        uint64_t v = unused[w];
        for (int i = 0; i < nMust && v; ++i) v &= must[i][w];
        for (int i = 0; i < nMustNot && v; ++i) v &= ~mustNot[i][w];
        return v;
    };
    // For from = 70 the search begins in word 1 at bit 6. The first look masks off bits 0 to 5,
    // answers 64 to 69, which come last in cyclic order and are examined only after the
    // wrap-around. The lowest set bit is the earliest answer of a word.
    const int w0 = from / 64, bit = from % 64;
    if (uint64_t v = word(w0) & (~uint64_t{0} << bit)) return w0 * 64 + std::countr_zero(v);
    for (int w = w0 + 1; w < g.words; ++w)
        if (uint64_t v = word(w)) return w * 64 + std::countr_zero(v);
    for (int w = 0; w < w0; ++w)
        if (uint64_t v = word(w)) return w * 64 + std::countr_zero(v);
    // With bit 0 the first look already took in the whole word, so none of it is left over.
    if (bit) {
        if (uint64_t v = word(w0) & ~(~uint64_t{0} << bit)) return w0 * 64 + std::countr_zero(v);
    }
    return -1;
}

}  // namespace

void AddQuestionLine(FillResult& result, const Grid<int>& numbers, const SlotRecord& slot,
                     std::optional<std::string_view> entry) {
    std::string line = QuestionLine(numbers[slot.StartCol][slot.StartRow], entry);
    if (slot.Direction == Horizontal) {
        // Position 1 lies just behind the first header line, so the list must already hold the
        // header. Each insertion pushes the other three header lines down, which keeps them
        // between the two blocks.
        result.QuestionList.insert(result.QuestionList.begin() + 1, std::move(line));
        ++result.HorizontalQuestionCount;
    } else {
        result.QuestionList.push_back(std::move(line));
    }
}

// Relies on a header of exactly four lines. With 5 horizontal questions they stand at 1 to 5, the
// three header lines at 6 to 8 and the vertical questions from 9 on.
void FinishQuestionList(FillResult& result) {
    const size_t h = result.HorizontalQuestionCount;
    SortQuestionBlock(result.QuestionList, 1, h + 1);
    SortQuestionBlock(result.QuestionList, h + 4, result.QuestionList.size());
    result.Percent = FillPercent(result.FilledCount, result.SlotCount);
}

void SortQuestionBlock(std::vector<std::string>& lines, size_t first, size_t end) {
    if (end > lines.size()) end = lines.size();
    // Covers an empty block as well as a start beyond the clamped end, which would not be a valid
    // range for the sort.
    if (first >= end) return;
    std::stable_sort(lines.begin() + static_cast<long>(first), lines.begin() + static_cast<long>(end),
                     [](const std::string& a, const std::string& b) { return numberOf(a) < numberOf(b); });
}

// Integer arithmetic keeps the halves exact: 1 of 8 is 12.5 and stays at the even 12, while 3 of 8
// is 37.5 and goes up to 38.
int FillPercent(int filled, int slots) {
    if (slots <= 0) return 0;
    long long num = 100LL * filled;
    long long q = num / slots, rem = num % slots;
    if (2 * rem > slots || (2 * rem == slots && (q % 2) == 1)) ++q;
    return static_cast<int>(q);
}

std::vector<std::string> ParseQuestionHeader(std::string_view bytes) {
    std::vector<std::string> lines = SplitLines(bytes);
    lines.resize(4);
    return lines;
}

std::vector<std::string> ReadQuestionHeader(const std::string& path) {
    return ParseQuestionHeader(ReadFileBytes(path, HeaderFileLimit));
}

// A prebuilt index must come from this same section, because its bit numbers are turned into
// positions in section.WordBase. The random source is asked once per slot with a non-empty group
// in either mode, so the same seed gives both modes the same starts.
FillResult Fill(Board& board, const Section& section, const std::vector<std::string>& header,
                const RandomSource& random, const FillProgress& progress, ScanMode mode, const ScanIndex* prebuilt) {
    FillResult result;
    result.QuestionList = header;
    result.SlotCount = board.SlotCount;
    result.Entries.assign(board.SlotCount + 1, -1);
    const Grid<int> numbers = QuestionNumbers(board);
    const LengthIndex& index = section.Index;
    const auto n = static_cast<int32_t>(section.WordBase.size());

    std::unique_ptr<ScanIndex> own;
    const ScanIndex* scan = prebuilt;
    std::array<std::vector<uint64_t>, MaxAnswerLength + 1> unused;  // per length: answers not used yet
    std::vector<std::string> literalBase;
    if (mode == ScanMode::Literal) {
        // A copy, because used lines are overwritten during the scan and the section is const.
        literalBase.assign(section.WordBase.begin(), section.WordBase.end());
    } else {
        if (!scan) scan = (own = std::make_unique<ScanIndex>(section)).get();
        for (int l = MinAnswerLength; l <= MaxAnswerLength; ++l)
            if (const auto& g = scan->groups_->byLength[l]) unused[l] = g->fits;
    }

    for (int k = 1; k <= board.SlotCount; ++k) {
        const SlotRecord& slot = board.SlotList[k];
        const int len = slot.Length;
        const LengthIndexEntry& group = index[len];
        // The start is drawn from the whole length group, for every length.
        int32_t e = group.Start + (group.Count > 0 ? static_cast<int32_t>(random(static_cast<uint32_t>(group.Count))) : 0);
        int32_t found = -1;
        if (group.Count > 0) {
            if (mode == ScanMode::Literal) {
                for (int32_t step = 0, total = n - group.Start; step < total; ++step) {
                    int32_t pos = e + step < n ? e + step : group.Start + (e + step - n);
                    if (fitsLetters(board, slot, AnswerOf(literalBase[pos]))) {
                        found = pos;
                        break;
                    }
                }
            } else {
                // FindCandidate counts from the group's start, hence the subtraction here and the
                // addition after it.
                int rel = FindCandidate(*scan->groups_->byLength[len], unused[len], board, slot, e - group.Start);
                if (rel >= 0) found = group.Start + rel;
            }
        }
        const std::optional<std::string_view> entry =
            found >= 0 ? std::optional(section.WordBase[found]) : std::nullopt;
        // A slot without an answer gets its line too, so the list has one question line per slot.
        AddQuestionLine(result, numbers, slot, entry);
        result.Entries[k] = found;
        if (entry) {
            std::string answer(AnswerOf(*entry));
            // The used line is replaced, not erased, so the positions of the other lines still
            // match section.WordBase.
            if (mode == ScanMode::Literal) literalBase[found] = "#";
            else unused[len][(found - group.Start) / 64] &= ~(uint64_t{1} << ((found - group.Start) % 64));
            ++result.FilledCount;
            PlaceWord(board, slot, answer);
        }
        if (progress) progress(result.FilledCount, board.SlotCount);
    }
    FinishQuestionList(result);
    return result;
}

}  // namespace core
