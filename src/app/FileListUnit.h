// The file list dialog TFileList_FORM: from several files dropped on the main
// window the user picks one template, or none.
#pragma once
#include <QDialog>

class QListWidget;
class QPushButton;
class QWidget;

// The index of the chosen line, or -1 when none was chosen.
extern int FileListChoice;

class TFileList_FORM : public QDialog {
    Q_OBJECT
public:
    explicit TFileList_FORM(QWidget* parent = nullptr);

    // Empties the list; then AddFile adds a line (the shown text, with the
    // full path as its tip, since two shortened paths may read the same).
    void ClearFiles();
    void AddFile(const QString& shown, const QString& fullPath);
    // Shows the dialog modally, centred on its parent, and returns FileListChoice.
    int Choose();

    QListWidget* lbFileList = nullptr;
    QWidget* Panel2 = nullptr;
    QPushButton* sbYes = nullptr;
    QPushButton* sbCancel = nullptr;

    void FormShow();
    void lbFileListClick();
    void sbYesClick();
    void sbCancelClick();

protected:
    void showEvent(QShowEvent* event) override;
};
