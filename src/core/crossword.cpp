// The crossword document: question line forms and searches, and the three
// ways a whole new document comes to be (template, project, fill).
#include "core/crossword.h"

#include "core/error.h"
#include "core/files.h"
#include "core/project_file.h"
#include "core/record_editor.h"
#include "core/section.h"

namespace core {

// Without a full stop find gives npos and the whole line is scanned. "12a. x" yields 12, while a
// leading space or sign yields 0.
long QuestionLineNumber(std::string_view line) {
    long v = 0;
    for (char c : line.substr(0, line.find('.'))) {
        if (c < '0' || c > '9') break;
        v = v * 10 + (c - '0');
        // Stopping here keeps v far from overflow, at most 10000009. A longer number comes back
        // cut short but still above a million: "12345678." gives 1234567.
        if (v > 1000000) break;  // no board has that many questions
    }
    return v;
}

std::string FilledQuestionLine(int number, std::string_view question) {
    return std::to_string(number) + ". *" + std::string(question) + "*";
}

std::string UnfilledQuestionLine(int number) { return std::to_string(number) + ". *???*"; }

bool IsUnfilledQuestionLine(std::string_view line, int number) { return line == UnfilledQuestionLine(number); }

// LF goes between lines only, so no line end follows the last one and an empty list gives an empty
// text.
std::string Crossword::QuestionText() const {
    std::string text;
    for (size_t i = 0; i < QuestionLines.size(); ++i) {
        if (i) text += '\n';
        text += QuestionLines[i];
    }
    return text;
}

void Crossword::SetQuestionText(std::string_view memoText) { QuestionLines = SplitLines(memoText); }

int Crossword::FindQuestionLine(int first, int last, int number) const {
    // The core:: is needed: inside the class the plain name finds the three-argument member, which
    // hides the free function.
    return core::FindQuestionLine(QuestionLines, first, last, number);
}

int Crossword::FindHorizontalQuestionLine(int number) const {
    return FindQuestionLine(1, HorizontalQuestionCount, number);
}

int Crossword::FindVerticalQuestionLine(int number) const {
    // The three middle header lines are H + 1 to H + 3: with H = 5 they are 6, 7 and 8, and the
    // vertical block starts at 9. The size is cast to int before subtracting, so an empty list
    // gives -1 instead of wrapping round.
    return FindQuestionLine(HorizontalQuestionCount + 4, static_cast<int>(QuestionLines.size()) - 1, number);
}

void Crossword::ApplyCommandEvent(CommandEvent event) {
    // The import flag is taken from the path at this moment, so ImportedProjectPath must be up to
    // date before the event is applied.
    core::ApplyCommandEvent(States, event, !ImportedProjectPath.empty());
}

std::vector<std::string> ReadTextLines(const std::string& path) {
    return SplitLines(ReadFileBytes(path, QuestionFileLimit));
}

Crossword OpenTemplate(const std::string& templatePath, std::vector<std::string> headerLines) {
    // Starting from a default document leaves BoardFilled false, the horizontal count 0 and
    // ImportedProjectPath empty, so nothing of an earlier crossword carries over.
    Crossword doc;
    doc.Board = ReadTemplateBoard(templatePath);
    doc.QuestionLines = std::move(headerLines);
    doc.TemplatePath = templatePath;
    return doc;
}

Crossword ImportProject(const std::string& projectPath) {
    Project project = ReadProject(projectPath);
    Crossword doc;
    doc.Board = std::move(project.Board);
    doc.SetQuestionText(project.QuestionText);
    doc.HorizontalQuestionCount = project.HorizontalQuestionCount;
    doc.BoardFilled = true;
    doc.TemplatePath = project.File.TemplatePath;
    doc.ImportedProjectPath = projectPath;
    return doc;
}

FullFillResult FillCrossword(Crossword& doc, const FillSetup& setup, const FillProgress& progress) {
    LengthIndex index;
    if (!ReadLengthIndex(setup.SectionPath, index)) throw Error(MissingSectionMessage(setup.SectionPath));
    // Holding the shared_ptr until the function returns keeps the section alive, since the
    // reference below and the index pointer given to the fill both point into it.
    const std::shared_ptr<const LoadedSection> loaded =
        setup.Cache ? setup.Cache->Get(setup.SectionPath)
                    : std::make_shared<const LoadedSection>(ReadSection(setup.SectionPath));
    const Section& section = loaded->section;
    const std::vector<std::string> header = ReadQuestionHeader(setup.HeaderPath);
    SeededRandom random(setup.Seed);
    // The fill works on a copy, so an exception while reading or filling leaves the document's
    // board as it was.
    core::Board board = doc.Board;
    FullFillResult result;
    // Both methods draw from the one generator through std::ref, not from a copy of it. Fill
    // returns only the base FillResult, so it is assigned to that part of result and the members
    // FullFillResult adds keep their initial values.
    if (setup.FullSearch)
        result = FullFill(board, section, header, std::ref(random), setup.Full, progress, &loaded->index);
    else
        static_cast<FillResult&>(result) =
            Fill(board, section, header, std::ref(random), progress, ScanMode::Fast, &loaded->index);
    doc.Board = std::move(board);
    // Copied, not moved, because result is returned and the caller still gets its question list.
    doc.QuestionLines = result.QuestionList;
    doc.HorizontalQuestionCount = result.HorizontalQuestionCount;
    doc.BoardFilled = true;
    return result;
}

void WriteProject(const std::string& folder, const Crossword& doc) {
    WriteProject(folder, doc.Board, doc.TemplatePath, doc.QuestionText());
}

}  // namespace core
