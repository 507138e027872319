// The road of one crossword through the document: open a template, fill it,
// write pictures and a project from it, read the project back into a second
// document, and find both the same.
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QTemporaryDir>

#include "core/crossword.h"
#include "core/files.h"
#include "core/question_text.h"
#include "output/pictures.h"

namespace {

const std::string Data = TAVRIMO_DATA;

}  // namespace

TEST(Document, FilledCrosswordSurvivesPicturesAndProjectUnchanged) {
    output::EnsureGuiApplication();
    QTemporaryDir dir;
    const std::string folder = dir.path().toStdString() + "/";
    const std::string templatePath = Data + "/Templates/" + "Medium1.shab";
    ASSERT_TRUE(QFile::exists(QString::fromStdString(templatePath))) << templatePath;

    core::Crossword first = core::OpenTemplate(templatePath, core::ReadTextLines(Data + "/Def.txt"));
    const core::FillResult result = core::FillCrossword(first, {Data + "/Base/General.bs", Data + "/Def.txt", 11});
    ASSERT_GT(result.FilledCount, 0);
    ASSERT_LT(result.FilledCount, result.SlotCount + 1);

    QDir().mkpath(dir.filePath("pictures"));
    QDir().mkpath(dir.filePath("project"));
    output::SavePictures(dir.filePath("pictures"), first, QString::fromStdString(Data + "/" + output::CellPictureFile));
    core::WriteProject(folder + "project", first);

    core::Crossword second = core::ImportProject(folder + "project/Main.cpr");
    EXPECT_TRUE(second.Board == first.Board);
    EXPECT_EQ(second.QuestionLines, first.QuestionLines);
    EXPECT_EQ(second.HorizontalQuestionCount, first.HorizontalQuestionCount);
    EXPECT_EQ(second.TemplatePath, first.TemplatePath);
    EXPECT_TRUE(second.BoardFilled);
    EXPECT_EQ(second.ImportedProjectPath, folder + "project/Main.cpr");
    // Apart from where it was imported from, the second is the first.
    second.ImportedProjectPath.clear();
    EXPECT_TRUE(second == first);

    // The pictures and the question text are those of the second document too.
    const QImage cell = output::LoadCellPicture(QString::fromStdString(Data + "/" + output::CellPictureFile));
    const output::PictureCells cells = output::CellsOfBoard(second.Board);
    EXPECT_EQ(QImage(dir.filePath("pictures/Cross_Fill.bmp")).convertToFormat(QImage::Format_RGB32),
              output::PaintPicture(cell, true, cells));
    EXPECT_EQ(QImage(dir.filePath("pictures/Cross_Free.bmp")).convertToFormat(QImage::Format_RGB32),
              output::PaintPicture(cell, false, cells));
    EXPECT_EQ(core::ReadFileBytes(folder + "pictures/Question.rtf"), core::QuestionFileBytes(second.QuestionText()));
    EXPECT_EQ(core::ReadFileBytes(folder + "pictures/Question.rtf"),
              core::ReadFileBytes(folder + "project/Question.rtf"));
}
