// Checks the data shipped in the program folder: the seven word base
// sections, the question header, the help text and the sample templates.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/board.h"
#include "core/cp1251.h"
#include "core/error.h"
#include "core/files.h"
#include "core/fill.h"
#include "core/section.h"
#include "core/template_file.h"

namespace {

const std::string Data = std::string(TAVRIMO_DATA) + "/";

// The least each section must hold: answers per length 2..9 and in all.
struct SectionMinimum {
    const char* File;
    std::array<int, core::MaxAnswerLength + 1> PerLength;  // indexed by length
    int Total;
};

// clang-format off
const SectionMinimum Minimums[] = {
    //                      lengths: 2   3    4     5     6     7     8     9
    {"General.bs",    {0, 0, 60, 700, 1800, 2200, 2300, 2600, 2150, 1750}, 15000},
    {"Scien_Tech.bs", {0, 0,  1, 120,  250,    1,    1,    1,    1,    1},  1500},
    {"Nature_Man.bs", {0, 0,  1, 120,  250,    1,    1,    1,    1,    1},  1500},
    {"History.bs",    {0, 0,  1, 120,  250,    1,    1,    1,    1,    1},  1500},
    {"Art.bs",        {0, 0,  1, 120,  250,    1,    1,    1,    1,    1},  1500},
    {"Ver_Port.bs",   {0, 0,  1, 120,  250,    1,    1,    1,    1,    1},  1500},
    {"Child.bs",      {0, 0,  1, 120,  250,    1,    1,    1,    1,    1},  1500},
};
// clang-format on

void PrintTo(const SectionMinimum& m, std::ostream* os) { *os << m.File; }

std::string SectionName(const testing::TestParamInfo<SectionMinimum>& info) {
    std::string name = info.param.File;
    return name.substr(0, name.find('.'));
}

// Line ends: CR LF only, and whether the file ends with one.
void ExpectCrLfOnly(const std::string& bytes, const std::string& what) {
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\n') {
            ASSERT_TRUE(i > 0 && bytes[i - 1] == '\r') << what << ": lone LF at byte " << i;
        }
        if (bytes[i] == '\r') {
            ASSERT_TRUE(i + 1 < bytes.size() && bytes[i + 1] == '\n') << what << ": lone CR at byte " << i;
        }
    }
}

bool IsCapitalCyrillic(unsigned char c) { return c >= 0xC0 && c <= 0xDF; }

class SectionData : public testing::TestWithParam<SectionMinimum> {};

TEST_P(SectionData, IsWellFormed) {
    const std::string path = Data + "Base/" + GetParam().File;
    const std::string bytes = core::ReadFileBytes(path);
    ExpectCrLfOnly(bytes, path);
    ASSERT_FALSE(bytes.ends_with("\r\n")) << path << " ends with a line break";

    core::Section section;
    ASSERT_NO_THROW(section = core::ReadSection(path));

    int faults = 0;
    auto fault = [&](size_t i, const std::string& why) {
        if (++faults <= 20) ADD_FAILURE() << path << " line " << i + 4 << ": " << why;
    };
    for (int len = core::MinAnswerLength; len <= core::MaxAnswerLength; ++len) {
        const auto& group = section.Index[len];
        std::string previous;
        for (int32_t i = group.Start; i < group.Start + group.Count; ++i) {
            const std::string line(section.WordBase[i]);
            const size_t tab = line.find('\t');
            if (tab == std::string::npos || line.compare(tab, 2, "\t\t") != 0) {
                fault(i, "the answer must be followed by two TABs");
                continue;
            }
            const std::string answer = line.substr(0, tab);
            const std::string question = line.substr(tab + 2);
            if (!std::all_of(answer.begin(), answer.end(), [](char c) { return IsCapitalCyrillic(c); }))
                fault(i, "the answer holds a character that is not a capital Cyrillic letter");
            if (question.empty()) fault(i, "empty question");
            if (question.find_first_of("\t?") != std::string::npos) fault(i, "TAB or '?' in the question");
            // Byte order as the section editor's binary search compares.
            const auto less = [](const std::string& a, const std::string& b) {
                return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                                    [](char x, char y) { return (unsigned char)x < (unsigned char)y; });
            };
            if (i > group.Start && !less(previous, answer))
                fault(i, answer == previous ? "duplicate answer" : "answers out of ascending byte order");
            previous = answer;
        }
    }
    EXPECT_EQ(faults, 0) << path;
}

