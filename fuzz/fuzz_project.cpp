// The project reader on a fixed template with any kind marker and grid:
// what it accepts fits the template, and exporting it and importing the
// export gives back the same crossword. The game reader takes the same file.
#include <cstdint>
#include <string>
#include <sys/stat.h>

#include "core/error.h"
#include "core/files.h"
#include "core/game.h"
#include "core/project_file.h"
#include "fuzz_support.h"

namespace {

// A few shapes: the format's example, a 5 x 5 of crossing words, and one down word.
const char* const kTemplates[] = {
    "3\r\n2332\t1\t1\t\r\n1\t0\t0\t",
    "5\r\n2533\t1\t35\t1\t1\t\r\n1\t0\t1\t0\t0\t\r\n25\t1\t4\t1\t1\t\r\n0\t0\t1\t0\t0\t\r\n0\t0\t1\t0\t0\t",
    "1\r\n32\t\r\n1\t",
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const std::string rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    core::ParseProjectFile(rest.empty() ? std::string("x") : rest, "raw.cpr");

    const std::string folder = fuzz::ScratchFolder();
    const std::string templatePath = fuzz::ScratchFile("t.shab", kTemplates[data[0] % 3]);
    fuzz::ScratchFile("Question.rtf", "HEADER\r\n1. *q*");
    const std::string projectPath = fuzz::ScratchFile("p.cpr", templatePath + "\r\n" + rest);

    try {
        core::ReadGame(projectPath);
    } catch (const core::Error&) {
    }
    core::Project p;
    try {
        p = core::ReadProject(projectPath);
    } catch (const core::Error&) {
        return 0;
    }
    for (int y = 1; y <= p.Board.RowCount; ++y)
        for (int x = 1; x <= p.Board.ColCount; ++x)
            FUZZ_CHECK((p.Board.CodeGrid[x][y] == 0) == (p.Board.LetterGrid[x][y] == core::NoCell));

    // Export into a folder of its own and import the export.
    const std::string out = folder + "/out";
    ::mkdir(out.c_str(), 0700);
    core::WriteProject(out, p.Board, templatePath, p.QuestionText);
    core::Project back = core::ReadProject(out + "/Main.cpr");
    FUZZ_CHECK(back.Board.LetterGrid == p.Board.LetterGrid);
    FUZZ_CHECK(back.Board.CodeGrid == p.Board.CodeGrid);
    FUZZ_CHECK(back.QuestionText == p.QuestionText);
    FUZZ_CHECK(back.HorizontalQuestionCount == p.HorizontalQuestionCount);
    return 0;
}
