// tavrimo-cli fill --pictures / --project: the files the window's Save and
// Export write, from the same code.
#include <gtest/gtest.h>

#include <QImage>
#include <filesystem>
#include <functional>
#include <sstream>

#include "../support/CliRun.h"
#include "cli/commands.h"
#include "core/board.h"
#include "core/files.h"
#include "core/fill.h"
#include "core/project_file.h"
#include "core/section.h"
#include "../support/TempDir.h"
#include "output/pictures.h"

namespace fs = std::filesystem;

namespace {

const std::string kTemplate = TAVRIMO_DATA "/Templates/Small.shab";
const std::string kSection = TAVRIMO_DATA "/Base/General.bs";
const std::string kDef = TAVRIMO_DATA "/Def.txt";

using testing_support::TempDir;

using testing_support::RunCliStatus;

// The same fill as the command with seed 7, done here directly.
core::Board filledBoard(core::FillResult* result = nullptr) {
    // The template, section, question header and seed must match what the command is given;
    // otherwise every comparison with its output compares two different fills.
    core::Board b = core::ReadTemplateBoard(kTemplate);
    core::SeededRandom random(7);
    // std::ref makes Fill draw from this generator instead of a copy of it. The seed 7 repeats the
    // command's --seed 7.
    core::FillResult r = core::Fill(b, core::ReadSection(kSection), core::ReadQuestionHeader(kDef), std::ref(random));
    if (result) *result = r;
    return b;
}

}  // namespace

TEST(CliFillOutput, WritesPicturesAndProjectLikeSaveAndExport) {
    TempDir dir;
    // Nothing creates these folders here, so the command has to make them itself, including the
    // parent "new" above "proj".
    const fs::path pictures = fs::path(dir.Path()) / "pics", project = fs::path(dir.Path()) / "new" / "proj";
    // The command gets a relative path, while Main.cpr is compared below with the absolute,
    // normalized one. Passing an absolute path here would no longer show that the command converts
    // it.
    const std::string relativeTemplate = fs::relative(kTemplate, fs::current_path()).string();
    std::string printed;
    ASSERT_EQ(RunCliStatus({"fill", relativeTemplate, "--section", kSection, "--def", kDef, "--seed", "7", "--pictures",
                   pictures.string(), "--project", project.string()},
                  nullptr, &printed),
              0);

    core::FillResult result;
    const core::Board board = filledBoard(&result);
    const std::string memoBytes = core::JoinLines(result.QuestionList);
    const std::string absoluteTemplate = fs::absolute(kTemplate).lexically_normal().string();

    // The expected bytes come from the same formatter the program uses, so this checks which board
    // and path are written, not the project format itself.
    EXPECT_EQ(core::ReadFileBytes((project / "Main.cpr").string()), core::FormatProjectFile(board, absoluteTemplate));
    EXPECT_EQ(core::ReadFileBytes((project / "Question.rtf").string()), memoBytes);
    EXPECT_EQ(core::ReadFileBytes((pictures / "Question.rtf").string()), memoBytes);

    output::EnsureGuiApplication();
    const output::PictureCells cells = output::CellsOfBoard(board);
    const QImage cell = output::LoadCellPicture(QString::fromStdString(cli::ProgramFolder() + "Panel/Panel_Big.bmp"));
    for (auto [name, letters] : {std::pair{"Cross_Free.bmp", false}, {"Cross_Fill.bmp", true}}) {
        QImage written(QString::fromStdString((pictures / name).string()));
        // QImage compares images of different formats as unequal, so the loaded file is first
        // brought to RGB32. A missing or unreadable picture gives a null image and fails here too.
        EXPECT_EQ(written.convertToFormat(QImage::Format_RGB32), output::PaintPicture(cell, letters, cells)) << name;
    }

    // The project reads back as the same crossword.
    core::Project back = core::ReadProject((project / "Main.cpr").string());
    EXPECT_EQ(back.Board.LetterGrid, board.LetterGrid);
    EXPECT_EQ(back.HorizontalQuestionCount, result.HorizontalQuestionCount);

    // "project" prints the grid and question text that the fill printed.
    std::string shown;
    ASSERT_EQ(RunCliStatus({"project", (project / "Main.cpr").string()}, nullptr, &shown), 0);
    // The fill prints the grid, the questions and then its "filled" summary. The cut also takes
    // the newline before that summary, which is why the expected text adds one before "horizontal
    // questions".
    const std::string fillPart = printed.substr(0, printed.find("\nfilled "));
    EXPECT_EQ(shown, "template " + absoluteTemplate + "\n" + fillPart + "\nhorizontal questions " +
                         std::to_string(result.HorizontalQuestionCount) + "\n");
}

TEST(CliFillOutput, RefusesUnwritableFoldersAndRepeatedOptions) {
    TempDir dir;
    // A regular file stands where a folder is needed, so "file/sub" cannot be created whatever
    // rights the user running the test has.
    core::WriteFileAtomic((fs::path(dir.Path()) / "file").string(), "x");
    std::string err;
    EXPECT_EQ(RunCliStatus({"fill", kTemplate, "--section", kSection, "--def", kDef, "--pictures", (fs::path(dir.Path()) / "file/sub").string()}, &err), 1);
    EXPECT_NE(err.find("Cross_Free.bmp"), std::string::npos) << err;
    EXPECT_EQ(RunCliStatus({"fill", kTemplate, "--section", kSection, "--def", kDef, "--project", (fs::path(dir.Path()) / "file/sub").string()}, &err), 1);
    EXPECT_NE(err.find("Не удалось експортировать файл!\nВозможно"), std::string::npos) << err;
    // Status 2 is for a malformed command line, here a repeated option and then one without its
    // value; status 1 is for files that cannot be written or read.
    EXPECT_EQ(RunCliStatus({"fill", kTemplate, "--project", "a", "--project", "b"}), 2);
    EXPECT_EQ(RunCliStatus({"fill", kTemplate, "--pictures"}), 2);
    EXPECT_EQ(RunCliStatus({"project", (fs::path(dir.Path()) / "file").string()}, &err), 1);
    EXPECT_NE(err.find((fs::path(dir.Path()) / "file").string()), std::string::npos) << err;
}
