// The record editor: the window turns clicks and keys into calls of the
// record rules in core (core/record_editor.h) and shows the record they give.
#include "Editing.h"

#include <QFileInfo>
#include <QFrame>
#include <QGroupBox>
#include <QHideEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QTextEdit>
#include <QToolButton>
#include <QWindow>

#include "Dialogs.h"
#include "Napravlenie.h"
#include "Style.h"
#include "Tavrimo.h"
#include "core/cp1251.h"
#include "core/error.h"
#include "core/key_filter.h"
#include "platform/Platform.h"

namespace {

using style::Navy;
using style::SkyBlue;
const QColor& Green = style::ArrowGreen;
const QColor& Red = style::ArrowRed;

QFont timesBold(int pixels, bool italic = false) {
    QFont f = style::BoldFont(style::SerifFamily, pixels);
    f.setItalic(italic);
    return f;
}

// Labels take their text colour from WindowText, buttons from ButtonText and edit fields from
// Text, so setting all three serves each kind of widget. No colour group is named, so the disabled
// state gets the colour too.
void setTextColor(QWidget* w, const QColor& color) {
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, color);
    p.setColor(QPalette::ButtonText, color);
    p.setColor(QPalette::Text, color);
    w->setPalette(p);
}

QLabel* staticText(QWidget* parent, const char* name, const QString& text, const QRect& geometry) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setGeometry(geometry);
    l->setAlignment(Qt::AlignCenter);
    l->setFont(timesBold(16));
    setTextColor(l, Navy);
    return l;
}

// The start cell named by a numbered button: "PN", the column and the row
// as two digits each.
core::StartCell cellOfButton(const QPushButton* button) {
    // "PN0312" gives column 3, row 12. A name of another form gives the default cell; LoadRecord
    // treats column 0 as no cell.
    const QString name = button->objectName();
    bool okCol = false, okRow = false;
    int col = name.mid(2, 2).toInt(&okCol), row = name.mid(4, 2).toInt(&okRow);
    // The size test is needed because mid() reads only the first two digits of the row: "PN03125"
    // would otherwise pass as row 12.
    if (!name.startsWith(QLatin1String("PN")) || name.size() != 6 || !okCol || !okRow) return {};
    return {col, row};
}

// What the answer key rule makes of a typed or pasted character: the
// character to enter, or nothing.
QString answerCharacter(QChar ch) {
    // The key rule works on a single CP1251 byte, so a character without one in that code page is
    // dropped before the rule is asked.
    std::optional<std::string> byte = cp1251::tryFromUtf8(QString(ch).toStdString());
    if (!byte || byte->size() != 1) return {};
    char entered = core::AnswerKeyFilter((*byte)[0]);
    // 0 and the backspace code 8 are not characters to enter. Backspace itself never gets here
    // from the keyboard, as eventFilter leaves control characters to the edit box.
    if (entered == 0 || entered == 8) return {};
    return FromCp1251(std::string(1, entered));
}

// Answer and question are kept on the item separately, so lbWordsClick need not split the visible
// text, where a dash may also be part of the question.
enum ItemRole { AnswerRole = Qt::UserRole, QuestionRole };

}  // namespace

// --- up-down arrows -----------------------------------------------------------------

RecordUpDown::RecordUpDown(QLineEdit* buddy, QWidget* parent) : QWidget(parent), buddy(buddy) {
    setObjectName(QStringLiteral("UpDown1"));
    auto* up = new QToolButton(this);
    auto* down = new QToolButton(this);
    up->setObjectName(QStringLiteral("up"));
    down->setObjectName(QStringLiteral("down"));
    up->setArrowType(Qt::UpArrow);
    down->setArrowType(Qt::DownArrow);
    // Place and size come from the buddy, so its geometry must be set before this object is made,
    // and both need the same parent for the coordinates to agree. The lower arrow takes the odd
    // pixel: a height of 29 splits into 14 and 15.
    const int half = buddy->height() / 2;
    up->setGeometry(0, 0, 17, half);
    down->setGeometry(0, half, 17, buddy->height() - half);
    // Without focus of their own, the arrows leave the keyboard focus where it was when they are
    // clicked.
    for (QToolButton* b : {up, down}) b->setFocusPolicy(Qt::NoFocus);
    setGeometry(buddy->x() + buddy->width(), buddy->y(), 17, buddy->height());
    connect(up, &QToolButton::clicked, this, [this] { Step(1); });
    connect(down, &QToolButton::clicked, this, [this] { Step(-1); });
}

