// Reading a section and the greedy fill's whole command as the window runs it:
// reading a 100,000-answer section against reading its bytes, and repeated
// fills with the section kept between fills against the literal scan that
// reads and scans the file at every fill. Medians over runs and seeds.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <random>
#include <vector>

#include "../tests/core/test_support.h"
#include "core/files.h"
#include "core/fill.h"
#include "core/section_cache.h"

namespace {

// An even count gives the mean of the two middle values, so 1, 2, 3, 10 yields 2.5; an empty
// vector gives 0.
double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

// Runs the callable once and returns milliseconds. Objects created inside it are also destroyed
// before the clock is read, so freeing a section or board counts towards the time. Results needed
// afterwards must leave through captured references.
template <class F>
double timeMs(F&& f) {
    auto t0 = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

}  // namespace

int main(int argc, char** argv) {
    // At least 3 runs, even when the argument is 0 or not a number, since atoi then gives 0.
    const int runs = argc > 1 ? std::max(3, std::atoi(argv[1])) : 15;
    std::mt19937 rng(2026);
    testing_support::TempDir dir;
    const std::vector<std::string> header = {"H", "", "-", "V"};

    std::vector<std::pair<std::string, core::Board>> templates;
    {
        core::Board big;
        // Draws templates until one has 230 slots or more, writing each attempt to the same file
        // name.
        do big = core::ReadTemplateBoard(dir.File("big.shab", testing_support::RandomTemplate(rng, 40, 40, 5000, 254)));
        while (big.SlotCount < 230);
        templates.emplace_back("generated 40 x 40", big);
        templates.emplace_back("Large.shab", core::ReadTemplateBoard(TAVRIMO_DATA "/Templates/Large.shab"));
    }

    for (int words : {100000, 10000}) {
        // The answer count is part of the name, so the two sections get separate files, such as
        // gen10000.bs.
        const std::string path = dir.File("gen" + std::to_string(words) + ".bs",
                                          core::FormatSection(testing_support::RandomWordLines(rng, words)));
        std::vector<double> bytes, parse, read, index;
        size_t size = 0;
        for (int i = 0; i < runs; ++i) {
            bytes.push_back(timeMs([&] { size = core::ReadFileBytes(path).size(); }));
            // Read again outside the clock: parsing consumes the string by move, and its figure
            // must not include the file access.
            std::string b = core::ReadFileBytes(path);
            core::Section parsed;
            parse.push_back(timeMs([&] { parsed = core::ParseSection(std::move(b), path); }));
            core::Section s;
            read.push_back(timeMs([&] { s = core::ReadSection(path); }));
            // Uses the section read just before, so only building and releasing the index is
            // timed.
            index.push_back(timeMs([&] { core::ScanIndex x(s); }));
        }
        std::printf("section of %d answers (%.1f MB): bytes %.2f ms, read section %.2f ms (%.1f x bytes; parse alone "
                    "%.2f ms), scan index %.2f ms\n",
                    words, size / 1e6, median(bytes), median(read), median(read) / median(bytes), median(parse),
                    median(index));

        for (auto& [name, board] : templates) {
            // Every fill as the window runs it: check the index line, then fill.
            // Literal: read the section, scan entry by entry. Kept: the cache.
            core::SectionCache cache;
            cache.Get(path);  // the first fill reads it
            std::vector<double> literal, fresh, kept, fillOnly;
            for (int i = 0; i < runs; ++i) {
                core::LengthIndex li;
                literal.push_back(timeMs([&] {
                    core::ReadLengthIndex(path, li);
                    core::Section s = core::ReadSection(path);
                    core::Board b = board;
                    // All four variants of run i use seed 100 + i, so their times compare fills
                    // fed the same random sequence.
                    core::SeededRandom r(100 + i);
                    core::Fill(b, s, header, std::ref(r), {}, core::ScanMode::Literal);
                }));
                // The same steps as the literal command, with the scan left at its default and no
                // ready index passed in. The difference between the two medians therefore comes
                // from the scan, not from reading the file.
                fresh.push_back(timeMs([&] {
                    core::ReadLengthIndex(path, li);
                    core::Section s = core::ReadSection(path);
                    core::Board b = board;
                    core::SeededRandom r(100 + i);
                    core::Fill(b, s, header, std::ref(r));
                }));
                // Replaces reading the section with a cache lookup, and hands the fill the index
                // stored beside the section. The index line is still read from the file each time,
                // so the command's remaining file work stays in the figure.
                kept.push_back(timeMs([&] {
                    core::ReadLengthIndex(path, li);
                    auto loaded = cache.Get(path);
                    core::Board b = board;
                    core::SeededRandom r(100 + i);
                    core::Fill(b, loaded->section, header, std::ref(r), {}, core::ScanMode::Fast, &loaded->index);
                }));
                // Looked up before the clock starts, so this figure is the board copy and the fill
                // alone. What the kept figure has on top of it is the cost of the index line and
                // the lookup.
                auto loaded = cache.Get(path);
                fillOnly.push_back(timeMs([&] {
                    core::Board b = board;
                    core::SeededRandom r(100 + i);
                    core::Fill(b, loaded->section, header, std::ref(r), {}, core::ScanMode::Fast, &loaded->index);
                }));
            }
            // Both speed-ups are measured against the literal command. The read count shows
            // whether the cache really kept the section: with 15 runs it was asked 1 + 15 + 15 =
            // 31 times, and each template starts with a new cache.
            std::printf("  %s, %d slots: greedy fill command: literal scan %.2f ms, fast scan read at every fill %.2f "
                        "ms (%.1f x faster), section kept %.3f ms (%.1f x faster; the fill alone %.3f ms); "
                        "section read %d time(s)\n",
                        name.c_str(), board.SlotCount, median(literal), median(fresh),
                        median(literal) / median(fresh), median(kept), median(literal) / median(kept),
                        median(fillOnly), cache.Reads());
        }
    }
    return 0;
}
