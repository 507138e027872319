// Project files: the exact bytes of both variants, the kind marker, reading
// back onto the named template, and the refusals of files that do not fit.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/board.h"
#include "core/error.h"
#include "core/files.h"
#include "core/project_file.h"
#include "core/question_text.h"
#include "test_support.h"

namespace fs = std::filesystem;
using namespace core;

namespace {

// 3 columns, 2 rows: a horizontal word of 3 and a vertical word of 2 from the top-left cell.
const std::string kTemplate3x2 = "3\r\n2332\t1\t1\t\r\n1\t0\t0\t";

using testing_support::TempDir;

// The 3 x 2 template on a board with the letters "КОТ" across and "О" below the К.
Board filled3x2(const TempDir& dir) {
    // ReadTemplate takes a path, so the template goes to disk first. It leaves (2,2) and (3,2) as
    // NoCell, which is why only the four letter cells are set by hand.
    WriteFileAtomic(dir.Path("t.shab"), kTemplate3x2);
    Board b;
    b.ReadTemplate(dir.Path("t.shab"));
    // LetterGrid is indexed column first, then row, both from 1, and holds one CP1251 byte per
    // cell.
    b.LetterGrid[1][1] = '\xCA';  // К
    b.LetterGrid[2][1] = '\xCE';  // О
    b.LetterGrid[3][1] = '\xD2';  // Т
    b.LetterGrid[1][2] = '\xCE';
    return b;
}

}  // namespace

TEST(ProjectFileFormat, ThreeColumnRowInBothVariants) {
    Board b;
    b.ColCount = 3;
    b.RowCount = 1;
    b.LetterGrid[1][1] = '\xCA';  // К
    b.LetterGrid[2][1] = EmptyCell;
    b.LetterGrid[3][1] = NoCell;
    // After the path and the marker, a cell is a space and one byte: EmptyCell is written as "@"
    // and NoCell as "0".
    EXPECT_EQ(FormatProjectFile(b, "/t/a.shab"), "/t/a.shab\r\nFalse\r\n \xCA @ 0");

    Grid<char> typed{};
    typed[1][1] = '\xC1';  // Б typed over the solution К
    typed[2][1] = NothingTyped;
    typed[3][1] = NoInputBox;
    b.LetterGrid[2][1] = UnfilledMark;  // a game keeps "@" as the solution of an unfilled cell
    // Result cells take three bytes: space, solution, typed letter. NothingTyped and NoInputBox
    // both come out as "#", so only the solution byte tells an unfilled cell "@#" from a missing
    // one "0#".
    EXPECT_EQ(FormatResultFile(b, "/t/a.shab", typed), "/t/a.shab\r\nTrue\r\n \xCA\xC1 @# 0#");
}

TEST(ProjectFileFormat, TemplateOfThreeByTwoExportsFourLinesWithoutFinalBreak) {
    TempDir dir;
    Board b = filled3x2(dir);
    b.LetterGrid[3][1] = EmptyCell;
    EXPECT_EQ(FormatProjectFile(b, "/x/t.shab"), "/x/t.shab\r\nFalse\r\n \xCA \xCE @\r\n \xCE 0 0");
}

TEST(ProjectFileFormat, PathIsWrittenInCp1251AndRefusedWithoutACp1251Form) {
    Board b;
    b.ColCount = 1;
    b.RowCount = 1;
    b.LetterGrid[1][1] = NoCell;
    // Each Cyrillic letter of the path must shrink to a single CP1251 byte; a character without
    // one makes the export throw instead of writing a substitute.
    EXPECT_EQ(FormatProjectFile(b, "/дом/a.shab"), "/\xE4\xEE\xEC/a.shab\r\nFalse\r\n 0");
    EXPECT_THROW(FormatProjectFile(b, "/家/a.shab"), Error);
}

