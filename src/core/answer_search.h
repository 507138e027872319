// Answers of a section that fit a mask ("К**Т*": letters fixed, '*' free),
// found through the fill's per-length, per-position letter index, so a
// query over the General section answers at once.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "core/fill.h"
#include "core/section.h"

namespace core {

struct FittingAnswer {
    std::string Answer;    // CP1251
    std::string Question;  // CP1251, the text after the word line's last TAB
    bool operator==(const FittingAnswer&) const = default;
};

class AnswerSearch {
public:
    explicit AnswerSearch(Section section);
    AnswerSearch(const AnswerSearch&) = delete;
    AnswerSearch& operator=(const AnswerSearch&) = delete;

    // Every answer of the mask's length agreeing with it at each non-'*'
    // position, in section file order, leaving out the answers in `exclude`.
    std::vector<FittingAnswer> Fitting(std::string_view mask, const std::vector<std::string>& exclude = {}) const;

    const Section& section() const { return section_; }

private:
    Section section_;
    ScanIndex index_;
};

// A mask typed by a user (CP1251): small letters become capitals. Raises
// core::Error for a mask shorter than 2 or longer than 9 characters, or one
// holding anything but letters and '*'. `shown` is the mask as typed, for
// the message.
std::string NormalizeMask(std::string_view mask, const std::string& shown);

}  // namespace core
