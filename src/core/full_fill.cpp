// The complete search: slots are variables over bit sets of their length
// group, a branch and bound over them with forward checking and restarts;
// the bound is a matching per length. Shares the bit sets of the fast scan.
#include "core/full_fill.h"

#include <algorithm>
#include <bit>
#include <chrono>
#include <climits>
#include <memory>

namespace core {

namespace {

// Bit p is set when cell p of the slot has a code other than 1, so no hard letter may stand there.
// A slot whose second cell alone is such a cell gives mask 2.
uint32_t bannedMask(const Board& board, const SlotRecord& slot) {
    auto cells = Board::SlotCells(slot);
    uint32_t mask = 0;
    for (int p = 0; p < slot.Length; ++p)
        if (board.CodeGrid[cells[p].first][cells[p].second] != 1) mask |= 1u << p;
    return mask;
}

// The counterpart of bannedMask: bit p is set when letter p is hard. An answer suits a slot when
// the two masks share no bit, which is the test MatchKinds makes.
uint32_t hardMask(std::string_view answer) {
    uint32_t mask = 0;
    for (size_t p = 0; p < answer.size() && p < 9; ++p)
        if (IsHardLetter(answer[p])) mask |= 1u << p;
    return mask;
}

// Maximum flow from slot kinds (banned positions, how many) to answer kinds
// (hard positions, how many), a kind fitting when the masks do not meet.
int MatchKinds(const std::vector<std::pair<uint32_t, int>>& slotKinds,
               const std::vector<std::pair<uint32_t, int>>& answerKinds) {
    const size_t a = slotKinds.size(), b = answerKinds.size();
    // fromSource[i] is how many slots of kind i are matched so far, toSink[j] how many answers of
    // kind j are used, and flow[i][j] how many slots of kind i hold answers of kind j. Both sums
    // must stay in step with flow.
    std::vector<int> fromSource(a, 0), toSink(b, 0);
    std::vector<std::vector<int>> flow(a, std::vector<int>(b, 0));
    auto fits = [&](size_t i, size_t j) { return (slotKinds[i].first & answerKinds[j].first) == 0; };
    int total = 0;
    for (;;) {
        // Breadth-first search for an augmenting path: source -> slot kind -> answer kind (-> slot kind
        // backwards along a flow -> answer kind ...) -> sink.
        std::vector<int> parentOfAnswer(b, -2), parentOfSlot(a, -2);  // -1: reached from the source
        // Each kind enters the search at most once per round, because its parent leaves -2 when it
        // is reached. The parents then describe one path back to the source.
        std::vector<size_t> queue;
        for (size_t i = 0; i < a; ++i)
            if (fromSource[i] < slotKinds[i].second) {
                parentOfSlot[i] = -1;
                queue.push_back(i);
            }
        // The answer kind with spare answers at which the path ends; it stays -1 when no such kind
        // can be reached.
        int sinkFrom = -1;
        for (size_t qi = 0; qi < queue.size() && sinkFrom < 0; ++qi) {
            size_t i = queue[qi];
            for (size_t j = 0; j < b && sinkFrom < 0; ++j) {
                if (parentOfAnswer[j] != -2 || !fits(i, j)) continue;
                parentOfAnswer[j] = static_cast<int>(i);
                if (toSink[j] < answerKinds[j].second) {
                    sinkFrom = static_cast<int>(j);
                    break;
                }
                // All answers of kind j are taken, so the path goes on through the slot kinds that
                // hold some: such a slot can give its answer up if another kind can be found for
                // it.
                for (size_t i2 = 0; i2 < a; ++i2)
                    if (parentOfSlot[i2] == -2 && flow[i2][j] > 0) {
                        parentOfSlot[i2] = static_cast<int>(j);
                        queue.push_back(i2);
                    }
            }
        }
        // With no augmenting path left the flow is at its maximum, so total is the size of the
        // largest matching.
        if (sinkFrom < 0) return total;
        // The bottleneck along the path, then push it.
        int amount = answerKinds[sinkFrom].second - toSink[sinkFrom];
        // Walks from the sink end to the source. The amount is limited by the spare answers at the
        // end, the flow that can be taken back on the way and the unmatched slots at the start.
        // Each of these is at least 1, so every round makes progress.
        for (int j = sinkFrom;;) {
            int i = parentOfAnswer[j];
            int back = parentOfSlot[i];
            if (back == -1) {
                amount = std::min(amount, slotKinds[i].second - fromSource[i]);
                break;
            }
            amount = std::min(amount, flow[i][back]);
            j = back;
        }
        toSink[sinkFrom] += amount;
        for (int j = sinkFrom;;) {
            int i = parentOfAnswer[j];
            flow[i][j] += amount;
            int back = parentOfSlot[i];
            if (back == -1) {
                fromSource[i] += amount;
                break;
            }
            // Slots of kind i move from answer kind back to kind j. With slot masks 0 and 1 and
            // answer masks 0 and 1, one of each, the first round gives answer 0 to slot 0; the
            // second gives it to slot 1 instead and moves slot 0 to answer 1, for a total of 2.
            flow[i][back] -= amount;
            j = back;
        }
        total += amount;
    }
}

// Sorting brings equal masks together so they can be counted in runs: {4, 0, 4} becomes {(0, 1),
// (4, 2)}. Grouping keeps the flow network small, however many answers share a mask.
std::vector<std::pair<uint32_t, int>> countKinds(std::vector<uint32_t> masks) {
    std::sort(masks.begin(), masks.end());
    std::vector<std::pair<uint32_t, int>> kinds;
    for (uint32_t m : masks) {
        if (kinds.empty() || kinds.back().first != m) kinds.emplace_back(m, 0);
        ++kinds.back().second;
    }
    return kinds;
}

using Clock = std::chrono::steady_clock;

// One search over the slots; reused by every restart.
class Search {
public:
    // Works out once what every run starts from: the candidates of each slot on the given board,
    // the crossings and the group sizes. The board, the section and the index are held by
    // reference or pointer, so they must outlive the search.
    Search(const Board& board, const Section& section, const ScanIndex& index)
        : board_(board), section_(section), n_(board.SlotCount) {
        len_.assign(n_ + 1, 0);
        group_.assign(n_ + 1, nullptr);
        initial_.assign(n_ + 1, {});
        initialCount_.assign(n_ + 1, 0);
        crossings_.assign(n_ + 1, {});
        Grid<std::vector<std::pair<int, int>>> cover{};  // per cell: (slot, position)
        for (int k = 1; k <= n_; ++k) {
            const SlotRecord& slot = board.SlotList[k];
            len_[k] = slot.Length;
            sameLength_[slot.Length].push_back(k);
            const GroupBits* g = index.Group(slot.Length);
            group_[k] = g;
            auto cells = Board::SlotCells(slot);
            for (int p = 0; p < slot.Length; ++p) cover[cells[p].first][cells[p].second].emplace_back(k, p);
            // Without a group for this length the candidate count stays 0, and Node then treats
            // the slot as one that can only be left empty.
            if (!g) continue;
            std::vector<uint64_t> d = g->fits;
            for (int p = 0; p < slot.Length; ++p) {
                auto [c, r] = cells[p];
                char x = board.LetterGrid[c][r];
                // A letter already on the board keeps only the entries with that letter at
                // position p. A negative set number means that no entry has it there, so the whole
                // domain is cleared.
                if (x != NoCell && x != EmptyCell) {
                    int s = g->letterSet[p][static_cast<unsigned char>(x)];
                    for (int w = 0; w < g->words; ++w) d[w] &= s < 0 ? 0 : g->sets[s][w];
                }
                if (board.CodeGrid[c][r] != 1)
                    for (int w = 0; w < g->words; ++w) d[w] &= ~g->hard[p][w];
            }
            int count = 0;
            for (uint64_t v : d) count += std::popcount(v);
            initial_[k] = std::move(d);
            initialCount_[k] = count;
        }
        // Cells covered by two slots give a crossing in both directions, so whichever slot is
        // filled first can restrict the other.
        for (int c = 1; c <= MaxSide; ++c)
            for (int r = 1; r <= MaxSide; ++r)
                for (auto [k, p] : cover[c][r])
                    for (auto [j, q] : cover[c][r])
                        if (j != k) crossings_[k].push_back({p, j, q});
        // Counts the entries of each length that may be used at all; Run copies these counts into
        // unused_ for the bound in Node.
        for (int l = MinAnswerLength; l <= MaxAnswerLength; ++l)
            if (const GroupBits* g = index.Group(l))
                for (uint64_t v : g->fits) groupSize_[l] += std::popcount(v);
    }

