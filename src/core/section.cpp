// Section files: the length index exactly as the program reads it, and a
// whole-file check so a fill never reads past what the file holds.
#include "core/section.h"

#include <algorithm>
#include <cstdio>

#include "core/decimal.h"
#include "core/error.h"
#include "core/files.h"

namespace core {

const std::array<SectionInfo, 7> Sections = {{
    {"General", "<Общий>", "General.bs"},
    {"Scien_Tech", "<Наука и Техника>", "Scien_Tech.bs"},
    {"Nature_Man", "<Природа и Человек>", "Nature_Man.bs"},
    {"History", "<Исторический>", "History.bs"},
    {"Art", "<Искусство>", "Art.bs"},
    {"Ver_Port", "<Словесный портрет>", "Ver_Port.bs"},
    {"Child", "<Детский>", "Child.bs"},
}};

int32_t LengthIndex::Total() const {
    int32_t n = 0;
    for (int l = MinAnswerLength; l <= MaxAnswerLength; ++l) n += Entry[l].Count;
    return n;
}

namespace {

// A decimal integer with optional leading blanks and sign, as the toolkit's
// string-to-integer conversion accepts it.
bool toInteger(std::string_view s, int32_t& out) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    long long v = 0;
    if (!ParseDecimal(s, v) || v > 2147483647LL || v < -2147483647LL) return false;
    out = static_cast<int32_t>(v);
    return true;
}

std::string printable(std::string_view s) {
    std::string out;
    for (char c : s) out += static_cast<unsigned char>(c) < 0x20 ? '?' : c;
    return out;
}

int32_t countOf(std::string_view text, const std::string& path) {
    std::string_view cut = text.substr(0, 6);
    int32_t v = 0;
    if (!toInteger(cut, v))
        throw Error("\"" + printable(cut) + "\" не является допустимым целым числом (файл " + path + ").");
    return v;
}

// The word lines of `text` straight into `out`, one string each.
void readWordLines(std::string_view text, size_t expected, std::vector<std::string>& out) {
    out.reserve(std::min(expected, text.size() + 1));  // a file cannot hold more lines than bytes
    LineCursor cursor(text);
    for (std::string_view line; cursor.Next(line);) out.emplace_back(line);
}

}  // namespace

LengthIndex ParseLengthIndex(std::string_view line, const std::string& path) {
    LengthIndex index;
    int32_t start = 0;
    for (int k = 1; k <= 8; ++k) {
        char t = static_cast<char>('a' + k - 1);
        size_t pt = line.find(t);  // npos when missing: the text is then empty or nonsense
        std::string_view text;
        if (k <= 7) {
            size_t pu = line.find(static_cast<char>(t + 1));
            // 1-based: copy(line, Pos(t) + 1, Pos(u) - Pos(t) - 2)
            long posT = pt == std::string_view::npos ? 0 : static_cast<long>(pt) + 1;
            long posU = pu == std::string_view::npos ? 0 : static_cast<long>(pu) + 1;
            long from = posT + 1, count = posU - posT - 2;
            if (from < 1) from = 1;
            if (count > 0 && from <= static_cast<long>(line.size()))
                text = line.substr(static_cast<size_t>(from - 1), static_cast<size_t>(count));
        } else if (pt != std::string_view::npos) {
            text = line.substr(pt + 1);
        }
        int32_t count = countOf(text, path);
        index[k + 1].Count = count;
        index[k + 1].Start = start;
        start += count;
    }
    return index;
}

bool ReadLengthIndex(const std::string& path, LengthIndex& index) {
    // Only the first two lines matter: read no further than needed, since the
    // window calls this on its own thread before every fill.
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    std::string bytes;
    char chunk[4096];
    int breaks = 0;  // three line-break characters hold two whole lines in any line-end form
    while (breaks < 3) {
        size_t n = std::fread(chunk, 1, sizeof chunk, f);
        if (n == 0) break;
        for (size_t i = 0; i < n; ++i)
            if (chunk[i] == '\r' || chunk[i] == '\n') ++breaks;
        bytes.append(chunk, n);
    }
    std::fclose(f);
    std::vector<std::string> lines = SplitLines(bytes);
    index = ParseLengthIndex(lines.size() > 1 ? lines[1] : std::string(), path);
    return true;
}

