// The one error type of the core: what() is the Russian text the user sees.
// The window shows it in an error box, the command-line program on stderr.
#pragma once
#include <stdexcept>
#include <string>

namespace core {

struct Error : std::runtime_error {
    using std::runtime_error::runtime_error;
};

}  // namespace core