    // Entries relative to their group, -1 for an empty slot, [0] unused.
    std::vector<int32_t> best;
    int bestFilled = 0;

    void SetBest(std::vector<int32_t> entries, int filled) {
        best = std::move(entries);
        bestFilled = filled;
    }

    // One run with a budget of nodes; false when it ended before searching everything.
    // `goal`: branches that cannot fill that many slots (or more than the best so far) are cut.
    bool Run(long budget, const std::vector<uint32_t>& priority, const RandomSource& random, int goal, int target,
             Clock::time_point deadline, const std::atomic<bool>* stop, const FillProgress& progress) {
        // Everything a run changes is reset here, except the best fill, which carries over, and
        // finished_, which stays set so that a later run ends at once.
        dom_ = initial_;
        count_ = initialCount_;
        assign_.assign(n_ + 1, kUnassigned);
        unused_ = groupSize_;
        trail_.clear();
        filled_ = 0;
        empties_ = 0;
        nodes_ = 0;
        budget_ = budget;
        priority_ = &priority;
        random_ = &random;
        goal_ = goal;
        target_ = target;
        deadline_ = deadline;
        stop_ = stop;
        progress_ = &progress;
        outOfBudget_ = false;
        Node();
        return !outOfBudget_ && !Finished();
    }

    // The time is up or the stop flag is set.
    bool Finished() const { return finished_; }

private:
    // An open slot and one deliberately left empty must differ: Node still has to decide the
    // first, while the second counts in empties_ and is never picked again in that branch.
    static constexpr int32_t kUnassigned = -2, kEmpty = -1;
    struct Crossing {
        int pos, other, otherPos;
    };
    struct Change {
        int slot;
        int word;  // -1: the count
        uint64_t old;
    };

