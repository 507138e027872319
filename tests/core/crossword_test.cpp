// The crossword document: question line forms, finding a question line in its
// block, and the ways a new document is made (template, project, fill).
#include <gtest/gtest.h>

#include "core/crossword.h"
#include "core/error.h"
#include "core/files.h"
#include "core/section.h"
#include "test_support.h"

using namespace core;
using testing_support::TempDir;
using testing_support::W;

namespace {

// Header, horizontal 1 3 10, the three middle lines, vertical 2 10 12.
Crossword withQuestions() {
    Crossword doc;
    doc.QuestionLines = {"H", "1. *a*", "3. *???*", "10. *c*", "", "-", "V", "2. *d*", "10. *e*", "12. *???*"};
    doc.HorizontalQuestionCount = 3;
    return doc;
}

}  // namespace

TEST(Crossword, FindsAQuestionLineOnlyInItsBlock) {
    const Crossword doc = withQuestions();
    struct Case { int number, horizontal, vertical; } cases[] = {
        {1, 1, 0}, {3, 2, 0}, {10, 3, 8}, {2, 0, 7}, {12, 0, 9}, {4, 0, 0}, {0, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(doc.FindHorizontalQuestionLine(c.number), c.horizontal) << c.number;
        EXPECT_EQ(doc.FindVerticalQuestionLine(c.number), c.vertical) << c.number;
    }
    // A range past the lines never reaches outside them; no lines, no match.
    EXPECT_EQ(doc.FindQuestionLine(7, 200, 12), 9);
    EXPECT_EQ(Crossword{}.FindVerticalQuestionLine(1), 0);
    EXPECT_EQ(Crossword{}.FindHorizontalQuestionLine(0), 0);
}

TEST(Crossword, QuestionLineForms) {
    EXPECT_EQ(UnfilledQuestionLine(7), "7. *???*");
    EXPECT_EQ(FilledQuestionLine(12, W("Река")), W("12. *Река*"));
    EXPECT_TRUE(IsUnfilledQuestionLine("7. *???*", 7));
    // The number has to match as a whole: 7 is the last digit of 17, but the line belongs to
    // question 7 only.
    EXPECT_FALSE(IsUnfilledQuestionLine("7. *???*", 17));
    EXPECT_FALSE(IsUnfilledQuestionLine("7. *??*", 7));
    EXPECT_EQ(QuestionLineNumber("123. *x. y*"), 123);
    EXPECT_EQ(QuestionLineNumber("no number"), 0);
}

TEST(Crossword, QuestionTextIsTheLinesJoinedWithLineFeeds) {
    Crossword doc = withQuestions();
    const std::string text = doc.QuestionText();
    EXPECT_EQ(text.substr(0, 9), "H\n1. *a*\n");
    EXPECT_EQ(text.back(), '*');
    Crossword again;
    again.SetQuestionText(text);
    EXPECT_EQ(again.QuestionLines, doc.QuestionLines);
    // CRLF counts as one line end, a lone CR or LF also ends a line, and the final line feed does
    // not add an empty fourth line.
    again.SetQuestionText("a\r\nb\rc\n");
    EXPECT_EQ(again.QuestionLines, (std::vector<std::string>{"a", "b", "c"}));
}

TEST(Crossword, OpeningARefusedTemplateBuildsNothing) {
    TempDir dir;
    // The third cell is not a number, which is enough to refuse the whole template.
    const std::string bad = dir.File("bad.shab", "5\r\n1\t1\tx\t");
    EXPECT_THROW(OpenTemplate(bad, {"H"}), Error);
    EXPECT_THROW(OpenTemplate(dir.Path("missing.shab"), {"H"}), Error);

    const std::string good = dir.File("t.shab", "3\r\n2332\t1\t1\t\r\n1\t0\t0\t");
    const Crossword doc = OpenTemplate(good, {"H", "", "-", "V"});
    EXPECT_EQ(doc.Board.SlotCount, 2);
    EXPECT_EQ(doc.TemplatePath, good);
    EXPECT_EQ(doc.QuestionLines.size(), 4u);
    EXPECT_FALSE(doc.BoardFilled);
    EXPECT_EQ(doc.States, CommandStates{});
}

TEST(Crossword, AFillThatCannotReadItsFilesLeavesTheDocument) {
    TempDir dir;
    const Crossword before = OpenTemplate(dir.File("t.shab", "3\r\n2332\t1\t1\t\r\n1\t0\t0\t"), {"H"});
    const std::string def = dir.File("Def.txt", "H\r\n\r\n-\r\nV");
    const std::string section = dir.File("s.bs", FormatSection({W("КОТ\t\tзверь"), W("КОМ\t\tснег")}));
    Crossword doc = before;
    try {
        FillCrossword(doc, {dir.Path("none.bs"), def, 1});
        // Reached only if the fill did not throw; without it, a fill that accepted the missing
        // section would pass this part unnoticed.
        FAIL();
    } catch (const Error& e) {
        EXPECT_EQ(std::string(e.what()), MissingSectionMessage(dir.Path("none.bs")));
    }
    EXPECT_THROW(FillCrossword(doc, {section, dir.Path("none.txt"), 1}), Error);
    // Compares the whole document after both failures, one for the section and one for the
    // question header, so a fill that changed it before reading its files would be caught.
    EXPECT_TRUE(doc == before);

    // The same document with both files present now fills, so the two refusals above came from the
    // missing files alone.
    const FillResult result = FillCrossword(doc, {section, def, 1});
    EXPECT_TRUE(doc.BoardFilled);
    EXPECT_EQ(doc.QuestionLines, result.QuestionList);
    // The template has one horizontal slot of 3 cells and one vertical slot of 2. The section
    // holds only 3-letter words, so the vertical slot finds no answer, yet BoardFilled is still
    // set.
    EXPECT_EQ(doc.HorizontalQuestionCount, 1);
    EXPECT_EQ(doc.FindHorizontalQuestionLine(1), 1);
}
