// The section reader: whatever it accepts agrees with its length index, and
// no accepted answer holds a byte that means something else on the board.
#include <cstdint>
#include <string>

#include "core/error.h"
#include "core/files.h"
#include "core/section.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    // Line 2 alone, as the fill reads it before the whole file.
    try {
        core::LengthIndex x = core::ParseLengthIndex(bytes, "s.bs");
        int32_t start = 0;
        for (int l = core::MinAnswerLength; l <= core::MaxAnswerLength; ++l) {
            FUZZ_CHECK(x[l].Start == start);
            start += x[l].Count;
        }
    } catch (const core::Error&) {
    }
    core::Section s;
    try {
        s = core::ParseSection(bytes, "s.bs");
    } catch (const core::Error&) {
        return 0;
    }
    FUZZ_CHECK(s.WordBase.size() == static_cast<size_t>(s.Index.Total()));
    for (int l = core::MinAnswerLength; l <= core::MaxAnswerLength; ++l) {
        FUZZ_CHECK(s.Index[l].Count >= 0);
        for (int32_t i = s.Index[l].Start; i < s.Index[l].Start + s.Index[l].Count; ++i) {
            std::string_view answer = core::AnswerOf(s.WordBase[static_cast<size_t>(i)]);
            FUZZ_CHECK(answer.size() == static_cast<size_t>(l));
            for (char c : answer)
                FUZZ_CHECK(static_cast<unsigned char>(c) > 0x20 && c != 0x7F && c != '0' && c != '@' && c != '#' &&
                           c != '*');
        }
    }
    // The same words written the program's way read back the same.
    const std::vector<std::string> lines(s.WordBase.begin(), s.WordBase.end());
    core::Section again = core::ParseSection(core::FormatSection(lines), "s.bs");
    FUZZ_CHECK(again.WordBase == lines && again.Index == s.Index);
    // And through a file, as the fill and the section editor open it.
    const std::string path = fuzz::ScratchFile("s.bs", bytes);
    core::LengthIndex head;
    FUZZ_CHECK(core::ReadLengthIndex(path, head));
    FUZZ_CHECK(head == s.Index);
    return 0;
}