    char letter(int k, int w, int p) const { return section_.WordBase[group_[k]->start + w][p]; }

    void save(int j, int word, uint64_t old) { trail_.push_back({j, word, old}); }

    // Keeps only the candidates of slot j that are also in mask; a null mask removes them all. The
    // old count and each changed word go on the trail first, so undo can bring them back.
    void restrict(int j, const uint64_t* mask) {
        // A domain that is already empty cannot shrink, so nothing needs saving.
        if (count_[j] == 0) return;
        save(j, -1, static_cast<uint64_t>(count_[j]));
        std::vector<uint64_t>& d = dom_[j];
        int count = 0;
        for (size_t w = 0; w < d.size(); ++w) {
            uint64_t v = mask ? d[w] & mask[w] : 0;
            if (v != d[w]) {
                save(j, static_cast<int>(w), d[w]);
                d[w] = v;
            }
            count += std::popcount(v);
        }
        count_[j] = count;
    }

    // Gives entry w to slot k and removes from the open slots what no longer fits. Domain and
    // count changes go on the trail, but assign_, unused_ and filled_ do not: the caller has to
    // reset those itself.
    void place(int k, int w) {
        assign_[k] = w;
        --unused_[len_[k]];
        ++filled_;
        for (const Crossing& c : crossings_[k]) {
            int j = c.other;
            // Slots already decided keep their domain as it was. This is also what lets Node walk
            // the domain of the picked slot while deeper calls run.
            if (assign_[j] != kUnassigned || !group_[j]) continue;
            int s = group_[j]->letterSet[c.otherPos][static_cast<unsigned char>(letter(k, w, c.pos))];
            restrict(j, s < 0 ? nullptr : group_[j]->sets[s].data());
        }
        // An entry may be used once, so its bit is cleared in every open slot of the same length.
        // Entry 70 is bit 6 of word 1.
        const uint64_t bit = uint64_t{1} << (w % 64);
        for (int j : sameLength_[len_[k]]) {
            if (j == k || assign_[j] != kUnassigned) continue;
            uint64_t& word = dom_[j][w / 64];
            if (word & bit) {
                save(j, -1, static_cast<uint64_t>(count_[j]));
                save(j, w / 64, word);
                word &= ~bit;
                --count_[j];
            }
        }
    }

