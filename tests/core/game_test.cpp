// The game without windows: reading a project as a game, the typing and
// arrow rules, the test colours, the result file and the keyboard bytes.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/error.h"
#include "core/files.h"
#include "core/game.h"
#include "test_support.h"

using namespace core;
using testing_support::TempDir;
using testing_support::W;

namespace {

// 4 columns, 3 rows:
//   row 1: КОТ across from (1,1), which also starts КИТ down; (2,1) starts ОН down
//   row 2: И Н
//   row 3: ТЫ across from (1,3)
// Column 4, (3,2) and (3,3) have no cell.
const std::string kTemplate = "4\r\n2333\t32\t1\t0\t\r\n1\t1\t0\t0\t\r\n22\t1\t0\t0\t";

// A template, a question file and a project in one temporary folder. dir is declared before shab
// because members are initialised in declaration order and shab's initialiser writes its file
// through dir.
struct Fixture {
    TempDir dir;
    std::string shab = dir.File("t.shab", kTemplate);

    // Writes the question file beside g.cpr, then the project in its line order: template path,
    // cell-format marker, one line for each grid row. The file names are fixed, so a second call
    // on the same fixture replaces the earlier project; a test that needs both must read the first
    // before writing the second.
    std::string Project(const std::string& kind, const std::string& rowsUtf8) {
        dir.File("Question.rtf", W("Вопросы\r\n1. Зверь"));
        return dir.File("g.cpr", W(shab) + "\r\n" + kind + "\r\n" + W(rowsUtf8));
    }
    // With the marker False a cell takes two bytes, a space and the solution byte: " К О Т 0" is
    // К, О, Т and a position with no cell.
    std::string Exported() { return Project("False", " К О Т 0\r\n И Н 0 0\r\n Т Ы 0 0"); }
};

// A document and game with the exported fixture on the board.
struct Playing {
    // Declared first so that it is destroyed last: the constructor reads the project from its
    // folder, and SaveGameResult later writes to g.cpr there.
    Fixture f;
    Crossword doc;
    Game game;
    Playing() { InstallGame(doc, game, ReadGame(f.Exported()), f.dir.Path("g.cpr")); }
    char Text(int c, int r) const { return game.Boxes.Text[c][r]; }
    // Presses one key in a box and returns where the focus goes, or nullopt when it stays. answer
    // is the reply given if the rules ask for a direction, and asked counts those questions, so a
    // test can tell a reply that was used from one that was never requested.
    std::optional<FocusMove> Type(int c, int r, const std::string& utf8, char answer = 'H') {
        // A one-byte string goes through unchanged, which lets tests send "\b" or "\r"; a Cyrillic
        // letter is two bytes in UTF-8 and is turned into its single CP1251 byte.
        char byte = utf8.size() == 1 ? utf8[0] : W(utf8)[0];
        return CellKeyPress(doc, game, c, r, byte, [&] {
            ++asked;
            return answer;
        });
    }
    int asked = 0;
};

}  // namespace

TEST(GameLoad, ExportedProjectGivesEmptyBoxesExactlyOnTheCells) {
    Fixture f;
    LoadedGame g = ReadGame(f.Exported());
    EXPECT_FALSE(g.HasUnfilled);
    // Three cells in row 1 and two each in rows 2 and 3.
    EXPECT_EQ(g.Boxes.Count(), 7);
    const char* solution[3] = {"КОТ0", "ИН00", "ТЫ00"};
    for (int r = 1; r <= 3; ++r) {
        std::string row = W(solution[r - 1]);
        for (int c = 1; c <= 4; ++c) {
            SCOPED_TRACE(std::to_string(c) + "," + std::to_string(r));
            // The grids are indexed by column first and from 1, while row is a string counted from
            // 0: cell (3,1) is row[2], Т.
            EXPECT_EQ(g.Board.LetterGrid[c][r], row[c - 1]);
            EXPECT_EQ(g.Boxes.Exists[c][r], row[c - 1] != NoCell);
            EXPECT_EQ(g.Boxes.Text[c][r], 0);
        }
    }
    // The CRLF in the file arrives as a single LF.
    EXPECT_EQ(g.QuestionText, W("Вопросы\n1. Зверь"));
    // КОТ and КИТ from the shared start, ОН down and ТЫ across.
    EXPECT_EQ(g.Board.SlotCount, 4);
}

