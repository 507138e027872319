// Runs tavrimo-cli's command handling in the test process and keeps what it
// printed, for the command-line tests.
#pragma once
#include <sstream>
#include <string>
#include <vector>

#include "cli/commands.h"

namespace testing_support {

struct Result {
    int status;
    std::string out, err;
};

inline Result RunCli(std::vector<std::string> args) {
    std::ostringstream out, err;
    int status = cli::Run(args, out, err);
    return {status, out.str(), err.str()};
}

// The exit status, with what was printed to stderr and stdout where asked for.
inline int RunCliStatus(std::vector<std::string> args, std::string* err = nullptr, std::string* out = nullptr) {
    Result r = RunCli(std::move(args));
    if (err) *err = r.err;
    if (out) *out = r.out;
    return r.status;
}

}  // namespace testing_support
