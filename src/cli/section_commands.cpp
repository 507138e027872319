// The section commands of tavrimo-cli. Every change goes through
// core::SectionRows, so a record lands exactly where the section editor's
// "Подтвердить" puts it and the file is written as its save writes it.
#include "cli/section_commands.h"

#include "cli/commands.h"
#include "core/cp1251.h"
#include "core/error.h"
#include "core/files.h"
#include "core/key_filter.h"
#include "core/section.h"
#include "core/section_editor.h"
#include "core/text_encodings.h"

namespace cli {

// Changes a word base section from the command line. SectionCommand chooses add, delete or import
// by args[1]; each loads the section into core::SectionRows, changes it in memory and saves at
// most once, at the end, so a refusal before that leaves the file as it was. Refused input leaves
// as core::Error for the caller to report, except in import, which collects refusals line by line.
// Texts are turned into CP1251 before they reach the rows.
const char* const SectionUsage =
    "  tavrimo-cli section add FILE ANSWER QUESTION\n"
    "      insert a record at its sorted place in its length group; refused (exit 1)\n"
    "      when the section already holds the word or the answer is not 2..9 capital\n"
    "      Russian letters (small letters are taken as capitals)\n"
    "  tavrimo-cli section delete FILE ANSWER\n"
    "      remove the record of ANSWER; exit 1 when the section does not hold it\n"
    "  tavrimo-cli section import FILE LIST [--encoding utf-8|cp1251|koi8-r|cp866]\n"
    "      add every 'ANSWER<TAB>question' line of LIST (default encoding utf-8) that is\n"
    "      new, skip words already there, report lines that cannot be taken on stderr;\n"
    "      writes the section once and prints 'added A, skipped S, refused R'\n"
    "      FILE is a section file or a section's name as the menu shows it (\"<Общий>\",\n"
    "      \"<Детский>\", ...) for the program's own base\n";

namespace {

// Where a section is read from and written to. A section named as the menu
// shows it is the program's own: read from the user's copy when there is one,
// written to the user's copy when the program is installed.
struct SectionFiles {
    std::string Read;
    std::string Relative;  // "Base/<file>" for the program's own, empty for a path
    // For the program's own section the file to write can differ from the file read, so saves must
    // go through Write() and not reuse Read.
    std::string Write() const { return Relative.empty() ? Read : Data().WritePath(Relative); }
};

// Only an exact caption, angle brackets included, selects a section of the program; any other text
// is taken as a file path.
SectionFiles sectionPath(const std::string& file) {
    for (const auto& info : core::Sections)
        if (file == info.Caption) {
            const std::string relative = std::string("Base/") + info.File;
            return {Data().ReadPath(relative), relative};
        }
    return {file, ""};
}

// The section's rows; a missing file is a new, empty section when `mayCreate`.
core::SectionRows openRows(const std::string& path, bool mayCreate) {
    core::OpenedSection s = core::OpenSection(path);
    using State = core::OpenedSection::State;
    // Add and import let a missing file pass and start with its empty rows; delete does not. The
    // explicit move is needed because Rows is a member of `s`, which a plain return would copy.
    if (s.Status == State::Loaded || (s.Status == State::Missing && mayCreate)) return std::move(s.Rows);
    throw core::Error(s.Message);
}

std::string answerOf(const std::string& utf8) {
    std::optional<std::string> bytes = cp1251::tryFromUtf8(utf8);
    // Text with no CP1251 form is replaced by a control character, which is not a letter, so that
    // CheckedAnswer stays the one judge of answers.
    return core::CheckedAnswer(bytes ? *bytes : std::string("\x01"));
}

// Removes spaces and tabs at both ends only; those inside stay, and a text made of nothing else
// becomes empty.
std::string trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return std::string(s);
}

int add(const std::vector<std::string>& args) {
    const SectionFiles files = sectionPath(args[2]);
    // The answer and the question are checked before the section is opened, so bad input costs no
    // reading of the file.
    const std::string word = answerOf(args[3]);
    const std::string question = cp1251::fromUtf8(args[4]);
    core::CheckQuestion(question);
    core::SectionRows rows = openRows(files.Read, true);
    // Found means the word was already there; the throw skips Save.
    if (rows.AddRecord(word, question).Found) throw core::Error(core::DuplicateWordMessage);
    rows.Save(files.Write());
    return 0;
}

int remove(const std::vector<std::string>& args) {
    const SectionFiles files = sectionPath(args[2]);
    const std::string& path = files.Read;
    std::optional<std::string> word = cp1251::tryFromUtf8(args[3]);
    core::SectionRows rows = openRows(path, false);
    // Small letters are taken as capitals, as the answer box takes them.
    std::string key;
    if (word)
        for (char c : *word) key += core::AnswerKeyFilter(c);
    const int row = rows.RowOfWord(key);
    // Rows count from 1, so 0 can mean "not found".
    if (row == 0) throw core::Error("Раздел " + path + " не содержит слова " + args[3] + ".");
    rows.DeleteRow(row);
    rows.Save(files.Write());
    return 0;
}

// Returns -1 for bad usage, before any file is read. Otherwise it returns 0 even when lines were
// refused; the counts and the report tell the caller about those.
int import(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    core::TextEncoding encoding = core::TextEncoding::Utf8;
    if (args.size() == 6) {
        if (args[4] != "--encoding") return -1;
        std::optional<core::TextEncoding> named = core::TextEncodingNamed(args[5]);
        if (!named) return -1;
        encoding = *named;
    } else if (args.size() != 4) {
        return -1;
    }
    const SectionFiles files = sectionPath(args[2]);
    const std::string& listPath = args[3];
    core::SectionRows rows = openRows(files.Read, true);
    std::vector<std::string> lines = core::SplitLines(core::ReadFileBytes(listPath));

    int added = 0, skipped = 0, refused = 0;
    std::string report;
    for (size_t i = 0; i < lines.size(); ++i) {
        std::string_view line = lines[i];
        // A UTF-8 byte order mark can only open the first line. Left in place, it would become
        // part of the first answer.
        if (i == 0 && encoding == core::TextEncoding::Utf8 && line.substr(0, 3) == "\xEF\xBB\xBF") line.remove_prefix(3);
        // Blank lines enter none of the three counts but still advance the line number used in
        // reports.
        if (trimmed(line).empty()) continue;
        // The try block covers a single line, so a core::Error costs that line only. Another kind
        // of exception leaves the function before Save, and nothing is written.
        try {
            std::optional<std::string> text = core::ToCp1251(line, encoding);
            if (!text) throw core::Error("строка не в кодировке " + (args.size() == 6 ? args[5] : std::string("utf-8")) +
                                         " или содержит знаки, которых нет в кодировке 1251.");
            // The first TAB separates answer from question; later ones stay inside the question
            // handed to CheckQuestion.
            const size_t tab = text->find('\t');
            if (tab == std::string::npos) throw core::Error("нет табуляции между ответом и вопросом.");
            const std::string word = core::CheckedAnswer(trimmed(std::string_view(*text).substr(0, tab)));
            const std::string question = trimmed(std::string_view(*text).substr(tab + 1));
            core::CheckQuestion(question);
            // The lookup covers rows added earlier in this run, so a word that occurs twice in the
            // list is added once and skipped once.
            if (rows.AddRecord(word, question).Found)
                ++skipped;
            else
                ++added;
        } catch (const core::Error& e) {
            ++refused;
            report += listPath + ":" + std::to_string(i + 1) + ": " + e.what() + "\n";
        }
    }
    err << report;
    // With nothing new the file is not rewritten, and a missing section is not created.
    if (added > 0) rows.Save(files.Write());
    out << "added " << added << ", skipped " << skipped << ", refused " << refused << "\n";
    return 0;
}

}  // namespace

int SectionCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    // Stands for bad usage until a subcommand replaces it. Add and delete have a fixed argument
    // count, tested here; import has two forms and tests its own.
    int status = -1;
    if (args.size() >= 2) {
        if (args[1] == "add" && args.size() == 5) status = add(args);
        else if (args[1] == "delete" && args.size() == 4) status = remove(args);
        else if (args[1] == "import") status = import(args, out, err);
    }
    if (status >= 0) return status;
    err << "usage:\n" << SectionUsage;
    return 2;
}

}  // namespace cli
