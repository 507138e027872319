// The section cache. A file is examined before and after it is read; a file
// that changed meanwhile is used for this fill but not kept.
#include "core/section_cache.h"

#include <sys/stat.h>

namespace core {

bool StampOf(const std::string& path, FileStamp& stamp) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return false;
    stamp.size = static_cast<int64_t>(st.st_size);
    stamp.modifiedSec = static_cast<int64_t>(st.st_mtim.tv_sec);
    stamp.modifiedNsec = static_cast<int64_t>(st.st_mtim.tv_nsec);
    stamp.device = static_cast<uint64_t>(st.st_dev);
    stamp.inode = static_cast<uint64_t>(st.st_ino);
    return true;
}

std::shared_ptr<const LoadedSection> SectionCache::Get(const std::string& path) {
    FileStamp before;
    const bool known = StampOf(path, before);
    {
        std::lock_guard<std::mutex> lock(mutex_);
        for (auto it = kept_.begin(); it != kept_.end(); ++it) {
            if (it->path != path) continue;
            if (known && it->stamp == before) {
                kept_.splice(kept_.begin(), kept_, it);
                return kept_.front().loaded;
            }
            kept_.erase(it);
            break;
        }
        ++reads_;
    }
    // Read outside the lock: another fill may use another section meanwhile.
    auto loaded = std::make_shared<const LoadedSection>(ReadSection(path));
    FileStamp after;
    if (known && StampOf(path, after) && after == before) {
        std::lock_guard<std::mutex> lock(mutex_);
        for (auto it = kept_.begin(); it != kept_.end(); ++it)
            if (it->path == path) {
                kept_.erase(it);
                break;
            }
        kept_.push_front({path, before, loaded});
        while (kept_.size() > capacity_) kept_.pop_back();
    }
    return loaded;
}

int SectionCache::Reads() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return reads_;
}

}  // namespace core
