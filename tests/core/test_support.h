// Small helpers shared by the core tests: temporary files, sections built from
// answer lists, and random templates drawn with the editor's coding rules.
#pragma once
#include <cstdint>
#include <functional>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "core/board.h"
#include "core/cp1251.h"
#include "core/error.h"
#include "core/files.h"
#include "core/fill.h"
#include "core/template_file.h"
#include "core/section.h"
#include "../support/TempDir.h"

namespace testing_support {

// A template from its file bytes, read with its slots derived and sorted.
inline core::Board Load(const std::string& bytes) {
    TempDir dir;
    return core::ReadTemplateBoard(dir.File("t.shab", bytes));
}

// A random source that always answers the same offset (clamped to the range).
inline core::RandomSource Fixed(uint32_t v) {
    return [v](uint32_t n) { return v < n ? v : n - 1; };
}

// The message of the core::Error that f raises, or "(no error)".
inline std::string ErrorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const core::Error& e) {
        return e.what();
    }
    return "(no error)";
}

// CP1251 bytes of UTF-8 text, for readable test data.
inline std::string W(const std::string& utf8) { return cp1251::fromUtf8(utf8); }

// A section of "ANSWER\t\tquestion" lines from (answer, question) pairs in UTF-8,
// grouped by length in the given order within each length.
inline core::Section SectionOf(const std::vector<std::pair<std::string, std::string>>& words) {
    std::vector<std::string> lines;
    for (int len = 2; len <= 9; ++len)
        for (const auto& [a, q] : words)
            if (W(a).size() == static_cast<size_t>(len)) lines.push_back(W(a) + "\t\t" + W(q));
    return core::ParseSection(core::FormatSection(lines), "test.bs");
}

// Places a word on a code grid as the template editor codes it.
template <class G>
void PlaceCodes(G& grid, int dir, int c, int r, int len) {
    int32_t& first = grid[c][r];
    if (dir == 2) first = (first >= 32 && first <= 39) ? 2000 + 100 * len + first : 20 + len;
    else first = (first >= 22 && first <= 29) ? 2000 + 100 * (first - 20) + 30 + len : 30 + len;
    for (int i = 1; i < len; ++i) {
        int32_t& x = dir == 2 ? grid[c + i][r] : grid[c][r + i];
        if (x == 0) x = 1;
        else if (x == 1) x = 4;
    }
}

// A random template of cols x rows as file bytes: words are tried at random
// places and kept when their start cell is free for that direction.
inline std::string RandomTemplate(std::mt19937& rng, int cols, int rows, int attempts, int maxSlots = 254) {
    core::Grid<int32_t> g{};
    int slots = 0;
    for (int a = 0; a < attempts && slots < maxSlots; ++a) {
        int dir = std::uniform_int_distribution<int>(2, 3)(rng);
        int len = std::uniform_int_distribution<int>(2, 9)(rng);
        int maxC = dir == 2 ? cols - len + 1 : cols, maxR = dir == 3 ? rows - len + 1 : rows;
        if (maxC < 1 || maxR < 1) continue;
        int c = std::uniform_int_distribution<int>(1, maxC)(rng);
        int r = std::uniform_int_distribution<int>(1, maxR)(rng);
        int32_t x = g[c][r];
        bool ok = x == 0 || x == 1 || x == 4 || (dir == 2 && x >= 32 && x <= 39) || (dir == 3 && x >= 22 && x <= 29);
        if (!ok) continue;
        PlaceCodes(g, dir, c, r, len);
        ++slots;
    }
    return core::FormatTemplate(g, cols, rows);
}

// Random answers of realistic Russian letter frequencies, distinct within a length.
inline std::vector<std::string> RandomWordLines(std::mt19937& rng, int count) {
    // Upper-case letters А..Я (0xC0..0xDF) with rough frequencies per mille.
    static const int freq[32] = {80, 16, 45, 17, 30, 85, 9, 16, 74, 12, 35, 44, 32, 67, 110, 28,
                                 47, 55, 63, 26, 3, 10, 5, 15, 7, 4, 1, 19, 17, 3, 6, 20};
    std::discrete_distribution<int> letter(std::begin(freq), std::end(freq));
    std::uniform_int_distribution<int> length(2, 9);
    std::vector<std::vector<std::string>> byLength(10);
    for (int i = 0; i < count; ++i) {
        int len = length(rng);
        std::string a;
        for (int k = 0; k < len; ++k) a += static_cast<char>(0xC0 + letter(rng));
        byLength[len].push_back(a + "\t\t" + W("Вопрос ") + std::to_string(i));
    }
    std::vector<std::string> lines;
    for (int len = 2; len <= 9; ++len) lines.insert(lines.end(), byLength[len].begin(), byLength[len].end());
    return lines;
}

}  // namespace testing_support