TEST_P(SectionData, HoldsEnoughAnswers) {
    const SectionMinimum& min = GetParam();
    const core::Section section = core::ReadSection(Data + "Base/" + min.File);
    for (int len = core::MinAnswerLength; len <= core::MaxAnswerLength; ++len)
        EXPECT_GE(section.Index[len].Count, min.PerLength[len]) << min.File << ", answers of length " << len;
    EXPECT_GE(section.Index.Total(), min.Total) << min.File << ", answers in all";
}

// ---- what the questions say ------------------------------------------------

struct Entry {
    std::string Answer;    // CP1251 capitals
    std::string Question;  // CP1251 as written
};

std::vector<Entry> Entries(const core::Section& section) {
    std::vector<Entry> entries;
    for (std::string_view word : section.WordBase) {
        const std::string line(word);
        const size_t tab = line.find('\t');
        if (tab == std::string::npos || line.size() < tab + 2) continue;  // IsWellFormed reports it
        entries.push_back({line.substr(0, tab), line.substr(tab + 2)});
    }
    return entries;
}

// A CP1251 text in capitals, Ё as Е; other bytes stay.
std::string Capitals(std::string text) {
    for (char& c : text) {
        const unsigned char u = c;
        if (u >= 0xE0) c = char(u - 0x20);
        if (u == 0xA8 || u == 0xB8) c = '\xC5';
    }
    return text;
}

// The Cyrillic words of a question, in capitals.
std::vector<std::string> Words(const std::string& question) {
    std::vector<std::string> words;
    std::string word;
    for (const char c : Capitals(question) + " ") {
        if (IsCapitalCyrillic(c)) {
            word += c;
        } else if (!word.empty()) {
            words.push_back(word);
            word.clear();
        }
    }
    return words;
}

std::string Cp(const char* utf8) { return cp1251::fromUtf8(utf8); }

// A question shares its answer's root when one of its words starts with the
// answer's first min(length, 5) letters ("Житель Москвы" for МОСКВИЧ), or
// when one of its words of three letters or more is the answer's beginning
// ("Круг тем" for ТЕМАТИКА). Five letters keep prefixes such as ПЕРЕ-, НЕДО-
// from counting as a root; prepositions and pronouns are no words of the root
// ("Комната под домом" for ПОДВАЛ stands).
bool SharesRoot(const Entry& e) {
    static const std::set<std::string> functionWords = [] {
        std::set<std::string> s;
        for (const char* w : {"ПОД", "НАД", "БЕЗ", "ПРИ", "ПРО", "ДЛЯ", "ИЛИ", "ЧТО", "КАК", "ТАК", "ТОТ", "ТАМ",
                              "ВСЕ", "ЕГО", "ОНА", "ОНИ", "ОНО", "ГДЕ", "КТО", "ЧЕМ", "ЕЩЕ", "УЖЕ", "ИЗО", "ОТО",
                              "ПЕРЕД", "ЧЕРЕЗ", "МЕЖДУ"})
            s.insert(Cp(w));
        return s;
    }();
    const std::string head = e.Answer.substr(0, std::min<size_t>(e.Answer.size(), 5));
    for (const std::string& w : Words(e.Question)) {
        if (w.starts_with(head)) return true;
        if (w.size() >= 3 && e.Answer.starts_with(w) && !functionWords.count(w)) return true;
    }
    return false;
}

TEST_P(SectionData, QuestionsShareNoRootWithTheirAnswers) {
    const std::string file = GetParam().File;
    int faults = 0;
    for (const Entry& e : Entries(core::ReadSection(Data + "Base/" + file)))
        if (SharesRoot(e) && ++faults <= 20)
            ADD_FAILURE() << file << ": " << cp1251::toUtf8(e.Answer) << " | " << cp1251::toUtf8(e.Question);
    EXPECT_EQ(faults, 0) << file;
}

// Two answers of one length under one question (capitals aside) would make
// the same clue in the crossword for different words.
TEST_P(SectionData, AnswersOfOneLengthHaveDifferentQuestions) {
    const std::string file = GetParam().File;
    std::map<std::pair<size_t, std::string>, std::string> first;
    int faults = 0;
    for (const Entry& e : Entries(core::ReadSection(Data + "Base/" + file))) {
        const auto [it, fresh] = first.emplace(std::pair(e.Answer.size(), Capitals(e.Question)), e.Answer);
        if (!fresh && ++faults <= 20)
            ADD_FAILURE() << file << ": " << cp1251::toUtf8(it->second) << " and " << cp1251::toUtf8(e.Answer)
                          << " | " << cp1251::toUtf8(e.Question);
    }
    EXPECT_EQ(faults, 0) << file;
}

