// Sections kept between fills, and the line walk that reads them.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <utime.h>

#include "core/error.h"
#include "core/files.h"
#include "core/section_cache.h"
#include "test_support.h"

using testing_support::TempDir;
using testing_support::W;

TEST(LineCursor, CutsLinesAsSplitLines) {
    for (std::string text : std::vector<std::string>{"", "a", "a\r\nb", "a\r\nb\r\n", "a\nb\rc\r\n\r\nd", "\r\r\n\n", "\r", "x\r\r\ny",
                             "0123456789abcdef\r\n0123456789abcdefg\rz", std::string("a\0b\r\nc", 6)}) {
        std::vector<std::string> walked;
        core::LineCursor cursor(text);
        for (std::string_view line; cursor.Next(line);) walked.emplace_back(line);
        EXPECT_EQ(walked, core::SplitLines(text)) << text;
    }
}

TEST(SectionCache, KeepsASectionUntilItsFileChanges) {
    TempDir dir;
    const std::string path = dir.File("s.bs", core::FormatSection({W("ДОМ\t\tЖилище")}));
    core::SectionCache cache;
    auto first = cache.Get(path);
    EXPECT_EQ(cache.Get(path), first);
    EXPECT_EQ(cache.Reads(), 1);
    EXPECT_EQ(first->index.Group(3)->count, 1);

    // The section editor saves a new file of the same size in its place.
    dir.File("s.bs", core::FormatSection({W("КОТ\t\tМурлыка")}));
    auto second = cache.Get(path);
    EXPECT_EQ(cache.Reads(), 2);
    EXPECT_EQ(second->section.WordBase[0], W("КОТ\t\tМурлыка"));
    EXPECT_EQ(first->section.WordBase[0], W("ДОМ\t\tЖилище"));  // a fill still running keeps its own

    // Only the modification time changes.
    struct utimbuf times {1000000000, 1000000000};
    ASSERT_EQ(::utime(path.c_str(), &times), 0);
    cache.Get(path);
    EXPECT_EQ(cache.Reads(), 3);
    cache.Get(path);
    EXPECT_EQ(cache.Reads(), 3);
}

TEST(SectionCache, RefusedFilesAreNotKeptAndOtherSectionsStay) {
    TempDir dir;
    const std::string a = dir.File("a.bs", core::FormatSection({W("ДОМ\t\tЖилище")}));
    const std::string b = dir.File("b.bs", "5\r\na1\tb0\tc0\td0\te0\tf0\tg0\th0\r\n\r\nAA\t\tq");
    core::SectionCache cache(2);
    auto kept = cache.Get(a);
    EXPECT_THROW(cache.Get(b), core::Error);
    EXPECT_THROW(cache.Get(b), core::Error);
    EXPECT_THROW(cache.Get(dir.Path("missing.bs")), core::Error);
    EXPECT_EQ(cache.Get(a), kept);
    // Mended, it is read again.
    dir.File("b.bs", core::FormatSection({W("УМ\t\tРазум")}));
    EXPECT_EQ(cache.Get(b)->section.WordBase.size(), 1u);
    // A third section pushes out the one used longest ago.
    const std::string c = dir.File("c.bs", core::FormatSection({}));
    const int reads = cache.Reads();
    cache.Get(c);
    cache.Get(b);
    EXPECT_EQ(cache.Reads(), reads + 1);
    EXPECT_NE(cache.Get(a), kept);
    EXPECT_EQ(cache.Reads(), reads + 2);
}
