// The key rule for answer words, shared by the record editor and the section
// editor: what a typed CP1251 byte enters into an answer box.
#pragma once

namespace core {

// Backspace (8) passes; the Latin capitals G, O and S pass; the Cyrillic
// capitals (0xC0..0xDF) pass; the small letters (0xE0..0xFF) pass as their
// capitals; everything else, Ё and ё included, is dropped (0).
constexpr char AnswerKeyFilter(char typed) {
    const unsigned char c = static_cast<unsigned char>(typed);
    if (c == 8 || c == 'G' || c == 'O' || c == 'S' || (c >= 0xC0 && c <= 0xDF)) return typed;
    if (c >= 0xE0) return static_cast<char>(c - 32);
    return 0;
}

}  // namespace core