// Variants of one word (ДРЕМА/ДРЕМОТА, РЕДИС/РЕДИСКА) under one question would
// give a solver the same clue twice: two answers under one question may not
// begin alike in min(shorter length - 1, 4) letters.
TEST_P(SectionData, VariantsOfAWordHaveDifferentQuestions) {
    const std::string file = GetParam().File;
    std::map<std::string, std::vector<std::string>> byQuestion;
    for (const Entry& e : Entries(core::ReadSection(Data + "Base/" + file)))
        byQuestion[Capitals(e.Question)].push_back(e.Answer);
    int faults = 0;
    for (const auto& [question, answers] : byQuestion) {
        for (size_t i = 0; i < answers.size(); ++i) {
            for (size_t j = i + 1; j < answers.size(); ++j) {
                const size_t n = std::min<size_t>(std::min(answers[i].size(), answers[j].size()) - 1, 4);
                if (answers[i].compare(0, n, answers[j], 0, n) == 0 && ++faults <= 20)
                    ADD_FAILURE() << file << ": " << cp1251::toUtf8(answers[i]) << " and "
                                  << cp1251::toUtf8(answers[j]) << " | " << cp1251::toUtf8(question);
            }
        }
    }
    EXPECT_EQ(faults, 0) << file;
}

INSTANTIATE_TEST_SUITE_P(Base, SectionData, testing::ValuesIn(Minimums), SectionName);

// The base word an answer is made from by a diminutive suffix, when the
// section holds it: ЗОНТ+ИК, СУП+ЧИК, ЯХТ(А)+ОЧКА, НОЧ(Ь)+ЕНЬКА and the like.
// Empty when there is none.
std::string DiminutiveBase(const std::string& answer, const std::set<std::string>& answers) {
    static const std::vector<std::string> added = [] {
        std::vector<std::string> v;
        for (const char* s : {"ИК", "ЧИК", "ОК", "ЕК", "ОЧЕК", "ЕЧЕК", "ИШКО", "ЫШКО", "ИШКА", "ЕЦ", "ЦЕ", "ЦО",
                              "УШКА", "ЮШКА", "ОНЬКА", "ЕНЬКА"})
            v.push_back(Cp(s));
        return v;
    }();
    static const std::vector<std::string> replacing = [] {  // in place of the base's last vowel or Ь
        std::vector<std::string> v;
        for (const char* s : {"ОЧКА", "ЕЧКА", "УШКА", "ЮШКА", "ОНЬКА", "ЕНЬКА", "ИЧКА", "ЕЧКО", "ОЧКО", "ЫШКО",
                              "ИШКО", "ИШКА", "ИЦА", "КА", "КО", "ИК", "ЕЦ", "ЦА", "ИЦЕ", "ЕЧЕК", "ОЧЕК", "УШЕК",
                              "ЕНКА", "ОНКА", "ИНКА"})
            v.push_back(Cp(s));
        return v;
    }();
    static const std::string endings = Cp("АЯОЕЬЙ");
    for (const std::string& s : added) {
        if (answer.size() >= s.size() + 2 && answer.ends_with(s)) {
            const std::string base = answer.substr(0, answer.size() - s.size());
            if (answers.count(base)) return base;
        }
    }
    for (const std::string& s : replacing) {
        if (answer.size() < s.size() + 2 || !answer.ends_with(s)) continue;
        for (const char v : endings) {
            const std::string base = answer.substr(0, answer.size() - s.size()) + v;
            if (base != answer && answers.count(base)) return base;
        }
    }
    return {};
}

