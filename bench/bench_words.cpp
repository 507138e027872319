// Times the fitting-answers list of the record editor and of "tavrimo-cli
// words": 5-letter masks with one fixed letter, over the General section
// beside the program and over a generated section of 100,000 answers, in
// microseconds per query (median of several rounds over every letter and place).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <unistd.h>

#include "../tests/core/test_support.h"
#include "core/answer_search.h"

namespace {

std::string programFolder() {
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string("./") : exe.parent_path().string() + "/";
}

void run(const char* name, core::Section section) {
    auto t0 = std::chrono::steady_clock::now();
    core::AnswerSearch search(std::move(section));
    double build = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    std::vector<std::string> masks;
    for (int pos = 0; pos < 5; ++pos)
        for (int letter = 0xC0; letter <= 0xDF; ++letter) {
            std::string m = "*****";
            m[pos] = static_cast<char>(letter);
            masks.push_back(m);
        }
    std::vector<double> rounds;
    size_t found = 0;
    for (int round = 0; round < 9; ++round) {
        found = 0;
        auto t = std::chrono::steady_clock::now();
        for (const auto& m : masks) found += search.Fitting(m).size();
        rounds.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t).count() /
                         masks.size());
    }
    std::sort(rounds.begin(), rounds.end());
    std::printf("%-28s %6zu answers, 5-letter group %5d: %8.2f us per query (median; %.1f answers per query), "
                "index built once in %.2f ms\n",
                name, search.section().WordBase.size(), search.section().Index[5].Count, rounds[rounds.size() / 2],
                double(found) / masks.size(), build);
}

}  // namespace

int main(int argc, char** argv) {
    std::string general = argc > 1 ? argv[1] : programFolder() + "Base/General.bs";
    try {
        run("General", core::ReadSection(general));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    std::mt19937 rng(2026);
    run("generated", core::ParseSection(core::FormatSection(testing_support::RandomWordLines(rng, 100000)), "gen.bs"));
    return 0;
}
