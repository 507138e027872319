// The input box of a game cell: key events become CP1251 bytes for the game's rules.
#include "GameCellEdit.h"

#include <QKeyEvent>
#include <QMouseEvent>

#include "core/game.h"

// Sorts the input of one cell into callbacks and leaves the game's response to whoever sets them.
// Arrows go to OnKeyDown, typed characters go through core::GameKeyByte to OnKeyPress, and editing
// keys run through QLineEdit and come back by OnTextEdited. Each callback may be left unset, as it
// is tested before the call.
GameCellEdit::GameCellEdit(int col, int row, QWidget* panel) : QLineEdit(panel), Col(col), Row(row) {
    setObjectName(QStringLiteral("ED%1_%2").arg(col).arg(row));
    setGeometry(12, 5, 10, 15);
    setFrame(false);
    setTextMargins(0, 0, 0, 0);
    setContentsMargins(0, 0, 0, 0);
    QFont font(QStringLiteral("Courier New"), 10);
    font.setBold(true);
    setFont(font);
    setAcceptDrops(false);
    setContextMenuPolicy(Qt::DefaultContextMenu);
    SetColour(Qt::white);
    // textEdited fires for user edits but not for setText, so a handler can rewrite the text
    // without calling itself again.
    connect(this, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (OnTextEdited) OnTextEdited(this, text);
    });
}

void GameCellEdit::SetColour(const QColor& colour) {
    QPalette pal = palette();
    pal.setColor(QPalette::Base, colour);
    pal.setColor(QPalette::Text, Qt::black);
    setPalette(pal);
}

void GameCellEdit::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    if (key == Qt::Key_Left || key == Qt::Key_Up || key == Qt::Key_Right || key == Qt::Key_Down) {
        if (OnKeyDown) OnKeyDown(this, key);
        event->accept();
        return;
    }
    // Editing shortcuts and keys that type nothing stay with the box; what
    // they change comes back through textEdited.
    const bool editing = event->matches(QKeySequence::Paste) || event->matches(QKeySequence::Copy) ||
                         event->matches(QKeySequence::Cut) || event->matches(QKeySequence::SelectAll) ||
                         event->matches(QKeySequence::Undo) || event->matches(QKeySequence::Redo);
    // Shift or F1 carry no text and land here; Backspace carries a control character, so it goes
    // on to GameKeyByte.
    if (editing || key == Qt::Key_Delete || event->text().isEmpty()) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    // QLineEdit never sees this key, so nothing is inserted here; a key without a byte is
    // swallowed.
    event->accept();
    const QByteArray utf8 = event->text().toUtf8();
    const bool latin = LatinTyping && LatinTyping();
    std::optional<char> byte = core::GameKeyByte(std::string_view(utf8.constData(), size_t(utf8.size())),
                                                 event->nativeScanCode(), latin);
    if (byte && OnKeyPress) OnKeyPress(this, *byte);
}

void GameCellEdit::mousePressEvent(QMouseEvent* event) {
    // The base class places the caret first, so what OnClick does to the caret or selection isn't
    // overwritten by this press.
    QLineEdit::mousePressEvent(event);
    if (OnClick) OnClick(this);
}
