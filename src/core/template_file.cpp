// Reading template files with the reader's rules and the board's limits.
#include "core/template_file.h"

#include "core/decimal.h"
#include "core/error.h"

namespace core {

// Accepts 0 (no cell), 1 (letter), 4 (crossing), single starts and double starts. The length
// functions below rely on this check and do not repeat it.
bool IsCellCode(int32_t code) {
    if (code == 0 || code == 1 || code == 4) return true;
    if (code >= 22 && code <= 29) return true;
    if (code >= 32 && code <= 39) return true;
    if (code >= 2232 && code <= 2939) {
        // The range already fixes the leading 2, so three digits remain to be tested. 2534 gives
        // 5, 3 and 4 and passes; 2544 fails on its third digit.
        int l = (code / 100) % 10, tens = (code / 10) % 10, m = code % 10;
        return l >= 2 && tens == 3 && m >= 2;
    }
    return false;
}

int HorizontalLengthOf(int32_t code) {
    if (code >= 22 && code <= 29) return code % 10;
    // In a double start the second digit is the horizontal length and the last the vertical one:
    // 2534 gives 5 here and 4 in VerticalLengthOf. Codes 0, 1 and 4 start nothing and give 0.
    if (code >= 2232) return (code / 100) % 10;
    return 0;
}

int VerticalLengthOf(int32_t code) {
    if (code >= 32 && code <= 39) return code % 10;
    if (code >= 2232) return code % 10;
    return 0;
}

namespace {

// Without the cast, bytes from 0x80 up would be negative where char is signed and would count as
// blanks.
bool isBlank(char c) { return static_cast<unsigned char>(c) <= 0x20; }

}  // namespace

// Reads the column count, then the codes as one stream, and checks the words only when the row
// count is known, since a vertical word may reach rows that come later in the file. Any failure
// throws, so no partly checked template is returned.
TemplateData ParseTemplate(std::string_view bytes, const std::string& path, bool limitSlots) {
    const std::string where = "Файл шаблона " + path + ": ";
    size_t pos = 0;
    auto nextToken = [&](std::string_view& token) {
        while (pos < bytes.size() && isBlank(bytes[pos])) ++pos;
        if (pos >= bytes.size()) return false;
        size_t start = pos;
        while (pos < bytes.size() && !isBlank(bytes[pos])) ++pos;
        token = bytes.substr(start, pos - start);
        return true;
    };
    // Quotes at most 20 bytes of a bad token and replaces the non-ASCII ones, so file bytes in
    // another encoding cannot spoil the message.
    auto shown = [](std::string_view token) {
        std::string s(token.substr(0, 20));
        for (char& c : s)
            if (static_cast<unsigned char>(c) >= 0x80) c = '?';
        return s;
    };

    TemplateData t;
    std::string_view token;
    long long value = 0;
    if (!nextToken(token)) throw Error(where + "файл пуст, нет числа столбцов.");
    if (!ParseDecimal(token, value))
        throw Error(where + "\"" + shown(token) + "\" не является целым числом.");
    // Tested before the value is narrowed to int and before it is used as a divisor for row and
    // column.
    if (value < 1 || value > MaxSide)
        throw Error(where + "число столбцов " + std::to_string(value) + " вне допустимых пределов 1..40.");
    t.ColCount = static_cast<int>(value);
    // The rest of the first line is skipped, whatever it holds.
    while (pos < bytes.size() && bytes[pos] != '\n' && bytes[pos] != '\r') ++pos;
    // Accepts CR LF, a lone LF or a lone CR as the end of the first line.
    if (pos < bytes.size() && bytes[pos] == '\r') ++pos;
    if (pos < bytes.size() && bytes[pos] == '\n') ++pos;

    // Line breaks are ordinary blanks from here on; the position of a code follows from its number
    // in the stream, not from the file's lines.
    while (nextToken(token)) {
        if (!ParseDecimal(token, value))
            throw Error(where + "\"" + shown(token) + "\" не является целым числом.");
        size_t k = t.Codes.size();
        // With 3 columns, the code with k = 7 is in column 2, row 3.
        int col = static_cast<int>(k % t.ColCount) + 1, row = static_cast<int>(k / t.ColCount) + 1;
        if (row > MaxSide) throw Error(where + "в шаблоне больше 40 строк.");
        // The second test catches values that look valid only after narrowing, such as 4294967297,
        // which would be cut to 1.
        if (!IsCellCode(static_cast<int32_t>(value)) || value != static_cast<int32_t>(value))
            throw Error(where + "недопустимый код клетки " + std::to_string(value) + " в столбце " +
                        std::to_string(col) + ", строке " + std::to_string(row) + ".");
        t.Codes.push_back(static_cast<int32_t>(value));
    }
    // Whole rows only: 7 codes in 3 columns give 2 rows, and the seventh code belongs to none. A
    // file without codes gives 0 rows.
    t.RowCount = static_cast<int>(t.Codes.size() / t.ColCount);

    int slots = 0;
    for (int row = 1; row <= t.RowCount; ++row) {
        for (int col = 1; col <= t.ColCount; ++col) {
            int32_t code = t.Codes[(row - 1) * t.ColCount + (col - 1)];
            int h = HorizontalLengthOf(code), v = VerticalLengthOf(code);
            auto at = " в столбце " + std::to_string(col) + ", строке " + std::to_string(row);
            // The last column of the word is col + h - 1: a word of 4 from column 3 ends in column
            // 6. This has to hold before the loop below reads the word's cells, or it would run on
            // into the next row.
            if (h && col + h - 1 > t.ColCount)
                throw Error(where + "горизонтальное слово" + at + " выходит за последний столбец шаблона.");
            if (v && row + v - 1 > t.RowCount)
                throw Error(where + "вертикальное слово" + at + " выходит за последнюю строку шаблона.");
            // Every cell of a word is a letter cell; the editor never writes
            // a word over a position without one.
            for (int i = 1; i < h; ++i)
                if (t.Codes[(row - 1) * t.ColCount + (col + i - 1)] == 0)
                    throw Error(where + "горизонтальное слово" + at + " проходит через позицию без клетки (столбец " +
                                std::to_string(col + i) + ").");
            for (int i = 1; i < v; ++i)
                if (t.Codes[(row + i - 1) * t.ColCount + (col - 1)] == 0)
                    throw Error(where + "вертикальное слово" + at + " проходит через позицию без клетки (строка " +
                                std::to_string(row + i) + ").");
            // A double start counts as two words.
            slots += (h ? 1 : 0) + (v ? 1 : 0);
        }
    }
    if (limitSlots && slots > MaxSlots)
        throw Error(where + "в шаблоне " + std::to_string(slots) + " слов, допускается не больше 254.");
    return t;
}

}  // namespace core