void RecordUpDown::Step(int direction) {
    bool ok = false;
    int v = buddy->text().toInt(&ok);
    // Text that is not a number counts as Minimum, and the step is still added to it before the
    // limits are applied.
    if (!ok) v = Minimum;
    // qBound needs a lower limit that is not above the upper one. The inner qMax ensures this when
    // Maximum is below Minimum, as it can be when the board has no start cells.
    buddy->setText(QString::number(qBound(Minimum, v + direction, qMax(Minimum, Maximum))));
    // Called even when the number stayed at a limit, so a click there loads the same record again.
    if (MouseUp) MouseUp();
}

// --- the window ---------------------------------------------------------------------

TEditForm::TEditForm(TForm1& form, Dialogs& dialogs)
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                           Qt::WindowStaysOnTopHint | Qt::MSWindowsFixedSizeDialogHint),
      form(form), dialogs(dialogs) {
    setObjectName(QStringLiteral("EditForm"));
    // Not a window that keeps the program running once the main window is closed.
    setAttribute(Qt::WA_QuitOnClose, false);
    setWindowTitle(QStringLiteral("Редактор записей"));
    // The record part as the program always had it (394 x 197), and the list
    // of fitting answers to its right.
    setFixedSize(654, 197);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, SkyBlue);
    setPalette(pal);

    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setGeometry(0, 0, 150, 197);
    Panel1->setFrameShape(QFrame::StyledPanel);
    // The number panel works only when the editor was opened by EditRecordClick. LoadRecord
    // disables it again when a number button on the board opens the editor.
    Panel1->setEnabled(false);
    StaticText1 = staticText(Panel1, "StaticText1", QStringLiteral("Номер вопроса:"), QRect(4, 6, 142, 24));
    eNumQuest1 = new QLineEdit(QStringLiteral("1"), Panel1);
    eNumQuest1->setObjectName(QStringLiteral("eNumQuest1"));
    eNumQuest1->setReadOnly(true);
    eNumQuest1->setAlignment(Qt::AlignCenter);
    eNumQuest1->setFont(timesBold(16));
    eNumQuest1->setGeometry(40, 34, 52, 28);
    // Created after eNumQuest1 has its geometry, because RecordUpDown places itself by it.
    UpDown1 = new RecordUpDown(eNumQuest1, Panel1);
    UpDown1->MouseUp = [this] { UpDown1MouseUp(); };
    rgOrient1 = new QGroupBox(QStringLiteral("Направление"), Panel1);
    rgOrient1->setObjectName(QStringLiteral("rgOrient1"));
    rgOrient1->setGeometry(6, 76, 138, 84);
    rgOrient1->setFont(timesBold(14));
    setTextColor(rgOrient1, Navy);
    const char* items[2] = {"Горизонталь", "Вертикаль"};
    for (int i = 0; i < 2; ++i) {
        rgOrientItems[i] = new QRadioButton(QString::fromUtf8(items[i]), rgOrient1);
        rgOrientItems[i]->setObjectName(QStringLiteral("rgOrient1_%1").arg(i));
        rgOrientItems[i]->setGeometry(10, 26 + 26 * i, 124, 24);
        rgOrientItems[i]->setFont(timesBold(14));
        // Display only: the direction comes from the cell or the direction dialog.
        rgOrientItems[i]->setAttribute(Qt::WA_TransparentForMouseEvents);
        rgOrientItems[i]->setFocusPolicy(Qt::NoFocus);
    }
    rgOrientItems[0]->setChecked(true);

    StaticText4 = staticText(this, "StaticText4", QStringLiteral("Маска:"), QRect(152, 6, 80, 28));
    eMask1 = new QLineEdit(this);
    eMask1->setObjectName(QStringLiteral("eMask1"));
    eMask1->setGeometry(234, 4, 156, 30);
    eMask1->setFont(timesBold(19));
    eMask1->setEnabled(false);
    {
        // Display only, yet it must read well.
        QPalette p = eMask1->palette();
        // The field is disabled, so its text is drawn with the Disabled colour group, and that is
        // the group to change.
        p.setColor(QPalette::Disabled, QPalette::Text, Navy);
        eMask1->setPalette(p);
    }
    StaticText2 = staticText(this, "StaticText2", QStringLiteral("Ответ:"), QRect(152, 39, 80, 28));
    eAnswer1 = new QLineEdit(this);
    eAnswer1->setObjectName(QStringLiteral("eAnswer1"));
    eAnswer1->setGeometry(234, 37, 156, 30);
    eAnswer1->setFont(timesBold(19));
    StaticText3 = staticText(this, "StaticText3", QStringLiteral("Вопрос:"), QRect(152, 70, 80, 22));
    mQuest1 = new QTextEdit(this);
    mQuest1->setObjectName(QStringLiteral("mQuest1"));
    mQuest1->setGeometry(156, 93, 234, 62);
    mQuest1->setAcceptRichText(false);
    mQuest1->setTabChangesFocus(true);
    mQuest1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    mQuest1->setFont(timesBold(16, true));
    setTextColor(mQuest1, Navy);

    sbOk = new QPushButton(QStringLiteral("Изменить"), this);
    sbOk->setObjectName(QStringLiteral("sbOk"));
    sbOk->setGeometry(156, 160, 116, 33);
    setTextColor(sbOk, Green);
    sbOk->setEnabled(false);
    sbCancel = new QPushButton(QStringLiteral("Отмена"), this);
    sbCancel->setObjectName(QStringLiteral("sbCancel"));
    sbCancel->setGeometry(274, 160, 116, 33);
    setTextColor(sbCancel, Red);
    for (QPushButton* b : {sbOk, sbCancel}) {
        b->setFlat(true);
        b->setFont(timesBold(19));
        b->setAutoDefault(false);
    }

    StaticText5 = staticText(this, "StaticText5", QStringLiteral("Подходящие слова"), QRect(396, 6, 254, 24));
    lbWords = new QListWidget(this);
    lbWords->setObjectName(QStringLiteral("lbWords"));
    lbWords->setGeometry(398, 34, 252, 159);
    // Lets the view measure one row instead of each, which matters when a short mask fits many
    // words.
    lbWords->setUniformItemSizes(true);
    lbWords->setFont(timesBold(14));
    setTextColor(lbWords, Navy);

    connect(sbOk, &QPushButton::clicked, this, [this] { sbOkClick(); });
    connect(sbCancel, &QPushButton::clicked, this, [this] { sbCancelClick(); });
    // textEdited comes from the user's edits and not from setText, so writing the filtered text
    // back does not run this handler again. It does emit textChanged, which keeps sbOk up to date.
    connect(eAnswer1, &QLineEdit::textEdited, this, [this](const QString& text) {
        // Pasted text passes the same rule as typed keys.
        QString filtered;
        for (QChar ch : text) filtered += answerCharacter(ch);
        if (filtered != text) eAnswer1->setText(filtered);
    });
    connect(eAnswer1, &QLineEdit::textChanged, this, [this] { eAnswer1Change(); });
    connect(mQuest1, &QTextEdit::textChanged, this, [this] { mQuest1Change(); });
    connect(lbWords, &QListWidget::currentItemChanged, this, [this](QListWidgetItem* current) {
        // The current item is null when FillWordList clears the list, and then the fields must
        // stay as they are.
        if (current) lbWordsClick(current);
    });
    // A click on the row that is already current changes no current item, so the click is
    // connected as well. When a click does move to another row both signals run, and the second
    // call fills in the same values.
    connect(lbWords, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) { lbWordsClick(item); });
    for (QWidget* w : std::initializer_list<QWidget*>{eNumQuest1, eAnswer1, mQuest1, sbOk, sbCancel, lbWords})
        w->installEventFilter(this);
    installEventFilter(this);
    form.installEventFilter(this);  // the editor goes with the main window

    // The main window reaches the editor through these two hooks: a number button on the board
    // loads its record, and the menu command opens the editor at record 1.
    form.NumberButtonClicked = [this](QPushButton* button) { LoadRecord(button); };
    form.RecordEditorRequested = [this] { EditRecordClick(); };
    // RecordOpenMode decides where LoadRecord takes the cell from: with 'B' from the clicked
    // button, with 'M' from the number in eNumQuest1.
    connect(&form, &TForm1::BoardViewBuilt, this, [this] { RecordOpenMode = 'B'; });
}

