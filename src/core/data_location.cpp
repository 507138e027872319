// The data-location rule: the build folder's data beside the executable, an
// installed program's in ../share/tavrimo with a per-user copy for changes.
#include "core/data_location.h"

#include <pwd.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace core {

namespace fs = std::filesystem;

namespace {

std::string WithSlash(std::string folder) {
    if (folder.empty() || folder.back() != '/') folder += '/';
    return folder;
}

bool IsDirectory(const fs::path& p) {
    std::error_code ec;
    return fs::is_directory(p, ec);
}

bool IsFile(const fs::path& p) {
    std::error_code ec;
    return fs::is_regular_file(p, ec);
}

}  // namespace

std::string DataFolders::ReadPath(std::string_view relative) const {
    if (!UserFolder.empty()) {
        const std::string own = UserFolder + std::string(relative);
        if (IsFile(own)) return own;
    }
    return ProgramFolder + std::string(relative);
}

std::string DataFolders::WritePath(std::string_view relative) const {
    if (UserFolder.empty()) return ProgramFolder + std::string(relative);
    const fs::path target = UserFolder + std::string(relative);
    std::error_code ec;
    fs::create_directories(target.parent_path(), ec);
    return target.string();
}

std::string DataFolders::WriteFolder(std::string_view relative) const {
    if (UserFolder.empty()) return WithSlash(ProgramFolder + std::string(relative));
    const std::string folder = WithSlash(UserFolder + std::string(relative));
    std::error_code ec;
    fs::create_directories(folder, ec);
    return folder;
}

DataFolders LocateData(const std::string& executableFolder, const char* xdgDataHome, const char* home) {
    DataFolders data;
    data.ProgramFolder = WithSlash(executableFolder);
    // Data beside the executable is a build folder (or a program copied
    // whole into one folder): it keeps working there as it always did.
    if (IsDirectory(data.ProgramFolder + "Base")) return data;
    const fs::path shared = (fs::path(data.ProgramFolder) / ".." / "share" / "tavrimo").lexically_normal();
    if (!IsDirectory(shared)) return data;
    data.ProgramFolder = WithSlash(shared.string());
    data.Installed = true;

    std::string userData;
    if (xdgDataHome && *xdgDataHome == '/') userData = xdgDataHome;
    else if (home && *home) userData = WithSlash(home) + ".local/share";
    else return data;  // no home to keep a copy in: writing fails with the usual message
    data.UserFolder = WithSlash(fs::path(userData).lexically_normal().string()) + "tavrimo/";
    return data;
}

DataFolders LocateData(const std::string& executableFolder) {
    const char* home = std::getenv("HOME");
    if (!home || !*home) {
        const passwd* user = ::getpwuid(::getuid());
        home = user ? user->pw_dir : nullptr;
    }
    return LocateData(executableFolder, std::getenv("XDG_DATA_HOME"), home);
}

std::string ExecutableFolder() {
    std::string buf(PATH_MAX, '\0');
    const ssize_t n = ::readlink("/proc/self/exe", buf.data(), buf.size() - 1);
    if (n <= 0) return "./";
    buf.resize(static_cast<size_t>(n));
    return buf.substr(0, buf.find_last_of('/') + 1);
}

}  // namespace core
