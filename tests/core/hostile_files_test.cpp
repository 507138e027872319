// Files a user did not mean as crossword files: devices, FIFOs, folders and
// huge files named to every reader; bytes inside a file that mean something
// else on the board; malformed UTF-8; and writes that fail half-way.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/cp1251.h"
#include "core/error.h"
#include "core/files.h"
#include "core/fill.h"
#include "core/game.h"
#include "core/project_file.h"
#include "core/question_text.h"
#include "core/section.h"
#include "core/template_editor.h"
#include "test_support.h"

namespace fs = std::filesystem;
using testing_support::TempDir;
using testing_support::W;

namespace {

// Three columns and two rows: "2332" at (1,1) starts an across word of 3 cells and a down word of
// 2. The matching project rows are " @ @ @" and " @ 0 0".
const std::string kTemplate = "3\r\n2332\t1\t1\t\r\n1\t0\t0\t";

// Gives readers with different signatures and results one shape, so that a single loop can feed
// them all the same bad paths. A limit of 0 means the reader has no size case.
struct Reader {
    const char* name;
    std::function<void(const std::string&)> read;
    size_t limit;
};

// Built once, on the first call. The order counts: the test of words over missing cells takes
// entries 0 and 1 as the two template readers, so new readers belong at the end.
const std::vector<Reader>& Readers() {
    static const std::vector<Reader> readers = {
        {"template", [](const std::string& p) { core::Board().ReadTemplate(p); }, core::TemplateFileLimit},
        {"template editor", [](const std::string& p) { core::TemplateEditor().OpenFrom(p); }, core::TemplateFileLimit},
        {"section", [](const std::string& p) { core::ReadSection(p); }, core::SectionFileLimit},
        {"length index",
         [](const std::string& p) {
             core::LengthIndex x;
             core::ReadLengthIndex(p, x);
         },
         0},  // reads only the head of a file
        {"question header", [](const std::string& p) { core::ReadQuestionHeader(p); }, core::HeaderFileLimit},
        {"project", [](const std::string& p) { core::ReadProject(p); }, core::ProjectFileLimit},
        {"game", [](const std::string& p) { core::ReadGame(p); }, core::ProjectFileLimit},
        {"question text", [](const std::string& p) { core::ReadQuestionFile(p); }, core::QuestionFileLimit},
    };
    return readers;
}

}  // namespace

TEST(HostileFiles, EveryReaderRefusesDevicesFifosFoldersAndHugeFiles) {
    TempDir dir;
    const std::string fifo = dir.Path("pipe");
    // Opening a FIFO for reading normally blocks until a writer appears, and there is none here,
    // so a reader that opened it without checking the file type would hang the test.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string folder = dir.Path("folder");
    fs::create_directory(folder);
    for (const Reader& r : Readers()) {
        struct Case {
            std::string path, fault;
        };
        std::vector<Case> cases = {{"/dev/zero", "не обычный файл"}, {fifo, "не обычный файл"}, {folder, "папка"}};
        if (r.limit) {
            // A sparse file one byte over the limit: refused by its size, not read.
            std::string huge = dir.Path("huge");
            // resize_file sets the exact size whatever the previous reader's round left, so each
            // reader meets a file one byte over its own limit.
            fs::resize_file(dir.File("huge", ""), r.limit + 1);
            cases.push_back({huge, "больше"});
        }
        for (const Case& c : cases) {
            std::string message = testing_support::ErrorOf([&] { r.read(c.path); });
            // Both parts are needed: the path tells the user which file is meant, the fault tells
            // why it was refused.
            EXPECT_NE(message.find(c.path), std::string::npos) << r.name << " " << c.path << ": " << message;
            EXPECT_NE(message.find(c.fault), std::string::npos) << r.name << " " << c.path << ": " << message;
        }
    }
}

TEST(HostileFiles, ProjectNamingASpecialFileAsItsTemplateIsRefused) {
    TempDir dir;
    // A valid question file is in place so that it cannot be the reason for the refusal.
    dir.File("Question.rtf", "Q");
    const std::string fifo = dir.Path("pipe");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    for (const std::string& named : {std::string("/dev/zero"), fifo, dir.Path()}) {
        std::string project = dir.File("p.cpr", named + "\r\nFalse\r\n @ @ @\r\n @ 0 0");
        std::string message = testing_support::ErrorOf([&] { core::ReadProject(project); });
        // Two files are involved, and the message has to name both: the project that was opened
        // and the path on its template line.
        EXPECT_NE(message.find(project), std::string::npos) << message;
        EXPECT_NE(message.find(named + ": "), std::string::npos) << message;
    }
}

