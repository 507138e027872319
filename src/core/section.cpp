// Section files: the length index exactly as the program reads it, and a
// whole-file check so a fill never reads past what the file holds.
#include "core/section.h"

#include <algorithm>
#include <cstdio>

#include "core/cp1251.h"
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

// File text shown inside a message: control characters as '?', the rest as UTF-8.
std::string printable(std::string_view s) {
    std::string bytes;
    for (char c : s) bytes += static_cast<unsigned char>(c) < 0x20 || c == 0x7F ? '?' : c;
    return cp1251::toUtf8(bytes);
}

std::string damaged(const std::string& path) { return "Файл раздела " + path + " повреждён: "; }

int32_t countOf(std::string_view text, int length, const std::string& path) {
    std::string_view cut = text.substr(0, 6);
    int32_t v = 0;
    if (!toInteger(cut, v))
        throw Error(damaged(path) + "во второй строке (указатель длин) число слов из " + std::to_string(length) +
                    " букв \"" + printable(cut) + "\" не является допустимым целым числом.");
    return v;
}

// Bytes that mean something else on the board or in a project file: the
// no-cell marker '0', the empty-cell marks ' ' and '@', the game's '#' and
// '*', and control characters.
constexpr bool isForbiddenAnswerByte(char c) {
    auto b = static_cast<unsigned char>(c);
    return b < 0x20 || b == 0x7F || c == ' ' || c == '0' || c == '@' || c == '#' || c == '*';
}

// Every byte's part in a word line's answer, looked up once per byte.
constexpr uint8_t EndsAnswer = 1, Forbidden = 2;
constexpr std::array<uint8_t, 256> AnswerByteKinds = [] {
    std::array<uint8_t, 256> kinds{};
    for (int b = 0; b < 256; ++b) kinds[b] = isForbiddenAnswerByte(static_cast<char>(b)) ? Forbidden : 0;
    kinds['\t'] = EndsAnswer;
    return kinds;
}();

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
        int32_t count = countOf(text, k + 1, path);
        index[k + 1].Count = count;
        index[k + 1].Start = start;
        start += count;
    }
    return index;
}

bool ReadLengthIndex(const std::string& path, LengthIndex& index) {
    // Only the first two lines matter: read no further than needed, since the
    // window calls this on its own thread before every fill.
    // Three line-break characters hold two whole lines in any line-end form;
    // two lines longer than 64 KiB are not the head of a section.
    bool opened = false;
    std::string bytes = ReadFileStart(path, 3, 64 * 1024, opened);
    if (!opened) return false;
    std::vector<std::string> lines = SplitLines(bytes);
    if (bytes.empty()) throw Error(damaged(path) + "файл пуст.");
    if (lines.size() < 2) throw Error(damaged(path) + "нет второй строки (указателя длин).");
    index = ParseLengthIndex(lines[1], path);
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

bool WordLines::operator==(const std::vector<std::string>& lines) const {
    if (lines.size() != size()) return false;
    for (size_t i = 0; i < lines.size(); ++i)
        if ((*this)[i] != lines[i]) return false;
    return true;
}

Section ParseSection(std::string bytes, const std::string& path) {
    const std::string where = damaged(path);
    Section s;
    // The word lines stay where they are in the file's bytes: one pass notes
    // where each one starts and ends.
    s.WordBase.bytes_ = std::move(bytes);
    const std::string_view text = s.WordBase.bytes_;
    LineCursor lines(text);
    std::string_view first, second, third;
    if (!lines.Next(first)) throw Error(where + "файл пуст.");
    int32_t n = 0;
    {
        while (!first.empty() && first.back() == ' ') first.remove_suffix(1);
        if (!toInteger(first, n) || n < 0)
            throw Error(where + "первая строка должна содержать число слов.");
    }
    const bool hasSecond = lines.Next(second);
    s.Index = ParseLengthIndex(hasSecond ? second : std::string_view(), path);
    for (int l = MinAnswerLength; l <= MaxAnswerLength; ++l)
        if (s.Index[l].Count < 0) throw Error(where + "отрицательное число слов в указателе длин.");
    if (s.Index.Total() != n)
        throw Error(where + "число слов " + std::to_string(n) + " не равно сумме указателя длин " +
                    std::to_string(s.Index.Total()) + ".");
    const bool hasThird = hasSecond && lines.Next(third);
    // One pass notes each line's place, the first answer holding a byte no
    // answer may hold and the first answer not of its group's length; the
    // faults are then reported in the order the checks are documented.
    constexpr size_t none = static_cast<size_t>(-1);
    size_t forbiddenLine = none, wrongLengthLine = none;
    int wrongLengthGroup = 0;  // the length the group of wrongLengthLine asks for
    if (hasThird) {
        auto& spans = s.WordBase.spans_;
        spans.reserve(std::min(static_cast<size_t>(n), text.size()));  // a file cannot hold more lines than bytes
        int length = MinAnswerLength;  // the group of the line at hand, ending before line groupEnd
        size_t groupEnd = static_cast<size_t>(s.Index[length].Start + s.Index[length].Count);
        for (std::string_view line; lines.Next(line);) {
            const size_t i = spans.size();
            spans.push_back({static_cast<uint32_t>(line.data() - text.data()), static_cast<uint32_t>(line.size())});
            const auto* bytes = reinterpret_cast<const unsigned char*>(line.data());
            size_t a = 0;
            uint8_t bad = 0;
            for (; a < line.size(); ++a) {
                const uint8_t kind = AnswerByteKinds[bytes[a]];
                if (kind == EndsAnswer) break;
                bad |= kind;
            }
            if (bad && forbiddenLine == none) forbiddenLine = i;
            while (i >= groupEnd && length < MaxAnswerLength) {
                ++length;
                groupEnd = static_cast<size_t>(s.Index[length].Start + s.Index[length].Count);
            }
            if (i < groupEnd && a != static_cast<size_t>(length) && wrongLengthLine == none) {
                wrongLengthLine = i;
                wrongLengthGroup = length;
            }
        }
    }
    const size_t available = s.WordBase.size();
    if (available != static_cast<size_t>(n))
        throw Error(where + "указано " + std::to_string(n) + " слов, а строк со словами " +
                    std::to_string(available) + ".");
    if (n > 0 && !third.empty()) throw Error(where + "третья строка должна быть пустой.");
    if (forbiddenLine != none) {
        const std::string_view answer = AnswerOf(s.WordBase[forbiddenLine]);
        const char c = *std::find_if(answer.begin(), answer.end(), isForbiddenAnswerByte);
        std::string shown = c == ' ' ? "пробел" : static_cast<unsigned char>(c) < 0x20 || c == 0x7F
                                                      ? "управляющий знак с кодом " + std::to_string(int(c))
                                                      : "знак \"" + std::string(1, c) + "\"";
        throw Error(where + "в строке " + std::to_string(forbiddenLine + 4) + " ответ \"" + printable(answer) +
                    "\" содержит " + shown + ": в ответе не может быть управляющих знаков, пробелов и знаков 0 @ # *.");
    }
    if (wrongLengthLine != none)
        throw Error(where + "в строке " + std::to_string(wrongLengthLine + 4) + " ответ не из " +
                    std::to_string(wrongLengthGroup) + " букв, как требует указатель длин.");
    return s;
}

Section ReadSection(const std::string& path) { return ParseSection(ReadFileBytes(path, SectionFileLimit), path); }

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
