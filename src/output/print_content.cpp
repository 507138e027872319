// Reading the question text's lines for output: headers, blocks, numbers.
#include "output/print_content.h"

#include <QFileInfo>

namespace output {

QString TitleOfTemplate(const std::string& templatePath) {
    const QFileInfo info(QString::fromStdString(templatePath));
    QString name = info.fileName();
    // The 5 is the length of ".shab"; a name with another ending keeps it.
    if (name.endsWith(QStringLiteral(".shab"), Qt::CaseInsensitive)) name.chop(5);
    return name;
}

PrintContent ContentOf(const core::Board& board, const std::vector<std::string>& questionLines,
                       int horizontalQuestionCount, const std::string& templatePath) {
    PrintContent c;
    c.Board = board;
    c.QuestionLines = questionLines;
    c.HorizontalQuestionCount = horizontalQuestionCount;
    c.Title = TitleOfTemplate(templatePath);
    return c;
}

PrintContent ContentOf(const core::Crossword& doc) {
    return ContentOf(doc.Board, doc.QuestionLines, doc.HorizontalQuestionCount, doc.TemplatePath);
}

std::optional<Question> ParseQuestionLine(const std::string& line) {
    size_t digits = 0;
    while (digits < line.size() && digits < 9 && line[digits] >= '0' && line[digits] <= '9') ++digits;
    // At most nine digits are read, so stoi cannot overflow an int; with a tenth digit the dot is
    // not found here and the line is refused.
    if (digits == 0 || digits >= line.size() || line[digits] != '.') return std::nullopt;
    Question q;
    q.Number = std::stoi(line.substr(0, digits));
    std::string text = line.substr(digits + 1);
    // Only one blank goes: "7. *text*" leaves " *text*", then "*text*", then "text".
    if (!text.empty() && text.front() == ' ') text.erase(0, 1);
    // The question stands between two star marks; a star inside it is its own.
    if (text.size() >= 2 && text.front() == '*' && text.back() == '*') text = text.substr(1, text.size() - 2);
    q.Text = text;
    return q;
}

bool IsHeaderLine(const PrintContent& content, size_t index) {
    const size_t h = static_cast<size_t>(content.HorizontalQuestionCount);
    return index == 0 || (index >= h + 1 && index <= h + 3);
}

namespace {

// `end` is exclusive and may lie past the last line. Lines that do not parse are left out, so the
// result can be shorter than the block.
std::vector<Question> questionsOf(const PrintContent& content, size_t first, size_t end) {
    std::vector<Question> out;
    for (size_t i = first; i < end && i < content.QuestionLines.size(); ++i)
        if (auto q = ParseQuestionLine(content.QuestionLines[i])) out.push_back(*q);
    return out;
}

}  // namespace

std::vector<Question> AcrossQuestions(const PrintContent& content) {
    const size_t h = static_cast<size_t>(content.HorizontalQuestionCount);
    return questionsOf(content, 1, h + 1);
}

std::vector<Question> DownQuestions(const PrintContent& content) {
    const size_t h = static_cast<size_t>(content.HorizontalQuestionCount);
    return questionsOf(content, h + 4, content.QuestionLines.size());
}

}  // namespace output