    // Restores newest first, so where one word or count was saved several times the oldest value
    // is written last and wins.
    void undo(size_t mark) {
        while (trail_.size() > mark) {
            const Change& c = trail_.back();
            if (c.word < 0) count_[c.slot] = static_cast<int>(c.old);
            else dom_[c.slot][c.word] = c.old;
            trail_.pop_back();
        }
    }

    // Counts the node and tells whether the run must end. The clock and the stop flag are read at
    // every 64th node only, to keep nodes cheap, so a budget of 2000 is noticed at node 2048.
    bool stopping() {
        if (finished_ || outOfBudget_) return true;
        if ((++nodes_ & 63) == 0) {
            if ((stop_ && stop_->load(std::memory_order_relaxed)) || Clock::now() >= deadline_) finished_ = true;
            else if (nodes_ > budget_) outOfBudget_ = true;
        }
        return finished_ || outOfBudget_;
    }

    // Called when no slot is open, so assign_ holds only entries and kEmpty and can be copied as
    // it is. A fill of equal size does not replace the earlier one.
    void record() {
        if (filled_ <= bestFilled) return;
        bestFilled = filled_;
        best = assign_;
        if ((*progress_)) (*progress_)(bestFilled, n_);
    }

    // Checked after each value: a fill of target_ slots ends the whole run, since nothing larger
    // is being looked for.
    bool done() const { return finished_ || outOfBudget_ || bestFilled >= target_; }

