// Writing, reading and checking project files.
#include "core/project_file.h"

#include <algorithm>
#include <cerrno>
#include <iterator>

#include "core/cp1251.h"
#include "core/error.h"
#include "core/files.h"
#include "core/question_text.h"
#include "core/template_file.h"

namespace core {

// The CR inside breaks the message into two lines. WriteProject raises it whole when the cause is
// not a resource or device error, and otherwise puts the error's own text in place of the second
// line.
const char* const ExportFailedMessage =
    "         Не удалось експортировать файл!\rВозможно у Вас недостаточно прав доступа?";

namespace {

// An empty folder gives the bare name, a path relative to the working directory, and a trailing
// slash is not doubled: "/" gives "/Main.cpr".
std::string joinPath(const std::string& folder, const char* name) {
    if (folder.empty()) return name;
    if (folder.back() == '/') return folder + name;
    return folder + "/" + name;
}

std::string where(const std::string& path) { return "Файл проекта " + path + ": "; }

}  // namespace

std::string FormatProjectFile(const Board& board, const std::string& templatePath) {
    // A line break in the path would push the kind marker and every grid row down, and the file
    // would then be read with the wrong lines, so the path is refused before any bytes are built.
    if (templatePath.find_first_of("\r\n") != std::string::npos)
        throw Error("Путь шаблона " + templatePath +
                    " содержит перевод строки: такой путь нельзя записать в первую строку файла проекта. "
                    "Переименуйте шаблон или папку и откройте его снова.");
    std::string line1;
    try {
        line1 = cp1251::fromUtf8(templatePath);
    } catch (const Error& e) {
        throw Error("Путь шаблона " + templatePath + " нельзя записать в файл проекта. " + e.what());
    }
    // Each row puts its line break in front of itself, which is why the marker ends without one
    // and nothing follows the last row.
    std::string out = line1 + "\r\nFalse";
    for (int y = 1; y <= board.RowCount; ++y) {
        out += "\r\n";
        for (int x = 1; x <= board.ColCount; ++x) {
            char c = board.LetterGrid[x][y];
            out += ' ';
            // An empty letter cell becomes "@", and ReadProject turns it back. A position without
            // a cell keeps its own byte, which CheckProjectGrid later compares with the template.
            out += c == EmptyCell ? UnfilledMark : c;
        }
    }
    return out;
}

std::string FormatResultFile(const Board& board, std::string_view firstLine, const Grid<char>& typed) {
    std::string out(firstLine);
    out += "\r\nTrue";
    for (int y = 1; y <= board.RowCount; ++y) {
        out += "\r\n";
        for (int x = 1; x <= board.ColCount; ++x) {
            // A position without a box still takes three bytes, so the offsets of the cells after
            // it hold. The solution byte is written as it stands, without the "@" substitution of
            // an export.
            if (typed[x][y] == NoInputBox) {
                out += " 0#";
            } else {
                out += ' ';
                out += board.LetterGrid[x][y];
                out += typed[x][y];
            }
        }
    }
    return out;
}

// In a 2-byte file column 3 is at (3 - 1) * 2 + 1 = 5, the "C" of " A B C". Nothing is
// range-checked here.
char ProjectFile::Cell(int x, int y) const {
    return GridLines[static_cast<size_t>(y - 1)][static_cast<size_t>((x - 1) * CellWidth() + 1)];
}

// The typed byte is the third of its cell: column 3 is at (3 - 1) * 3 + 2 = 8, the "F" of " AB CD
// EF".
char ProjectFile::Typed(int x, int y) const {
    if (TwoByteCells()) return NothingTyped;
    return GridLines[static_cast<size_t>(y - 1)][static_cast<size_t>((x - 1) * 3 + 2)];
}

ProjectFile ParseProjectFile(std::string_view bytes, const std::string& path) {
    std::vector<std::string> lines = SplitLines(bytes);
    if (lines.empty()) throw Error(where(path) + "файл пуст, в нём нет пути шаблона.");
    ProjectFile f;
    f.TemplatePath = cp1251::toUtf8(lines[0]);
    // With no second line the marker stays empty, which counts as 3-byte cells. Missing grid rows
    // are not noticed here but by CheckProjectGrid.
    if (lines.size() > 1) f.KindMarker = lines[1].substr(0, 5);
    if (lines.size() > 2) f.GridLines.assign(lines.begin() + 2, lines.end());
    return f;
}

void CheckProjectGrid(const ProjectFile& file, const Board& tmpl, const std::string& path) {
    const int cols = tmpl.ColCount, rows = tmpl.RowCount;
    if (file.GridLines.size() < static_cast<size_t>(rows)) {
        throw Error(where(path) + "строк сетки " + std::to_string(file.GridLines.size()) + ", а в шаблоне " +
                    file.TemplatePath + " строк " + std::to_string(rows) + ".");
    }
    // Only lower limits are tested: with 10 columns a line needs 20 bytes in an export and 30 in a
    // result, and longer lines or further lines are ignored.
    const size_t need = static_cast<size_t>(cols * file.CellWidth());
    for (int y = 1; y <= rows; ++y) {
        const std::string& line = file.GridLines[static_cast<size_t>(y - 1)];
        const std::string lineNo = std::to_string(y + 2);
        if (line.size() < need) {
            throw Error(where(path) + "в строке " + lineNo + " меньше " + std::to_string(cols) +
                        " клеток, сколько столбцов в шаблоне " + file.TemplatePath + ".");
        }
        for (int x = 1; x <= cols; ++x) {
            bool templateCell = tmpl.CodeGrid[x][y] != 0;
            bool projectCell = file.Cell(x, y) != NoCell;
            // Both must agree: a letter where the template has no cell is refused just like a "0"
            // where it has one.
            if (templateCell == projectCell) continue;
            std::string at = "в строке " + lineNo + ", клетке " + std::to_string(x) + " ";
            throw Error(where(path) + at +
                        (projectCell ? "стоит буква, а в шаблоне " + file.TemplatePath + " там нет клетки."
                                     : "нет клетки, а в шаблоне " + file.TemplatePath + " она есть."));
        }
    }
}

uint8_t CountHorizontalStarts(const Board& board) {
    int n = 0;
    // A cell that starts both a horizontal and a vertical word adds one, since only its horizontal
    // length is looked at.
    for (int y = 1; y <= board.RowCount; ++y)
        for (int x = 1; x <= board.ColCount; ++x)
            if (HorizontalLengthOf(board.CodeGrid[x][y]) != 0) ++n;
    return static_cast<uint8_t>(n);
}

Project ReadProject(const std::string& path) {
    // Everything is gathered in this local value, so an exception at any step leaves the caller's
    // document as it was.
    Project p;
    p.File = ParseProjectFile(ReadFileBytes(path, ProjectFileLimit), path);
    try {
        p.Board.ReadTemplate(p.File.TemplatePath);
    } catch (const Error& e) {
        throw Error(where(path) + "не удалось прочитать шаблон " + p.File.TemplatePath +
                    ", указанный в первой строке.\n" + e.what());
    }
    // This has to follow ReadTemplate, which supplies the sizes and codes, and come before the
    // loop below, whose Cell calls index the grid lines unchecked.
    CheckProjectGrid(p.File, p.Board, path);
    p.QuestionText = ReadQuestionFile(joinPath(FolderPart(path), QuestionFileName));

    p.Board.DeriveSlots();
    p.Board.SortSlots();
    for (int y = 1; y <= p.Board.RowCount; ++y) {
        for (int x = 1; x <= p.Board.ColCount; ++x) {
            char c = p.File.Cell(x, y);
            p.Board.LetterGrid[x][y] = c == UnfilledMark ? EmptyCell : c;
        }
    }
    p.HorizontalQuestionCount = CountHorizontalStarts(p.Board);
    return p;
}

void WriteProject(const std::string& folder, const Board& board, const std::string& templatePath,
                  std::string_view memoText) {
    // Kept in a variable because the handler below compares it with the failing path to tell which
    // of the two files went wrong.
    const std::string mainPath = joinPath(folder, ProjectFileName);
    std::string bytes = FormatProjectFile(board, templatePath);
    // Both files are written before either replaces the old one, so a
    // failure leaves the old project whole.
    try {
        WriteFileSetAtomic({{mainPath, std::move(bytes)},
                            {joinPath(folder, QuestionFileName), QuestionFileBytes(memoText)}});
    } catch (const FileWriteError& e) {
        // A failure of the question file goes on with its own error, as the messages below speak
        // of the export file.
        if (e.Path != mainPath) throw;
        // Main.cpr that cannot be created or put in place gets the program's
        // own message; a full disk or a failing device is said as it is.
        const int full[] = {ENOSPC, EDQUOT, EFBIG, EIO, ENOMEM, EMFILE, ENFILE};
        // EACCES, for example, is not in the list and gives the message about access rights, while
        // ENOSPC is in it and gives the text of the error itself.
        if (std::find(std::begin(full), std::end(full), e.SystemError) == std::end(full))
            throw Error(ExportFailedMessage);
        throw Error(std::string("         Не удалось експортировать файл!\r") + e.what());
    }
}

}  // namespace core