void TEditForm::EditRecordClick() {
    RunCommand(this, dialogs, [this] {
        const core::Crossword& doc = form.Document();
        // A non-empty GamePath means a game is open, whose records must not change. LoadRecord
        // makes the same test but returns without a message.
        if (!doc.GamePath.empty()) {
            dialogs.ShowMessage(&form, Dialogs::Kind::Information,
                                QStringLiteral("Во время игры записи не редактируются: откройте шаблон или "
                                               "импортируйте проект."));
            return;
        }
        if (!doc.BoardFilled) return;
        core::CheckRecordLimits(doc);
        RecordOpenMode = 'M';
        Panel1->setEnabled(true);
        // The arrows run up to the number of start cells. This is counted at each opening, since
        // the board may have changed since the last one.
        UpDown1->Maximum = core::CountStartCells(doc.Board);
        eNumQuest1->setText(QStringLiteral("1"));
        // Loading comes before the main window is disabled and this one shown, so a question about
        // the direction appears while the editor is still hidden and AskDirection leaves the
        // dialog's owner alone.
        LoadRecord(nullptr);
        form.setEnabled(false);
        show();
        raise();
        activateWindow();
    });
}

void TEditForm::UpDown1MouseUp() {
    RecordOpenMode = 'M';
    LoadRecord(nullptr);
}