    // Decides one open slot and recurses for the rest. On return the domains, counts and
    // assignments are as they were on entry; only the best fill, the node count and the two end
    // flags may differ.
    void Node() {
        if (stopping()) return;
        int pick = -1;
        bool forced = false;
        std::array<int, MaxAnswerLength + 1> open{};
        for (int k = 1; k <= n_; ++k) {
            if (assign_[k] != kUnassigned) continue;
            // A slot without candidates can only stay empty. Taking it at once makes the loss show
            // in empties_ before more work is spent on the branch.
            if (count_[k] == 0) {
                pick = k;
                forced = true;
                break;
            }
            ++open[len_[k]];
            if (pick < 0 || count_[k] < count_[pick] ||
                (count_[k] == count_[pick] && (*priority_)[k] < (*priority_)[pick]))
                pick = k;
        }
        if (pick < 0) {
            record();
            return;
        }
        // A fill is of use only if it reaches the goal and also beats the best so far.
        const int need = std::max(goal_, bestFilled + 1);
        if (forced) {
            // n_ - empties_ - 1 is what could still be filled after one more empty slot. With 30
            // slots, 2 empty and a need of 28, that leaves 27 and the branch is cut.
            if (n_ - empties_ - 1 < need) return;
            leaveEmpty(pick);
            return;
        }
        // Per length, no more slots can be filled than are open and no more than there are unused
        // entries. The sum ignores crossings, so it may be too high but never too low, and cutting
        // on it loses no fill.
        int bound = filled_;
        for (int l = MinAnswerLength; l <= MaxAnswerLength; ++l) bound += std::min(open[l], unused_[l]);
        if (bound < need) return;
        // When one more empty slot already costs the goal, a value that leaves
        // a crossing slot without candidates is not worth trying.
        const bool mustKeepCrossings = n_ - empties_ - 1 < need;
        // Remembers the answer per crossing and letter, since many values share letters. It stays
        // valid for the whole loop because undo restores the crossing domains after each value.
        std::vector<std::array<int8_t, 256>> support;
        if (mustKeepCrossings) support.assign(crossings_[pick].size(), {});
        auto keepsCrossings = [&](int value) {
            for (size_t i = 0; i < crossings_[pick].size(); ++i) {
                const Crossing& c = crossings_[pick][i];
                const int j = c.other;
                if (assign_[j] != kUnassigned || !group_[j]) continue;
                const auto x = static_cast<unsigned char>(letter(pick, value, c.pos));
                int8_t& known = support[i][x];  // 0 unknown, 1 some candidate keeps, 2 none
                if (!known) {
                    known = 2;
                    int set = group_[j]->letterSet[c.otherPos][x];
                    if (set >= 0) {
                        const std::vector<uint64_t>& d = dom_[j];
                        const std::vector<uint64_t>& m = group_[j]->sets[set];
                        for (size_t w = 0; w < d.size(); ++w)
                            if (d[w] & m[w]) {
                                known = 1;
                                break;
                            }
                    }
                }
                if (known == 2) return false;
            }
            return true;
        };

        // Values from a random start in cyclic order; the domain of the picked
        // slot does not change while it holds a value.
        const std::vector<uint64_t>& d = dom_[pick];
        // One step more than there are words, because the starting word is visited twice: first
        // from the start bit up, last for the bits below it. With 3 words and from = 70 the order
        // is word 1 from bit 6, word 2, word 0, then word 1 bits 0 to 5.
        const int words = static_cast<int>(d.size());
        const int from = static_cast<int>((*random_)(static_cast<uint32_t>(group_[pick]->count)));
        const int w0 = from / 64;
        for (int step = 0; step <= words; ++step) {
            int w = (w0 + step) % words;
            uint64_t v = d[w];
            // When the start bit is 0 the first visit already took the whole word, so the last one
            // gets an empty mask and no value is tried twice.
            if (step == 0) v &= ~uint64_t{0} << (from % 64);
            else if (step == words) v &= (from % 64) ? ~(~uint64_t{0} << (from % 64)) : 0;
            while (v) {
                int value = w * 64 + std::countr_zero(v);
                v &= v - 1;
                if (mustKeepCrossings && !keepsCrossings(value)) continue;
                size_t mark = trail_.size();
                place(pick, value);
                Node();
                undo(mark);
                // These three lines reverse what place did outside the trail; undo does not touch
                // them.
                assign_[pick] = kUnassigned;
                ++unused_[len_[pick]];
                --filled_;
                if (done()) return;
            }
        }
        // The need is worked out afresh, since bestFilled may have grown while the values were
        // tried. Leaving the slot empty comes last and is skipped when it could no longer give a
        // better fill.
        if (n_ - empties_ - 1 >= std::max(goal_, bestFilled + 1)) leaveEmpty(pick);
    }

    // Nothing goes on the trail here: an empty slot puts no letters down and uses no entry, so the
    // other domains stay as they are.
    void leaveEmpty(int k) {
        assign_[k] = kEmpty;
        ++empties_;
        Node();
        --empties_;
        assign_[k] = kUnassigned;
    }

    const Board& board_;
    const Section& section_;
    const int n_;
    std::vector<int> len_;
    std::vector<const GroupBits*> group_;
    std::vector<std::vector<uint64_t>> initial_;
    std::vector<int> initialCount_;
    std::vector<std::vector<Crossing>> crossings_;
    std::array<std::vector<int>, MaxAnswerLength + 1> sameLength_{};
    std::array<int, MaxAnswerLength + 1> groupSize_{};

