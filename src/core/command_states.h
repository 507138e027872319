// Which main-window commands are enabled, and how each event of the program
// changes them. The window mirrors this struct onto its actions; the unsaved
// conditions that the confirmations test are read from it.
#pragma once

namespace core {

// One flag per command whose state ever changes. New, Save and Build stand
// for the menu item together with its tool button.
struct CommandStates {
    bool New = false;
    bool Save = false;
    bool SaveAs = false;
    bool Build = false;
    bool EditRecord = false;
    bool miExport = false;
    bool miReWrite = false;
    bool miTestGame = false;
    bool miSaveResult = false;
    bool operator==(const CommandStates&) const = default;
};

enum class CommandEvent {
    ProgramStart,
    TemplateOpened,      // after the template was read
    TemplateOpenFailed,  // the board was cleared but the template could not be read
    FileDropped,         // after the open attempt of a dropped file
    FillStarted,         // the section file was found
    FillFinished,
    NewConfirmed,
    PicturesSaved,       // Save or Save As, after writing
    RecordChanged,       // a record changed or a word cleared in the record editor
    ProjectImported,     // after reading
    ProjectRewritten,
    GameLoaded,
    GameLetterChanged,   // a letter typed or deleted in the game
    GameResultSaved,
    GameLoadDeclined,    // the board was cleared and the player declined a game with unfilled cells
};

// Applies the row of `event`. `projectImported` tells whether an imported
// project is on the board (ImportedProjectPath non-empty); some rows enable
// the rewrite command only then.
void ApplyCommandEvent(CommandStates& states, CommandEvent event, bool projectImported);

// The unsaved conditions are the enabled state of a command.
inline bool PictureUnsaved(const CommandStates& s) { return s.Save; }
inline bool GameUnsaved(const CommandStates& s) { return s.miSaveResult; }
inline bool ImportUnsaved(const CommandStates& s) { return s.miReWrite; }

}  // namespace core
