// The crossword on the main window as one document: the board, the question
// text as lines, the paths it came from and goes to, and the command states.
// Windows show it; nothing reads it back from a widget.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/board.h"
#include "core/command_states.h"

namespace core {

struct Crossword {
    core::Board Board;
    // The question text, one CP1251 string a line as the question memo shows
    // it: [0] the header line, [1 .. HorizontalQuestionCount] the horizontal
    // block, then the three middle header lines, then the vertical block.
    std::vector<std::string> QuestionLines;
    uint8_t HorizontalQuestionCount = 0;
    bool BoardFilled = false;
    // Paths are UTF-8, as the file system names them.
    std::string TemplatePath;
    std::string ImportedProjectPath;
    std::string GamePath;  // non-empty in game mode
    std::string OutputFolder;
    CommandStates States;
};

}  // namespace core
