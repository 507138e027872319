// Sections kept between fills: a section file is read and indexed once and
// used again while the file stays the same (path, size, modification time).
#pragma once
#include <cstdint>
#include <list>
#include <memory>
#include <mutex>
#include <string>

#include "core/fill.h"
#include "core/section.h"

namespace core {

// A read section with the bit sets of its fast scan.
struct LoadedSection {
    explicit LoadedSection(Section s) : section(std::move(s)), index(section) {}
    Section section;
    ScanIndex index;
};

// What tells one state of a file from another.
struct FileStamp {
    int64_t size = -1, modifiedSec = 0, modifiedNsec = 0;
    uint64_t device = 0, inode = 0;
    bool operator==(const FileStamp&) const = default;
};
// False when the file cannot be examined.
bool StampOf(const std::string& path, FileStamp& stamp);

// Safe to use from several threads. Keeps the last few sections read.
class SectionCache {
public:
    explicit SectionCache(size_t capacity = 7) : capacity_(capacity) {}
    // The section of the file at `path`: the kept one while the file is
    // unchanged, otherwise read afresh (raising core::Error as ReadSection does).
    std::shared_ptr<const LoadedSection> Get(const std::string& path);
    // How many times Get read a file (for tests and benchmarks).
    int Reads() const;

private:
    struct Kept {
        std::string path;
        FileStamp stamp;
        std::shared_ptr<const LoadedSection> loaded;
    };
    const size_t capacity_;
    mutable std::mutex mutex_;
    std::list<Kept> kept_;  // most recent first
    int reads_ = 0;
};

}  // namespace core