TEST(ProjectFileParse, KindMarkerDecidesTheCellWidth) {
    struct Case {
        const char* line2;
        const char* marker;
        int width;
    };
    const Case cases[] = {
        {"False", "False", 2}, {"FalseAndMore", "False", 2}, {"false", "false", 3}, {"True", "True", 3},
        {"Fals", "Fals", 3},   {"", "", 3},                  {"FALSE", "FALSE", 3},
    };
    for (const auto& c : cases) {
        // The grid line is six bytes long, a whole number of cells at either width: three of 2
        // bytes or two of 3.
        ProjectFile f = ParseProjectFile(std::string("/t.shab\r\n") + c.line2 + "\r\n 0 0 0", "p.cpr");
        EXPECT_EQ(f.KindMarker, c.marker) << c.line2;
        EXPECT_EQ(f.CellWidth(), c.width) << c.line2;
    }
    // Bare "\n" line ends are accepted as well. At width 3 the second cell covers bytes 3 to 5 of
    // its line, so Cell(2,1) is byte 4 and Typed(2,1) is byte 5, counted from 0.
    ProjectFile r = ParseProjectFile("/t.shab\nTrue\n \xCA\xC1 @#", "p.cpr");
    EXPECT_EQ(r.Cell(1, 1), '\xCA');
    EXPECT_EQ(r.Typed(1, 1), '\xC1');
    EXPECT_EQ(r.Cell(2, 1), UnfilledMark);
    EXPECT_EQ(r.Typed(2, 1), NothingTyped);
}

TEST(ProjectFileRead, ExportThenImportGivesBackTheCrossword) {
    TempDir dir;
    Board b = filled3x2(dir);
    b.LetterGrid[3][1] = EmptyCell;  // one letter cell without a letter
    fs::create_directory(dir.Path("proj"));
    const std::string memo = "HEADER\n1. *\xC2\xEE\xEF\xF0\xEE\xF1*\n\n1. *q*";
    WriteProject(dir.Path("proj"), b, dir.Path("t.shab"), memo);
    EXPECT_EQ(ReadFileBytes(dir.Path("proj/Question.rtf")), "HEADER\r\n1. *\xC2\xEE\xEF\xF0\xEE\xF1*\r\n\r\n1. *q*");

    Project p = ReadProject(dir.Path("proj/Main.cpr"));
    EXPECT_EQ(p.File.TemplatePath, dir.Path("t.shab"));
    EXPECT_EQ(p.Board.LetterGrid, b.LetterGrid);
    EXPECT_EQ(p.Board.CodeGrid, b.CodeGrid);
    EXPECT_EQ(p.Board.SlotCount, 2);
    EXPECT_EQ(p.QuestionText, memo);
    EXPECT_EQ(p.HorizontalQuestionCount, 1);
}

TEST(ProjectFileRead, HorizontalQuestionCountCountsEveryHorizontalStart) {
    TempDir dir;
    // Starts: 25 (across), 2535 (both), 35 (down only), 22 (across), 1 and 4 are no starts.
    WriteFileAtomic(dir.Path("t.shab"),
                    "5\r\n2535\t1\t1\t1\t1\t\r\n1\t0\t0\t0\t0\t\r\n1\t0\t0\t0\t35\t\r\n1\t0\t0\t0\t1\t\r\n"
                    "25\t1\t4\t1\t4\t\r\n0\t0\t0\t0\t1\t\r\n0\t0\t0\t22\t4\t");
    Board b;
    b.ReadTemplate(dir.Path("t.shab"));
    // 2535, 25 and 22 make three; 2535 counts once here although a down word starts there too.
    EXPECT_EQ(CountHorizontalStarts(b), 3);
}

TEST(ProjectFileRead, GameResultImportsLikeAProject) {
    TempDir dir;
    WriteFileAtomic(dir.Path("t.shab"), kTemplate3x2);
    // Cell 3 holds a typed letter beside an unfilled solution, so the import must take the "@" and
    // drop the letter.
    WriteFileAtomic(dir.Path("r.cpr"), dir.Path("t.shab") + "\r\nTrue\r\n \xCA\xC1 \xCE# @\xC2\r\n \xCE# 0# 0#");
    WriteFileAtomic(dir.Path("Question.rtf"), "Q\r\n");
    Project p = ReadProject(dir.Path("r.cpr"));
    EXPECT_EQ(p.Board.LetterGrid[1][1], '\xCA');  // the solution, not the typed Б
    EXPECT_EQ(p.Board.LetterGrid[2][1], '\xCE');
    EXPECT_EQ(p.Board.LetterGrid[3][1], EmptyCell);  // "@" becomes an empty letter cell
    EXPECT_EQ(p.Board.LetterGrid[2][2], NoCell);
    EXPECT_EQ(p.QuestionText, "Q\n");
}

