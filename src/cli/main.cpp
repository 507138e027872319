// tavrimo-cli: the crossword core without windows. Lists a template's slots
// and fills a template exactly as the window's "Заполнить шаблон" does.
#include <iostream>
#include <string>
#include <vector>

#include "cli/commands.h"
#include "core/error.h"

int main(int argc, char** argv) {
    try {
        std::vector<std::string> args(argv + 1, argv + argc);
        return cli::Run(args, std::cout, std::cerr);
    } catch (...) {
        std::cerr << core::CurrentExceptionMessage() << '\n';
        return 1;
    }
}
