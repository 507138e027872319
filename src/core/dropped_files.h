// The rules for files dropped on the main window: which of them are
// templates, and how the file list shows a long path.
#pragma once
#include <string>
#include <string_view>

namespace core {

// True when the file name's extension (from its last full stop on) is
// exactly ".shab": the comparison is case-sensitive, so "a.SHAB" is not one.
bool HasTemplateExtension(std::string_view path);

// The text the file list shows for a full path. With three or more '/' it is
// the path up to and including its second '/', then ".../", then the file
// name; with fewer the path itself. "/home/ann/Templates/one.shab" is shown as
// "/home/.../one.shab", "/home/one.shab" unchanged.
std::string ShortenPath(const std::string& path);

}  // namespace core
