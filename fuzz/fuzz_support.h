// Helpers shared by the fuzz targets: a private scratch folder for readers
// that take a path, and a check that stops the run with a message.
#pragma once
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <unistd.h>


namespace fuzz {

// A folder of this process's own, made once and reused by every input.
inline const std::string& ScratchFolder() {
    static const std::string folder = [] {
        const char* base = std::getenv("TMPDIR");
        std::string tmpl = std::string(base && *base ? base : "/tmp") + "/tavrimo-fuzz-XXXXXX";
        if (!::mkdtemp(tmpl.data())) std::abort();
        return tmpl;
    }();
    return folder;
}

// Written plainly, without the program's sync to disk: it only feeds a reader.
inline std::string ScratchFile(const std::string& name, std::string_view bytes) {
    std::string path = ScratchFolder() + "/" + name;
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f || std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size() || std::fclose(f) != 0) std::abort();
    return path;
}

// A broken property: print it and abort, so libFuzzer keeps the input.
#define FUZZ_CHECK(cond)                                                               \
    do {                                                                               \
        if (!(cond)) {                                                                 \
            std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #cond); \
            std::abort();                                                              \
        }                                                                              \
    } while (0)

}  // namespace fuzz
