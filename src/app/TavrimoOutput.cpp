// Pictures and projects of the main window: Save, Save As, export, import
// and rewrite.
#include "Tavrimo.h"

void TForm1::SaveClick() {}

void TForm1::SaveAsClick() {}

void TForm1::miExportClick() {}

void TForm1::miImportClick() {}

void TForm1::miReWriteClick() {}
