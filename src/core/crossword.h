// The crossword on the main window as one document: the board, the question
// text as lines, the paths it came from and goes to, and the command states.
// Windows show it; nothing reads it back from a widget.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/board.h"
#include "core/command_states.h"
#include "core/fill.h"
#include "core/full_fill.h"
#include "core/section_cache.h"

namespace core {

// --- question lines -----------------------------------------------------------
// A filled slot's line is the number, ". *", the question and "*"; an
// unfilled slot's line is the number followed by ". *???*".

// The integer before a line's first "." (0 when it does not start with digits).
long QuestionLineNumber(std::string_view line);
std::string FilledQuestionLine(int number, std::string_view question);
std::string UnfilledQuestionLine(int number);
// True when the line is exactly the unfilled form of `number`.
bool IsUnfilledQuestionLine(std::string_view line, int number);
// Reading and replacing the question of a line: ExtractQuestion and
// ReplaceQuestion in record_editor.h.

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

    // The question text as one memo text: the lines joined with LF. Pictures
    // and projects write it (with CR LF) as Question.rtf.
    std::string QuestionText() const;
    void SetQuestionText(std::string_view memoText);

    // The line carrying `number` among the lines first..last of one block
    // (core::FindQuestionLine of record_editor.h); 0 when it is not there.
    int FindQuestionLine(int first, int last, int number) const;
    int FindHorizontalQuestionLine(int number) const;  // lines 1 .. H
    int FindVerticalQuestionLine(int number) const;    // lines H + 4 .. the last

    // Applies a row of the command-state table (an imported project is on the
    // board while ImportedProjectPath is non-empty).
    void ApplyCommandEvent(CommandEvent event);
    bool PictureUnsaved() const { return core::PictureUnsaved(States); }
    bool GameUnsaved() const { return core::GameUnsaved(States); }
    bool ImportUnsaved() const { return core::ImportUnsaved(States); }

    bool operator==(const Crossword&) const = default;
};

// The lines of a text file as a text box loads it (the question header Def.txt).
std::vector<std::string> ReadTextLines(const std::string& path);

// A new document for a template: read and checked whole, its slots derived and
// sorted, `headerLines` as its question text, TemplatePath = `templatePath` as
// given. Raises core::Error and builds nothing when the template is refused.
Crossword OpenTemplate(const std::string& templatePath, std::vector<std::string> headerLines);

// A new document for a project (Main.cpr with its template and Question.rtf),
// everything read and checked before it is returned: BoardFilled set,
// ImportedProjectPath = `projectPath`, the number of horizontal questions recomputed.
Crossword ImportProject(const std::string& projectPath);

// What a fill needs besides the board: the section file, the question header
// file, the seed of the random source, and the method (greedy, or the
// complete search with its options).
struct FillSetup {
    FillSetup() = default;
    FillSetup(std::string sectionPath, std::string headerPath, uint64_t seed)
        : SectionPath(std::move(sectionPath)), HeaderPath(std::move(headerPath)), Seed(seed) {}

    std::string SectionPath;
    std::string HeaderPath;
    uint64_t Seed = 0;
    bool FullSearch = false;
    FullFillOptions Full;
    // Where the section is kept between fills (the window's); read afresh when null.
    SectionCache* Cache = nullptr;
};

// The fill of the window, the command line and the benchmarks: reads the
// section and the header, fills the document's board and puts the question
// lines and their horizontal count into it, BoardFilled set. A missing section
// raises core::Error with the program's message; the document is changed only
// when the fill succeeds.
// Bound and Proven are set by the complete search only.
FullFillResult FillCrossword(Crossword& doc, const FillSetup& setup, const FillProgress& progress = {});

// Writes Main.cpr and Question.rtf of the document into `folder` (as Export does).
void WriteProject(const std::string& folder, const Crossword& doc);

}  // namespace core
