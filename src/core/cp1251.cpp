// Code page 1251 <-> UTF-8 with a fixed table, so the core needs no Qt or iconv.
#include "core/cp1251.h"

#include <array>
#include <cstdint>

#include "core/error.h"

namespace cp1251 {
namespace {

// Entry i is the character of byte 0x80 + i; bytes below 0x80 are plain ASCII and need no entry.
// toUtf8 indexes this table and byteFor searches it, so both directions follow the same mapping.
constexpr std::array<char16_t, 128> kHigh = {
#include "core/cp1251_table.inc"
};

// Three bytes are enough because the caller passes either an ASCII byte or a char16_t table entry,
// never a value above 0xFFFF. U+0416 takes the middle branch: 0xC0 | 0x10 and 0x80 | 0x16 give D0
// 96.
void appendUtf8(std::string& out, uint32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Reverse lookup by linear search of the table; -1 means the character has no byte, which both
// UTF-8 readers must test before narrowing to char.
int byteFor(uint32_t cp) {
    if (cp < 0x80) return static_cast<int>(cp);
    for (int i = 0; i < 128; ++i)
        if (kHigh[i] == cp) return 0x80 + i;
    return -1;
}

// Decodes one UTF-8 sequence at s[pos] and moves pos past it; -1 when malformed.
long decodeOne(std::string_view s, size_t& pos) {
    auto b0 = static_cast<unsigned char>(s[pos]);
    int extra;
    uint32_t cp;
    if (b0 < 0x80) { extra = 0; cp = b0; }
    else if ((b0 & 0xE0) == 0xC0) { extra = 1; cp = b0 & 0x1F; }
    else if ((b0 & 0xF0) == 0xE0) { extra = 2; cp = b0 & 0x0F; }
    else if ((b0 & 0xF8) == 0xF0) { extra = 3; cp = b0 & 0x07; }
    else return -1;
    // pos + extra is the index of the sequence's last byte, so this must come before the loop
    // reads s[pos + i]. With size 3, pos 2 and extra 1, index 3 is past the end and the text is
    // malformed.
    if (pos + extra >= s.size() && extra > 0) return -1;
    for (int i = 1; i <= extra; ++i) {
        auto b = static_cast<unsigned char>(s[pos + i]);
        if ((b & 0xC0) != 0x80) return -1;
        cp = (cp << 6) | (b & 0x3F);
    }
    // The shortest form only (C0 AF is not '/'), no UTF-16 surrogates, nothing past U+10FFFF.
    static constexpr uint32_t kLeast[] = {0, 0x80, 0x800, 0x10000};
    if (cp < kLeast[extra] || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) return -1;
    // pos moves only on success. After -1 it still points at the lead byte, so a caller must stop
    // there or it would loop forever.
    pos += extra + 1;
    return static_cast<long>(cp);
}

}  // namespace

std::string toUtf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size() * 2);
    for (char ch : bytes) {
        auto b = static_cast<unsigned char>(ch);
        appendUtf8(out, b < 0x80 ? b : kHigh[b - 0x80]);
    }
    return out;
}

std::optional<std::string> tryFromUtf8(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    size_t pos = 0;
    while (pos < utf8.size()) {
        long cp = decodeOne(utf8, pos);
        if (cp < 0) return std::nullopt;
        int b = byteFor(static_cast<uint32_t>(cp));
        if (b < 0) return std::nullopt;
        out += static_cast<char>(b);
    }
    return out;
}

std::string fromUtf8(std::string_view utf8) {
    std::string out;
    size_t pos = 0;
    while (pos < utf8.size()) {
        // Kept because decodeOne advances pos: at up to pos is then the exact UTF-8 sequence
        // quoted in the message below.
        size_t at = pos;
        long cp = decodeOne(utf8, pos);
        if (cp < 0) throw core::Error("Текст содержит неверную последовательность байтов UTF-8.");
        int b = byteFor(static_cast<uint32_t>(cp));
        if (b < 0) {
            throw core::Error("Символ \"" + std::string(utf8.substr(at, pos - at)) +
                              "\" не может быть записан в кодировке Windows-1251.");
        }
        out += static_cast<char>(b);
    }
    return out;
}

}  // namespace cp1251