// With the marker True a cell takes three bytes: a space, the solution and the typed byte, where
// '#' stands for nothing typed. " Иа" is therefore solution И with а typed into it.
TEST(GameLoad, ResultFileRestoresTypedLettersAndUnfilledCells) {
    Fixture f;
    // (1,1) typed right, (3,1) nothing, (1,2) a small letter, (1,3) unfilled in the project, (2,3) a full stop.
    LoadedGame g = ReadGame(f.Project("True", " КК ОО Т# 0#\r\n Иа НХ 0# 0#\r\n @Т Ы. 0# 0#"));
    EXPECT_TRUE(g.HasUnfilled);
    EXPECT_EQ(g.Board.LetterGrid[1][3], UnfilledMark);
    EXPECT_EQ(g.Boxes.Text[1][1], W("К")[0]);
    EXPECT_EQ(g.Boxes.Text[3][1], 0);
    // The file holds a small а, but the box gets the capital, the same form that typing leaves.
    EXPECT_EQ(g.Boxes.Text[1][2], W("А")[0]);
    // Wrong letters are restored as well: the solution here is Н.
    EXPECT_EQ(g.Boxes.Text[2][2], W("Х")[0]);
    EXPECT_EQ(g.Boxes.Text[1][3], W("Т")[0]);
    EXPECT_EQ(g.Boxes.Text[2][3], '.');
    EXPECT_FALSE(g.Boxes.Exists[4][1]);
}

TEST(GameLoad, AnyMarkerOtherThanFalseMeansThreeByteCells) {
    Fixture f;
    // The marker is case-sensitive: "false" selects the three-byte form, so " КК" gives solution К
    // and typed К.
    LoadedGame g = ReadGame(f.Project("false", " КК О# Т# 0#\r\n И# Н# 0# 0#\r\n Т# Ы# 0# 0#"));
    EXPECT_EQ(g.Boxes.Text[1][1], W("К")[0]);
    // Text after "False" does not change the format. These rows have two-byte cells, 8 bytes for
    // four columns where the three-byte form would need 12, and they still load.
    LoadedGame h = ReadGame(f.Project("FalseX", " К О Т 0\r\n И Н 0 0\r\n Т Ы 0 0"));
    EXPECT_EQ(h.Board.LetterGrid[3][1], W("Т")[0]);
}

