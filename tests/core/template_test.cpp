/*
 * Checks how a Board is read from template bytes: a column count, then cell codes in row order.
 * Well-formed text goes through a temporary file into ReadTemplate, and the tests look at the
 * resulting counts and grids, or format them back to bytes. Malformed text must raise core::Error
 * and leave the board as it was. The last test checks the code rule alone, without a file. Grids
 * are indexed [column][row] from 1.
 */
#include <gtest/gtest.h>

#include "core/error.h"
#include "core/template_file.h"
#include "test_support.h"

using core::Board;
using testing_support::TempDir;

namespace {

// Three columns and two rows. 2332 joins 23, an across word of 3 cells, with 32, a down word of 2,
// both starting at (1,1). Each code is followed by a TAB, and CR LF stands between rows but not
// after the last.
const std::string kExample = "3\r\n2332\t1\t1\t\r\n1\t0\t0\t";

Board Read(const TempDir& dir, const std::string& bytes) {
    Board b;
    b.ReadTemplate(dir.File("t.shab", bytes));
    return b;
}

}  // namespace

TEST(TemplateFile, ExampleReadsAndFormatsBackByteForByte) {
    TempDir dir;
    Board b = Read(dir, kExample);
    EXPECT_EQ(b.ColCount, 3);
    EXPECT_EQ(b.RowCount, 2);
    EXPECT_EQ(b.CodeGrid[1][1], 2332);
    // A cell with a code gets a blank letter, while code 0 gets the character '0', which marks a
    // position without a cell.
    EXPECT_EQ(b.LetterGrid[1][1], ' ');
    EXPECT_EQ(b.LetterGrid[2][2], '0');
    EXPECT_EQ(core::FormatTemplate(b.CodeGrid, b.ColCount, b.RowCount), kExample);
}

TEST(TemplateFile, LayoutVariantsReadTheSame) {
    TempDir dir;
    // Rows come from the number of codes, not from line ends: six codes over 3 columns make 2 rows
    // in each variant.
    Board ref = Read(dir, kExample);
    for (const std::string& variant : {
             std::string("3 any text here\r\n2332 1 1 1 0 0"),   // blanks, one line, text after the count
             std::string("3\r\n2332\t1\t1\t\r\n1\t0\t0\t\r\n"),  // TAB CR LF at the end
             std::string("3\r\n2332\t1\t1\t\r\n1\t0\t0\t\r\n\r\n\r\n"),
             std::string("3\n2332\t1\n1\t1\t0\t0\t"),          // line division carries no meaning
         }) {
        Board b = Read(dir, variant);
        EXPECT_EQ(b.ColCount, 3) << variant;
        EXPECT_EQ(b.RowCount, 2) << variant;
        EXPECT_EQ(b.CodeGrid, ref.CodeGrid) << variant;
        EXPECT_EQ(b.LetterGrid, ref.LetterGrid) << variant;
    }
}

TEST(TemplateFile, IncompleteLastRowIsStoredButNotCounted) {
    TempDir dir;
    Board b = Read(dir, "3\r\n1 1 1 1 1 1 1");
    // Seven codes over 3 columns give 7 / 3 = 2 full rows; the seventh still lands in column 1 of
    // row 3.
    EXPECT_EQ(b.RowCount, 2);
    EXPECT_EQ(b.CodeGrid[1][3], 1);
    Board one = Read(dir, "1\r\n1\t1\t1\t1\t1\t");
    EXPECT_EQ(one.ColCount, 1);
    EXPECT_EQ(one.RowCount, 5);
}

TEST(TemplateFile, RefusalsKeepTheBoardAndNameTheFault) {
    std::string row40(40 * 2, ' ');
    std::string fortyOneRows = "1\r\n";
    for (int i = 0; i < 41; ++i) fortyOneRows += "1\t\r\n";
    std::string manySlots = "40\r\n";  // 13 rows of twenty 2-letter words, 260 slots
    for (int r = 0; r < 13; ++r) {
        for (int c = 0; c < 20; ++c) manySlots += "22\t1\t";
        manySlots += "\r\n";
    }
    // Some cases hold valid codes that do not fit: 2333 over two rows has room for its 3 cells
    // across, but its down word needs a third row.
    struct Case {
        const char* name;
        std::string bytes;
        const char* fault;  // a part of the message
    } cases[] = {
        {"empty", "", "пуст"},
        {"zero columns", "0\r\n1\t", "1..40"},
        {"41 columns", "41\r\n1\t", "1..40"},
        {"negative columns", "-3\r\n1\t", "1..40"},
        {"41 rows", fortyOneRows, "40 строк"},
        {"code 30", "2\r\n30\t1\t", "30"},
        {"code 31", "2\r\n31\t1\t", "31"},
        {"code 5", "2\r\n5\t1\t", "5"},
        {"code 2231", "3\r\n2231\t1\t1\t", "2231"},
        {"code 2240", "3\r\n2240\t1\t1\t", "2240"},
        {"negative code", "2\r\n-1\t1\t", "-1"},
        {"huge code", "2\r\n99999999999999999999\t1\t", "код"},
        {"word past last column", "3\r\n24\t1\t1\t", "столбец"},
        {"word past last row", "1\r\n33\t1\t", "строку"},
        {"double start past row", "3\r\n2333\t1\t1\t1\t0\t0\t", "строку"},
        {"not an integer", "3\r\n1\t1x\t1\t", "1x"},
        {"not an integer count", "three\r\n1\t", "three"},
        {"more than 254 slots", manySlots, "254"},
    };
    TempDir dir;
    for (const auto& c : cases) {
        Board b;
        // A good template goes in first, so a refusal that changed the board halfway would show in
        // the counts or codes below.
        b.ReadTemplate(dir.File("ok.shab", kExample));
        auto codes = b.CodeGrid;
        std::string path = dir.File("bad.shab", c.bytes);
        try {
            b.ReadTemplate(path);
            // Reached only if nothing was thrown; ADD_FAILURE does not end the test, so the
            // remaining cases still run.
            ADD_FAILURE() << c.name << ": accepted";
        } catch (const core::Error& e) {
            std::string what = e.what();
            EXPECT_NE(what.find(path), std::string::npos) << c.name << ": " << what;
            EXPECT_NE(what.find(c.fault), std::string::npos) << c.name << ": " << what;
        }
        EXPECT_EQ(b.ColCount, 3) << c.name;
        EXPECT_EQ(b.RowCount, 2) << c.name;
        EXPECT_EQ(b.CodeGrid, codes) << c.name;
    }
    Board b;
    EXPECT_THROW(b.ReadTemplate(dir.Path("missing.shab")), core::Error);
    // One column is what a Board has before any read, so a failed open must leave it.
    EXPECT_EQ(b.ColCount, 1);
}

TEST(TemplateFile, CodeTable) {
    for (int code : {0, 1, 4, 22, 29, 32, 39, 2232, 2939, 2535}) EXPECT_TRUE(core::IsCellCode(code)) << code;
    // In a double code the across part comes first and lengths run from 2 to 9: 2231 has a down
    // length of 1, 2240 one of 10, 3232 begins with a down part and 2222 ends with an across part.
    for (int code : {2, 3, 5, 21, 30, 31, 40, 2231, 2240, 2030, 3232, 2222, -4}) EXPECT_FALSE(core::IsCellCode(code)) << code;
}
