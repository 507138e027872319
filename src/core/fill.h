// Filling a template: slot by slot in SlotList order, a random start in the
// slot's length group, the first answer in cyclic order that agrees with the
// board and keeps the hard letters out of shared and start cells.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "core/board.h"
#include "core/section.h"

namespace core {

// A uniform integer in [0, n) for n > 0.
using RandomSource = std::function<uint32_t(uint32_t n)>;

// The program's generator: seeded from the clock in the window, from a given
// seed in tests and the command line.
class SeededRandom {
public:
    explicit SeededRandom(uint64_t seed) : engine_(seed) {}
    uint32_t operator()(uint32_t n) { return std::uniform_int_distribution<uint32_t>(0, n - 1)(engine_); }

private:
    std::mt19937_64 engine_;
};

// Ж З Ш Щ Ь Ю Я: letters that may stand only in a cell of one word that does not start it.
bool IsHardLetter(char c);

bool CheckCrossLetters(const Board& board, const SlotRecord& slot, std::string_view answer);
void PlaceWord(Board& board, const SlotRecord& slot, std::string_view answer);

// "7. *question*" or, for a slot nothing fitted, "7. *???*".
std::string QuestionLine(int number, std::optional<std::string_view> entry);

// Stable ascending order of lines[first .. end-1] by the number before the first '.'.
void SortQuestionBlock(std::vector<std::string>& lines, size_t first, size_t end);

// filled / slots * 100 rounded to the nearest integer, a half to the even
// neighbour; 0 for a template without slots.
int FillPercent(int filled, int slots);

// The four lines of the question header (Def.txt): read as a text box loads
// it, then cut or padded with empty lines to exactly four.
std::vector<std::string> ParseQuestionHeader(std::string_view bytes);
std::vector<std::string> ReadQuestionHeader(const std::string& path);

struct FillResult {
    std::vector<std::string> QuestionList;  // header line, horizontal block, three header lines, vertical block
    uint8_t HorizontalQuestionCount = 0;
    int FilledCount = 0;
    int SlotCount = 0;
    int Percent = 0;
    // Per slot position 1..SlotCount: the word line placed there, -1 for none ([0] unused).
    std::vector<int32_t> Entries;
};

// Adds the slot's question line: a horizontal one at position 1 (counted in
// HorizontalQuestionCount), a vertical one at the end.
void AddQuestionLine(FillResult& result, const Grid<int>& numbers, const SlotRecord& slot,
                     std::optional<std::string_view> entry);
// Sorts both question blocks by number and sets Percent from FilledCount and SlotCount.
void FinishQuestionList(FillResult& result);

// How an answer is searched: Fast uses bit sets per length, position and
// letter; Literal examines the entries one by one as the plain cyclic scan
// does. Both find the very same answer for every slot.
enum class ScanMode { Fast, Literal };

// Bit sets of one length group, bit i standing for word line start + i.
struct GroupBits {
    int32_t start = 0, count = 0;
    int words = 0;                                    // 64-bit words per set
    std::vector<uint64_t> fits;                       // answer has exactly the group's length
    std::array<std::array<int, 256>, 9> letterSet{};  // per position and letter: index into sets, -1 when none
    std::vector<std::vector<uint64_t>> sets;
    std::array<std::vector<uint64_t>, 9> hard;        // a hard letter at this position

    GroupBits(const Section& section, int length);
};

// The bit sets of the fast scan for one section: built once per section read
// and reused by every fill from it. Fill builds one itself when given none.
class ScanIndex {
public:
    explicit ScanIndex(const Section& section);
    ~ScanIndex();
    ScanIndex(const ScanIndex&) = delete;
    ScanIndex& operator=(const ScanIndex&) = delete;
    // Null when the section has no answers of this length.
    const GroupBits* Group(int length) const;

private:
    friend FillResult Fill(Board&, const Section&, const std::vector<std::string>&, const RandomSource&,
                           const std::function<void(int, int)>&, ScanMode, const ScanIndex*);
    struct Groups;
    std::unique_ptr<Groups> groups_;
};

// Called after every slot with the slots filled so far and the slot count.
using FillProgress = std::function<void(int filled, int slotCount)>;

// Fills the empty letters of the board's slots from the section. The board's
// LetterGrid receives the answers; nothing of a window is touched.
FillResult Fill(Board& board, const Section& section, const std::vector<std::string>& header,
                const RandomSource& random, const FillProgress& progress = {}, ScanMode mode = ScanMode::Fast,
                const ScanIndex* index = nullptr);

}  // namespace core
