// What the printed page, the vector and raster grids and the ipuz file are
// made of: the board and the question text of the crossword document.
#pragma once
#include <QString>
#include <optional>
#include <string>
#include <vector>

#include "core/board.h"
#include "core/crossword.h"
#include "output/pictures.h"

namespace output {

struct PrintContent {
    core::Board Board;
    std::vector<std::string> QuestionLines;  // CP1251, laid out as the question memo holds them
    int HorizontalQuestionCount = 0;
    QString Title;  // the template's file name without its extension
};

// The title of a crossword: its template's file name without ".shab".
QString TitleOfTemplate(const std::string& templatePath);

PrintContent ContentOf(const core::Crossword& doc);
PrintContent ContentOf(const core::Board& board, const std::vector<std::string>& questionLines,
                       int horizontalQuestionCount, const std::string& templatePath);

// A question line "7. *text*" split into its number and its text without
// the star marks; nothing for a line of another form.
struct Question {
    int Number = 0;
    std::string Text;  // CP1251
};
std::optional<Question> ParseQuestionLine(const std::string& line);

// The kinds of lines of the question text: the header lines (line 0 and the
// three lines after the horizontal block) and the question lines.
bool IsHeaderLine(const PrintContent& content, size_t index);

// The question lines of each block in the question text's order.
std::vector<Question> AcrossQuestions(const PrintContent& content);
std::vector<Question> DownQuestions(const PrintContent& content);

}  // namespace output
