// The command-state table, written out again as the rows read in the
// program's documentation, and the sequences the confirmations rely on.
#include <gtest/gtest.h>

#include <string>

#include "core/command_states.h"

using core::CommandEvent;
using core::CommandStates;

namespace {

// One character per command (New Save SaveAs Build EditRecord miExport
// miReWrite miTestGame miSaveResult): '0', '1', '.' unchanged,
// 'i' = 1 if a project is imported else 0, 'I' = 1 if imported else unchanged.
struct RowCase {
    CommandEvent event;
    const char* row;
};

// Columns follow the order given above. For FillFinished, "111.11I.." sets New, Save and SaveAs,
// keeps Build, sets EditRecord and miExport, sets miReWrite only for an imported project, and
// keeps the last two.
const RowCase Rows[] = {
    {CommandEvent::ProgramStart, "000000000"},
    {CommandEvent::TemplateOpened, ".0010.000"},
    {CommandEvent::TemplateOpenFailed, "000000000"},
    {CommandEvent::FileDropped, ".......0."},
    {CommandEvent::FillStarted, "...0....."},
    {CommandEvent::FillFinished, "111.11I.."},
    {CommandEvent::NewConfirmed, "00.100i00"},
    {CommandEvent::PicturesSaved, ".0......."},
    {CommandEvent::RecordChanged, ".1....I.."},
    {CommandEvent::ProjectImported, "111011000"},
    {CommandEvent::ProjectRewritten, "......0.."},
    {CommandEvent::GameLoaded, "0000.0010"},
    {CommandEvent::GameLetterChanged, "........1"},
    {CommandEvent::GameResultSaved, "........0"},
    {CommandEvent::GameLoadDeclined, "000000000"},
};

// The order of this list must match the columns of Rows; swapping two flags here would compare
// them with each other's cells.
std::string Flags(const CommandStates& s) {
    std::string out;
    for (bool b : {s.New, s.Save, s.SaveAs, s.Build, s.EditRecord, s.miExport, s.miReWrite, s.miTestGame,
                   s.miSaveResult})
        out += b ? '1' : '0';
    return out;
}

// The nine values fill the fields by position. A field added to CommandStates would need one more
// value here, and a column in Rows and Flags.
CommandStates AllOf(bool v) { return {v, v, v, v, v, v, v, v, v}; }

// The two imported marks differ only when nothing is imported: 'i' then clears the flag, while 'I'
// leaves it as it was.
char Expected(char cell, bool before, bool imported) {
    switch (cell) {
        case '.': return before ? '1' : '0';
        case 'i': return imported ? '1' : '0';
        case 'I': return imported ? '1' : (before ? '1' : '0');
        default: return cell;
    }
}

}  // namespace

TEST(CommandStates, EveryRowFromEveryStartingState) {
    for (const RowCase& c : Rows) {
        // Starting from all flags off and from all on is what tells '.' apart from a fixed 0 or 1.
        // The 15 rows with two starts and two import states give 60 runs, each on a fresh state.
        for (bool before : {false, true}) {
            for (bool imported : {false, true}) {
                CommandStates s = AllOf(before);
                core::ApplyCommandEvent(s, c.event, imported);
                std::string want;
                for (char cell : std::string(c.row)) want += Expected(cell, before, imported);
                EXPECT_EQ(Flags(s), want) << "row " << c.row << " from " << before << " imported " << imported;
            }
        }
    }
}

TEST(CommandStates, OpenAfterFillKeepsNewAndExportAndClearsUnsaved) {
    CommandStates s;
    core::ApplyCommandEvent(s, CommandEvent::ProgramStart, false);
    core::ApplyCommandEvent(s, CommandEvent::TemplateOpened, false);
    core::ApplyCommandEvent(s, CommandEvent::FillStarted, false);
    core::ApplyCommandEvent(s, CommandEvent::FillFinished, false);
    EXPECT_TRUE(core::PictureUnsaved(s));
    EXPECT_FALSE(core::ImportUnsaved(s));
    core::ApplyCommandEvent(s, CommandEvent::TemplateOpened, false);
    // The fill left 111011000. Opening a template keeps New and miExport, clears Save, SaveAs and
    // EditRecord, and sets Build, which gives 100101000.
    EXPECT_EQ(Flags(s), "100101000");
    EXPECT_FALSE(core::PictureUnsaved(s));
}

TEST(CommandStates, NewKeepsSaveAsAndReEnablesRewriteOfAnImport) {
    CommandStates s;
    core::ApplyCommandEvent(s, CommandEvent::ProjectImported, true);
    EXPECT_FALSE(core::ImportUnsaved(s));
    // The import left 111011000, with miReWrite off. The row "00.100i00" then keeps SaveAs, clears
    // Save and turns miReWrite on because a project is imported, giving 001100100.
    core::ApplyCommandEvent(s, CommandEvent::NewConfirmed, true);
    EXPECT_TRUE(s.SaveAs);
    EXPECT_TRUE(core::ImportUnsaved(s));
    EXPECT_FALSE(core::PictureUnsaved(s));
}

TEST(CommandStates, GameUnsavedFollowsTypingAndSaving) {
    CommandStates s;
    // Of these three events, loading and saving clear miSaveResult and typing a letter sets it;
    // the checks after each step follow that flag.
    core::ApplyCommandEvent(s, CommandEvent::GameLoaded, false);
    EXPECT_FALSE(core::GameUnsaved(s));
    core::ApplyCommandEvent(s, CommandEvent::GameLetterChanged, false);
    EXPECT_TRUE(core::GameUnsaved(s));
    core::ApplyCommandEvent(s, CommandEvent::GameResultSaved, false);
    EXPECT_FALSE(core::GameUnsaved(s));
}
