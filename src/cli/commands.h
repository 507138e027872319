// The commands of tavrimo-cli, callable from tests without a process.
#pragma once
#include <ostream>
#include <string>
#include <vector>

#include "core/data_location.h"

namespace cli {

// Exit status: 0 done, 1 refused input (message on `err`), 2 bad usage.
int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// Where the program's data is (core::LocateData for this executable): the
// shipped files beside it in a build folder or in ../share/tavrimo installed,
// and the user's copy of changed sections when installed.
core::DataFolders Data();

// The folder of the shipped data, with a trailing '/'.
std::string ProgramFolder();

}  // namespace cli