// General holds no diminutive doublet of a word it has: an answer made from
// another by a diminutive suffix may stand only with a meaning of its own, so
// its question is not the base word's question and does not call it a fond
// or smaller form ("ласково", "уменьш.").
TEST(SectionData, GeneralHoldsNoDiminutiveBesideItsBase) {
    const std::vector<Entry> entries = Entries(core::ReadSection(Data + "Base/General.bs"));
    std::map<std::string, std::string> question;
    std::set<std::string> answers;
    for (const Entry& e : entries) {
        question[e.Answer] = Capitals(e.Question);
        answers.insert(e.Answer);
    }
    const std::string fond = Cp("ЛАСКОВ"), smaller = Cp("УМЕНЬШ");
    int faults = 0;
    for (const Entry& e : entries) {
        const std::string base = DiminutiveBase(e.Answer, answers);
        if (base.empty()) continue;
        const std::string q = Capitals(e.Question);
        const bool doublet = q == question[base] || q.find(fond) != std::string::npos ||
                             q.find(smaller) != std::string::npos;
        if (doublet && ++faults <= 20)
            ADD_FAILURE() << cp1251::toUtf8(e.Answer) << " beside " << cp1251::toUtf8(base) << " | "
                          << cp1251::toUtf8(e.Question);
    }
    EXPECT_EQ(faults, 0);
}

// A thematic section asks its answers its own way: an answer that General
// holds too has a question of the section's theme, not General's copied
// (capitals aside), so a crossword of the theme reads as one.
TEST(SectionData, ThematicAnswersDoNotCopyGeneralQuestions) {
    std::map<std::string, std::string> general;
    for (const Entry& e : Entries(core::ReadSection(Data + "Base/General.bs"))) general[e.Answer] = Capitals(e.Question);
    int faults = 0;
    for (const auto& info : core::Sections) {
        if (std::string(info.File) == "General.bs") continue;
        for (const Entry& e : Entries(core::ReadSection(Data + "Base/" + info.File))) {
            const auto it = general.find(e.Answer);
            if (it != general.end() && it->second == Capitals(e.Question) && ++faults <= 20)
                ADD_FAILURE() << info.File << ": " << cp1251::toUtf8(e.Answer) << " | " << cp1251::toUtf8(e.Question);
        }
    }
    EXPECT_EQ(faults, 0);
}

TEST(SectionData, TableCoversEverySection) {
    std::set<std::string> files;
    for (const auto& m : Minimums) files.insert(m.File);
    for (const auto& info : core::Sections) EXPECT_TRUE(files.count(info.File)) << info.File;
    EXPECT_EQ(files.size(), core::Sections.size());
}

TEST(QuestionHeader, HasFourLinesWithHeadings) {
    const std::string bytes = core::ReadFileBytes(Data + "Def.txt");
    ExpectCrLfOnly(bytes, "Def.txt");
    const std::vector<std::string> lines = core::SplitLines(bytes);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_FALSE(lines[0].empty()) << "heading above the horizontal questions";
    EXPECT_FALSE(lines[3].empty()) << "heading above the vertical questions";
    EXPECT_EQ(core::ReadQuestionHeader(Data + "Def.txt"), lines);
}

TEST(HelpText, IsRtfInCodePage1251) {
    const std::string bytes = core::ReadFileBytes(Data + "Help.rtf");
    ASSERT_TRUE(bytes.starts_with("{\\rtf1\\ansi\\ansicpg1251")) << bytes.substr(0, 40);
    EXPECT_NE(bytes.find("{\\fonttbl"), std::string::npos);
    // Cyrillic is escaped, so the file is ASCII; groups are balanced and the
    // document group closes at the very end.
    int depth = 0;
    for (size_t i = 0; i < bytes.size(); ++i) {
        const unsigned char c = bytes[i];
        ASSERT_LT(c, 0x80) << "byte " << i << " is not ASCII";
        if (c == '\\') {
            ++i;  // an escaped brace or backslash is text
            continue;
        }
        if (c == '{') ++depth;
        if (c == '}' && --depth == 0) {
            EXPECT_EQ(i, bytes.find_last_not_of("\r\n")) << "text after the document group";
        }
        ASSERT_GE(depth, 0) << "unbalanced '}' at byte " << i;
    }
    EXPECT_EQ(depth, 0);
    EXPECT_GT(bytes.size(), 20000u) << "the help should describe every command";
}

// ---- sample templates -------------------------------------------------------

std::vector<std::string> TemplateFiles() {
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(Data + "Templates"))
        if (entry.path().extension() == ".shab") files.push_back(entry.path().string());
    std::sort(files.begin(), files.end());
    return files;
}

// The template editor's grid with its always-empty border (0..41).
using EditorGrid = std::array<std::array<int32_t, core::MaxSide + 2>, core::MaxSide + 2>;

