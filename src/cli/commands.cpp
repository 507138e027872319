// Command parsing and the two commands; messages of refused input come from core.
#include "cli/commands.h"

#include <chrono>
#include <climits>
#include <filesystem>
#include <optional>
#include <sstream>
#include <unistd.h>

#include "cli/section_commands.h"
#include "core/board.h"
#include "core/cp1251.h"
#include "core/crossword.h"
#include "core/data_location.h"
#include "core/error.h"
#include "core/files.h"
#include "core/fill.h"
#include "core/full_fill.h"
#include "core/game.h"
#include "core/answer_search.h"
#include "core/project_file.h"
#include "core/section.h"
#ifdef TAVRIMO_WITH_OUTPUT
#include "output/exports.h"
#include "output/page_layout.h"
#include "output/pictures.h"
#endif

namespace cli {

namespace {

// Turns a command line into one run of the crossword core and an exit status. Run picks a command
// function by args[0] and hands it the whole argument vector, so operands start at args[1]. The
// functions here collect their result in a string and write it to `out` as the last step, so a run
// that throws prints no partial result. Bad usage travels as a thrown Usage and becomes status 2;
// other exceptions become a message on `err` and status 1. Letters and questions stay CP1251
// inside the core and become UTF-8 only when the output text is put together.
const char* kUsage =
    "usage:\n"
    "  tavrimo-cli slots TEMPLATE\n"
    "      print 'ColCount RowCount', then one line per slot in filling order:\n"
    "      'StartCol StartRow Length Direction Crossings' (Direction 2 across, 3 down)\n"
    "  tavrimo-cli fill TEMPLATE [--section FILE | --section-name NAME] [--def FILE] [--seed N]\n"
    "                   [--method greedy|full [--time-limit MS]] [--pictures DIR] [--project DIR]\n"
    "                   [--pdf FILE [--page a4|letter] [--solution]] [--svg-free FILE] [--svg-fill FILE]\n"
    "                   [--png FILE [--dpi N]] [--ipuz FILE]\n"
    "      fill the template from a word base section (default: Base/General.bs beside\n"
    "      the program; NAME is one of General, Scien_Tech, Nature_Man, History, Art,\n"
    "      Ver_Port, Child) and print the letter grid, the question text and the share\n"
    "      of filled slots; --method greedy (the default) fills as the window's\n"
    "      \"Быстрый\" does, --method full as \"Полный перебор\": a complete search that\n"
    "      returns the best fill found within MS milliseconds (default 2000);\n"
    "      --pictures writes Cross_Free.bmp, Cross_Fill.bmp and\n"
    "      Question.rtf into DIR as \"Сохранить\" does, --project writes Main.cpr and\n"
    "      Question.rtf into DIR as \"Экспорт\" does (folders are created when missing);\n"
    "      --pdf writes the printed pages (grid, questions, with --solution a last page\n"
    "      with the filled grid; A4 unless --page letter), --svg-free and --svg-fill the\n"
    "      empty and the filled grid as SVG, --png the empty grid at N dots per inch\n"
    "      (default 300, 72 to 600), --ipuz the crossword as ipuz (JSON, UTF-8)\n"
    "  tavrimo-cli project FILE.cpr\n"
    "      read a project (or a game result) as \"Импорт\" does and print its grid,\n"
    "      question text and number of horizontal questions\n"
    "  tavrimo-cli check GAME.cpr\n"
    "      read a game file (a project or a saved game result) as \"Загрузить\" does and\n"
    "      print the test of the typed letters: one line per row, '#' where there is no\n"
    "      input box, 'G' green (right), 'R' red (wrong), 'Y' yellow (nothing typed, or\n"
    "      the project has no letter there), then 'green G, red R, yellow Y of N cells'\n"
    "  tavrimo-cli words MASK [--section FILE | --section-name NAME]\n"
    "      print the answers of the section that fit MASK (2 to 9 letters and '*' for\n"
    "      any letter; small letters count as capitals), one 'ANSWER<TAB>question'\n"
    "      line each in section file order, then 'N answers'\n";

// Bad usage; Reason, when given, says what was wrong and is printed before the usage text.
struct Usage {
    std::string Reason;
};

// Slots come in the order ReadTemplateBoard leaves them: most crossings first, the longer one
// first on a tie. Counting starts at 1 because SlotList[0] is a placeholder and not a slot.
int listSlots(const std::vector<std::string>& args, std::ostream& out) {
    if (args.size() != 2) throw Usage{};
    core::Board board = core::ReadTemplateBoard(args[1]);
    std::ostringstream text;
    // The int() casts matter here and below: a byte-sized number sent to a stream is written as a
    // character, so a width of 15 would come out as a control code instead of "15".
    text << int(board.ColCount) << ' ' << int(board.RowCount) << '\n';
    for (int k = 1; k <= board.SlotCount; ++k) {
        const auto& s = board.SlotList[k];
        text << int(s.StartCol) << ' ' << int(s.StartRow) << ' ' << int(s.Length) << ' ' << int(s.Direction) << ' '
             << int(s.Crossings) << '\n';
    }
    out << text.str();
    return 0;
}

// The digits-only test refuses signs, blanks and fractions before std::stoi could quietly stop at
// them. Eight digits reach at most 99999999, well inside int, so stoi cannot throw out_of_range.
// Leading zeros count towards the eight.
int parseTimeLimit(const std::string& s) {
    if (s.empty() || s.find_first_not_of("0123456789") != std::string::npos || s.size() > 8)
        throw Usage{"--time-limit wants a number of milliseconds (0 to 99999999), not '" + s + "'"};
    return std::stoi(s);
}

// Nineteen digits reach at most 9999999999999999999, below the uint64_t limit of
// 18446744073709551615, so std::stoull cannot overflow. A number of 20 digits is refused even
// where it would still fit.
uint64_t parseSeed(const std::string& s) {
    if (s.empty() || s.find_first_not_of("0123456789") != std::string::npos || s.size() > 19)
        throw Usage{"--seed wants a whole number of at most 19 digits, not '" + s + "'"};
    return std::stoull(s);
}

// The letter grid, one line per row: '#' no cell, '.' an empty letter cell.
std::string gridText(const core::Board& board) {
    // The grids are indexed [column][row], so rows must be the outer loop to give text lines.
    std::string text;
    for (int r = 1; r <= board.RowCount; ++r) {
        std::string row;
        for (int c = 1; c <= board.ColCount; ++c) {
            char x = board.LetterGrid[c][r];
            // The code decides first: a cell with code 0 prints '#' whatever its letter is. The
            // row stays one CP1251 byte per cell until it is complete and is then converted as a
            // whole.
            row += board.CodeGrid[c][r] == 0 ? '#' : x == core::EmptyCell ? '.' : x;
        }
        text += cp1251::toUtf8(row) + "\n";
    }
    return text;
}

// Reads a project as the window's import does and prints the crossword it puts on the board.
int showProject(const std::vector<std::string>& args, std::ostream& out) {
    if (args.size() != 2) throw Usage{};
    core::Project p = core::ReadProject(args[1]);
    std::string text = "template " + p.File.TemplatePath + "\n" + gridText(p.Board) + "\n" +
                       cp1251::toUtf8(p.QuestionText);
    // Question text without a final line break gets one, so that the "\n" starting the next piece
    // makes an empty line before the count instead of merely ending the last question.
    if (!p.QuestionText.empty() && p.QuestionText.back() != '\n') text += "\n";
    text += "\nhorizontal questions " + std::to_string(p.HorizontalQuestionCount) + "\n";
    out << text;
    return 0;
}

// Reads a game file as the window's game load does and prints its test.
int checkGame(const std::vector<std::string>& args, std::ostream& out) {
    if (args.size() != 2) throw Usage{};
    core::LoadedGame g = core::ReadGame(args[1]);
    core::Grid<core::TestColour> colours = core::TestGame(g.Board, g.Boxes);
    int green = 0, red = 0, yellow = 0;
    std::string text;
    for (int r = 1; r <= g.Board.RowCount; ++r) {
        for (int c = 1; c <= g.Board.ColCount; ++c) {
            // A cell without an input box is settled before its colour is looked at, so it enters
            // none of the three totals.
            if (!g.Boxes.Has(g.Board, c, r)) {
                text += '#';
                continue;
            }
            switch (colours[c][r]) {
                case core::TestColour::Green: ++green, text += 'G'; break;
                case core::TestColour::Red: ++red, text += 'R'; break;
                // Whatever is neither green nor red counts as yellow. The three counters therefore
                // add up to the number of input boxes, which is how the "of N cells" figure below
                // is obtained.
                default: ++yellow, text += 'Y'; break;
            }
        }
        text += '\n';
    }
    text += "green " + std::to_string(green) + ", red " + std::to_string(red) + ", yellow " + std::to_string(yellow) +
            " of " + std::to_string(green + red + yellow) + " cells\n";
    out << text;
    return 0;
}

// The template's path as the window's open dialog gives it: absolute.
std::string absolutePath(const std::string& path) {
    // With an error_code a failed lookup of the current folder does not throw; the path is then
    // returned as it was typed. lexically_normal works on the text alone: "/a/b/../t" becomes
    // "/a/t" without following symbolic links.
    std::error_code ec;
    std::filesystem::path p = std::filesystem::absolute(path, ec);
    return ec ? path : p.lexically_normal().string();
}

// The option is parsed in both builds, but in one without TAVRIMO_WITH_OUTPUT using it raises
// core::Error, so Run answers with status 1 and not with the usage text.
void savePictures(const std::string& dir, const core::Crossword& doc) {
#ifdef TAVRIMO_WITH_OUTPUT
    std::error_code ignored;
    // Creates missing parent folders too. A failure is not reported at this point: SavePictures is
    // called in either case.
    std::filesystem::create_directories(dir, ignored);
    // Qt needs its application object before fonts and pixmaps are used, so this call has to
    // precede the drawing.
    output::EnsureGuiApplication();
    output::SavePictures(QString::fromStdString(dir), doc,
                         QString::fromStdString(ProgramFolder() + output::CellPictureFile));
#else
    (void)dir, (void)doc;
    throw core::Error("Эта сборка tavrimo-cli не умеет рисовать картинки (собрана без Qt).");
#endif
}

// The files of --pdf, --svg-free, --svg-fill, --png and --ipuz.
struct Exports {
    // An empty optional means the option was not given, which is also how a repeated option is
    // noticed.
    std::optional<std::string> pdf, svgFree, svgFill, png, ipuz, page;
    std::optional<int> dpi;
    bool solution = false;
    // page, dpi and solution are left out because they only modify a file that another option asks
    // for.
    bool any() const { return pdf || svgFree || svgFill || png || ipuz; }
};

// Returns true when the option was taken. An unknown name, a repeated option and a wrong value all
// give false, which fill turns into one common message.
bool exportOption(const std::string& a, const std::string& v, Exports& e) {
    // Takes a value only while the slot is unset and the value is not empty: in "--pdf a --pdf b"
    // the second --pdf is refused and does not replace the first.
    auto take = [&](std::optional<std::string>& slot) {
        if (slot || v.empty()) return false;
        slot = v;
        return true;
    };
    if (a == "--pdf") return take(e.pdf);
    if (a == "--svg-free") return take(e.svgFree);
    if (a == "--svg-fill") return take(e.svgFill);
    if (a == "--png") return take(e.png);
    if (a == "--ipuz") return take(e.ipuz);
    // The value is compared before take stores it, so writeExports can meet only "a4", "letter" or
    // no page at all.
    if (a == "--page") return (v == "a4" || v == "letter") && take(e.page);
    if (a == "--dpi" && !e.dpi) {
        // At most six digits keep std::stoi inside int. A second --dpi never gets here, since the
        // condition above fails and the function ends with false.
        if (v.empty() || v.size() > 6 || v.find_first_not_of("0123456789") != std::string::npos) return false;
        e.dpi = std::stoi(v);
        return true;
    }
    return false;
}

// Every file is made in memory first, then all are written together: a
// folder that cannot be written leaves none of them, and no temporary file.
void writeExports(const Exports& e, const core::Crossword& doc) {
#ifdef TAVRIMO_WITH_OUTPUT
    output::EnsureGuiApplication();
    // The content is taken from the crossword once, so the files of one run show the same grid and
    // questions.
    const output::PrintContent content = output::ContentOf(doc);
    std::vector<core::FileToWrite> files;
    // Converts Qt's bytes into the std::string form the file list takes.
    auto add = [&](const std::optional<std::string>& path, const QByteArray& bytes) {
        if (path) files.push_back({*path, bytes.toStdString()});
    };
    if (e.pdf) {
        const QPageSize size(e.page.value_or("a4") == "letter" ? QPageSize::Letter : QPageSize::A4);
        add(e.pdf, output::PdfBytes(content, size, e.solution));
    }
    if (e.svgFree) add(e.svgFree, output::SvgBytes(content, false));
    if (e.svgFill) add(e.svgFill, output::SvgBytes(content, true));
    if (e.png) add(e.png, output::PngBytes(content, false, e.dpi.value_or(output::DefaultPngDpi)));
    if (e.ipuz) files.push_back({*e.ipuz, output::IpuzText(content)});
    // The only write of this function. An exception while the bytes are being made leaves before
    // it, with no file touched.
    core::WriteFileSetAtomic(files);
#else
    (void)e, (void)doc;
    throw core::Error("Эта сборка tavrimo-cli не умеет писать PDF, SVG, PNG и ipuz (собрана без Qt).");
#endif
}

// The names --section-name takes, for a message about one it does not know.
std::string UnknownSectionName(const std::string& name) {
    std::string known;
    // The separator goes in front of a name, and is left out while the list is still empty, so no
    // trailing comma remains.
    for (const auto& info : core::Sections) known += std::string(known.empty() ? "" : ", ") + info.Name;
    return "unknown section name '" + name + "' (one of " + known + ")";
}

// The section file named by --section FILE or --section-name NAME; an unknown name is bad usage.
void sectionOption(const std::string& option, const std::string& value, std::optional<std::string>& path) {
    if (option == "--section") {
        path = value;
        return;
    }
    for (const auto& info : core::Sections)
        if (value == info.Name) path = Data().ReadPath(std::string("Base/") + info.File);
    // An unknown name is recognised by `path` still being unset after the search, so the caller
    // must pass in an empty optional.
    if (!path) throw Usage{UnknownSectionName(value)};
}

// The answers of a section that fit a mask, as the record editor lists them.
int words(const std::vector<std::string>& args, std::ostream& out) {
    // Two arguments are the command and its mask; four add one option with its value.
    if (args.size() != 2 && args.size() != 4) throw Usage{};
    std::optional<std::string> sectionPath;
    if (args.size() == 4) {
        if (args[2] != "--section" && args[2] != "--section-name") throw Usage{"unknown option " + args[2]};
        sectionOption(args[2], args[3], sectionPath);
    }
    std::optional<std::string> mask = cp1251::tryFromUtf8(args[1]);
    if (!mask) throw core::Error("Маска \"" + args[1] + "\" содержит знаки, которых нет в кодировке Windows-1251.");
    // The mask is checked before the section is opened, so a bad one is reported without reading
    // the word base. args[1] goes along so that messages can show it as typed.
    std::string normalized = core::NormalizeMask(*mask, args[1]);
    if (!sectionPath) sectionPath = Data().ReadPath("Base/General.bs");

    core::LengthIndex index;
    // Reading the length index serves here as a test of the section: without it a missing file
    // could not be told from one where nothing fits.
    if (!core::ReadLengthIndex(*sectionPath, index)) throw core::Error(core::MissingSectionMessage(*sectionPath));
    core::AnswerSearch search(core::ReadSection(*sectionPath));
    std::vector<core::FittingAnswer> found = search.Fitting(normalized);
    std::string text;
    for (const auto& a : found) text += cp1251::toUtf8(a.Answer) + "\t" + cp1251::toUtf8(a.Question) + "\n";
    // A mask that fits nothing still ends normally, with "0 answers" and status 0.
    text += std::to_string(found.size()) + " answers\n";
    out << text;
    return 0;
}

// Works in stages: read all options, put in defaults, open and fill the template, write the
// requested files, print the text. Bad usage is thrown in the first stage, before the template is
// opened. The text comes last, so it appears only when the files asked for were written without an
// exception.
int fill(const std::vector<std::string>& args, std::ostream& out) {
    if (args.size() < 2) throw Usage{};
    std::string templatePath = args[1];
    std::optional<std::string> sectionPath, defPath, picturesDir, projectDir;
    std::optional<uint64_t> seed;
    std::optional<std::string> method;
    std::optional<int> timeLimit;
    Exports exports;
    bool named = false;
    for (size_t i = 2; i < args.size(); ++i) {
        const std::string& a = args[i];
        // The one option without a value, so it must be handled before the check that a value
        // follows. A second --solution fails this condition and is treated below as an option with
        // a value, which ends in a usage error.
        if (a == "--solution" && !exports.solution) {
            exports.solution = true;
            continue;
        }
        if (i + 1 >= args.size()) throw Usage{a + " wants a value"};
        // Steps over the value, whatever it looks like: in "--def --seed" the text "--seed" is
        // taken as the file name.
        const std::string& v = args[++i];
        // The "not set yet" tests in these conditions send a repeated option down to the last
        // branch, which refuses it. --section and --section-name fill the same variable and so
        // exclude each other.
        if (a == "--section" && !sectionPath) {
            sectionPath = v;
        } else if (a == "--section-name" && !sectionPath) {
            for (const auto& info : core::Sections)
                if (v == info.Name) sectionPath = Data().ReadPath(std::string("Base/") + info.File);
            if (!sectionPath) throw Usage{UnknownSectionName(v)};
            named = true;
        } else if (a == "--def" && !defPath) {
            defPath = v;
        } else if (a == "--seed" && !seed) {
            seed = parseSeed(v);
        } else if (a == "--method" && !method && (v == "greedy" || v == "full")) {
            method = v;
        } else if (a == "--time-limit" && !timeLimit) {
            timeLimit = parseTimeLimit(v);
        } else if (a == "--pictures" && !picturesDir && !v.empty()) {
            picturesDir = v;
        } else if (a == "--project" && !projectDir && !v.empty()) {
            projectDir = v;
        } else if (a == "--method" && !method) {
            // Reached only by a first --method with a wrong value, because the right values were
            // taken further up; a repeated --method gets the general message instead.
            throw Usage{"--method is greedy or full, not '" + v + "'"};
        } else if (!exportOption(a, v, exports)) {
            throw Usage{"unknown or repeated option, or a wrong value: " + a + " " + v};
        }
    }
    (void)named;
    // Checked after the loop so that order does not matter: "--dpi 150 --png f" and "--png f --dpi
    // 150" are both accepted.
    if ((exports.dpi && !exports.png) || ((exports.page || exports.solution) && !exports.pdf))
        throw Usage{"--dpi goes with --png, --page and --solution with --pdf"};
    if (!sectionPath) sectionPath = Data().ReadPath("Base/General.bs");
    if (!defPath) defPath = ProgramFolder() + "Def.txt";
    // Without --seed the clock supplies the seed, so it differs from run to run.
    if (!seed) seed = static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());

