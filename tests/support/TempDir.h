// The one temporary folder of the tests that run without Qt (core, command
// line, benchmarks): made fresh with mkdtemp, removed with everything in it
// when the object goes. Window tests use QTemporaryDir through ProgramDir.
#pragma once
#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/files.h"

namespace testing_support {

class TempDir {
public:
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "tavrimo-test-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) throw std::runtime_error("no temporary folder");
        path_ = pattern;
    }
    ~TempDir() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    // Writes `bytes` to `name` inside the folder (subfolders made as needed); returns its path.
    std::string File(const std::string& name, const std::string& bytes) const {
        const std::filesystem::path p = path_ / name;
        std::filesystem::create_directories(p.parent_path());
        core::WriteFileAtomic(p.string(), bytes);
        return p.string();
    }
    std::string Path(const std::string& name = "") const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

}  // namespace testing_support