void AdjustLengthIndex(LengthIndex& index, int length, char sign) {
    int d = sign == '-' ? -1 : 1;
    index[length].Count += d;
    for (int m = length + 1; m <= MaxAnswerLength; ++m) index[m].Start += d;
}

std::string_view AnswerOf(std::string_view line) {
    size_t p = line.find('\t');
    return p == std::string_view::npos ? line : line.substr(0, p);
}

std::string_view QuestionOf(std::string_view line) {
    size_t p = line.rfind('\t');
    return p == std::string_view::npos ? line : line.substr(p + 1);
}

Section ParseSection(std::string_view bytes, const std::string& path) {
    const std::string where = "Файл раздела " + path + " повреждён: ";
    // One pass over the bytes: the word lines go straight into WordBase.
    LineCursor lines(bytes);
    std::string_view first, second, third;
    if (!lines.Next(first)) throw Error(where + "файл пуст.");
    int32_t n = 0;
    {
        while (!first.empty() && first.back() == ' ') first.remove_suffix(1);
        if (!toInteger(first, n) || n < 0)
            throw Error(where + "первая строка должна содержать число слов.");
    }
    Section s;
    const bool hasSecond = lines.Next(second);
    s.Index = ParseLengthIndex(hasSecond ? second : std::string_view(), path);
    for (int l = MinAnswerLength; l <= MaxAnswerLength; ++l)
        if (s.Index[l].Count < 0) throw Error(where + "отрицательное число слов в указателе длин.");
    if (s.Index.Total() != n)
        throw Error(where + "число слов " + std::to_string(n) + " не равно сумме указателя длин " +
                    std::to_string(s.Index.Total()) + ".");
    const bool hasThird = hasSecond && lines.Next(third);
    if (hasThird) readWordLines(lines.Rest(), static_cast<size_t>(n), s.WordBase);
    const size_t available = s.WordBase.size();
    if (available != static_cast<size_t>(n))
        throw Error(where + "указано " + std::to_string(n) + " слов, а строк со словами " +
                    std::to_string(available) + ".");
    if (n > 0 && !third.empty()) throw Error(where + "третья строка должна быть пустой.");
    for (int l = MinAnswerLength; l <= MaxAnswerLength; ++l) {
        for (int32_t i = s.Index[l].Start; i < s.Index[l].Start + s.Index[l].Count; ++i) {
            if (AnswerOf(s.WordBase[i]).size() != static_cast<size_t>(l))
                throw Error(where + "в строке " + std::to_string(i + 4) + " ответ не из " + std::to_string(l) +
                            " букв, как требует указатель длин.");
        }
    }
    return s;
}

Section ReadSection(const std::string& path) { return ParseSection(ReadFileBytes(path), path); }

std::string FormatSection(const std::vector<std::string>& wordLines) {
    std::array<int, MaxAnswerLength + 1> counts{};
    for (const auto& line : wordLines) {
        size_t len = AnswerOf(line).size();
        if (len >= MinAnswerLength && len <= MaxAnswerLength) ++counts[len];
    }
    std::string out = std::to_string(wordLines.size()) + "\r\n";
    for (int l = MinAnswerLength; l <= MaxAnswerLength; ++l) {
        if (l > MinAnswerLength) out += '\t';
        out += static_cast<char>('a' + l - MinAnswerLength);
        out += std::to_string(counts[l]);
    }
    if (!wordLines.empty()) out += "\r\n\r\n" + JoinLines(wordLines);
    return out;
}

std::string MissingSectionMessage(const std::string& path) {
    return "Не обнаружен файл " + path + " текущего раздела данных!";
}

}  // namespace core
