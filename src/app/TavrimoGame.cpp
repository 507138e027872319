// The game on the main window's board, and the record editor's command.
#include "Tavrimo.h"

void TForm1::miLoadGameClick() {}

void TForm1::miTestGameClick() {}

void TForm1::miSaveResultClick() {}

void TForm1::EditRecordClick() {}