// The editor's test for a word of length n starting at (c0, r0): it fits, the
// cells before and after it are empty, its empty cells have empty neighbours
// across it, and an occupied cell is not preceded by an occupied one.
bool CanPlace(const EditorGrid& g, const core::SlotRecord& s) {
    const bool h = s.Direction == core::Horizontal;
    const int c0 = s.StartCol, r0 = s.StartRow, n = s.Length;
    auto at = [&](int k, int side) {  // k-th cell along, side -1/0/+1 across
        return h ? g[c0 + k][r0 + side] : g[c0 + side][r0 + k];
    };
    if ((h ? c0 : r0) + n > core::MaxSide + 1) return false;
    if (at(n, 0) != 0 || at(-1, 0) != 0) return false;
    if (at(0, 0) == 0 && (at(0, -1) != 0 || at(0, 1) != 0)) return false;
    for (int k = 1; k < n; ++k) {
        if (at(k, 0) == 0 ? (at(k, -1) != 0 || at(k, 1) != 0) : at(k - 1, 0) != 0) return false;
    }
    return true;
}

// The editor's placement: the start code into the first cell, 0 -> 1 -> 4 further on.
void Place(EditorGrid& g, const core::SlotRecord& s) {
    const bool h = s.Direction == core::Horizontal;
    int32_t& first = g[s.StartCol][s.StartRow];
    if (h)
        first = first >= 32 ? 2000 + 100 * s.Length + first : 20 + s.Length;
    else
        first = first >= 22 ? first * 100 + 30 + s.Length : 30 + s.Length;
    for (int k = 1; k < s.Length; ++k) {
        int32_t& x = h ? g[s.StartCol + k][s.StartRow] : g[s.StartCol][s.StartRow + k];
        x = x == 0 ? 1 : x == 1 ? 4 : x;
    }
}

TEST(SampleTemplates, AreThereInSeveralSizes) {
    const auto files = TemplateFiles();
    EXPECT_GE(files.size(), 8u);
    int largest = 0;
    for (const auto& f : files) {
        core::Board b;
        b.ReadTemplate(f);
        b.DeriveSlots();
        largest = std::max<int>(largest, b.SlotCount);
    }
    EXPECT_GE(largest, 150);
}

TEST(SampleTemplates, AreWhatTheEditorDraws) {
    for (const auto& path : TemplateFiles()) {
        SCOPED_TRACE(path);
        core::Board board;
        ASSERT_NO_THROW(board.ReadTemplate(path));
        board.DeriveSlots();
        EXPECT_GT(board.SlotCount, 0);

        // Written as the editor writes: the bounding box, in the exact format.
        EXPECT_EQ(core::ReadFileBytes(path), core::FormatTemplate(board.CodeGrid, board.ColCount, board.RowCount));
        bool top = false, bottom = false, left = false, right = false;
        for (int i = 1; i <= core::MaxSide; ++i) {
            top |= board.CodeGrid[i][1] != 0;
            bottom |= board.CodeGrid[i][board.RowCount] != 0;
            left |= board.CodeGrid[1][i] != 0;
            right |= board.CodeGrid[board.ColCount][i] != 0;
        }
        EXPECT_TRUE(top && bottom && left && right) << "not the smallest rectangle";

        // Its slots can be laid one after another by the placement rules (any
        // placeable slot next) and then give exactly the file's codes.
        EditorGrid g{};
        std::vector<core::SlotRecord> pending(board.SlotList.begin() + 1, board.SlotList.end());
        while (!pending.empty()) {
            auto it = std::find_if(pending.begin(), pending.end(), [&](const auto& s) { return CanPlace(g, s); });
            ASSERT_TRUE(it != pending.end()) << pending.size() << " slots cannot be placed, the first at column "
                                       << int(pending[0].StartCol) << ", row " << int(pending[0].StartRow);
            Place(g, *it);
            pending.erase(it);
        }
        for (int c = 0; c <= core::MaxSide; ++c)
            for (int r = 0; r <= core::MaxSide; ++r)
                ASSERT_EQ(g[c][r], board.CodeGrid[c][r]) << "column " << c << ", row " << r;
    }
}

TEST(SampleTemplates, ExampleIsTheFormatExample) {
    EXPECT_EQ(core::ReadFileBytes(Data + "Templates/Example.shab"), "3\r\n2332\t1\t1\t\r\n1\t0\t0\t");
}

}  // namespace