TEST(HostileFiles, SystemTextsAreRussian) {
    TempDir dir;
    EXPECT_NE(testing_support::ErrorOf([&] { core::ReadFileBytes(dir.Path("missing")); }).find("нет такого файла или папки"),
              std::string::npos);
    EXPECT_NE(testing_support::ErrorOf([&] { core::WriteFileAtomic(dir.Path("none/x"), "x"); }).find("нет такого файла или папки"),
              std::string::npos);
    // A small Latin letter in the converted text would mean that the system's English message came
    // through untranslated.
    for (int e : {ENOENT, EACCES, EISDIR, ENOSPC, EDQUOT, EFBIG, EROFS, EIO})
        EXPECT_EQ(cp1251::tryFromUtf8(core::SystemErrorText(e)).value_or("").find_first_of("abcdefghijklmnopqrstuvwxyz"),
                  std::string::npos)
            << core::SystemErrorText(e);
    EXPECT_EQ(core::SystemErrorText(ENOSPC), "на диске нет места");
}

TEST(HostileFiles, SectionMessagesSayWhatIsWrongWithTheFile) {
    TempDir dir;
    fs::create_directory(dir.Path("folder.bs"));
    // The binary case passes its length, 16, because the bytes include NULs and a plain C string
    // would end at the first. Its second line starts with the byte 3 and a NUL, which is no length
    // index, so the fault reported is the count of two-letter words.
    struct Case {
        const char* name;
        std::string path;
        const char* fault;
    } cases[] = {
        {"empty", dir.File("empty.bs", ""), "файл пуст"},
        {"one line", dir.File("one.bs", "12\r\n"), "нет второй строки"},
        {"binary", dir.File("binary.bs", std::string("\x7F" "ELF\x02\x01\x01\0\0\0\r\n\x03\0>\0", 16)),
         "во второй строке (указатель длин) число слов из 2 букв"},
        {"folder", dir.Path("folder.bs"), "папка"},
    };
    for (const auto& c : cases) {
        core::LengthIndex x;
        std::string message = testing_support::ErrorOf([&] { core::ReadLengthIndex(c.path, x); });
        EXPECT_NE(message.find(c.path), std::string::npos) << c.name << ": " << message;
        EXPECT_NE(message.find(c.fault), std::string::npos) << c.name << ": " << message;
        // A message about a binary file may quote from it; raw bytes of the file would make the
        // text invalid UTF-8.
        EXPECT_TRUE(cp1251::tryFromUtf8(message)) << c.name << ": the message is not clean UTF-8";
    }
}

TEST(HostileFiles, AnswersHoldingBoardMarkersAreRefusedByLine) {
    const std::string head = "3\r\na1\tb2\tc0\td0\te0\tf0\tg0\th0\r\n\r\n" + W("ДА\t\tq") + "\r\n";
    struct Case {
        const char* name;
        std::string answer;  // of three letters, on line 5
    } refused[] = {
        {"no-cell marker", W("К0Т")},  {"space", W("К Т")},         {"unfilled mark", W("К@Т")},
        {"hash", W("К#Т")},            {"star", W("К*Т")},          {"NUL", std::string("\xCA\0\xD2", 3)},
        {"control", W("К") + "\x01" + W("Т")}, {"DEL", W("К") + "\x7F" + W("Т")},
    };
    for (const auto& c : refused) {
        std::string message =
            testing_support::ErrorOf([&] { core::ParseSection(head + c.answer + "\t\tq\r\n" + W("КИТ\t\tq"), "/b/S.bs"); });
        EXPECT_NE(message.find("/b/S.bs"), std::string::npos) << c.name << ": " << message;
        EXPECT_NE(message.find("в строке 5"), std::string::npos) << c.name << ": " << message;
    }
    // Latin letters and other digits stay: the record editor's key filter lets G, O, S through.
    for (const std::string& answer : {W("КОТ"), std::string("GOS"), std::string("A19")})
        EXPECT_NO_THROW(core::ParseSection(head + answer + "\t\tq\r\n" + W("КИТ\t\tq"), "s.bs")) << answer;
}

TEST(HostileFiles, TemplateWordsOverPositionsWithoutACellAreRefused) {
    TempDir dir;
    // A code such as 23 starts an across word of 3 cells and 33 a down word of 3; 0 is a position
    // without a cell. The message names the start of the word and not the gap: in the second case
    // the word begins at column 2 and the gap is at column 4.
    struct Case {
        const char* name;
        std::string bytes, at;
    } cases[] = {
        {"across, second cell", "3\r\n22\t0\t0\t", "столбце 1, строке 1"},
        {"across, last cell", "4\r\n0\t23\t1\t0\t", "столбце 2, строке 1"},
        {"down", "2\r\n0\t33\t0\t1\t0\t0\t", "столбце 2, строке 1"},
        {"both, down part", "3\r\n2332\t1\t1\t\r\n0\t0\t0\t", "столбце 1, строке 1"},
    };
    for (const auto& c : cases) {
        std::string path = dir.File("t.shab", c.bytes);
        // The board and the editor read templates through separate entry points, and both must
        // refuse the same files.
        for (const Reader& r : {Readers()[0], Readers()[1]}) {
            std::string message = testing_support::ErrorOf([&] { r.read(path); });
            EXPECT_NE(message.find("без клетки"), std::string::npos) << c.name << ": " << message;
            EXPECT_NE(message.find(c.at), std::string::npos) << c.name << ": " << message;
        }
    }
    // This template differs from the last refused one only at (1,2), which is 1 here instead of 0,
    // so the down word has its second cell.
    EXPECT_NO_THROW(core::Board().ReadTemplate(dir.File("ok.shab", kTemplate)));
}

