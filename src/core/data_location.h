// Where the program's data lives, one rule for the window program and
// tavrimo-cli: the shipped files, and the user's own copy of what they change.
#pragma once
#include <string>
#include <string_view>

namespace core {

// Run from a build folder the data sits beside the executable and changes are
// written there. Installed (bin/tavrimo with its data in ../share/tavrimo)
// the shipped folder is read-only: what the user changes goes to
// $XDG_DATA_HOME/tavrimo/ (default ~/.local/share/tavrimo/), made on first
// need, and a file there is read in preference to the shipped one.
struct DataFolders {
    std::string ProgramFolder;  // the shipped data, ends with '/'
    std::string UserFolder;     // the user's copy, ends with '/'; empty in a build folder (and without a home)
    bool Installed = false;     // the program runs from an installed prefix

    // The file to read `relative` (such as "Base/General.bs") from: the
    // user's copy when it holds that file, else the shipped one.
    std::string ReadPath(std::string_view relative) const;

    // The file to write `relative` to: the user's copy when installed (its
    // folders are made here; a failure shows when the file is written), else
    // the shipped folder.
    std::string WritePath(std::string_view relative) const;

    // A folder for writing (such as "Templates"), made when installed; ends with '/'.
    std::string WriteFolder(std::string_view relative) const;
};

// The folders for an executable in `executableFolder`. `xdgDataHome` and
// `home` are the environment's values (null when unset); an XDG_DATA_HOME that
// is empty or not absolute is ignored, as the XDG base directory rules say.
DataFolders LocateData(const std::string& executableFolder, const char* xdgDataHome, const char* home);

// The same with the environment of this process.
DataFolders LocateData(const std::string& executableFolder);

// The folder of the running executable (symbolic links followed), ending with '/'.
std::string ExecutableFolder();

}  // namespace core