TEST(ProjectFileRead, RefusesFilesThatDoNotFitTheirTemplate) {
    TempDir dir;
    WriteFileAtomic(dir.Path("t.shab"), kTemplate3x2);
    // Question.rtf is in place from the start, so that its absence can't be what makes a case
    // below fail.
    WriteFileAtomic(dir.Path("Question.rtf"), "Q");
    const std::string t = dir.Path("t.shab");
    struct Case {
        const char* name;
        std::string bytes;
        std::string mentions;  // besides the project file's path
    };
    const Case cases[] = {
        {"empty file", "", ""},
        {"one grid line missing", t + "\r\nFalse\r\n \xCA \xCE \xD2", t},
        {"no grid at all", t + "\r\nFalse", t},
        {"short line", t + "\r\nFalse\r\n \xCA \xCE \xD2\r\n \xCE 0", "строке 4"},
        {"short line of 3-byte cells", t + "\r\nTrue\r\n \xCA# \xCE# \xD2#\r\n \xCE# 0# 0", "строке 4"},
        {"2-byte cells under another marker", t + "\r\nfalse\r\n \xCA \xCE \xD2\r\n \xCE 0 0", "строке 3"},
        {"letter where the template has no cell", t + "\r\nFalse\r\n \xCA \xCE \xD2\r\n \xCE \xC0 0",
         "строке 4, клетке 2 стоит буква"},
        {"no cell where the template has one", t + "\r\nFalse\r\n \xCA 0 \xD2\r\n \xCE 0 0",
         "строке 3, клетке 2 нет клетки"},
        {"template named on line 1 missing", dir.Path("gone.shab") + "\r\nFalse\r\n 0", dir.Path("gone.shab")},
    };
    for (const auto& c : cases) {
        WriteFileAtomic(dir.Path("p.cpr"), c.bytes);
        std::string message = testing_support::ErrorOf([&] { ReadProject(dir.Path("p.cpr")); });
        EXPECT_NE(message.find(dir.Path("p.cpr")), std::string::npos) << c.name << ": " << message;
        EXPECT_NE(message.find(c.mentions), std::string::npos) << c.name << ": " << message;
    }

    fs::remove(dir.Path("Question.rtf"));
    // This grid fits the template, which leaves the missing Question.rtf as the only reason to
    // refuse.
    WriteFileAtomic(dir.Path("p.cpr"), t + "\r\nFalse\r\n \xCA \xCE \xD2\r\n \xCE 0 0");
    EXPECT_NE(testing_support::ErrorOf([&] { ReadProject(dir.Path("p.cpr")); }).find(dir.Path("Question.rtf")), std::string::npos);
}

TEST(ProjectFileWrite, UnwritableFolderGivesTheExportMessageAndWritesNothing) {
    TempDir dir;
    Board b = filled3x2(dir);
    EXPECT_EQ(testing_support::ErrorOf([&] { WriteProject(dir.Path("missing"), b, dir.Path("t.shab"), "Q"); }), ExportFailedMessage);
    EXPECT_FALSE(fs::exists(dir.Path("missing")));

    // An existing project is replaced whole.
    WriteFileAtomic(dir.Path("Main.cpr"), "old");
    WriteFileAtomic(dir.Path("Question.rtf"), "old");
    WriteProject(dir.Path(), b, dir.Path("t.shab"), "new\n");
    // FormatProjectFile can serve as the expected value because the format tests above pin its
    // exact bytes.
    EXPECT_EQ(ReadFileBytes(dir.Path("Main.cpr")), FormatProjectFile(b, dir.Path("t.shab")));
    EXPECT_EQ(ReadFileBytes(dir.Path("Question.rtf")), "new\r\n");
}

TEST(QuestionText, LineEndsBecomeCrLfAndReadBack) {
    struct Case {
        std::string memo, file;
    };
    // "\n", "\r\n" and a lone "\r" each become one CRLF, so the four breaks of "a\r\nb\rc\n\n"
    // give four. No final break is added to text that has none.
    const Case cases[] = {
        {"", ""},
        {"a", "a"},
        {"a\nb", "a\r\nb"},
        {"a\nb\n", "a\r\nb\r\n"},
        {"a\r\nb\rc\n\n", "a\r\nb\r\nc\r\n\r\n"},
        {"\xCF\xEE \xE3\xEE\xF0\xE8\xE7\xEE\xED\xF2\xE0\xEB\xE8:\n", "\xCF\xEE \xE3\xEE\xF0\xE8\xE7\xEE\xED\xF2\xE0\xEB\xE8:\r\n"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(QuestionFileBytes(c.memo), c.file) << c.memo;
        // The round trip starts from the file, because a memo with mixed line ends can't be
        // restored from its CRLF form.
        EXPECT_EQ(QuestionFileBytes(QuestionMemoText(c.file)), c.file) << c.memo;
    }
}
