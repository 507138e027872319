// The question header, the question text file and the CP1251 / UTF-8
// conversion: line ends survive a write and a read, and only the shortest
// UTF-8 form of a character converts.
#include <cstdint>
#include <string>

#include "core/cp1251.h"
#include "core/error.h"
#include "core/files.h"
#include "core/fill.h"
#include "core/question_text.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);

    FUZZ_CHECK(core::ParseQuestionHeader(bytes).size() == 4);

    // A question file read as memo text writes back the same bytes, and memo
    // text of any line ends writes the same file after one more round.
    const std::string memo = core::QuestionMemoText(bytes);
    FUZZ_CHECK(memo.find('\r') == std::string::npos);
    const std::string file = core::QuestionFileBytes(memo);
    FUZZ_CHECK(core::QuestionFileBytes(core::QuestionMemoText(file)) == file);
    FUZZ_CHECK(core::QuestionFileBytes(bytes) == file);

    // Every byte has a UTF-8 form that converts back to it.
    const std::string utf8 = cp1251::toUtf8(bytes);
    FUZZ_CHECK(cp1251::tryFromUtf8(utf8) == bytes);
    // UTF-8 that converts is the shortest form of what it gives: converting
    // back yields the very same bytes (an overlong '/' would not).
    if (auto converted = cp1251::tryFromUtf8(bytes)) {
        FUZZ_CHECK(cp1251::toUtf8(*converted) == bytes);
        FUZZ_CHECK(cp1251::fromUtf8(bytes) == *converted);
    } else {
        bool refused = false;
        try {
            cp1251::fromUtf8(bytes);
        } catch (const core::Error&) {
            refused = true;
        }
        FUZZ_CHECK(refused);
    }

    // Read from a file, as the window and the command line read them.
    const std::string path = fuzz::ScratchFile("Question.rtf", bytes);
    FUZZ_CHECK(core::ReadQuestionFile(path) == memo);
    FUZZ_CHECK(core::ReadQuestionHeader(path) == core::ParseQuestionHeader(bytes));
    return 0;
}
