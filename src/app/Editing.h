// The record editor TEditForm ("Редактор записей"): one answer and question
// of the filled crossword changed under its mask, a word cleared by
// Shift+click on its numbered button, and the answers of the current section
// that fit the mask ("Подходящие слова").
#pragma once
#include <QDateTime>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

#include "core/answer_search.h"
#include "core/record_editor.h"

class Dialogs;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QRadioButton;
class QTextEdit;
class QToolButton;
class TForm1;
class TNaprav;

// Up and down arrows beside the number field: each click steps the number
// (no wrap-around) and is the "mouse up" that loads the record shown.
class RecordUpDown : public QWidget {
    Q_OBJECT
public:
    RecordUpDown(QLineEdit* buddy, QWidget* parent);
    int Minimum = 1;
    int Maximum = 1;
    std::function<void()> MouseUp;
    void Step(int direction);  // +1 up, -1 down, then MouseUp

private:
    QLineEdit* buddy;
};

class TEditForm : public QWidget {
    Q_OBJECT
public:
    // A window of its own, not a child of the main window: it stays usable
    // while the main window is disabled. It binds itself to the main window's
    // numbered buttons and "Редактор записей".
    TEditForm(TForm1& form, Dialogs& dialogs);

    void SetDirectionDialog(TNaprav* dialog) { naprav = dialog; }
    // Asks which of two words starting at one cell is meant ('H' or 'V');
    // by default through the direction dialog.
    std::function<char()> ChooseDirection;

    // 'B': the next LoadRecord takes the clicked numbered button; 'M': the number field.
    char RecordOpenMode = 'B';
    int EditCol = 0, EditRow = 0, EditLine = 0;
    const core::Record& CurrentRecord() const { return record; }

    // --- handlers ---------------------------------------------------------------
    void EditRecordClick();
    void LoadRecord(QPushButton* clicked);
    void UpDown1MouseUp();
    void sbOkClick();
    void sbCancelClick();
    void eAnswer1Change();
    void mQuest1Change();
    void lbWordsClick(QListWidgetItem* item);

    // --- controls -----------------------------------------------------------------
    QFrame* Panel1 = nullptr;
    QLabel* StaticText1 = nullptr;
    QLineEdit* eNumQuest1 = nullptr;
    RecordUpDown* UpDown1 = nullptr;
    QGroupBox* rgOrient1 = nullptr;
    QRadioButton* rgOrientItems[2] = {};
    QLabel *StaticText2 = nullptr, *StaticText3 = nullptr, *StaticText4 = nullptr, *StaticText5 = nullptr;
    QLineEdit* eMask1 = nullptr;
    QLineEdit* eAnswer1 = nullptr;
    QTextEdit* mQuest1 = nullptr;
    QPushButton* sbOk = nullptr;
    QPushButton* sbCancel = nullptr;
    QListWidget* lbWords = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    char AskDirection();
    void ShowRecord();
    void FillWordList();
    const core::AnswerSearch* Search();

    TForm1& form;
    Dialogs& dialogs;
    TNaprav* naprav = nullptr;
    core::Record record;
    bool closing = false;

    // The section of the list, read again when its file changed.
    std::unique_ptr<core::AnswerSearch> search;
    QString searchPath;
    QDateTime searchTime;
    qint64 searchSize = -1;
    QString searchError;
};