    // The crossword as the window has it after "Открыть" and "Заполнить шаблон".
    core::Crossword doc = core::OpenTemplate(templatePath, {});
    // Set after opening and before files are made from `doc`, so these see the absolute path and
    // not the one typed.
    doc.TemplatePath = absolutePath(templatePath);
    core::FillSetup setup{*sectionPath, *defPath, *seed};
    setup.FullSearch = method.value_or("greedy") == "full";
    // The fallback is the field's own value, which keeps the core's default limit without
    // repeating it here.
    setup.Full.TimeLimitMs = timeLimit.value_or(setup.Full.TimeLimitMs);
    // Fills `doc` in place: the exports, pictures, project and printed grid below all read the
    // filled crossword, while the result carries the question list and the counts.
    const core::FillResult result = core::FillCrossword(doc, setup);
    // The three kinds of output are written one after another. If a later one throws, files
    // finished by an earlier one stay on disk, although no text is printed.
    if (exports.any()) writeExports(exports, doc);
    if (picturesDir) savePictures(*picturesDir, doc);
    if (projectDir) {
        std::error_code ignored;
        std::filesystem::create_directories(*projectDir, ignored);
        core::WriteProject(*projectDir, doc);
    }

    std::string text = gridText(doc.Board) + "\n";
    for (const auto& line : result.QuestionList) text += cp1251::toUtf8(line) + "\n";
    // A partly filled grid is a normal result: the counts show it, but the status stays 0.
    text += "\nfilled " + std::to_string(result.FilledCount) + " of " + std::to_string(result.SlotCount) +
            " slots, " + std::to_string(result.Percent) + "%\n";
    out << text;
    return 0;
}

}  // namespace

