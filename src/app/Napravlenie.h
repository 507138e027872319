// The direction dialog: asks whether the horizontal or the vertical word of
// a cell is meant. Shared by the template editor, the game and the record editor.
#pragma once
#include <QDialog>

class QLabel;
class QPushButton;

// The shared answer: the last direction chosen in the dialog, 'H', 'V', or 0
// before the first choice. The record editor also sets it from a cell's code.
extern char ChosenDirection;

class TNaprav : public QDialog {
    Q_OBJECT
public:
    explicit TNaprav(QWidget* parent = nullptr);

    // Shows the dialog modally and returns the direction chosen, 'H' or 'V'
    // (the button that had the focus when it closed; closed otherwise, the
    // dialog's previous choice). ChosenDirection is set to it as well.
    char Ask();
    char Choice() const { return choice_; }

    QPushButton* Hor = nullptr;
    QPushButton* Ver = nullptr;

    void done(int result) override;  // every way of closing ends here

protected:
    void showEvent(QShowEvent* event) override;

private:
    void OnClick(QPushButton* button);
    void FormClose();

    QLabel* Image1 = nullptr;
    QPushButton* focusAtClose = nullptr;  // where the next showing puts the focus
    char choice_ = 0;
};
