// Decimal integers as the program's files write them: an optional sign and
// digits, nothing else. Shared by the template and section readers.
#pragma once
#include <string_view>

namespace core {

// False unless `text` is an optional '+' or '-' followed by one or more
// digits. Values far beyond 32 bits saturate instead of overflowing, so a
// caller can still refuse them by range.
inline bool ParseDecimal(std::string_view text, long long& value) {
    size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    if (i == text.size()) return false;
    long long v = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        if (v < 100000000000000LL) v = v * 10 + (text[i] - '0');
    }
    value = negative ? -v : v;
    return true;
}

}  // namespace core
