// The data-location rule: a build folder keeps its data beside the
// executable, an installed prefix reads ../share/tavrimo and writes the user's copy.
#include "core/data_location.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "test_support.h"

namespace fs = std::filesystem;
using testing_support::TempDir;

namespace {

// Builds missing parents as well and accepts a folder that already exists, so a test can name just
// the deepest folder it needs. A failure throws and ends the test before any expectation runs on a
// half-made layout.
void MakeFolder(const std::string& path) { fs::create_directories(path); }

}  // namespace

TEST(DataLocation, BuildFolderKeepsEverythingBesideTheExecutable) {
    TempDir dir;
    MakeFolder(dir.Path("bin/Base"));
    // Even with a share folder next to it, data beside the executable wins.
    MakeFolder(dir.Path("share/tavrimo/Base"));
    // The executable folder is passed without a closing slash, yet ProgramFolder must end in one,
    // since relative names are appended to it directly.
    const core::DataFolders data = core::LocateData(dir.Path("bin"), dir.Path("xdg").c_str(), "/home/x");
    EXPECT_FALSE(data.Installed);
    EXPECT_EQ(data.ProgramFolder, dir.Path("bin/"));
    // An empty UserFolder means there is no separate copy, so ReadPath and WritePath give the same
    // file below.
    EXPECT_EQ(data.UserFolder, "");
    EXPECT_EQ(data.ReadPath("Base/General.bs"), dir.Path("bin/Base/General.bs"));
    EXPECT_EQ(data.WritePath("Base/General.bs"), dir.Path("bin/Base/General.bs"));
    EXPECT_EQ(data.WriteFolder("Templates"), dir.Path("bin/Templates/"));
    EXPECT_FALSE(fs::exists(dir.Path("xdg")));
}

TEST(DataLocation, InstalledReadsTheUsersCopyFirstAndWritesOnlyThere) {
    TempDir dir;
    MakeFolder(dir.Path("prefix/bin"));
    MakeFolder(dir.Path("prefix/share/tavrimo/Base"));
    dir.File("prefix/share/tavrimo/Base/General.bs", "shipped");
    // Two shipped files let the test show that the choice is made file by file: General.bs later
    // gets a user's copy, Art.bs never does.
    dir.File("prefix/share/tavrimo/Base/Art.bs", "shipped");
    const std::string xdg = dir.Path("xdg");
    const core::DataFolders data = core::LocateData(dir.Path("prefix/bin/"), xdg.c_str(), "/home/x");
    ASSERT_TRUE(data.Installed);
    EXPECT_EQ(data.ProgramFolder, dir.Path("prefix/share/tavrimo/"));
    EXPECT_EQ(data.UserFolder, xdg + "/tavrimo/");

    // Nothing of the user's yet: the shipped file is read, nothing is made by reading.
    EXPECT_EQ(data.ReadPath("Base/General.bs"), dir.Path("prefix/share/tavrimo/Base/General.bs"));
    // This has to be checked before the WritePath call below, which creates folders under xdg.
    EXPECT_FALSE(fs::exists(xdg));

    // Writing makes the user's folders on first need; the shipped file stays.
    const std::string own = data.WritePath("Base/General.bs");
    EXPECT_EQ(own, xdg + "/tavrimo/Base/General.bs");
    EXPECT_TRUE(fs::is_directory(xdg + "/tavrimo/Base"));
    core::WriteFileAtomic(own, "mine");
    EXPECT_EQ(data.ReadPath("Base/General.bs"), own);
    EXPECT_EQ(data.ReadPath("Base/Art.bs"), dir.Path("prefix/share/tavrimo/Base/Art.bs"));
    EXPECT_EQ(core::ReadFileBytes(dir.Path("prefix/share/tavrimo/Base/General.bs")), "shipped");

    EXPECT_EQ(data.WriteFolder("Templates"), xdg + "/tavrimo/Templates/");
    EXPECT_TRUE(fs::is_directory(xdg + "/tavrimo/Templates"));
}

TEST(DataLocation, UserFolderFollowsTheXdgRules) {
    TempDir dir;
    MakeFolder(dir.Path("p/bin"));
    // There is no Base inside, so share/tavrimo alone is enough for the layout to count as
    // installed.
    MakeFolder(dir.Path("p/share/tavrimo"));
    struct Case {
        // Null stands for an unset variable. An empty or relative xdg is treated the same way and
        // falls back to home, and a closing slash on either value must not be doubled in the
        // result.
        const char* xdg;
        const char* home;
        std::string expected;
    } cases[] = {
        {"/data/x", "/home/u", "/data/x/tavrimo/"},
        {"/data/x/", "/home/u", "/data/x/tavrimo/"},
        {nullptr, "/home/u", "/home/u/.local/share/tavrimo/"},
        {"", "/home/u/", "/home/u/.local/share/tavrimo/"},
        {"relative/dir", "/home/u", "/home/u/.local/share/tavrimo/"},
        {nullptr, nullptr, ""},  // no home: nothing is written beside the working folder
    };
    for (const Case& c : cases) {
        const core::DataFolders data = core::LocateData(dir.Path("p/bin"), c.xdg, c.home);
        EXPECT_TRUE(data.Installed);
        EXPECT_EQ(data.UserFolder, c.expected) << (c.xdg ? c.xdg : "(unset)");
    }
    const core::DataFolders homeless = core::LocateData(dir.Path("p/bin"), nullptr, nullptr);
    // Installed stays true even with no user folder, so WritePath then falls back to the program
    // folder: callers cannot take Installed to mean that a separate user's copy exists.
    EXPECT_EQ(homeless.WritePath("Base/General.bs"), dir.Path("p/share/tavrimo/Base/General.bs"));
}

TEST(DataLocation, NeitherLayoutFallsBackToTheExecutableFolder) {
    TempDir dir;
    // Neither lonely/Base nor share/tavrimo beside lonely exists, so usable xdg and home values
    // alone do not make the layout installed.
    MakeFolder(dir.Path("lonely"));
    const core::DataFolders data = core::LocateData(dir.Path("lonely"), "/x", "/home/u");
    EXPECT_FALSE(data.Installed);
    EXPECT_EQ(data.ProgramFolder, dir.Path("lonely/"));
}
