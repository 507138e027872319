// Byte-exact file reading and all-or-nothing writing with POSIX calls.
#include "core/files.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/error.h"

namespace core {

std::string SystemErrorText(int error) {
    switch (error) {
    case ENOENT: return "нет такого файла или папки";
    case EACCES:
    case EPERM: return "недостаточно прав доступа";
    case EISDIR: return "это папка, а не файл";
    case ENOTDIR: return "часть пути не является папкой";
    case ENOSPC: return "на диске нет места";
    case EDQUOT: return "исчерпана дисковая квота";
    case EFBIG: return "файл превысил допустимый размер";
    case EROFS: return "диск доступен только для чтения";
    case ENAMETOOLONG: return "слишком длинное имя файла";
    case ELOOP: return "слишком много символических ссылок в пути";
    case EIO: return "ошибка ввода-вывода";
    case EMFILE:
    case ENFILE: return "открыто слишком много файлов";
    case ENOMEM: return "недостаточно памяти";
    case EBUSY:
    case ETXTBSY: return "файл занят";
    case EEXIST: return "файл уже существует";
    case EXDEV: return "файлы на разных дисках";
    default: return std::strerror(error);
    }
}

namespace {

std::string systemText() { return SystemErrorText(errno); }

// Opens a regular file for reading. A FIFO is opened without blocking, so
// that it can be refused; -1 with errno set when the file cannot be opened,
// Error for anything but a regular file.
int openRegular(const std::string& path) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) return -1;
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        int e = errno;
        ::close(fd);
        errno = e;
        return -1;
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        const char* what = S_ISDIR(st.st_mode) ? "это папка, а не файл." : "это не обычный файл (устройство или канал).";
        throw Error("Не удалось прочитать файл " + path + ": " + what);
    }
    // Reading a regular file never waits; clear the flag all the same.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

std::string tooLarge(const std::string& path, size_t maxBytes) {
    return "Не удалось прочитать файл " + path + ": файл больше " + std::to_string(maxBytes / 1024) +
           " КБ, такой файл не может быть файлом этого вида.";
}

}  // namespace

std::string ReadFileBytes(const std::string& path, size_t maxBytes) {
    int fd = openRegular(path);
    if (fd < 0) throw Error("Не удалось открыть файл " + path + ": " + systemText() + ".");
    struct stat st {};
    if (::fstat(fd, &st) == 0 && static_cast<unsigned long long>(st.st_size) > maxBytes) {
        ::close(fd);
        throw Error(tooLarge(path, maxBytes));
    }
    // Read straight into a string of the file's size; a file that grows
    // meanwhile makes it grow, one that shrinks is cut to what was read.
    std::string out(st.st_size > 0 ? static_cast<size_t>(st.st_size) : 0, '\0');
    size_t got = 0;
    for (;;) {
        if (got == out.size()) out.resize(std::min(std::max<size_t>(out.size() * 2, 65536), maxBytes + 1));
        ssize_t n = ::read(fd, out.data() + got, out.size() - got);
        if (n < 0) {
            if (errno == EINTR) continue;
            std::string why = systemText();
            ::close(fd);
            throw Error("Не удалось прочитать файл " + path + ": " + why + ".");
        }
        if (n == 0) break;
        got += static_cast<size_t>(n);
        if (got > maxBytes) {  // the file grew while it was read
            ::close(fd);
            throw Error(tooLarge(path, maxBytes));
        }
    }
    ::close(fd);
    out.resize(got);
    return out;
}

std::string ReadFileStart(const std::string& path, int lineBreaks, size_t maxBytes, bool& opened) {
    opened = false;
    int fd = openRegular(path);
    if (fd < 0) return {};
    opened = true;
    std::string out;
    char buf[4096];
    int breaks = 0;
    while (breaks < lineBreaks && out.size() < maxBytes) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            std::string why = systemText();
            ::close(fd);
            throw Error("Не удалось прочитать файл " + path + ": " + why + ".");
        }
        if (n == 0) break;
        for (ssize_t i = 0; i < n; ++i)
            if (buf[i] == '\r' || buf[i] == '\n') ++breaks;
        out.append(buf, static_cast<size_t>(n));
    }
    ::close(fd);
    if (out.size() > maxBytes) out.resize(maxBytes);
    return out;
}