void TEditForm::LoadRecord(QPushButton* clicked) {
    RunCommand(this, dialogs, [this, clicked] {
        const core::Crossword& doc = form.Document();
        if (!doc.BoardFilled || !doc.GamePath.empty()) return;
        core::CheckRecordLimits(doc);
        // Shift clears the word of a clicked button; from the menu and the
        // up-down it means nothing, as there is no clicked cell.
        if (clicked && platform::ShiftHeld()) {
            const core::StartCell cell = cellOfButton(clicked);
            if (cell.Col == 0) return;
            // The user is asked only when the cell starts two words. 0 tells core that no choice
            // was made.
            const char chosen = core::IsDoubleStart(doc.Board.CodeGrid[cell.Col][cell.Row]) ? AskDirection() : 0;
            char cleared = 0;
            form.EditDocument([&](core::Crossword& d) { cleared = core::ClearWord(d, cell, chosen); });
            // ClearWord gives 0 when it cleared nothing, and then the remembered direction stays.
            if (cleared) ChosenDirection = cleared;
            return;
        }
        mQuest1->clear();
        eAnswer1->clear();
        // The old record is dropped before the new one is looked up. If a later step throws, an
        // empty record remains and not the previous one under a new number.
        record = {};
        EditLine = 0;
        core::StartCell cell;
        if (RecordOpenMode == 'B' && clicked) {
            // Shown before the direction is asked, so that AskDirection finds the editor visible
            // and puts the dialog over it.
            form.setEnabled(false);
            Panel1->setEnabled(false);
            show();
            raise();
            activateWindow();
            cell = cellOfButton(clicked);
            eNumQuest1->setText(clicked->text());
        } else {
            // 'M' lasts for a single load; after it a click on the board picks the record again.
            RecordOpenMode = 'B';
            cell = core::FindNumberButton(doc.Board, eNumQuest1->text().toStdString());
        }
        EditCol = cell.Col;
        EditRow = cell.Row;
        // Column 0 means that no cell was found, so the grid is not read and the code counts as 0.
        const int32_t code = cell.Col ? doc.Board.CodeGrid[cell.Col][cell.Row] : 0;
        const char chosen = core::IsDoubleStart(code) ? AskDirection() : 0;
        record = core::LoadRecord(form.Document(), cell, chosen);
        EditLine = record.EditLine;
        ShowRecord();
    });
}

