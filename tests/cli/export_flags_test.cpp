// tavrimo-cli fill --pdf/--svg-free/--svg-fill/--png/--ipuz: the files of the
// crossword the command prints, written together or not at all.
#include <gtest/gtest.h>

#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <filesystem>
#include <sstream>

#include "../support/CliRun.h"
#include "../support/TempDir.h"
#include "cli/commands.h"
#include "core/files.h"

namespace fs = std::filesystem;

namespace {

const std::string kTemplate = TAVRIMO_DATA "/Templates/Small.shab";
const std::string kSection = TAVRIMO_DATA "/Base/General.bs";

using testing_support::TempDir;

using testing_support::RunCliStatus;

std::vector<std::string> fillArgs() { return {"fill", kTemplate, "--section", kSection, "--seed", "7"}; }

}  // namespace

TEST(CliExportFlags, WritesEveryFileOfThePrintedCrossword) {
    TempDir dir;
    auto args = fillArgs();
    const std::string pdf = (fs::path(dir.Path()) / "c.pdf").string(), freeSvg = (fs::path(dir.Path()) / "free.svg").string(),
                      fillSvg = (fs::path(dir.Path()) / "fill.svg").string(), png = (fs::path(dir.Path()) / "c.png").string(),
                      ipuz = (fs::path(dir.Path()) / "c.ipuz").string();
    for (const char* a : {"--pdf", pdf.c_str(), "--page", "letter", "--solution", "--svg-free", freeSvg.c_str(),
                                 "--svg-fill", fillSvg.c_str(), "--png", png.c_str(), "--dpi", "150", "--ipuz",
                                 ipuz.c_str()})
        args.push_back(a);
    std::string printed, plain, err;
    ASSERT_EQ(RunCliStatus(args, &err, &printed), 0) << err;
    ASSERT_EQ(RunCliStatus(fillArgs(), nullptr, &plain), 0);
    EXPECT_EQ(printed, plain) << "the output files change nothing that is printed";

    EXPECT_EQ(core::ReadFileBytes(pdf).substr(0, 5), "%PDF-");
    EXPECT_NE(core::ReadFileBytes(freeSvg).find("<svg"), std::string::npos);
    EXPECT_GT(core::ReadFileBytes(fillSvg).size(), core::ReadFileBytes(freeSvg).size());
    QImage image(QString::fromStdString(png));
    EXPECT_NEAR(image.dotsPerMeterX() * 0.0254, 150, 0.5);

    // The ipuz holds the very questions the command printed.
    const QJsonObject o = QJsonDocument::fromJson(QByteArray::fromStdString(core::ReadFileBytes(ipuz))).object();
    EXPECT_EQ(o["title"].toString(), QStringLiteral("Small"));
    const auto across = o["clues"].toObject()["Across"].toArray();
    ASSERT_FALSE(across.isEmpty());
    const QString first = QString::number(across[0].toArray()[0].toInt()) + QStringLiteral(". *") +
                          across[0].toArray()[1].toString() + QStringLiteral("*");
    EXPECT_TRUE(QString::fromStdString(printed).contains(first)) << first.toStdString();
}

TEST(CliExportFlags, AnUnwritableFolderLeavesNoFileBehind) {
    TempDir dir;
    auto args = fillArgs();
    const std::string pdf = (fs::path(dir.Path()) / "c.pdf").string();
    const std::string missing = (fs::path(dir.Path()) / "no" / "such" / "c.ipuz").string();
    for (const char* a : {"--pdf", pdf.c_str(), "--ipuz", missing.c_str()}) args.push_back(a);
    std::string err;
    EXPECT_EQ(RunCliStatus(args, &err), 1);
    EXPECT_NE(err.find(missing), std::string::npos) << err;
    EXPECT_TRUE(fs::is_empty(dir.Path())) << "neither the PDF nor a temporary file stays";
}

TEST(CliExportFlags, RefusedOptions) {
    struct Case {
        std::vector<std::string> extra;
        int status;
    } cases[] = {
        {{"--png", "x.png", "--dpi", "71"}, 1},
        {{"--png", "x.png", "--dpi", "601"}, 1},
        {{"--png", "x.png", "--dpi", "3x"}, 2},
        {{"--dpi", "300"}, 2},               // --dpi belongs to --png
        {{"--solution"}, 2},                 // and --solution and --page to --pdf
        {{"--pdf", "x.pdf", "--page", "a3"}, 2},
        {{"--pdf", ""}, 2},
        {{"--ipuz"}, 2},
    };
    TempDir dir;
    const fs::path old = fs::current_path();
    fs::current_path(dir.Path());
    for (const auto& c : cases) {
        auto args = fillArgs();
        args.insert(args.end(), c.extra.begin(), c.extra.end());
        std::string err;
        EXPECT_EQ(RunCliStatus(args, &err), c.status) << c.extra.back() << ": " << err;
    }
    EXPECT_TRUE(fs::is_empty(dir.Path()));
    fs::current_path(old);
}