// Both entry points are checked: tryFromUtf8 reports bad input with an empty optional and fromUtf8
// throws. Some literals are split, as in "\xAF" "b", because the compiler would otherwise read the
// b as another hex digit of the escape.
TEST(HostileFiles, MalformedUtf8IsRefused) {
    struct Case {
        const char* name;
        std::string bytes;
    } refused[] = {
        {"overlong slash", "a\xC0\xAF" "b"},     {"overlong NUL", "\xC0\x80"},
        {"overlong 3-byte", "\xE0\x80\xAF"},     {"overlong 4-byte", "\xF0\x80\x80\xAF"},
        {"surrogate", "\xED\xA0\x80"},           {"beyond U+10FFFF", "\xF4\x90\x80\x80"},
        {"lone continuation", "\x80"},           {"truncated", "\xD0"},
        {"bad continuation", "\xD0\x41"},        {"five-byte lead", "\xF8\x88\x80\x80\x80"},
    };
    for (const auto& c : refused) {
        EXPECT_FALSE(cp1251::tryFromUtf8(c.bytes)) << c.name;
        EXPECT_THROW(cp1251::fromUtf8(c.bytes), core::Error) << c.name;
    }
    EXPECT_EQ(cp1251::fromUtf8("a/b \xD0\x96"), "a/b \xC6");  // the shortest forms still convert
    // A template path with an overlong '/' is not exported as another path.
    core::Board b;
    // Decoded loosely, C0 AF is '/', and the project would name /t/a/b.shab, a different file.
    EXPECT_THROW(core::FormatProjectFile(b, "/t/a\xC0\xAF" "b.shab"), core::Error);
}

TEST(HostileFiles, TemplatePathWithALineBreakIsNotExported) {
    TempDir dir;
    dir.File("t.shab", kTemplate);
    core::Board b;
    b.ReadTemplate(dir.Path("t.shab"));
    // The template path is the first line of a project. A break inside it would push the marker
    // and the grid rows down, and the file could not be read back.
    for (const std::string& bad : {dir.Path("a\nb.shab"), dir.Path("a\rb.shab"), dir.Path("a\r\n.shab")}) {
        std::string message = testing_support::ErrorOf([&] { core::WriteProject(dir.Path(), b, bad, "Q"); });
        EXPECT_NE(message.find("перевод строки"), std::string::npos) << message;
    }
    // Neither file exists, so the path is rejected before anything is left in the folder.
    EXPECT_FALSE(fs::exists(dir.Path("Main.cpr")));
    EXPECT_FALSE(fs::exists(dir.Path("Question.rtf")));
}

namespace {

// Makes every write past `bytes` of a file fail (EFBIG) until destroyed, as
// a disk that fills during a save.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &old_);
        // Passing the size limit raises SIGXFSZ, whose default action ends the process. Ignored,
        // it lets the write fail with EFBIG, so this must come before the limit is lowered.
        oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit r = old_;
        // Only the soft limit changes. An unprivileged process may raise that again up to the hard
        // limit, which is what the destructor relies on.
        r.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &r);
    }
    // Undone in reverse order: the limit goes back first, so the signal is still ignored while the
    // small limit is in force.
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, oldHandler_);
    }

private:
    rlimit old_{};
    void (*oldHandler_)(int) = nullptr;
};