// Looks the folders up again on each call; nothing is cached here.
core::DataFolders Data() { return core::LocateData(core::ExecutableFolder()); }

// Callers append a file name directly, as in ProgramFolder() + "Def.txt", and so rely on the
// trailing '/'.
std::string ProgramFolder() { return Data().ProgramFolder; }

// The one place where the commands' exceptions become exit codes. SectionCommand is the exception
// to the Usage route: it prints its own usage text and returns 2 itself.
int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    try {
        if (args.empty()) throw Usage{};
        if (args[0] == "slots") return listSlots(args, out);
        if (args[0] == "fill") return fill(args, out);
        if (args[0] == "project") return showProject(args, out);
        if (args[0] == "check") return checkGame(args, out);
        if (args[0] == "section") return SectionCommand(args, out, err);
        if (args[0] == "words") return words(args, out);
        throw Usage{"unknown command " + args[0]};
    } catch (const Usage& usage) {
        if (!usage.Reason.empty()) err << "tavrimo-cli: " << usage.Reason << "\n";
        err << kUsage << SectionUsage;
        return 2;
    } catch (...) {
        // Messages break their lines with CR as the window's boxes do; a terminal wants LF.
        std::string message = core::CurrentExceptionMessage();
        for (char& c : message)
            if (c == '\r') c = '\n';
        err << message << '\n';
        return 1;
    }
}

}  // namespace cli
