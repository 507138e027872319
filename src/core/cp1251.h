// Conversion between code page 1251 (the program's text and files) and UTF-8
// (Qt, the terminal). Every one of the 256 bytes has a UTF-8 form.
#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace cp1251 {

// Every byte maps to one character; 0x98, undefined in CP1251, maps to U+0098.
std::string toUtf8(std::string_view bytes);

// Converts UTF-8 text to CP1251. Returns nothing when a character has no CP1251
// form or the text is not valid UTF-8.
std::optional<std::string> tryFromUtf8(std::string_view utf8);

// As tryFromUtf8, but a character without a CP1251 form raises core::Error
// naming it: text is refused, never silently changed.
std::string fromUtf8(std::string_view utf8);

}  // namespace cp1251