std::vector<std::string> FolderNames(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
    // directory_iterator gives entries in no fixed order, so they are sorted before being compared
    // with a literal list.
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace

TEST(FailedWrites, AWriteThatFailsAfterTheFileIsCreatedKeepsTheOldFile) {
    TempDir dir;
    const std::string path = dir.File("t.shab", kTemplate);
    // Declared outside the block because the limit holds for the whole process, including test
    // output sent to a file. The checks run after the limit is lifted.
    std::string message;
    {
        // The new text is 100 bytes against a limit of 16, so the file can be created and started
        // before the write fails.
        FileSizeLimit limit(16);
        message = testing_support::ErrorOf([&] { core::WriteFileAtomic(path, std::string(100, '1')); });
    }
    EXPECT_NE(message.find(path), std::string::npos) << message;
    EXPECT_NE(message.find("превысил допустимый размер"), std::string::npos) << message;
    EXPECT_EQ(core::ReadFileBytes(path), kTemplate);
    EXPECT_EQ(FolderNames(dir.Path()), std::vector<std::string>{"t.shab"});  // no temporary file left behind
}

TEST(FailedWrites, ASetOfFilesIsReplacedWholeOrNotAtAll) {
    TempDir dir;
    const std::string a = dir.File("a", "old a"), b = dir.File("b", "old b");
    {
        FileSizeLimit limit(16);
        // "new a" is 5 bytes and fits, while the 100 bytes for b do not. a must still keep its old
        // text, so a set may not replace its first file before the others are written.
        std::string message = testing_support::ErrorOf([&] { core::WriteFileSetAtomic({{a, "new a"}, {b, std::string(100, 'b')}}); });
        EXPECT_NE(message.find(b), std::string::npos) << message;
    }
    EXPECT_EQ(core::ReadFileBytes(a), "old a");
    EXPECT_EQ(core::ReadFileBytes(b), "old b");
    EXPECT_EQ(FolderNames(dir.Path()), (std::vector<std::string>{"a", "b"}));

    // A target that cannot be replaced (a folder of that name) after the
    // first is in place: the first is put back.
    fs::remove(b);
    fs::create_directory(b);
    EXPECT_THROW(core::WriteFileSetAtomic({{a, "new a"}, {b, "new b"}}), core::Error);
    EXPECT_EQ(core::ReadFileBytes(a), "old a");
    const std::string c = dir.Path("c");
    // c did not exist before, so undoing its step means deleting it; there is no old text to put
    // back.
    EXPECT_THROW(core::WriteFileSetAtomic({{c, "new c"}, {b, "new b"}}), core::Error);
    EXPECT_FALSE(fs::exists(c));
    EXPECT_EQ(FolderNames(dir.Path()), (std::vector<std::string>{"a", "b"}));

    // The success case mixes a replaced file with a new one.
    core::WriteFileSetAtomic({{a, "new a"}, {c, "new c"}});
    EXPECT_EQ(core::ReadFileBytes(a), "new a");
    EXPECT_EQ(core::ReadFileBytes(c), "new c");
}

TEST(FailedWrites, ExportThatFailsOnItsQuestionsKeepsTheOldProjectAndSaysWhy) {
    TempDir dir;
    dir.File("t.shab", kTemplate);
    core::Board b;
    b.ReadTemplate(dir.Path("t.shab"));
    const std::string oldProject = dir.Path("t.shab") + "\r\nFalse\r\n @ @ @\r\n @ 0 0";
    dir.File("Main.cpr", oldProject);
    dir.File("Question.rtf", "old");
    std::string message;
    {
        // The project text is the path plus 23 bytes, which fits in 200 for a temporary path of
        // ordinary length, while the 300 bytes of questions do not. The failure therefore comes at
        // the second file, with an old project at stake.
        FileSizeLimit limit(200);
        message = testing_support::ErrorOf([&] { core::WriteProject(dir.Path(), b, dir.Path("t.shab"), std::string(300, 'q')); });
    }
    EXPECT_EQ(core::ReadFileBytes(dir.Path("Main.cpr")), oldProject);
    EXPECT_EQ(core::ReadFileBytes(dir.Path("Question.rtf")), "old");
    EXPECT_NE(message.find("Question.rtf"), std::string::npos) << message;
    // Expects the phrase to be absent: the cause is the file size, and advice about access rights
    // would mislead the user.
    EXPECT_EQ(message.find("прав доступа"), std::string::npos) << message;
}

TEST(FailedWrites, ExportThatFailsOnAFullDiskSaysSoInsteadOfBlamingAccess) {
    TempDir dir;
    dir.File("t.shab", kTemplate);
    core::Board b;
    b.ReadTemplate(dir.Path("t.shab"));
    std::string message;
    {
        FileSizeLimit limit(8);  // Main.cpr is longer than this
        message = testing_support::ErrorOf([&] { core::WriteProject(dir.Path(), b, dir.Path("t.shab"), "Q"); });
    }
    EXPECT_EQ(message.find("прав доступа"), std::string::npos) << message;
    EXPECT_NE(message.find("Не удалось експортировать файл!"), std::string::npos) << message;
    EXPECT_NE(message.find("превысил допустимый размер"), std::string::npos) << message;
    // There was no earlier project in this folder, so a failed export must leave neither file, not
    // even a truncated one.
    EXPECT_FALSE(fs::exists(dir.Path("Main.cpr")));
    EXPECT_FALSE(fs::exists(dir.Path("Question.rtf")));
}
