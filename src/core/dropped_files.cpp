// Dropped files: the template test and the shortened path of the file list.
#include "core/dropped_files.h"

#include <algorithm>

namespace core {

bool HasTemplateExtension(std::string_view path) {
    const size_t slash = path.rfind('/');
    const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    const size_t dot = name.rfind('.');
    return dot != std::string_view::npos && name.substr(dot) == ".shab";
}

std::string ShortenPath(const std::string& path) {
    if (std::count(path.begin(), path.end(), '/') < 3) return path;
    const size_t second = path.find('/', path.find('/') + 1);
    return path.substr(0, second + 1) + ".../" + path.substr(path.rfind('/') + 1);
}

}  // namespace core