char TEditForm::AskDirection() {
    // The direction dialog belongs to the main window, which is disabled
    // while the editor is shown; the dialog is modal, so nothing else of the
    // main window can be reached meanwhile.
    const bool wasEnabled = form.isEnabled();
    form.setEnabled(true);
    // 'H' is the answer when there is neither a ChooseDirection callback nor a dialog. A callback
    // that is set takes the place of the dialog.
    char chosen = 'H';
    if (ChooseDirection) {
        chosen = ChooseDirection();
    } else if (naprav) {
        // Over the editor, which stays on top: the dialog belongs to it while it asks.
        QWindow* owner = nullptr;
        if (isVisible()) {
            // winId() creates the native window; before that windowHandle() may be null for a
            // dialog that has not been shown yet.
            naprav->winId();
            owner = naprav->windowHandle()->transientParent();
            naprav->windowHandle()->setTransientParent(windowHandle());
        }
        chosen = naprav->Ask();
        if (owner) naprav->windowHandle()->setTransientParent(owner);
    }
    form.setEnabled(wasEnabled);
    ChosenDirection = chosen;
    return chosen;
}

void TEditForm::ShowRecord() {
    // A direction other than 'H' or 'V' leaves the radio buttons as they were.
    if (record.Direction == 'H') rgOrientItems[0]->setChecked(true);
    if (record.Direction == 'V') rgOrientItems[1]->setChecked(true);
    eMask1->setText(FromCp1251(record.Mask));
    mQuest1->setPlainText(FromCp1251(record.Question));
    // setAlignment acts on the paragraphs under the cursor or selection, so the whole text is
    // selected to centre it and the selection is then removed.
    mQuest1->selectAll();
    mQuest1->setAlignment(Qt::AlignCenter);
    QTextCursor c = mQuest1->textCursor();
    c.clearSelection();
    mQuest1->setTextCursor(c);
    FillWordList();
    // This must come after the question is set: setPlainText runs mQuest1Change, which enables the
    // button for a non-empty question although the user has changed nothing yet.
    sbOk->setEnabled(false);
}

void TEditForm::eAnswer1Change() { sbOk->setEnabled(!eAnswer1->text().isEmpty()); }

void TEditForm::mQuest1Change() { sbOk->setEnabled(!mQuest1->toPlainText().isEmpty()); }

void TEditForm::sbOkClick() {
    RunCommand(this, dialogs, [this] {
        const std::string answer = ToCp1251(eAnswer1->text());
        const std::string question = ToCp1251(mQuest1->toPlainText());
        // Checked before the document is touched. On a mismatch the typed answer and question stay
        // in the fields to be corrected.
        if (!core::MatchesMask(answer, record.Mask)) {
            dialogs.ShowMessage(this, Dialogs::Kind::Error, QString::fromUtf8(core::MaskMismatchMessage));
            return;
        }
        form.EditDocument([&](core::Crossword& d) { core::ApplyRecordChange(d, record, answer, question); });
        eAnswer1->clear();
        // Clearing an answer that is already empty emits no textChanged, so the button is switched
        // off here explicitly.
        sbOk->setEnabled(false);
        FillWordList();  // the new answer is on the board now
    });
}

void TEditForm::sbCancelClick() {
    // hide() leads to hideEvent, which calls this method again; the flag makes that inner call
    // return at once. When the title bar closes the window, hideEvent comes first, hide() has
    // nothing left to do, and the main window is still enabled.
    if (closing) return;
    closing = true;
    hide();
    form.setEnabled(true);
    closing = false;
}

