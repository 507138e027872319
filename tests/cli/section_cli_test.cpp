// tavrimo-cli section add|delete|import against small section files: exact
// bytes written, refusals with status 1, the import summary and its report.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <unistd.h>

#include "../support/CliRun.h"
#include "cli/commands.h"
#include "core/cp1251.h"
#include "core/files.h"
#include "core/section.h"
#include "../support/TempDir.h"

namespace {

using testing_support::Result;
using testing_support::RunCli;

// Literals in this source are UTF-8 while section files hold Windows-1251, so expected file bytes
// go through here. Command arguments and messages stay in UTF-8.
std::string W(const std::string& utf8) { return cp1251::fromUtf8(utf8); }

// Gives each test its own temporary folder with a three-word section, since googletest builds a
// new fixture object for every test. Tests change the file through the command and then compare
// its exact bytes, so no test depends on what another has written.
class SectionCli : public testing::Test {
protected:
    testing_support::TempDir temp;
    // Members are initialized in the order they are declared: dir needs temp, and file needs dir.
    // Reordering them would build paths from an object that does not exist yet.
    std::filesystem::path dir = temp.Path();
    std::string file = (dir / "s.bs").string();
    void SetUp() override {
        // The words are already in stored order, shorter answers first and alphabetical within a
        // length. The header of this file counts one 2-letter word (a1) and two 3-letter words
        // (b2).
        core::WriteFileAtomic(file, core::FormatSection({W("ДА\t\tСогласие"), W("ДОМ\t\tЖилище"), W("КОТ\t\tМурлыка")}));
    }
    std::string Bytes() const { return core::ReadFileBytes(file); }
    std::string Write(const std::string& name, const std::string& bytes) {
        std::string p = (dir / name).string();
        core::WriteFileAtomic(p, bytes);
        return p;
    }
};

}  // namespace

