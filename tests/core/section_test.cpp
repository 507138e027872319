#include <gtest/gtest.h>

#include "core/error.h"
#include "core/section.h"
#include "test_support.h"

using core::LengthIndex;
using testing_support::TempDir;
using testing_support::W;

namespace {

// Element 0 of the result is length 2, tag a, and element 7 is length 9, tag h.
std::vector<int32_t> Counts(const LengthIndex& x) {
    std::vector<int32_t> v;
    for (int l = 2; l <= 9; ++l) v.push_back(x[l].Count);
    return v;
}
// Each start is the sum of the counts of all shorter lengths, so an empty group shares its start
// with the next one.
std::vector<int32_t> Starts(const LengthIndex& x) {
    std::vector<int32_t> v;
    for (int l = 2; l <= 9; ++l) v.push_back(x[l].Start);
    return v;
}

}  // namespace

TEST(LengthIndex, ReadAsTheProgramReadsLineTwo) {
    LengthIndex x = core::ParseLengthIndex("a3\tb0\tc12\td0\te0\tf0\tg0\th7", "s.bs");
    EXPECT_EQ(Counts(x), (std::vector<int32_t>{3, 0, 12, 0, 0, 0, 0, 7}));
    // Summed from 3, 0, 12: length 3 starts at 3, length 4 at 3 + 0 = 3, length 5 at 3 + 12 = 15,
    // and the empty groups after it stay at 15.
    EXPECT_EQ(Starts(x), (std::vector<int32_t>{0, 3, 3, 15, 15, 15, 15, 15}));
    // Any one character may separate a number from the next tag.
    EXPECT_EQ(Counts(core::ParseLengthIndex("a1 b2;c3xd4|e5-f6+g7/h8", "s.bs")),
              (std::vector<int32_t>{1, 2, 3, 4, 5, 6, 7, 8}));
    // A count of more than six digits is read from its first six.
    EXPECT_EQ(core::ParseLengthIndex("a1234567\tb0\tc0\td0\te0\tf0\tg0\th12345678", "s.bs")[2].Count, 123456);
    // No tag follows the last number, yet the six-digit cut applies there too: 12345678 gives
    // 123456.
    EXPECT_EQ(core::ParseLengthIndex("a0\tb0\tc0\td0\te0\tf0\tg0\th12345678", "s.bs")[9].Count, 123456);
}

TEST(LengthIndex, CountThatIsNotAnIntegerRaises) {
    // In turn: a doubled separator, a tag with no digits, a letter in place of a number, and a
    // line that stops after four tags. Missing tags raise and are not taken as zero.
    for (const char* line : {"a3\t\tb0\tc0\td0\te0\tf0\tg0\th0", "a\tb0\tc0\td0\te0\tf0\tg0\th0", "a0\tb0\tc0\td0\te0\tf0\tg0\thx",
                             "a0\tb0\tc0\td0"}) {
        EXPECT_THROW(core::ParseLengthIndex(line, "s.bs"), core::Error) << line;
    }
}

TEST(LengthIndex, AdjustKeepsStartsRight) {
    LengthIndex x = core::ParseLengthIndex("a1\tb2\tc3\td4\te5\tf6\tg7\th8", "s.bs");
    LengthIndex before = x;
    core::AdjustLengthIndex(x, 4, '+');
    EXPECT_EQ(x[4].Count, 4);
    for (int l = 2; l <= 4; ++l) EXPECT_EQ(x[l].Start, before[l].Start);
    // The word joins group 4, so only longer groups move: length 5 started at 1 + 2 + 3 + 4 = 10
    // and now starts at 11.
    for (int l = 5; l <= 9; ++l) EXPECT_EQ(x[l].Start, before[l].Start + 1);
    core::AdjustLengthIndex(x, 4, '-');
    EXPECT_EQ(x, before);
    core::AdjustLengthIndex(x, 9, '-');
    EXPECT_EQ(x[9].Count, 7);
    // No group follows length 9, so removing from it changes a count and no start.
    EXPECT_EQ(x[9].Start, before[9].Start);
}

TEST(LengthIndex, MissingFileReturnsFalse) {
    TempDir dir;
    LengthIndex x;
    // A missing file is an ordinary result here, not an error; the false return is what callers
    // must check.
    EXPECT_FALSE(core::ReadLengthIndex(dir.Path("none.bs"), x));
    EXPECT_TRUE(core::ReadLengthIndex(dir.File("e.bs", "0\r\na0\tb0\tc0\td0\te0\tf0\tg0\th0"), x));
    EXPECT_EQ(x.Total(), 0);
    EXPECT_EQ(core::MissingSectionMessage("/p/Base/Art.bs"), "Не обнаружен файл /p/Base/Art.bs текущего раздела данных!");
}

TEST(LengthIndex, ReadsLineTwoWhereverItsBytesFallInTheFile) {
    // Line 2 read from the head of the file, across the reading chunks, in every line-end form.
    TempDir dir;
    const std::string line2 = "a3\tb0\tc12\td0\te0\tf0\tg0\th7";
    for (const std::string eol : {"\r\n", "\n", "\r"}) {
        for (size_t pad : {0, 4090, 4094, 4095, 4096}) {
            std::string bytes = "22" + std::string(pad, ' ') + eol + line2 + eol + eol + W("ДА\t\tСогласие");
            LengthIndex x;
            ASSERT_TRUE(core::ReadLengthIndex(dir.File("p.bs", bytes), x));
            EXPECT_EQ(x, core::ParseLengthIndex(line2, "p.bs")) << "pad " << pad;
        }
        LengthIndex x;  // a file of two lines without a final line end
        ASSERT_TRUE(core::ReadLengthIndex(dir.File("q.bs", "22" + eol + line2), x));
        EXPECT_EQ(x[9].Count, 7);
    }
}

