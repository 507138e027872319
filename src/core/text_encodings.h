// Text of outside files (word lists) in the encodings they come in, turned
// into the program's code page 1251.
#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace core {

enum class TextEncoding { Utf8, Cp1251, Koi8r, Cp866 };

// "utf-8", "cp1251", "koi8-r" or "cp866"; nothing for any other name.
std::optional<TextEncoding> TextEncodingNamed(std::string_view name);

// The text in CP1251; nothing when it is not valid in its encoding or holds
// a character that CP1251 lacks.
std::optional<std::string> ToCp1251(std::string_view text, TextEncoding encoding);

}  // namespace core
