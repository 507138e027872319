// Which dropped files are templates, and the paths the file list shows.
#include <gtest/gtest.h>

#include "core/dropped_files.h"

namespace {

TEST(DroppedFiles, TemplateExtensionIsExactAndTakenFromTheFileName) {
    const std::pair<const char*, bool> cases[] = {
        {"/home/ann/one.shab", true},
        {"one.shab", true},
        {"/home/ann/.shab", true},
        {"/home/ann/one.SHAB", false},
        {"/home/ann/one.Shab", false},
        {"/home/ann/one.shab.txt", false},
        {"/home/ann/one.shabx", false},
        {"/home/ann/one", false},
        {"/home/ann.shab/one", false},  // a full stop in a folder name is no extension
        {"", false},
    };
    for (const auto& [path, expected] : cases) EXPECT_EQ(core::HasTemplateExtension(path), expected) << path;
}

TEST(DroppedFiles, ShortenPathKeepsTheFirstTwoSeparatorsAndTheName) {
    const std::pair<const char*, const char*> cases[] = {
        {"/home/ann/Templates/one.shab", "/home/.../one.shab"},
        {"/home/ann/one.shab", "/home/.../one.shab"},  // three separators are enough
        {"/home/one.shab", "/home/one.shab"},          // two: the path in full
        {"/one.shab", "/one.shab"},
        {"one.shab", "one.shab"},
        {"//server/share/one.shab", "//.../one.shab"},  // a network path starts with two
        {"/home/ann/Templates/", "/home/.../"},         // a path ending in a separator has no name
        {"/дом/анна/шаблоны/один.shab", "/дом/.../один.shab"},
    };
    for (const auto& [path, expected] : cases) EXPECT_EQ(core::ShortenPath(path), expected) << path;
}

}  // namespace
