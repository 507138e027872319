// The game's rules: loading a project as a puzzle, typing, moving, testing
// and writing the result.
#include "core/game.h"

#include <array>

#include "core/cp1251.h"
#include "core/error.h"
#include "core/files.h"
#include "core/question_text.h"

namespace core {

namespace {

constexpr char Enter = 13;
constexpr char FullStop = '.';

// The cast matters: where char is signed, CP1251 letters are negative and the comparison would
// fail for all of them.
bool isLetter(char c) { return static_cast<unsigned char>(c) >= 0xC0; }

// With an empty folder the plain name stays relative; adding the slash would make it a path from
// the root.
std::string joinPath(const std::string& folder, const char* name) {
    if (folder.empty()) return name;
    return folder + "/" + name;
}

// The box a move lands in, if one is there.
std::optional<FocusMove> boxAt(const Crossword& doc, const Game& game, int c, int r) {
    // Callers pass neighbours such as c - 1 or r + 1 without checking them, so the edges of the
    // board rest on Has alone.
    if (!game.Boxes.Has(doc.Board, c, r)) return std::nullopt;
    return FocusMove{c, r};
}

// The byte that typing enters for a character, or 0 when it is swallowed.
char typedEntry(char c) {
    if (c == FullStop) return c;
    if (isLetter(c)) return UpperCp1251(c);
    return 0;
}

}  // namespace

int GameBoxes::Count() const {
    int n = 0;
    for (const auto& column : Exists)
        for (bool b : column) n += b;
    return n;
}

char UpperCp1251(char c) {
    const unsigned char u = static_cast<unsigned char>(c);
    // Both ranges lie 0x20 above their capitals: 'a' (0x61) becomes 'A' (0x41), and 0xE0 becomes
    // 0xC0. The letter in the next test lies outside this pattern and needs its own line.
    if ((u >= 'a' && u <= 'z') || u >= 0xE0) return static_cast<char>(u - 0x20);
    if (u == 0xB8) return '\xA8';  // ё
    return c;
}

// The reverse of what FormatGameResult writes: the NothingTyped mark becomes an empty box, which
// is 0 in memory.
char RestoredBoxText(char typed) { return typed == NothingTyped ? 0 : UpperCp1251(typed); }

// Builds the whole game apart from the open one. Any failure throws before InstallGame is called,
// so the game on screen is not touched by a file that cannot be loaded.
LoadedGame ReadGame(const std::string& path) {
    LoadedGame g;
    g.File = ParseProjectFile(ReadFileBytes(path, ProjectFileLimit), path);
    try {
        g.Board.ReadTemplate(g.File.TemplatePath);
    } catch (const Error& e) {
        // The template's own error would not say which project named it, so it is wrapped with the
        // project path and keeps the original text at the end.
        throw Error("Файл проекта " + path + ": не удалось прочитать шаблон " + g.File.TemplatePath +
                    ", указанный в первой строке.\n" + e.what());
    }
    // The grid is checked against the template first, because the loop below reads a file cell for
    // every row and column of the board.
    CheckProjectGrid(g.File, g.Board, path);
    g.QuestionText = ReadQuestionFile(joinPath(FolderPart(path), QuestionFileName));

    g.Board.DeriveSlots();
    g.Board.SortSlots();
    // Files with two-byte cells start with empty boxes; from the others the typed letters are
    // taken up again.
    const bool restore = !g.File.TwoByteCells();
    for (int r = 1; r <= g.Board.RowCount; ++r) {
        for (int c = 1; c <= g.Board.ColCount; ++c) {
            const char s = g.File.Cell(c, r);
            // Written even for NoCell, so the letter grid holds the solution for every cell; only
            // the box is skipped.
            g.Board.LetterGrid[c][r] = s;
            if (s == NoCell) continue;
            if (s == UnfilledMark) g.HasUnfilled = true;
            g.Boxes.Exists[c][r] = true;
            g.Boxes.Text[c][r] = restore ? RestoredBoxText(g.File.Typed(c, r)) : 0;
        }
    }
    return g;
}

void InstallGame(Crossword& doc, Game& game, LoadedGame&& loaded, const std::string& path) {
    // The board is moved first because the count of horizontal starts below is taken from the
    // document's board, not from the loaded one.
    doc.Board = std::move(loaded.Board);
    doc.GamePath = path;
    doc.QuestionLines = SplitLines(loaded.QuestionText);
    doc.HorizontalQuestionCount = CountHorizontalStarts(doc.Board);
    game.Boxes = loaded.Boxes;
    game.TypingDirection = ' ';
    // Kept as CP1251 bytes; SaveGameResult writes it back when the file can no longer be read.
    game.LoadedFirstLine = cp1251::fromUtf8(loaded.File.TemplatePath);
    ApplyCommandEvent(doc.States, CommandEvent::GameLoaded, !doc.ImportedProjectPath.empty());
}

// Leaves an empty board with the header lines as its only questions. The path is still stored,
// while boxes, typing direction and first line return to their defaults.
void DeclineGame(Crossword& doc, Game& game, std::vector<std::string> headerLines, const std::string& path) {
    doc.Board.ClearBoard();
    doc.GamePath = path;
    doc.QuestionLines = std::move(headerLines);
    doc.HorizontalQuestionCount = 0;
    game = Game{};
    ApplyCommandEvent(doc.States, CommandEvent::GameLoadDeclined, !doc.ImportedProjectPath.empty());
}

// Enters one typed character and returns the box to move to, or nothing when the focus stays. The
// typing direction is remembered in game, so a word can be typed on through its crossings.
std::optional<FocusMove> CellKeyPress(Crossword& doc, Game& game, int c, int r, char typed,
                                      const std::function<char()>& askDirection) {
    if (!game.Boxes.Has(doc.Board, c, r)) return std::nullopt;
    char& text = game.Boxes.Text[c][r];
    const auto right = boxAt(doc, game, c + 1, r);
    const auto below = boxAt(doc, game, c, r + 1);
    const bool imported = !doc.ImportedProjectPath.empty();

    if (typed == Enter) {
        // Enter moves on only from a filled box, and only in the current direction: going right
        // with no box there, it does not turn down.
        if (text == 0) return std::nullopt;
        return game.TypingDirection == 'H' ? right : below;
    }
    if (typed == FullStop) {
        // The box's content changes unless it already held "."; either way
        // the result on disk differs from an empty box, so it counts as a change.
        text = FullStop;
        ApplyCommandEvent(doc.States, CommandEvent::GameLetterChanged, imported);
        return std::nullopt;
    }
    const char entry = typedEntry(typed);
    if (entry == 0) return std::nullopt;

    // The box is emptied before askDirection may run and gets its letter only at the end, so
    // during that call it reads as empty.
    text = 0;
    std::optional<FocusMove> next;
    if (right && below) {
        bool goRight;
        // Only cells with a code above 40 ask, and only when both ways are open. Elsewhere the
        // current direction decides, and the blank direction of a fresh game counts as down.
        if (doc.Board.CodeGrid[c][r] > 40) goRight = askDirection() == 'H';
        else goRight = game.TypingDirection == 'H';
        next = goRight ? right : below;
        game.TypingDirection = goRight ? 'H' : 'V';
    } else if (right) {
        // With a single way on, that way also becomes the typing direction, so the next fork
        // continues along it. With no way on, the direction stays as it was.
        next = right;
        game.TypingDirection = 'H';
    } else if (below) {
        next = below;
        game.TypingDirection = 'V';
    }
    ApplyCommandEvent(doc.States, CommandEvent::GameLetterChanged, imported);
    text = entry;
    return next;
}

// Only looks up the neighbour: the arrows leave the typing direction alone and do not skip over
// gaps.
std::optional<FocusMove> CellKeyDown(const Crossword& doc, const Game& game, int c, int r, ArrowKey key) {
    switch (key) {
        case ArrowKey::Left: return boxAt(doc, game, c - 1, r);
        case ArrowKey::Up: return boxAt(doc, game, c, r - 1);
        case ArrowKey::Right: return boxAt(doc, game, c + 1, r);
        case ArrowKey::Down: return boxAt(doc, game, c, r + 1);
    }
    return std::nullopt;
}

void CellTextEdited(Crossword& doc, Game& game, int c, int r, std::string_view newText) {
    if (!game.Boxes.Has(doc.Board, c, r)) return;
    char& text = game.Boxes.Text[c][r];
    // Cleared text empties the box; otherwise the last character that typing accepts wins. If none
    // is accepted, the old content stays and no change is reported.
    char kept = newText.empty() ? 0 : text;
    for (char ch : newText)
        if (char e = typedEntry(ch)) kept = e;
    if (kept == text) return;
    text = kept;
    ApplyCommandEvent(doc.States, CommandEvent::GameLetterChanged, !doc.ImportedProjectPath.empty());
}

Rgb ColourValue(TestColour colour) {
    switch (colour) {
        case TestColour::Green: return {0, 128, 0};
        case TestColour::Red: return {255, 0, 0};
        case TestColour::Yellow: return {255, 255, 0};
        case TestColour::White: break;
    }
    return {255, 255, 255};
}

// Later tests override earlier ones, so their order matters. An empty box is yellow and not red,
// and a match is green even when the solution is the unfilled mark.
TestColour CellTestColour(char typed, char solution) {
    TestColour colour = TestColour::White;
    if (typed != 0 && typed != solution) colour = TestColour::Red;
    if (typed == 0 || solution == UnfilledMark) colour = TestColour::Yellow;
    if (typed == solution) colour = TestColour::Green;
    return colour;
}

Grid<TestColour> TestGame(const Board& board, const GameBoxes& boxes) {
    // Cells without a box stay white, since only boxes are judged.
    Grid<TestColour> colours;
    for (auto& column : colours) column.fill(TestColour::White);
    for (int r = 1; r <= board.RowCount; ++r)
        for (int c = 1; c <= board.ColCount; ++c)
            if (boxes.Has(board, c, r)) colours[c][r] = CellTestColour(boxes.Text[c][r], board.LetterGrid[c][r]);
    return colours;
}

std::string FormatGameResult(const Board& board, const GameBoxes& boxes, std::string_view firstLine) {
    Grid<char> typed{};
    for (int r = 1; r <= board.RowCount; ++r)
        for (int c = 1; c <= board.ColCount; ++c)
            if (boxes.Has(board, c, r)) typed[c][r] = boxes.Text[c][r] == 0 ? NothingTyped : boxes.Text[c][r];
    return FormatResultFile(board, firstLine, typed);
}

std::string SaveResultFailedMessage(const std::string& gamePath) {
    return "Не удалось получить доступ к файлу\r" + gamePath + "!!!";
}

void SaveGameResult(Crossword& doc, const Game& game) {
    std::string firstLine = game.LoadedFirstLine;
    try {
        // The first line is read again from the file, so a change made to it since loading
        // survives the save.
        std::vector<std::string> lines = SplitLines(ReadFileBytes(doc.GamePath, ProjectFileLimit));
        firstLine = lines.empty() ? std::string() : lines[0];
    } catch (const Error&) {
        // The file vanished or cannot be read: keep the template line it was loaded with.
    }
    try {
        WriteFileAtomic(doc.GamePath, FormatGameResult(doc.Board, game.Boxes, firstLine));
    } catch (const Error&) {
        // Thrown before the event below, so after a failed save the command states do not count
        // the result as saved.
        throw Error(SaveResultFailedMessage(doc.GamePath));
    }
    ApplyCommandEvent(doc.States, CommandEvent::GameResultSaved, !doc.ImportedProjectPath.empty());
}

std::optional<char> KeyTextByte(std::string_view utf8) {
    // Key text counts only if it is exactly one CP1251 byte. Empty text, several characters and
    // characters outside the code page give nothing.
    std::optional<std::string> bytes = cp1251::tryFromUtf8(utf8);
    if (!bytes || bytes->size() != 1) return std::nullopt;
    return (*bytes)[0];
}

char RussianCharOfKey(uint32_t nativeScanCode, bool shifted) {
    // X keycodes of the three letter rows and the keys beside them, with the
    // upper-case CP1251 letters the Russian layout puts on them.
    struct KeyLetter {
        uint32_t code;
        unsigned char upper;
    };
    static constexpr std::array<KeyLetter, 33> keys{{
        {24, 0xC9}, {25, 0xD6}, {26, 0xD3}, {27, 0xCA}, {28, 0xC5}, {29, 0xCD},  // Й Ц У К Е Н
        {30, 0xC3}, {31, 0xD8}, {32, 0xD9}, {33, 0xC7}, {34, 0xD5}, {35, 0xDA},  // Г Ш Щ З Х Ъ
        {38, 0xD4}, {39, 0xDB}, {40, 0xC2}, {41, 0xC0}, {42, 0xCF}, {43, 0xD0},  // Ф Ы В А П Р
        {44, 0xCE}, {45, 0xCB}, {46, 0xC4}, {47, 0xC6}, {48, 0xDD},              // О Л Д Ж Э
        {52, 0xDF}, {53, 0xD7}, {54, 0xD1}, {55, 0xCC}, {56, 0xC8}, {57, 0xD2},  // Я Ч С М И Т
        {58, 0xDC}, {59, 0xC1}, {60, 0xDE},                                      // Ь Б Ю
        {49, 0xA8},                                                              // Ё
    }};
    // This key carries marks and not a letter, so it has no upper-case byte for the table and is
    // handled first.
    if (nativeScanCode == 61) return shifted ? ',' : '.';
    for (const KeyLetter& k : keys) {
        if (k.code != nativeScanCode) continue;
        // Lower case lies 0x20 higher: key 24 gives 0xC9, or 0xE9 without Shift. 0xA8 is the
        // exception, since adding 0x20 would give 0xC8, a different letter.
        if (!shifted) return static_cast<char>(k.upper == 0xA8 ? 0xB8 : k.upper + 0x20);
        return static_cast<char>(k.upper);
    }
    return 0;
}

// Turns a key press into the byte for CellKeyPress. With latinTyping the place of the key decides;
// whatever is not matched falls through to the plain text.
std::optional<char> GameKeyByte(std::string_view utf8Text, uint32_t nativeScanCode, bool latinTyping) {
    if (latinTyping && utf8Text.size() == 1) {
        const char ch = utf8Text[0];
        // Any Latin layout: a letter key gives the letter of its place.
        const bool lower = ch >= 'a' && ch <= 'z', upper = ch >= 'A' && ch <= 'Z';
        // The case comes from the character and not from the Shift key, so Caps Lock works as
        // well.
        if (lower || upper) {
            if (char mapped = RussianCharOfKey(nativeScanCode, upper)) return mapped;
        }
        // The punctuation keys of the letter block are taken only with the
        // marks a Latin layout puts on them: the Russian layout's own "." and
        // "," on the slash key stay what they are.
        struct PunctuationKey {
            uint32_t code;
            char plain, shifted;
        };
        static constexpr PunctuationKey keys[] = {{34, '[', '{'}, {35, ']', '}'}, {47, ';', ':'}, {48, '\'', '"'},
                                                  {49, '`', '~'}, {59, ',', '<'}, {60, '.', '>'}, {61, '/', '?'}};
        // The mark must match as well as the key: "." from key 60 gives the letter of that place,
        // while "." from key 61 is not in its row and passes through as a full stop.
        for (const PunctuationKey& k : keys)
            if (k.code == nativeScanCode && (ch == k.plain || ch == k.shifted))
                return RussianCharOfKey(nativeScanCode, ch == k.shifted);
    }
    return KeyTextByte(utf8Text);
}

}  // namespace core
