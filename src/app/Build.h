// The template editor window: a 40 x 40 drawing grid, the word length and
// direction, the scale, and the buttons that clear, open, save and shift.
#pragma once
#include <QAbstractScrollArea>
#include <QDialog>
#include <QImage>
#include <QRect>
#include <functional>

#include "Dialogs.h"
#include "core/data_location.h"
#include "core/template_editor.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QToolButton;
class TNaprav;

// The grid "Table": 41 x 41 cells with a fixed row and column carrying the
// coordinates; it scrolls by whole cells, the fixed ones stay in place.
class BuilderTable : public QAbstractScrollArea {
    Q_OBJECT
public:
    static constexpr int Count = 41;  // cells 0..40 each way, 0 fixed

    BuilderTable(const core::TemplateEditor& editor, const QImage& picture, QWidget* parent);

    void SetCellSize(int size);  // width and height of every cell, fixed ones too
    int CellSize() const { return cellSize; }
    void SetCellText(int col, int row, const QString& text) { texts[col][row] = text; }
    QString CellText(int col, int row) const { return texts[col][row]; }

    // The cell under a point of the viewport: (col, row), -1 beyond the last cell.
    QPoint CellAt(const QPoint& pos) const;
    // The rectangle of a cell in the viewport (empty when scrolled away).
    QRect CellRect(int col, int row) const;

    // The selection (the placement preview), a rectangle of cells; null for none.
    void SetSelection(const QRect& cells);
    QRect Selection() const { return selection; }

    // Scrolls so that the cell is the first shown after the fixed ones.
    void ScrollTo(int leftCol, int topRow);
    // Scrolls, where needed, so that a rectangle of cells comes into sight.
    void ShowCells(const QRect& cells);

    std::function<void(QMouseEvent*, bool doubleClick)> MousePressed;
    std::function<void(QMouseEvent*)> MouseMoved;

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void scrollContentsBy(int, int) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseDoubleClickEvent(QMouseEvent*) override;

private:
    int pitch() const { return cellSize + 1; }  // a cell and its grid line
    int leftCol() const;
    int topRow() const;
    void updateScrollBars();
    void drawCell(QPainter& p, int col, int row, const QRect& rect);

    const core::TemplateEditor& editor;
    const QImage& picture;
    int cellSize = 25;
    QRect selection;
    QString texts[Count][Count];
};

// Up and down arrows that step the number shown in a read-only edit box.
class BuilderUpDown : public QWidget {
    Q_OBJECT
public:
    // Sits right beside its buddy's right edge, at the buddy's top.
    BuilderUpDown(QLineEdit* buddy, const QString& name, int min, int max, int increment);
    void Step(int direction);  // +1 up, -1 down; no wrap-around

private:
    QLineEdit* buddy;
    int min, max, increment;
};

class TBuilder : public QDialog {
    Q_OBJECT
public:
    // `programFolder` ends with '/'; the cell picture is Panel/Panel_Small.bmp
    // there, and the open dialog starts in its Templates folder.
    TBuilder(Dialogs& dialogs, const QString& programFolder, QWidget* parent = nullptr);

    // The shared direction dialog, asked at a cell where two words start.
    void SetDirectionDialog(TNaprav* dialog) { naprav = dialog; }
    // Asks which of two words is meant; by default through the direction dialog.
    std::function<char()> ChooseDirection;

    const core::TemplateEditor& Editor() const { return editor; }
    const QImage& CellPicture() const { return cellPicture; }

    // Handlers, named after their control and event.
    void FormShow();
    void FormClose();
    bool FormCloseQuery();
    void FormKeyDown(int key);
    void TableMouseMove(const QPoint& pos);
    void TableMouseDown(Qt::MouseButton button, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers,
                        bool doubleClick, const QPoint& pos);
    void edScaleChange();
    void edScaleEnter();
    void SBClearTableClick();
    void SBOpenShabClick();
    void SBSaveShabClick();
    void SBSaveAsShabClick();
    void SBDisplaceClick();

protected:
    void showEvent(QShowEvent*) override;
    void hideEvent(QHideEvent*) override;
    void closeEvent(QCloseEvent*) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildPanel();
    QString SaveFolder() const;  // the save dialog's first folder
    bool SaveTemplate();        // false when no name was given; raises when writing fails
    void AskAboutUnsaved();     // raises when the save asked for fails
    void ShowState();           // the editor's state onto the controls
    void ApplyGridFont();
    void UpdatePreview();

    Dialogs& dialogs;
    core::DataFolders data;
    QString programFolder;  // the shipped data
    core::TemplateEditor editor;
    QImage cellPicture;
    TNaprav* naprav = nullptr;
    bool spaceHeld = false;

    BuilderTable* Table = nullptr;
    QSpinBox* CountLetter = nullptr;
    QGroupBox* GB1 = nullptr;
    QRadioButton* RBH = nullptr;
    QRadioButton* RBV = nullptr;
    QLineEdit* eDispX = nullptr;
    QLineEdit* eDispY = nullptr;
    QLineEdit* edScale = nullptr;
    BuilderUpDown* UpDown1 = nullptr;
    BuilderUpDown* UpDown2 = nullptr;
    BuilderUpDown* UpDown3 = nullptr;
    QPushButton* SBDisplace = nullptr;
    QPushButton* SBClearTable = nullptr;
    QPushButton* SBOpenShab = nullptr;
    QPushButton* SBSaveShab = nullptr;
    QPushButton* SBSaveAsShab = nullptr;
    QLabel* StatusLine = nullptr;  // what the mouse does on the grid
};
