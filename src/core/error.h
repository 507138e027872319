// The one error type of the core: what() is the Russian text the user sees.
// The window shows it in an error box, the command-line program on stderr.
#pragma once
#include <stdexcept>
#include <string>

namespace core {

struct Error : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The message for the exception being handled, to be called inside a catch
// block: an Error's own text, a Russian text for lack of memory and for
// faults of the program itself, never an abort.
std::string CurrentExceptionMessage();

}  // namespace core
