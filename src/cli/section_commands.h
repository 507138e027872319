// tavrimo-cli section add|delete|import: keeping a word base section from
// outside the program, through the same rows the section editor uses.
#pragma once
#include <ostream>
#include <string>
#include <vector>

namespace cli {

extern const char* const SectionUsage;

// args[0] is "section". Exit status as Run's; a refused input raises core::Error,
// bad usage returns 2 after printing SectionUsage.
int SectionCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace cli
