// The one-letter input box of a game cell: it turns key events into the
// CP1251 byte of the game's key rule, arrow keys, pastes and clicks, and
// leaves what they mean to its handlers.
#pragma once
#include <QLineEdit>
#include <functional>

class GameCellEdit : public QLineEdit {
    Q_OBJECT
public:
    GameCellEdit(int col, int row, QWidget* panel);

    const int Col, Row;

    // A typed character as a CP1251 byte (Latin text from the letter block
    // already turned into its Cyrillic letter when LatinTyping() says so).
    std::function<void(GameCellEdit*, char)> OnKeyPress;
    // An arrow key (Qt::Key_Left, Key_Up, Key_Right, Key_Down).
    std::function<void(GameCellEdit*, int)> OnKeyDown;
    // A text the user put in some other way (paste, drop, Delete, undo).
    std::function<void(GameCellEdit*, const QString&)> OnTextEdited;
    std::function<void(GameCellEdit*)> OnClick;
    std::function<bool()> LatinTyping;

    // The background colour of a test, white when idle.
    void SetColour(const QColor& colour);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
};