TEST(Section, FormatAndParseRoundTrip) {
    std::vector<std::string> lines = {W("ЯК\t\tГорный бык"), W("ДОМ\t\tЖилище"), W("КОТ\t\tМурлыка"),
                                      W("ЛИСА\t\tРыжая плутовка")};
    std::string bytes = core::FormatSection(lines);
    EXPECT_EQ(bytes, "4\r\na1\tb2\tc1\td0\te0\tf0\tg0\th0\r\n\r\n" + core::JoinLines(lines));
    core::Section s = core::ParseSection(bytes, "s.bs");
    EXPECT_EQ(s.WordBase, lines);
    // Starts index WordBase from 0: one 2-letter word precedes ДОМ, and two 3-letter words more
    // precede ЛИСА, giving 3.
    EXPECT_EQ(s.Index[3].Start, 1);
    EXPECT_EQ(s.Index[4].Start, 3);
    EXPECT_EQ(core::AnswerOf(s.WordBase[3]), W("ЛИСА"));
    EXPECT_EQ(core::QuestionOf(s.WordBase[3]), W("Рыжая плутовка"));
    // A line without the tab separator comes back whole as the question.
    EXPECT_EQ(core::QuestionOf("ABC"), "ABC");
    // The empty section: no line 3, no line end.
    EXPECT_EQ(core::FormatSection({}), "0\r\na0\tb0\tc0\td0\te0\tf0\tg0\th0");
    EXPECT_TRUE(core::ParseSection(core::FormatSection({}), "e.bs").WordBase.empty());
    // A final line break after the last word line reads the same.
    EXPECT_EQ(core::ParseSection(bytes + "\r\n", "s.bs").WordBase, lines);
}

TEST(Section, WordLinesReadTheSameWithAnyLineEndAndOutliveTheirSource) {
    const std::vector<std::string> lines = {W("ЯК\t\tГорный бык"), W("ДОМ\t\tЖилище"), W("КОТ\t\tМурлыка")};
    const std::string head = "3\r\na1\tb2\tc0\td0\te0\tf0\tg0\th0";
    for (const char* eol : {"\r\n", "\n", "\r"}) {
        std::string bytes = head + eol + eol;
        for (size_t i = 0; i < lines.size(); ++i) bytes += lines[i] + (i + 1 < lines.size() ? eol : "");
        core::Section copy;
        {
            // Destroyed at the end of this block, so the copy must not depend on the storage of
            // the section it was taken from.
            const core::Section read = core::ParseSection(bytes, "s.bs");
            copy = read;
        }
        EXPECT_EQ(copy.WordBase, lines) << "line end " << int(eol[0]) << " " << int(eol[1]);
    }
}

TEST(Section, TheFirstFaultOfAWordLineIsReportedInItsOrder) {
    const std::string head = "3\r\na1\tb2\tc0\td0\te0\tf0\tg0\th0\r\n\r\n" + W("ЯК\t\tБык") + "\r\n";
    struct Case {
        std::string rest, message;
    } cases[] = {
        // A wrong length on line 5, a forbidden byte on line 6: the byte is reported first.
        {W("ДОМА\t\tq\r\nК@Т\t\tq"), "в строке 6 ответ \"К@Т\" содержит знак \"@\""},
        {W("ДОМА\t\tq\r\nКОТ\t\tq"), "в строке 5 ответ не из 3 букв"},
        {W("ДОМ\t\tq\r\nКОТЫ\t\tq"), "в строке 6 ответ не из 3 букв"},
    };
    for (const auto& c : cases) {
        const std::string message = testing_support::ErrorOf([&] { core::ParseSection(head + c.rest, "/b/S.bs"); });
        EXPECT_NE(message.find(c.message), std::string::npos) << message;
    }
}

TEST(Section, FilesWhoseCountsDisagreeAreRefusedByName) {
    const std::string l2 = W("ЯК\t\tБык"), l3 = W("ДОМ\t\tЖилище");
    struct Case {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"N larger than the index", "3\r\na1\tb1\tc0\td0\te0\tf0\tg0\th0\r\n\r\n" + l2 + "\r\n" + l3},
        {"more word lines than N", "1\r\na1\tb0\tc0\td0\te0\tf0\tg0\th0\r\n\r\n" + l2 + "\r\n" + l3},
        {"fewer word lines than N", "2\r\na1\tb1\tc0\td0\te0\tf0\tg0\th0\r\n\r\n" + l2},
        {"groups out of place", "2\r\na1\tb1\tc0\td0\te0\tf0\tg0\th0\r\n\r\n" + l3 + "\r\n" + l2},
        {"no number on line 1", "x\r\na0\tb0\tc0\td0\te0\tf0\tg0\th0"},
        {"negative count", "0\r\na-1\tb1\tc0\td0\te0\tf0\tg0\th0"},
        {"empty file", ""},
    };
    for (const auto& c : cases) {
        try {
            core::ParseSection(c.bytes, "/base/Bad.bs");
            // Records the failure and lets the remaining cases run.
            ADD_FAILURE() << c.name << ": accepted";
        } catch (const core::Error& e) {
            EXPECT_NE(std::string(e.what()).find("/base/Bad.bs"), std::string::npos) << c.name << ": " << e.what();
        }
    }
}

TEST(Section, TableOfSevenSections) {
    // Stops here on a mismatch, since the lines below index up to 6.
    ASSERT_EQ(core::Sections.size(), 7u);
    EXPECT_STREQ(core::Sections[0].Name, "General");
    EXPECT_STREQ(core::Sections[0].Caption, "<Общий>");
    EXPECT_STREQ(core::Sections[6].File, "Child.bs");
    EXPECT_STREQ(core::Sections[5].Caption, "<Словесный портрет>");
}