namespace {

// A written temporary file beside its target, not yet in place.
struct Temporary {
    std::string Name;
    std::string Target;
};

// Writes the bytes to a new temporary file beside `path`, with the
// permissions of the file it will replace. Raises Error naming `path`.
Temporary writeTemporary(const std::string& path, std::string_view bytes) {
    std::string folder = FolderPart(path);
    std::string tmpl = (folder.empty() ? std::string(".") : folder) + "/." + FileNamePart(path) + ".XXXXXX";
    std::vector<char> name(tmpl.begin(), tmpl.end());
    name.push_back('\0');
    int fd = ::mkstemp(name.data());
    if (fd < 0) {
        int e = errno;
        throw FileWriteError("Не удалось создать файл " + path + ": " + SystemErrorText(e) + ".", path, e, false);
    }
    auto fail = [&] {
        int e = errno;
        ::close(fd);
        ::unlink(name.data());
        throw FileWriteError("Не удалось записать файл " + path + ": " + SystemErrorText(e) + ".", path, e, true);
    };
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            fail();
        }
        done += static_cast<size_t>(n);
    }
    if (::fsync(fd) != 0) fail();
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
        int e = errno;
        ::unlink(name.data());
        throw FileWriteError("Не удалось записать файл " + path + ": " + SystemErrorText(e) + ".", path, e, true);
    }
    return {name.data(), path};
}

}  // namespace

void WriteFileAtomic(const std::string& path, std::string_view bytes) {
    WriteFileSetAtomic({{path, std::string(bytes)}});
}

void WriteFileSetAtomic(const std::vector<FileToWrite>& files) {
    std::vector<Temporary> temps;
    auto dropTemps = [&] {
        for (const auto& t : temps) ::unlink(t.Name.c_str());
    };
    try {
        for (const auto& f : files) temps.push_back(writeTemporary(f.Path, f.Bytes));
    } catch (...) {
        dropTemps();
        throw;
    }
    // Everything is written: put the files in place. An old file is kept
    // under a second name until the whole set stands, so a rename refused
    // half-way puts the old set back.
    std::vector<std::string> backups(temps.size());
    std::vector<bool> wasNew(temps.size(), false);
    size_t placed = 0;
    for (; placed < temps.size(); ++placed) {
        const Temporary& t = temps[placed];
        std::string backup = t.Name + ".old";
        if (::link(t.Target.c_str(), backup.c_str()) == 0) backups[placed] = backup;
        else wasNew[placed] = errno == ENOENT;
        if (::rename(t.Name.c_str(), t.Target.c_str()) != 0) break;
    }
    if (placed == temps.size()) {
        for (const auto& b : backups)
            if (!b.empty()) ::unlink(b.c_str());
        return;
    }
    int error = errno;
    std::string failed = temps[placed].Target;
    if (!backups[placed].empty()) ::unlink(backups[placed].c_str());
    for (size_t k = placed; k < temps.size(); ++k) ::unlink(temps[k].Name.c_str());
    for (size_t k = 0; k < placed; ++k) {
        if (!backups[k].empty()) ::rename(backups[k].c_str(), temps[k].Target.c_str());
        else if (wasNew[k]) ::unlink(temps[k].Target.c_str());
    }
    throw FileWriteError("Не удалось записать файл " + failed + ": " + SystemErrorText(error) + ".", failed, error,
                         true);
}

std::vector<std::string> SplitLines(std::string_view text) {
    std::vector<std::string> lines;
    LineCursor cursor(text);
    for (std::string_view line; cursor.Next(line);) lines.emplace_back(line);
    return lines;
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