void TEditForm::lbWordsClick(QListWidgetItem* item) {
    // This only fills the fields, whose change handlers update sbOk. The board changes when
    // sbOkClick applies the record.
    eAnswer1->setText(item->data(AnswerRole).toString());
    mQuest1->setPlainText(item->data(QuestionRole).toString());
    mQuest1->selectAll();
    mQuest1->setAlignment(Qt::AlignCenter);
    QTextCursor c = mQuest1->textCursor();
    c.clearSelection();
    mQuest1->setTextCursor(c);
}

const core::AnswerSearch* TEditForm::Search() {
    const QString path = form.SectionPath();
    const QFileInfo info(path);
    // The section is parsed again only when its path, time or size differs from the last read. A
    // failed read leaves search null, so the next call tries again.
    if (search && path == searchPath && info.lastModified() == searchTime && info.size() == searchSize)
        return search.get();
    // Dropped before reading, so that a failure returns null and not the words of the previous
    // section.
    search.reset();
    searchPath = path;
    // Time and size are taken before the file is read. If it is rewritten meanwhile, the next
    // comparison sees the difference and reads it again.
    searchTime = info.lastModified();
    searchSize = info.size();
    try {
        search = std::make_unique<core::AnswerSearch>(core::ReadSection(path.toStdString()));
        searchError.clear();
    } catch (const std::exception& e) {
        searchError = QString::fromUtf8(e.what());
    }
    return search.get();
}

void TEditForm::FillWordList() {
    lbWords->clear();
    lbWords->setToolTip(QString());
    // An empty mask means that no record is loaded, so the list stays empty.
    if (record.Mask.empty()) return;
    const core::AnswerSearch* s = Search();
    if (!s) {
        // The list is a help, not the command: its section failing is said here, quietly.
        lbWords->setToolTip(searchError);
        return;
    }
    const std::vector<core::FittingAnswer> found = s->Fitting(record.Mask, core::AnswersOnBoard(form.Document().Board));
    // Repainting is held back until all items are in, as the list can be long.
    lbWords->setUpdatesEnabled(false);
    for (const core::FittingAnswer& a : found) {
        const QString answer = FromCp1251(a.Answer), question = FromCp1251(a.Question);
        auto* item = new QListWidgetItem(answer + QStringLiteral(" — ") + question);
        item->setData(AnswerRole, answer);
        item->setData(QuestionRole, question);
        item->setToolTip(question);
        lbWords->addItem(item);
    }
    lbWords->setUpdatesEnabled(true);
}

void TEditForm::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Centres the editor over the main window when the program shows it, but not when the window
    // system does, as on restoring, so a place chosen by the user is kept. With the centre at
    // (500, 400) the 654 x 197 window goes to (173, 302).
    if (!event->spontaneous()) move(form.frameGeometry().center() - QPoint(width() / 2, height() / 2));
}

void TEditForm::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    // Every way of closing (Отмена, Esc, the title bar) enables the main window.
    sbCancelClick();
}

bool TEditForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &form) {
        // Hiding goes through hideEvent, so the main window is enabled again for its next showing.
        // The event itself is passed on with false.
        if (event->type() == QEvent::Hide && isVisible()) hide();
        return false;
    }
    if (event->type() != QEvent::KeyPress) return QWidget::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    // Escape closes the editor from whichever watched field has the focus, before that field sees
    // the key.
    if (key->key() == Qt::Key_Escape) {
        sbCancelClick();
        return true;
    }
    if (watched == eAnswer1) {
        const QString text = key->text();
        // Keys without a character (arrows, Delete) and control characters
        // (Backspace, Ctrl+V) are the edit box's own.
        if (text.size() != 1 || text[0].unicode() < 0x20 || text[0].unicode() == 0x7f) return false;
        const QString entered = answerCharacter(text[0]);
        // A character the rule leaves unchanged goes to the edit box as usual. One it changes is
        // inserted here in its new form, and one it refuses is swallowed.
        if (entered == text) return false;
        if (!entered.isEmpty()) eAnswer1->insert(entered);
        return true;
    }
    if (watched == mQuest1) {
        // Both Enter keys are swallowed, so typing cannot break the question into several lines,
        // and "?" is not typed either.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter || key->text() == QLatin1String("?"))
            return true;
    }
    return QWidget::eventFilter(watched, event);
}