    // Bit w of dom_[k] is set while entry w of the group is still a candidate for slot k, and
    // count_[k] is always the number of set bits. Code that changes one must change the other.
    std::vector<std::vector<uint64_t>> dom_;
    std::vector<int> count_;
    std::vector<int32_t> assign_;
    std::array<int, MaxAnswerLength + 1> unused_{};
    std::vector<Change> trail_;
    int filled_ = 0, empties_ = 0;
    long nodes_ = 0, budget_ = 0;
    // Breaks ties between slots with equally many candidates; the smaller value goes first.
    const std::vector<uint32_t>* priority_ = nullptr;
    const RandomSource* random_ = nullptr;
    int goal_ = 0, target_ = 0;
    Clock::time_point deadline_;
    const std::atomic<bool>* stop_ = nullptr;
    const FillProgress* progress_ = nullptr;
    bool outOfBudget_ = false, finished_ = false;

public:
    const std::vector<uint64_t>& Initial(int k) const { return initial_[k]; }
    const GroupBits* Group(int k) const { return group_[k]; }
};

}  // namespace

int FillBound(const Board& board, const Section& section) {
    int bound = 0;
    // An entry only fits slots of its own length, so the lengths can be matched apart and their
    // results added.
    for (int l = MinAnswerLength; l <= MaxAnswerLength; ++l) {
        std::vector<uint32_t> slots, answers;
        for (int k = 1; k <= board.SlotCount; ++k)
            if (board.SlotList[k].Length == l) slots.push_back(bannedMask(board, board.SlotList[k]));
        if (slots.empty()) continue;
        const LengthIndexEntry& e = section.Index[l];
        // The second condition keeps the range inside the word base even if the index entry
        // reaches past its end.
        for (int32_t i = e.Start; i < e.Start + e.Count && i < static_cast<int32_t>(section.WordBase.size()); ++i) {
            std::string_view answer = AnswerOf(section.WordBase[i]);
            if (answer.size() == static_cast<size_t>(l)) answers.push_back(hardMask(answer));
        }
        bound += MatchKinds(countKinds(slots), countKinds(answers));
    }
    return bound;
}

FullFillResult FullFill(Board& board, const Section& section, const std::vector<std::string>& header,
                        const RandomSource& random, const FullFillOptions& options, const FillProgress& progress,
                        const ScanIndex* prebuilt) {
    // Taken before the index and the greedy fill, so their time counts against the limit too. A
    // negative limit is treated as 0.
    const auto deadline = Clock::now() + std::chrono::milliseconds(std::max(0, options.TimeLimitMs));
    std::unique_ptr<ScanIndex> own;
    // A given index must belong to this section, because its entry numbers are used with this word
    // base. If none is given, own keeps the new one alive until the function returns.
    const ScanIndex* index = prebuilt ? prebuilt : (own = std::make_unique<ScanIndex>(section)).get();
    const int n = board.SlotCount;

    // The greedy fill of the same random source is the fill to beat.
    Board greedyBoard = board;
    // Runs on a copy, so the search below still starts from the board as the caller gave it.
    FillResult greedy = Fill(greedyBoard, section, header, random, {}, ScanMode::Fast, index);
    FullFillResult result;
    result.Bound = FillBound(board, section);
    if (progress) progress(greedy.FilledCount, n);
    // The greedy fill already fills as many slots as the bound allows, so no search could improve
    // on it.
    if (greedy.FilledCount >= std::min(n, result.Bound)) {
        static_cast<FillResult&>(result) = std::move(greedy);
        result.Proven = true;
        board = greedyBoard;
        return result;
    }

    Search search(board, section, *index);
    {
        // The greedy result numbers entries from the start of the word base, the search from the
        // start of their length group; the group start is subtracted here and added back further
        // down.
        std::vector<int32_t> start(n + 1, -1);
        for (int k = 1; k <= n; ++k)
            if (greedy.Entries[k] >= 0) start[k] = greedy.Entries[k] - search.Group(k)->start;
        search.SetBest(std::move(start), greedy.FilledCount);
    }
    // Two of three runs look for a fill of `target` slots and cut every
    // branch that cannot reach it; every third run only looks for more than
    // the best so far. A run that searched everything for a goal proves that no fill
    // reaches the goal, which lowers the target.
    int target = std::min(n, result.Bound);
    bool exhausted = false;
    std::vector<uint32_t> priority(n + 1);
    for (int k = 0; k <= n; ++k) priority[k] = static_cast<uint32_t>(k);  // first run: the fill order
    long budget = 2000;
    for (int run = 0;; ++run) {
        // Even runs aim at the target and odd runs have goal 0, so they accept anything better
        // than the best so far.
        const int goal = run % 2 == 1 ? 0 : target;
        const bool complete = search.Run(budget, priority, random, goal, target, deadline, options.Stop, progress);
        // Has to come before the test of complete: Run also returns true when it stopped early
        // because the target was reached.
        if (search.bestFilled >= target) break;
        if (complete) {
            // No fill reaches max(goal, best + 1).
            target = std::max(goal, search.bestFilled + 1) - 1;
            // With target 20 and 17 slots filled, a complete run for 20 lowers the target to 19
            // and the search goes on. A complete run with goal 0 lowers it to 17, which proves the
            // best fill cannot be beaten.
            if (goal == 0 || search.bestFilled >= target) {
                exhausted = true;
                break;
            }
            continue;
        }
        if (search.Finished()) break;
        // Grows by half each time: 2000, 3000, 4500. Only runs cut off by their budget get here,
        // so a completed run changes neither the budget nor the priorities.
        budget += budget / 2;
        // Later runs: more crossings still first, ties in a new random order.
        for (int k = 1; k <= n; ++k)
            priority[k] = (static_cast<uint32_t>(16 - board.SlotList[k].Crossings) << 24) | random(1u << 24);
    }

    // Put the best fill on the board, then give every slot it left empty the
    // first unused entry that fits, so the result is maximal.
    std::array<std::vector<uint64_t>, MaxAnswerLength + 1> used;
    for (int l = MinAnswerLength; l <= MaxAnswerLength; ++l)
        if (const GroupBits* g = index->Group(l)) used[l].assign(g->words, 0);
    std::vector<int32_t> value = search.best;
    // All entries of the best fill go on the board before any empty slot is tried, so the next
    // loop sees every letter and every used entry.
    for (int k = 1; k <= n; ++k)
        if (value[k] >= 0) {
            const GroupBits* g = search.Group(k);
            used[board.SlotList[k].Length][value[k] / 64] |= uint64_t{1} << (value[k] % 64);
            PlaceWord(board, board.SlotList[k], AnswerOf(section.WordBase[g->start + value[k]]));
        }
    int filled = search.bestFilled;
    for (int k = 1; k <= n; ++k) {
        if (value[k] >= 0 || !search.Group(k)) continue;
        const SlotRecord& slot = board.SlotList[k];
        const GroupBits& g = *search.Group(k);
        // A copy of the candidates worked out before the search. They already respect the hard
        // letters and the original letters, so only the letters placed since and the used entries
        // still have to be taken out.
        std::vector<uint64_t> d = search.Initial(k);
        auto cells = Board::SlotCells(slot);
        for (int p = 0; p < slot.Length; ++p) {
            char x = board.LetterGrid[cells[p].first][cells[p].second];
            if (x == NoCell || x == EmptyCell) continue;
            int s = g.letterSet[p][static_cast<unsigned char>(x)];
            for (int w = 0; w < g.words; ++w) d[w] &= s < 0 ? 0 : g.sets[s][w];
        }
        for (int w = 0; w < g.words; ++w) d[w] &= ~used[slot.Length][w];
        for (int w = 0; w < g.words; ++w)
            if (d[w]) {
                value[k] = w * 64 + std::countr_zero(d[w]);
                break;
            }
        if (value[k] < 0) continue;
        // Marked and placed at once, so the following slots neither take the same entry nor miss
        // the new letters.
        used[slot.Length][value[k] / 64] |= uint64_t{1} << (value[k] % 64);
        PlaceWord(board, slot, AnswerOf(section.WordBase[g.start + value[k]]));
        ++filled;
    }

    result.QuestionList = header;
    result.SlotCount = n;
    result.Entries.assign(n + 1, -1);
    const Grid<int> numbers = QuestionNumbers(board);
    for (int k = 1; k <= n; ++k) {
        std::optional<std::string_view> entry;
        if (value[k] >= 0) {
            result.Entries[k] = search.Group(k)->start + value[k];
            entry = section.WordBase[result.Entries[k]];
        }
        // Called for unfilled slots as well, with no entry, so each slot has its question line.
        AddQuestionLine(result, numbers, board.SlotList[k], entry);
    }
    result.FilledCount = filled;
    FinishQuestionList(result);
    // `target` is the bound, or lower where a complete run proved that no fill reaches it.
    result.Proven = exhausted || filled >= target;
    if (progress) progress(filled, n);
    return result;
}

}  // namespace core
