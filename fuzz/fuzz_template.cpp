// The template reader with the slots derived from what it accepts, and the
// template editor's open and save: what the editor saves opens again the same.
#include <cstdint>
#include <string>

#include "core/board.h"
#include "core/error.h"
#include "core/files.h"
#include "core/template_editor.h"
#include "core/template_file.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    if (bytes.size() > core::TemplateFileLimit) return 0;
    const std::string path = fuzz::ScratchFile("t.shab", bytes);

    core::Board board;
    bool accepted = true;
    try {
        board.ReadTemplate(path);
    } catch (const core::Error&) {
        accepted = false;
    }
    if (accepted) {
        FUZZ_CHECK(board.ColCount >= 1 && board.ColCount <= core::MaxSide && board.RowCount <= core::MaxSide);
        board.DeriveSlots();
        board.SortSlots();
        FUZZ_CHECK(board.SlotCount <= core::MaxSlots);
        for (int k = 1; k <= board.SlotCount; ++k) {
            const core::SlotRecord& s = board.SlotList[k];
            FUZZ_CHECK(s.Length >= 2 && s.Length <= 9);
            FUZZ_CHECK(s.Direction == core::Horizontal || s.Direction == core::Vertical);
            for (auto [c, r] : core::Board::SlotCells(s)) {
                if (c == 0) break;
                FUZZ_CHECK(c >= 1 && c <= board.ColCount && r >= 1 && r <= board.RowCount);
                FUZZ_CHECK(board.CodeGrid[c][r] != 0 && board.LetterGrid[c][r] == core::EmptyCell);
            }
        }
    }

    core::TemplateEditor editor;
    try {
        editor.OpenFrom(path);
    } catch (const core::Error&) {
        FUZZ_CHECK(!accepted || board.SlotCount == core::MaxSlots);  // the editor takes more words, never fewer
        return 0;
    }
    // Saving and opening again gives the same grid and the same bytes.
    const std::string saved = fuzz::ScratchFolder() + "/s.shab";
    try {
        editor.SaveAsTo(saved);
    } catch (const core::Error&) {
        return 0;  // an empty grid is not saved
    }
    const std::string first = core::ReadFileBytes(saved);
    core::ParseTemplate(first, saved, /*limitSlots=*/false);  // what the editor writes, the reader takes
    core::TemplateEditor again;
    again.OpenFrom(saved);
    again.SaveAsTo(saved);
    FUZZ_CHECK(core::ReadFileBytes(saved) == first);
    return 0;
}
