// The commands of tavrimo-cli, callable from tests without a process.
#pragma once
#include <ostream>
#include <string>
#include <vector>

namespace cli {

// Exit status: 0 done, 1 refused input (message on `err`), 2 bad usage.
int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// The folder of the running executable, with a trailing '/'.
std::string ProgramFolder();

}  // namespace cli