TEST(GameLoad, FilesThatDoNotFitTheTemplateAreRefused) {
    struct Case {
        const char* name;
        std::string rows;
        const char* words;  // part of the message
    } cases[] = {
        {"too few rows", " К О Т 0\r\n И Н 0 0", "строк сетки 2"},
        {"short row", " К О Т 0\r\n И Н 0\r\n Т Ы 0 0", "в строке 4 меньше 4 клеток"},
        {"letter where there is no cell", " К О Т Ж\r\n И Н 0 0\r\n Т Ы 0 0", "стоит буква"},
        {"no cell where there is one", " К О 0 0\r\n И Н 0 0\r\n Т Ы 0 0", "нет клетки"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        std::string path = f.Project("False", c.rows);
        std::string message = testing_support::ErrorOf([&] { ReadGame(path); });
        EXPECT_NE(message.find(c.words), std::string::npos) << message;
        EXPECT_NE(message.find(path), std::string::npos) << message;
    }
    Fixture f;
    std::string path = f.Exported();
    std::filesystem::remove(f.shab);
    EXPECT_NE(testing_support::ErrorOf([&] { ReadGame(path); }).find("не удалось прочитать шаблон"), std::string::npos);
    // The template is put back so that the missing question file is the one remaining reason to
    // refuse the project.
    f.dir.File("t.shab", kTemplate);
    std::filesystem::remove(f.dir.Path("Question.rtf"));
    EXPECT_NE(testing_support::ErrorOf([&] { ReadGame(path); }).find("Question.rtf"), std::string::npos);
}

TEST(GameLoad, InstallSetsGameModeAndTheCommandStates) {
    Playing p;
    // Switched on first, so that the checks below show InstallGame turning them off rather than
    // finding them off already.
    p.doc.States.Save = p.doc.States.New = p.doc.States.miSaveResult = true;
    InstallGame(p.doc, p.game, ReadGame(p.f.Exported()), "/x/g.cpr");
    EXPECT_EQ(p.doc.GamePath, "/x/g.cpr");
    EXPECT_EQ(p.game.TypingDirection, ' ');
    EXPECT_EQ(p.doc.QuestionLines, (std::vector<std::string>{W("Вопросы"), W("1. Зверь")}));
    EXPECT_TRUE(p.doc.States.miTestGame);
    EXPECT_FALSE(p.doc.States.New || p.doc.States.Save || p.doc.States.miSaveResult || p.doc.States.miExport);

    // Declining still records the new path, but leaves no boxes, a board without cells and the
    // default command states, so nothing of the earlier game stays playable.
    DeclineGame(p.doc, p.game, {W("Заголовок")}, "/x/h.cpr");
    EXPECT_EQ(p.doc.GamePath, "/x/h.cpr");
    EXPECT_EQ(p.game.Boxes.Count(), 0);
    EXPECT_EQ(p.doc.Board.LetterGrid[1][1], NoCell);
    EXPECT_EQ(p.doc.States, CommandStates{});
}

TEST(GameTyping, KeyRuleForSingleBytes) {
    struct Case {
        const char* name;
        std::string typed;  // UTF-8 or one raw byte
        char expected;      // box text afterwards (it held nothing)
        bool unsaved;
    } cases[] = {
        {"small letter", "а", W("А")[0], true},
        {"capital", "Я", W("Я")[0], true},
        {"small ё", "ё", 0, false},
        {"capital Ё", "Ё", 0, false},
        {"digit", "7", 0, false},
        {"Latin", "a", 0, false},
        {"backspace", "\b", 0, false},
        {"comma", ",", 0, false},
        {"full stop in an empty box", ".", '.', true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Playing p;
        // (2,3) is the last cell of ТЫ and has no box to the right or below, so neither a
        // direction question nor a focus move plays a part in these cases.
        p.Type(2, 3, c.typed);
        EXPECT_EQ(p.Text(2, 3), c.expected);
        EXPECT_EQ(GameUnsaved(p.doc.States), c.unsaved);
    }
}

TEST(GameTyping, LetterReplacesTheTextAndFullStopEmptiesIt) {
    Playing p;
    p.Type(2, 3, "б");
    p.Type(2, 3, "в");
    EXPECT_EQ(p.Text(2, 3), W("В")[0]);
    p.Type(2, 3, ".");
    // The full stop is stored as a character of its own. It is not the 0 of a box that was never
    // typed in, and the result file keeps the two apart as '.' and '#'.
    EXPECT_EQ(p.Text(2, 3), '.');
}

TEST(GameTyping, FocusWalksAlongAWordAndStopsAtItsLastCell) {
    Playing p;
    // (1,3) has a box to its right and none below, so the direction is forced and TypingDirection
    // changes from ' ' to 'H' without a question.
    EXPECT_EQ(p.Type(1, 3, "т"), (FocusMove{2, 3}));
    EXPECT_EQ(p.game.TypingDirection, 'H');
    EXPECT_EQ(p.Type(2, 3, "ы"), std::nullopt);
    // The end of the top word: no cell to the right or below.
    EXPECT_EQ(p.Type(3, 1, "т"), std::nullopt);
    // A key that cannot move the focus leaves the direction from the earlier move in place.
    EXPECT_EQ(p.game.TypingDirection, 'H');
    EXPECT_EQ(p.asked, 0);
}

TEST(GameTyping, CrossingFollowsTypingDirectionAndDoubleStartAsksEveryTime) {
    Playing p;
    // (2,1) has boxes right and below; a space counts as downward.
    EXPECT_EQ(p.Type(2, 1, "о"), (FocusMove{2, 2}));
    EXPECT_EQ(p.game.TypingDirection, 'V');
    p.game.TypingDirection = 'H';
    // The same key in the same box now goes right: where both ways are open and no double start is
    // involved, TypingDirection decides.
    EXPECT_EQ(p.Type(2, 1, "о"), (FocusMove{3, 1}));

    // (1,1) starts both КОТ and КИТ, so the question is asked although TypingDirection is already
    // 'H', and the reply replaces that value.
    EXPECT_EQ(p.Type(1, 1, "к", 'V'), (FocusMove{1, 2}));
    EXPECT_EQ(p.game.TypingDirection, 'V');
    EXPECT_EQ(p.Type(1, 1, "к", 'H'), (FocusMove{2, 1}));
    EXPECT_EQ(p.game.TypingDirection, 'H');
    EXPECT_EQ(p.Type(1, 1, "к", 0), (FocusMove{1, 2})) << "no choice means down";
    EXPECT_EQ(p.asked, 3);
    EXPECT_EQ(p.Text(1, 1), W("К")[0]);
}

TEST(GameTyping, EnterMovesOnlyFromAFilledBoxAndChangesNothing) {
    Playing p;
    EXPECT_EQ(p.Type(2, 1, "\r"), std::nullopt) << "empty box";
    // Set directly instead of typed: typing О here would turn TypingDirection to 'V' and mark the
    // game unsaved, and both would spoil the checks that follow.
    p.game.Boxes.Text[2][1] = W("О")[0];
    EXPECT_EQ(p.Type(2, 1, "\r"), (FocusMove{2, 2})) << "space: down";
    p.game.TypingDirection = 'H';
    EXPECT_EQ(p.Type(2, 1, "\r"), (FocusMove{3, 1}));
    p.game.Boxes.Text[2][3] = W("Ы")[0];
    EXPECT_EQ(p.Type(2, 3, "\r"), std::nullopt) << "'H' with no box to the right does not go down";
    EXPECT_FALSE(GameUnsaved(p.doc.States));
    EXPECT_EQ(p.Text(2, 1), W("О")[0]);
    EXPECT_EQ(p.asked, 0);
}

TEST(GameTyping, ArrowsMoveToNeighbouringBoxesOnly) {
    Playing p;
    struct Case {
        int c, r;
        ArrowKey key;
        std::optional<FocusMove> to;
    } cases[] = {
        {2, 2, ArrowKey::Left, FocusMove{1, 2}}, {2, 2, ArrowKey::Up, FocusMove{2, 1}},
        {2, 2, ArrowKey::Down, FocusMove{2, 3}}, {2, 2, ArrowKey::Right, std::nullopt},  // no cell at (3,2)
        {1, 1, ArrowKey::Left, std::nullopt},    {1, 1, ArrowKey::Up, std::nullopt},     // grid edge
        {2, 3, ArrowKey::Down, std::nullopt},    {3, 1, ArrowKey::Right, std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(CellKeyDown(p.doc, p.game, c.c, c.r, c.key), c.to) << c.c << "," << c.r;
    p.game.TypingDirection = 'V';
    // Moving sideways with an arrow does not turn the typing direction; the next letter at a
    // crossing still follows 'V'.
    CellKeyDown(p.doc, p.game, 2, 2, ArrowKey::Left);
    EXPECT_EQ(p.game.TypingDirection, 'V');
}

TEST(GameTyping, PastedTextLeavesOneAcceptedLetter) {
    struct Case {
        const char* name;
        std::string before, pasted;
        char after;
        bool unsaved;
    } cases[] = {
        {"word", "", "кот", W("Т")[0], true},
        {"letter after the old one", "А", "Аб", W("Б")[0], true},
        {"nothing acceptable pasted after it", "А", "А12x", W("А")[0], false},
        {"Latin only", "", "abc", 0, false},
        {"cleared", "А", "", 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Playing p;
        p.game.Boxes.Text[1][2] = c.before.empty() ? 0 : W(c.before)[0];
        // The function gets the whole text of the box after the edit, old letter included. The
        // last acceptable letter wins: "кот" leaves Т and "Аб" leaves Б. In "А12x" that is the old
        // А, so nothing changed and nothing needs saving.
        CellTextEdited(p.doc, p.game, 1, 2, W(c.pasted));
        EXPECT_EQ(p.Text(1, 2), c.after);
        EXPECT_EQ(GameUnsaved(p.doc.States), c.unsaved);
    }
}

// The order matters where two rules apply: an empty box is yellow whatever the solution, and a
// letter over an unfilled cell is yellow too, since there is nothing to compare it with. After
// that a match is green and anything else, a full stop included, is red.
TEST(GameTest, ColoursFollowTheRulesInOrder) {
    const char K = W("К")[0], B = W("Б")[0];
    struct Case {
        char typed, solution;
        TestColour colour;
    } cases[] = {
        {0, K, TestColour::Yellow},   {0, UnfilledMark, TestColour::Yellow}, {K, K, TestColour::Green},
        {B, K, TestColour::Red},      {B, UnfilledMark, TestColour::Yellow}, {'.', K, TestColour::Red},
        {'.', UnfilledMark, TestColour::Yellow},
    };
    // The typed byte is printed as a number because a lone CP1251 letter is not valid UTF-8 in the
    // test output.
    for (const Case& c : cases) EXPECT_EQ(CellTestColour(c.typed, c.solution), c.colour) << int(c.typed);

    Playing p;
    p.game.Boxes.Text[1][1] = K;
    p.game.Boxes.Text[2][1] = B;
    Grid<TestColour> colours = TestGame(p.doc.Board, p.game.Boxes);
    EXPECT_EQ(colours[1][1], TestColour::Green);
    EXPECT_EQ(colours[2][1], TestColour::Red);
    EXPECT_EQ(colours[3][1], TestColour::Yellow);
    // (4,1) has no box, which differs from the yellow of an empty one.
    EXPECT_EQ(colours[4][1], TestColour::White);
    EXPECT_EQ(ColourValue(TestColour::Green).G, 128);
}

TEST(GameResult, SavedBytesReloadAndSaveAgainTheSame) {
    Playing p;
    p.Type(1, 3, "т");
    p.Type(2, 3, ".");
    p.Type(1, 2, "ж");
    const std::string path = p.doc.GamePath;
    SaveGameResult(p.doc, p.game);
    EXPECT_FALSE(GameUnsaved(p.doc.States));
    const std::string first = ReadFileBytes(path);
    // The project was loaded in the two-byte form and is saved in the three-byte one. Row 2 shows
    // typed ж as "ИЖ", row 3 shows Т and the full stop, and positions without a cell are written
    // "0#". No line break follows the last row.
    EXPECT_EQ(first, W(p.f.shab + "\r\nTrue\r\n К# О# Т# 0#\r\n ИЖ Н# 0# 0#\r\n ТТ Ы. 0# 0#"));
    // This save meets a file already in the three-byte form, so it checks that saving does not
    // depend on the form found on disk.
    SaveGameResult(p.doc, p.game);
    EXPECT_EQ(ReadFileBytes(path), first);

    Crossword doc2;
    Game game2;
    InstallGame(doc2, game2, ReadGame(path), path);
    EXPECT_EQ(game2.Boxes.Text, p.game.Boxes.Text);
    EXPECT_EQ(game2.Boxes.Exists, p.game.Boxes.Exists);
    SaveGameResult(doc2, game2);
    EXPECT_EQ(ReadFileBytes(path), first);
}

TEST(GameResult, UnfilledCellsKeepTheirMark) {
    Fixture f;
    Crossword doc;
    Game game;
    std::string path = f.Project("False", " @ О Т 0\r\n @ Н 0 0\r\n Т Ы 0 0");
    InstallGame(doc, game, ReadGame(path), path);
    // я is byte 0xFF in CP1251, the last of the letter range and negative where char is signed,
    // which makes it a good probe for range checks. The callback is needed because (1,1) is a
    // double start.
    CellKeyPress(doc, game, 1, 1, W("я")[0], [] { return 'H'; });
    SaveGameResult(doc, game);
    // The typed letter goes into the third byte only. The '@' stays as the solution, so the cell
    // remains unfilled after a reload.
    EXPECT_EQ(ReadFileBytes(path), W(f.shab + "\r\nTrue\r\n @Я О# Т# 0#\r\n @# Н# 0# 0#\r\n Т# Ы# 0# 0#"));
}

TEST(GameResult, FailedWriteIntoAMissingFolderIsReported) {
    Playing p;
    p.Type(1, 3, "т");
    p.doc.GamePath = p.f.dir.Path("gone/g.cpr");
    EXPECT_EQ(testing_support::ErrorOf([&] { SaveGameResult(p.doc, p.game); }),
              "Не удалось получить доступ к файлу\r" + p.doc.GamePath + "!!!");
    // A failed save must leave the game marked unsaved, or the typed letters could be dropped
    // without a warning.
    EXPECT_TRUE(GameUnsaved(p.doc.States));
}

TEST(GameResult, VanishedFileIsWrittenWithTheTemplateLineItWasLoadedWith) {
    Playing p;
    std::filesystem::remove(p.doc.GamePath);
    SaveGameResult(p.doc, p.game);
    // The 6 extra bytes are the CRLF and "True" that follow the template path.
    EXPECT_EQ(ReadFileBytes(p.doc.GamePath).substr(0, p.f.shab.size() + 6), p.f.shab + "\r\nTrue");
    EXPECT_NO_THROW(ReadGame(p.doc.GamePath));
}

// With mapping on, the position of a Latin key decides and not its character: "a" on code 24 gives
// й just as "q" does, and "." gives ю on code 60 but '.' on 61. Cyrillic text passes straight
// through. Text that is not exactly one CP1251 character gives no byte.
TEST(GameKeys, TextAndPhysicalKeysGiveCp1251Bytes) {
    struct Case {
        const char* name;
        std::string text;
        uint32_t scanCode;
        bool latin;
        std::optional<char> byte;
    } cases[] = {
        {"Russian layout", "ж", 47, true, W("ж")[0]},
        {"Russian layout, mapping off", "Ж", 47, false, W("Ж")[0]},
        {"q key", "q", 24, true, W("й")[0]},
        {"shifted q key", "Q", 24, true, W("Й")[0]},
        {"semicolon key", ";", 47, true, W("ж")[0]},
        {"full stop key", ".", 60, true, W("ю")[0]},
        {"slash key", "/", 61, true, '.'},
        {"shifted slash key", "?", 61, true, ','},
        {"full stop of the Russian layout", ".", 61, true, '.'},
        {"comma of the Russian layout", ",", 61, true, ','},
        {"comma key of a Latin layout", ",", 59, true, W("б")[0]},
        {"letter of another Latin layout", "a", 24, true, W("й")[0]},
        {"Latin key outside the letter block", "q", 10, true, 'q'},
        {"grave key", "`", 49, true, W("ё")[0]},
        {"mapping off", "q", 24, false, 'q'},
        {"digit", "1", 10, true, '1'},
        {"Enter", "\r", 36, true, '\r'},
        {"no CP1251 form", "é", 0, true, std::nullopt},
        {"two characters", "ab", 0, true, std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(GameKeyByte(c.text, c.scanCode, c.latin), c.byte) << c.name;
    // Every key of the letter block gives a letter the key rule accepts, except Ё.
    int letters = 0;
    // In CP1251 the small letters а to я fill 0xE0 to 0xFF, which is 32 values; ё lies outside at
    // 0xB8 and is not counted. The cast matters because these bytes are negative where char is
    // signed.
    for (uint32_t code = 0; code < 256; ++code)
        if (static_cast<unsigned char>(RussianCharOfKey(code, false)) >= 0xE0) ++letters;
    EXPECT_EQ(letters, 32);
}
