// The section editor TFormEditBase: browse, add, delete and change the
// records of one word base section and write it back to its file. The rows
// and every rule live in core::SectionRows; the window shows them.
#pragma once
#include <QAbstractTableModel>
#include <QDialog>
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QTableView>
#include <functional>
#include <string>

#include "Dialogs.h"
#include "core/data_location.h"
#include "core/section_editor.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QTimer;
class QToolButton;

// The grid's data: one row per record (a single empty row when there is
// none), columns number, word, question. Nothing is copied into items, so
// a section of tens of thousands of records opens at once.
class SectionTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit SectionTableModel(core::SectionRows& rows, QObject* parent = nullptr)
        : QAbstractTableModel(parent), rows_(rows) {}
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // Replaces all rows (a loaded section) and tells the view.
    void Reset(core::SectionRows rows);
    // The changes of the editor, made on the rows and told to the view. Grid
    // row r (from 1) is model row r - 1; the single empty row of a section
    // without records turns into the first record and back.
    void InsertWordRow(int after, const std::string& word, const std::string& question);
    void DeleteRow(int row);
    void SetQuestion(int row, const std::string& question);

private:
    core::SectionRows& rows_;
};

// The grid: typing the first letters of a word in browse mode jumps to the
// first record whose word starts with them.
class SectionGrid : public QTableView {
    Q_OBJECT
public:
    using QTableView::QTableView;
    void keyboardSearch(const QString& search) override;
    std::function<int(const std::string& prefix)> FindPrefix;  // the row, 0 for none

private:
    QString typed_;
    QElapsedTimer sinceKey_;
};

// The question memo: Tab, Enter and "?" are not typed; pasted text loses them too.
class QuestionMemo : public QPlainTextEdit {
    Q_OBJECT
public:
    using QPlainTextEdit::QPlainTextEdit;
    void insertFromMimeData(const QMimeData* source) override;
};

class TFormEditBase : public QDialog {
    Q_OBJECT

public:
    TFormEditBase(Dialogs& dialogs, const QString& programFolder, QWidget* parent = nullptr);

    // --- state ------------------------------------------------------------------
    core::DataFolders Data;    // shipped sections and the user's copy of changed ones
    QString ProgramFolder;     // the shipped data, ends with '/'
    int EnteredSection = -1;   // the section current when cbRazdel last got the focus
    core::SectionRows Rows;    // the records on the grid and their LengthIndex
    bool AddMode() const { return addMode_; }
    // The file of section i ("Base/" + line i of FileList) to read: the
    // user's copy when there is one, else the shipped file; and to save:
    // the user's copy when installed, beside the program in a build.
    QString SectionPath(int index) const;
    QString SectionWritePath(int index) const;
    std::string SectionFile(int index) const;
    // The grid row selected (from 1).
    int SelectedRow() const;
    void SelectRow(int row);

    // --- handlers -----------------------------------------------------------------
    void FormShow();
    void cbRazdelEnter();
    void cbRazdelChange(int index);
    void sgBaseRedSelectCell(int row);
    void sgBaseRedDrawCell();  // the enabled state of "Удалить"
    void spAddRecClick();
    void spDelRecClick();
    void spChangeClick();
    void sbCancelClick();
    void spSaveChangeClick();
    void TimerFillTimer();
    void mmEditQuestChange();
    // What a typed character becomes in eWord / mmEditQuest (empty: dropped).
    static QString eWordKeyPress(const QString& typed);
    static QString mmEditQuestKeyPress(const QString& typed);

    // --- helpers --------------------------------------------------------------------
    void LoadSection();
    void ResetToBrowse();

    // --- controls ---------------------------------------------------------------------
    QLabel* Label1 = nullptr;
    QComboBox* cbRazdel = nullptr;
    QToolButton* spAddRec = nullptr;
    QToolButton* spDelRec = nullptr;
    QLineEdit* eWord = nullptr;
    QuestionMemo* mmEditQuest = nullptr;
    QToolButton* spChange = nullptr;
    QToolButton* sbCancel = nullptr;
    SectionGrid* sgBaseRed = nullptr;
    QToolButton* spSaveChange = nullptr;
    QPlainTextEdit* FileList = nullptr;
    QTimer* TimerFill = nullptr;
    SectionTableModel* Model = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void leaveAddMode();
    // Writes the section of this index; false (after the error box) when it failed.
    bool SaveSection(int index);
    void command(const std::function<void()>& handler);

    Dialogs& dialogs_;
    bool addMode_ = false;
    bool editable_ = true;   // false for a file that exists but cannot be read or fails its check
    int loadedSection_ = 0;  // the section on the grid
    bool switching_ = false;
    bool escHeld_ = false, escPressed_ = false;
};