TEST_F(SectionCli, AddInsertsAtTheSortedPlaceOfItsGroup) {
    Result r = RunCli({"section", "add", file, "жук", "Насекомое"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(Bytes(), "4\r\na1\tb3\tc0\td0\te0\tf0\tg0\th0\r\n\r\n" +
                           W("ДА\t\tСогласие\r\nДОМ\t\tЖилище\r\nЖУК\t\tНасекомое\r\nКОТ\t\tМурлыка"));
    // A missing file at a path in an existing folder is a new section.
    const std::string fresh = (dir / "new.bs").string();
    ASSERT_EQ(RunCli({"section", "add", fresh, "ЯК", "Бык"}).status, 0);
    EXPECT_EQ(core::ReadFileBytes(fresh), "1\r\na1\tb0\tc0\td0\te0\tf0\tg0\th0\r\n\r\n" + W("ЯК\t\tБык"));
}

TEST_F(SectionCli, AddRefusesDuplicatesAndAnswersTheKeyRuleWouldNotTake) {
    const std::string before = Bytes();
    // The cases cover a known answer in either case, lengths of 1 and 11 letters, letters outside
    // the allowed set, an empty question and a question with a TAB. A known answer is refused even
    // though its question differs from the stored one.
    struct Case {
        std::string answer, question, message;
    } cases[] = {
        {"КОТ", "Кошка", "База данных уже содержит введённое слово!\n"},
        {"кот", "Кошка", "База данных уже содержит введённое слово!\n"},
        {"Я", "Буква", "Ответ должен содержать от 2 до 9 букв.\n"},
        {"ПАРОХОДСТВО", "Флот", "Ответ должен содержать от 2 до 9 букв.\n"},
        {"ЁЖ", "Зверь", "Ответ может состоять только из русских букв (кроме Ё) и латинских G, O, S.\n"},
        {"CAT", "Кошка", "Ответ может состоять только из русских букв (кроме Ё) и латинских G, O, S.\n"},
        {"ЛЕС", "", "Вопрос не может быть пустым.\n"},
        {"ЛЕС", "Много\tдеревьев", "Вопрос не может содержать табуляцию или перевод строки.\n"},
    };
    for (const auto& c : cases) {
        Result r = RunCli({"section", "add", file, c.answer, c.question});
        EXPECT_EQ(r.status, 1) << c.answer;
        EXPECT_EQ(r.err, c.message) << c.answer;
    }
    // A single comparison after the loop is enough: if any of the refused calls had changed the
    // file, its bytes would differ here.
    EXPECT_EQ(Bytes(), before);
}

TEST_F(SectionCli, DeleteRemovesTheWordOrRefuses) {
    Result r = RunCli({"section", "delete", file, "ДОМ"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(Bytes(), "2\r\na1\tb1\tc0\td0\te0\tf0\tg0\th0\r\n\r\n" + W("ДА\t\tСогласие\r\nКОТ\t\tМурлыка"));
    // Repeating the same delete shows that the word is really gone and that an absent word is an
    // error, not a silent success.
    r = RunCli({"section", "delete", file, "ДОМ"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "Раздел " + file + " не содержит слова ДОМ.\n");
    // The lower-case argument finds the stored ДА, so delete ignores case just as add does.
    ASSERT_EQ(RunCli({"section", "delete", file, "да"}).status, 0);
    ASSERT_EQ(RunCli({"section", "delete", file, "КОТ"}).status, 0);
    // An emptied section keeps its count line and its header, but the blank line that separates
    // them from the words goes away with the last word.
    EXPECT_EQ(Bytes(), "0\r\na0\tb0\tc0\td0\te0\tf0\tg0\th0");
    // A missing section is not created by a delete.
    r = RunCli({"section", "delete", (dir / "none.bs").string(), "КОТ"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, core::MissingSectionMessage((dir / "none.bs").string()) + "\n");
}

TEST_F(SectionCli, ImportAddsNewWordsSkipsKnownOnesAndReportsBadLines) {
    // KOI8-R list: a new word, a known one, lower case, a line without TAB, a blank
    // line, a 1-letter answer, the section's own "TAB TAB" form, a repeat of line 1.
    const std::string koi8 = cp1251::toUtf8(W("ЛЕС\tМного деревьев\r\n"
                                              "КОТ\tКошка\r\n"
                                              "жук\tНасекомое\r\n"
                                              "ЛУГ Поле с травой\r\n"
                                              "\r\n"
                                              "Я\tБуква\r\n"
                                              "ЯК\t\tГорный бык\r\n"
                                              "ЛЕС\tБор\r\n"));
    std::string bytes;
    {
        // UTF-8 to KOI8-R for the test data: the capitals and small letters used here.
        const std::string from = "АБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯабвгдежзийклмнопрстуфхцчшщъыьэюя";
        // from and to are parallel tables: the letter at one position of from becomes the byte at
        // the same position of to. Adding a letter to one of them means adding its byte at the
        // same place in the other.
        const std::string to =
            "\xE1\xE2\xF7\xE7\xE4\xE5\xF6\xFA\xE9\xEA\xEB\xEC\xED\xEE\xEF\xF0\xF2\xF3\xF4\xF5\xE6\xE8\xE3\xFE\xFB\xFD\xFF"
            "\xF9\xF8\xFC\xE0\xF1\xC1\xC2\xD7\xC7\xC4\xC5\xD6\xDA\xC9\xCA\xCB\xCC\xCD\xCE\xCF\xD0\xD2\xD3\xD4\xD5\xC6\xC8"
            "\xC3\xDE\xDB\xDD\xDF\xD9\xD8\xDC\xC0\xD1";
        // In Windows-1251 every letter of from takes one byte, so an index found in cpFrom is
        // valid in to. Searching the UTF-8 string would give offsets twice as large, because these
        // letters take two bytes there.
        const std::string cpFrom = W(from);
        for (char c : W(koi8)) {
            size_t p = cpFrom.find(c);
            // Characters missing from the table, such as TAB, CR, LF and the space, are copied as
            // they are; they have the same byte in both encodings.
            bytes += p == std::string::npos ? c : to[p];
        }
    }
    const std::string list = Write("list.txt", bytes);
    Result r = RunCli({"section", "import", file, list, "--encoding", "koi8-r"});
    ASSERT_EQ(r.status, 0) << r.err;
    // Added are ЛЕС, ЖУК and ЯК; skipped are the known КОТ and the second ЛЕС; refused are the
    // line without a TAB and the 1-letter answer. The blank line is in none of the counts, and
    // refused lines do not change the status 0.
    EXPECT_EQ(r.out, "added 3, skipped 2, refused 2\n");
    EXPECT_EQ(r.err, list + ":4: нет табуляции между ответом и вопросом.\n" + list +
                         ":6: Ответ должен содержать от 2 до 9 букв.\n");
    // Of the two ЛЕС lines the first one wins. ЯК raises the 2-letter count from 1 to 2, while ЖУК
    // and ЛЕС raise the 3-letter count from 2 to 4.
    EXPECT_EQ(Bytes(), "6\r\na2\tb4\tc0\td0\te0\tf0\tg0\th0\r\n\r\n" +
                           W("ДА\t\tСогласие\r\nЯК\t\tГорный бык\r\nДОМ\t\tЖилище\r\nЖУК\t\tНасекомое\r\nКОТ\t\tМурлыка\r\n"
                             "ЛЕС\t\tМного деревьев"));
}

TEST_F(SectionCli, ImportInOtherEncodingsAndWithNothingNew) {
    // CP866 "ЛЕС<TAB>Бор" and UTF-8 with a byte-order mark; UTF-8 read as default.
    const std::string cp866 = Write("866.txt", "\x8B\x85\x91\t\x81\xAE\xE0");
    Result r = RunCli({"section", "import", file, cp866, "--encoding", "cp866"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "added 1, skipped 0, refused 0\n");
    const std::string utf8 = Write("u.txt", "\xEF\xBB\xBFЛЕС\tБор\nМАК\tЦветок\n\xFF\xFE\tx\n");
    r = RunCli({"section", "import", file, utf8});
    // ЛЕС came in with the previous import, so only МАК is new. Counting the first line as skipped
    // also shows that the byte-order mark was not taken as part of its answer.
    EXPECT_EQ(r.out, "added 1, skipped 1, refused 1\n");
    EXPECT_NE(r.err.find(utf8 + ":3: строка не в кодировке utf-8"), std::string::npos) << r.err;
    // Nothing new: the file is not rewritten.
    const auto before = std::filesystem::last_write_time(file);
    r = RunCli({"section", "import", file, utf8, "--encoding", "utf-8"});
    EXPECT_EQ(r.out, "added 0, skipped 2, refused 1\n");
    // Writing the same content again would leave equal bytes, so only the modification time can
    // show that the file was left alone.
    EXPECT_EQ(std::filesystem::last_write_time(file), before);
}

TEST_F(SectionCli, DamagedSectionsAndBadUsageAreRefused) {
    // The total says 5 while the length counts and the word lines give 1. The add itself is valid,
    // so the refusal can only come from this disagreement.
    const std::string bad = Write("bad.bs", "5\r\na1\tb0\tc0\td0\te0\tf0\tg0\th0\r\n\r\n" + W("ДА\t\tq"));
    Result r = RunCli({"section", "add", bad, "ЛЕС", "Бор"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find(bad), std::string::npos);
    EXPECT_EQ(core::ReadFileBytes(bad), "5\r\na1\tb0\tc0\td0\te0\tf0\tg0\th0\r\n\r\n" + W("ДА\t\tq"));
    // A missing subcommand, missing arguments, an unknown encoding, an unknown option and an
    // unknown subcommand all end with status 2 and the usage text.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"section"}, {"section", "add", file, "ЛЕС"}, {"section", "delete", file},
          {"section", "import", file, "x", "--encoding", "latin1"}, {"section", "import", file, "x", "--codepage", "cp866"},
          {"section", "rename", file}}) {
        r = RunCli(args);
        EXPECT_EQ(r.status, 2) << args.size();
        EXPECT_NE(r.err.find("section import FILE LIST"), std::string::npos);
    }
    // This command line is well formed and only the list file is missing, so the status is 1 and
    // not 2.
    EXPECT_EQ(RunCli({"section", "import", file, (dir / "none.txt").string()}).status, 1);
}

TEST_F(SectionCli, SectionNameMeansTheProgramsOwnBase) {
    // A word the shipped section does not hold: refused without touching the base.
    Result r = RunCli({"section", "delete", "<Детский>", "GOGOGO"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "Раздел " + cli::ProgramFolder() + "Base/Child.bs не содержит слова GOGOGO.\n");
}
