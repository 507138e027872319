// The template file (*.shab): decimal cell codes, TAB after each, CR LF
// between rows; the first line is the column count.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/board.h"

namespace core {

// True for a code of the table: 0, 1, 4, 22..29, 32..39, 2L3M with L, M in 2..9.
bool IsCellCode(int32_t code);

// Lengths of the words starting at a code (0 when none starts there).
int HorizontalLengthOf(int32_t code);
int VerticalLengthOf(int32_t code);

struct TemplateData {
    int ColCount = 0;
    int RowCount = 0;             // complete rows
    std::vector<int32_t> Codes;   // k-th code at column k % ColCount + 1, row k / ColCount + 1
};

// Reads the bytes of a template as the reader's rules say, and refuses in an
// orderly way (core::Error naming `path`) what the board cannot hold: a
// column count outside 1..40, more than 40 rows, a code outside the table, a
// word reaching past the template's last column or row, more than 254 slots,
// a token that is not an integer. The template editor reads with
// `limitSlots` false: it can draw more words than a fill takes, and must be
// able to open again what it saved.
TemplateData ParseTemplate(std::string_view bytes, const std::string& path, bool limitSlots = true);

// The bytes of a template of the given size taken from codes[column][row]
// (columns 1..cols, rows 1..rows): each code followed by TAB, CR LF between
// rows, no line end after the last row.
template <class CodeGridT>
std::string FormatTemplate(const CodeGridT& codes, int cols, int rows) {
    std::string out = std::to_string(cols) + "\r\n";
    for (int r = 1; r <= rows; ++r) {
        if (r > 1) out += "\r\n";
        for (int c = 1; c <= cols; ++c) {
            out += std::to_string(codes[c][r]);
            out += '\t';
        }
    }
    return out;
}

}  // namespace core
