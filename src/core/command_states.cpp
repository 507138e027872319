// The table of command states: for every event, what each command becomes.
#include "core/command_states.h"

#include <array>

namespace core {

namespace {

// Keep: unchanged; Off/On: disabled/enabled; IfImported: enabled exactly
// when an imported project is on the board; OnIfImported: enabled when one
// is, unchanged otherwise.
enum Cell : unsigned char { K, Off, On, IfImported, OnIfImported };

struct Row {
    CommandEvent event;
    // New, Save, SaveAs, Build, EditRecord, miExport, miReWrite, miTestGame, miSaveResult
    std::array<Cell, 9> cells;
};

constexpr std::array<Row, 15> Table{{
    {CommandEvent::ProgramStart,       {Off, Off, Off, Off, Off, Off, Off, Off, Off}},
    {CommandEvent::TemplateOpened,     {K,   Off, Off, On,  Off, K,   Off, Off, Off}},
    // The slots of the previous template are gone: nothing may work on them.
    {CommandEvent::TemplateOpenFailed, {Off, Off, Off, Off, Off, Off, Off, Off, Off}},
    {CommandEvent::FileDropped,        {K,   K,   K,   K,   K,   K,   K,   Off, K}},
    {CommandEvent::FillStarted,        {K,   K,   K,   Off, K,   K,   K,   K,   K}},
    {CommandEvent::FillFinished,       {On,  On,  On,  K,   On,  On,  OnIfImported, K, K}},
    {CommandEvent::NewConfirmed,       {Off, Off, K,   On,  Off, Off, IfImported, Off, Off}},
    {CommandEvent::PicturesSaved,      {K,   Off, K,   K,   K,   K,   K,   K,   K}},
    {CommandEvent::RecordChanged,      {K,   On,  K,   K,   K,   K,   OnIfImported, K, K}},
    {CommandEvent::ProjectImported,    {On,  On,  On,  Off, On,  On,  Off, Off, Off}},
    {CommandEvent::ProjectRewritten,   {K,   K,   K,   K,   K,   K,   Off, K,   K}},
    {CommandEvent::GameLoaded,         {Off, Off, Off, Off, K,   Off, Off, On,  Off}},
    {CommandEvent::GameLetterChanged,  {K,   K,   K,   K,   K,   K,   K,   K,   On}},
    {CommandEvent::GameResultSaved,    {K,   K,   K,   K,   K,   K,   K,   K,   Off}},
    // The board is empty: a result saved now would overwrite the chosen project.
    {CommandEvent::GameLoadDeclined,   {Off, Off, Off, Off, Off, Off, Off, Off, Off}},
}};

void apply(bool& flag, Cell cell, bool projectImported) {
    switch (cell) {
        case K: break;
        case Off: flag = false; break;
        case On: flag = true; break;
        case IfImported: flag = projectImported; break;
        case OnIfImported: if (projectImported) flag = true; break;
    }
}

}  // namespace

void ApplyCommandEvent(CommandStates& s, CommandEvent event, bool projectImported) {
    for (const Row& row : Table) {
        if (row.event != event) continue;
        bool* flags[9] = {&s.New, &s.Save, &s.SaveAs, &s.Build, &s.EditRecord,
                          &s.miExport, &s.miReWrite, &s.miTestGame, &s.miSaveResult};
        for (int i = 0; i < 9; ++i) apply(*flags[i], row.cells[i], projectImported);
        return;
    }
}

}  // namespace core
