// Byte-exact file reading and all-or-nothing writing with POSIX calls.
#include "core/files.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/error.h"

namespace core {

namespace {
std::string systemText() { return std::strerror(errno); }
}  // namespace

std::string ReadFileBytes(const std::string& path) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) throw Error("Не удалось открыть файл " + path + ": " + systemText());
    std::string out;
    char buf[65536];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            std::string why = systemText();
            ::close(fd);
            throw Error("Не удалось прочитать файл " + path + ": " + why);
        }
        if (n == 0) break;
        out.append(buf, static_cast<size_t>(n));
    }
    ::close(fd);
    return out;
}

void WriteFileAtomic(const std::string& path, std::string_view bytes) {
    std::string folder = FolderPart(path);
    std::string tmpl = (folder.empty() ? std::string(".") : folder) + "/." + FileNamePart(path) + ".XXXXXX";
    std::vector<char> name(tmpl.begin(), tmpl.end());
    name.push_back('\0');
    int fd = ::mkstemp(name.data());
    if (fd < 0) throw Error("Не удалось создать файл " + path + ": " + systemText());
    auto fail = [&](const char* what) {
        std::string why = systemText();
        ::close(fd);
        ::unlink(name.data());
        throw Error(std::string(what) + path + ": " + why);
    };
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            fail("Не удалось записать файл ");
        }
        done += static_cast<size_t>(n);
    }
    if (::fsync(fd) != 0) fail("Не удалось записать файл ");
    // The file keeps the permissions of the one it replaces; a new file gets
    // the user's usual ones, not mkstemp's 0600.
    struct stat old {};
    if (::stat(path.c_str(), &old) == 0) {
        ::fchmod(fd, old.st_mode & 07777);
    } else {
        mode_t mask = ::umask(0);
        ::umask(mask);
        ::fchmod(fd, 0666 & ~mask);
    }
    if (::close(fd) != 0) {
        std::string why = systemText();
        ::unlink(name.data());
        throw Error("Не удалось записать файл " + path + ": " + why);
    }
    if (::rename(name.data(), path.c_str()) != 0) {
        std::string why = systemText();
        ::unlink(name.data());
        throw Error("Не удалось записать файл " + path + ": " + why);
    }
}

std::vector<std::string> SplitLines(std::string_view text) {
    std::vector<std::string> lines;
    size_t start = 0;
    size_t i = 0;
    while (i < text.size()) {
        char c = text[i];
        if (c == '\r' || c == '\n') {
            lines.emplace_back(text.substr(start, i - start));
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            ++i;
            start = i;
        } else {
            ++i;
        }
    }
    if (start < text.size()) lines.emplace_back(text.substr(start));
    return lines;
}

namespace {

// Position of the first CR or LF at or after `from`, text.size() when none;
// eight bytes at a time.
size_t findLineBreak(std::string_view text, size_t from) {
    const char* p = text.data();
    const size_t size = text.size();
    constexpr uint64_t ones = 0x0101010101010101ULL, highs = 0x8080808080808080ULL;
    constexpr uint64_t cr = ones * '\r', lf = ones * '\n';
    size_t i = from;
    for (; i + 8 <= size; i += 8) {
        uint64_t x;
        std::memcpy(&x, p + i, 8);
        uint64_t a = x ^ cr, b = x ^ lf;
        if (((a - ones) & ~a & highs) | ((b - ones) & ~b & highs)) break;
    }
    for (; i < size; ++i)
        if (p[i] == '\r' || p[i] == '\n') return i;
    return size;
}

}  // namespace

bool LineCursor::Next(std::string_view& line) {
    const size_t size = text_.size();
    if (pos_ >= size) return false;
    const size_t end = findLineBreak(text_, pos_);
    line = text_.substr(pos_, end - pos_);
    pos_ = end + 1;
    if (end < size && text_[end] == '\r' && pos_ < size && text_[pos_] == '\n') ++pos_;  // CR LF ends one line
    return true;
}

std::string JoinLines(const std::vector<std::string>& lines) {
    std::string out;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i) out += "\r\n";
        out += lines[i];
    }
    return out;
}

std::string FileNamePart(const std::string& path) {
    size_t p = path.find_last_of("/\\");
    return p == std::string::npos ? path : path.substr(p + 1);
}

std::string FolderPart(const std::string& path) {
    size_t p = path.find_last_of("/\\");
    return p == std::string::npos ? std::string() : path.substr(0, p == 0 ? 1 : p);
}

}  // namespace core
