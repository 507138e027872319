// The section editor window: turns clicks, keys and the add-mode timer into
// calls of core::SectionRows, shows the rows through a table model, and
// writes the section file whole or not at all.
#include "EditBaseWord.h"
#include "Style.h"

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QSignalBlocker>
#include <QTextBlock>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <QCloseEvent>

#include "core/cp1251.h"
#include "core/error.h"
#include "core/key_filter.h"

namespace {

using style::SkyBlue;
// The "\r" in these texts becomes a line break in ShownText. Yes saves the changes in both
// questions; No drops them and goes on.
const char* const UnsavedSwitchText = "Не сохранены изменения текущего раздела!\r                  Выполнить?";
const char* const UnsavedCloseText = "Не сохранены изменения текущего раздела!\rСохранить их в файле БД?";
const char* const AccessErrorText = "Ошибка доступа к файлу!";

QToolButton* flatButton(const QString& name, const QString& text, const QColor& color, QWidget* parent) {
    auto* b = new QToolButton(parent);
    b->setObjectName(name);
    b->setText(text);
    b->setAutoRaise(true);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // The colour set for the button would hold while it is disabled too, so the gray of that state
    // needs its own rule.
    b->setStyleSheet(QStringLiteral("QToolButton { color: %1; font-weight: bold; padding: 2px 6px; }"
                                    "QToolButton:disabled { color: gray; }")
                         .arg(color.name()));
    return b;
}

}  // namespace

// --- the grid's model ------------------------------------------------------------------

int SectionTableModel::rowCount(const QModelIndex& parent) const {
    // An empty section still shows one blank row, so the row count is at least 1 and differs from
    // RecordCount() when there are no records. Code that takes a row from the grid has to check it
    // against RecordCount().
    return parent.isValid() ? 0 : std::max(1, rows_.RecordCount());
}

int SectionTableModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : 3; }

QVariant SectionTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    // View rows count from 0, records from 1. In an empty section view row 0 becomes row 1, which
    // is more than RecordCount() of 0, so it is drawn blank.
    const int row = index.row() + 1;
    const bool record = row <= rows_.RecordCount();
    switch (role) {
        case Qt::DisplayRole:
            if (!record) return QString();
            if (index.column() == 0) return QString::number(row);
            return FromCp1251(index.column() == 1 ? rows_.Row(row).Word : rows_.Row(row).Question);
        case Qt::TextAlignmentRole:
            if (index.column() == 0) return int(Qt::AlignCenter);
            return int(Qt::AlignLeft | Qt::AlignVCenter);
        case Qt::BackgroundRole:
            // The number column gets the colour of a button and so looks like a fixed header
            // column.
            if (index.column() == 0) return QApplication::palette().button();
            return {};
        default:
            return {};
    }
}

QVariant SectionTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return QAbstractTableModel::headerData(section, orientation, role);
    static const char* const headings[] = {"№", "ОТВЕТ", "ВОПРОС"};
    return section >= 0 && section < 3 ? QString::fromUtf8(headings[section]) : QVariant();
}

// A reset makes all indexes of the view invalid, its current one included; SelectedRow() then
// answers 1 until a row is chosen again.
void SectionTableModel::Reset(core::SectionRows rows) {
    beginResetModel();
    rows_ = std::move(rows);
    endResetModel();
}

// `after` is the number of the record the new one follows, 0 for the top. With after = 2 the new
// record is number 3, which is view row 2, so `after` serves unchanged as the view's row.
void SectionTableModel::InsertWordRow(int after, const std::string& word, const std::string& question) {
    // The blank row turns into the first record. The row count is 1 before and after, so
    // announcing an inserted row would be wrong; only the contents change.
    if (rows_.RecordCount() == 0) {
        rows_.InsertWordRow(after, word, question);
        emit dataChanged(index(0, 0), index(0, 2));
        return;
    }
    // The new row and every row below it change their numbers; the view learns
    // of one inserted row, and of the numbers through the rows below.
    beginInsertRows({}, after, after);
    rows_.InsertWordRow(after, word, question);
    endInsertRows();
    emit dataChanged(index(after, 0), index(rowCount() - 1, 0));
}

// `row` must be the number of an existing record; spDelRecClick checks that. Deleting the only
// record leaves the blank row, so the count stays 1 and only changed contents are reported.
void SectionTableModel::DeleteRow(int row) {
    if (rows_.RecordCount() == 1) {
        rows_.DeleteRow(row);
        emit dataChanged(index(0, 0), index(0, 2));
        return;
    }
    beginRemoveRows({}, row - 1, row - 1);
    rows_.DeleteRow(row);
    endRemoveRows();
    // The records below moved up and need new numbers. Deleting record 3 of 5 refreshes view rows
    // 2 and 3; deleting 5 of 5 leaves nothing below, and the test skips the signal.
    if (row - 1 < rowCount()) emit dataChanged(index(row - 1, 0), index(rowCount() - 1, 0));
}

void SectionTableModel::SetQuestion(int row, const std::string& question) {
    rows_.SetQuestion(row, question);
    emit dataChanged(index(row - 1, 2), index(row - 1, 2));
}

// --- the grid and the memo ---------------------------------------------------------------

void SectionGrid::keyboardSearch(const QString& search) {
    if (!FindPrefix || search.isEmpty()) return;
    // Letters typed in quick succession add up to one prefix; a pause longer than Qt's keyboard
    // input interval starts a new one.
    if (!sinceKey_.isValid() || sinceKey_.elapsed() > QApplication::keyboardInputInterval()) typed_.clear();
    sinceKey_.restart();
    QString prefix;
    // The letters go through the same filter as the answer field, so they are compared in the form
    // in which words are entered. What passes has a CP1251 form, so ToCp1251 below does not refuse
    // it.
    for (QChar c : typed_ + search) prefix += TFormEditBase::eWordKeyPress(QString(c));
    if (prefix.isEmpty()) return;
    typed_ += search;
    // Rows count from 1 and 0 means no match. The selection then stays, but the letters typed
    // remain part of the prefix until the pause.
    const int row = FindPrefix(ToCp1251(prefix));
    if (row <= 0) return;
    const QModelIndex at = model()->index(row - 1, 1);
    setCurrentIndex(at);
    scrollTo(at, QAbstractItemView::PositionAtCenter);
}

// The key filter sees only typed keys, so pasted and dropped text is cleaned here. Each character
// is handled by itself: "Кто\tэто?" becomes "Кто это", and a CR LF becomes two blanks.
void QuestionMemo::insertFromMimeData(const QMimeData* source) {
    // Pasted or dropped text may hold what the file cannot carry: line breaks
    // and tabs become blanks, "?" goes as when typed.
    QString text = source->text();
    QString clean;
    for (QChar c : text) {
        if (c == '\t' || c == '\r' || c == '\n' || c == QChar::ParagraphSeparator || c == QChar::LineSeparator)
            clean += ' ';
        else if (c != '?')
            clean += c;
    }
    insertPlainText(clean);
}

// --- the window -----------------------------------------------------------------------------

TFormEditBase::TFormEditBase(Dialogs& dialogs, const QString& programFolder, QWidget* parent)
    : QDialog(parent), Data(core::LocateData(programFolder.toStdString())),
      ProgramFolder(QString::fromStdString(Data.ProgramFolder)), dialogs_(dialogs) {
    setObjectName("FormEditBase");
    setWindowTitle(QStringLiteral("Редактор разделов базы данных"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, SkyBlue);
    setPalette(pal);
    setAutoFillBackground(true);

    Label1 = new QLabel(QStringLiteral("Текущий раздел: "), this);
    Label1->setObjectName("Label1");
    Label1->setFont(QFont("Tahoma", 14, QFont::Bold));

    cbRazdel = new QComboBox(this);
    cbRazdel->setObjectName("cbRazdel");
    QFont comboFont = cbRazdel->font();
    comboFont.setPointSize(10);
    comboFont.setBold(true);
    cbRazdel->setFont(comboFont);
    // This hidden box holds the section file names, one a line. SectionFile() finds a name by the
    // index of the combo box, so both must be filled from core::Sections in the same order.
    FileList = new QPlainTextEdit(this);
    FileList->setObjectName("FileList");
    FileList->setReadOnly(true);
    FileList->hide();
    QStringList files;
    for (const core::SectionInfo& s : core::Sections) {
        cbRazdel->addItem(QString::fromUtf8(s.Caption));
        files << QString::fromLatin1(s.File);
    }
    FileList->setPlainText(files.join('\n'));
    cbRazdel->installEventFilter(this);

    const QColor green = style::ArrowGreen, red = style::ArrowRed;
    spAddRec = flatButton("spAddRec", QStringLiteral("Добавить"), green, this);
    spDelRec = flatButton("spDelRec", QStringLiteral("Удалить"), red, this);
    eWord = new QLineEdit(this);
    eWord->setObjectName("eWord");
    eWord->setReadOnly(true);
    eWord->installEventFilter(this);
    mmEditQuest = new QuestionMemo(this);
    mmEditQuest->setObjectName("mmEditQuest");
    mmEditQuest->setFont(QFont(style::SerifFamily, 13, QFont::Bold));
    mmEditQuest->setTabChangesFocus(true);
    mmEditQuest->installEventFilter(this);
    spChange = flatButton("spChange", QStringLiteral("Изменить"), green, this);
    spChange->setEnabled(false);
    sbCancel = flatButton("sbCancel", QStringLiteral("Отмена"), green, this);
    sbCancel->setEnabled(false);

    sgBaseRed = new SectionGrid(this);
    sgBaseRed->setObjectName("sgBaseRed");
    // The window reads Rows directly but changes it through Model, so that the grid hears of each
    // change. Changing Rows past the model would leave the view with a wrong row count.
    Model = new SectionTableModel(Rows, this);
    sgBaseRed->setModel(Model);
    sgBaseRed->setSelectionBehavior(QAbstractItemView::SelectRows);
    sgBaseRed->setSelectionMode(QAbstractItemView::SingleSelection);
    sgBaseRed->setEditTriggers(QAbstractItemView::NoEditTriggers);
    sgBaseRed->setShowGrid(true);
    sgBaseRed->setWordWrap(false);
    sgBaseRed->verticalHeader()->hide();
    sgBaseRed->verticalHeader()->setDefaultSectionSize(sgBaseRed->fontMetrics().height() + 6);
    sgBaseRed->horizontalHeader()->setHighlightSections(false);
    sgBaseRed->setColumnWidth(0, 30);
    sgBaseRed->setColumnWidth(1, 119);
    sgBaseRed->setColumnWidth(2, 261);
    sgBaseRed->horizontalHeader()->setStretchLastSection(true);
    // Looks from the top for the first record whose word begins with the prefix. A word shorter
    // than the prefix compares as different, so it needs no length check.
    sgBaseRed->FindPrefix = [this](const std::string& prefix) {
        for (int r = 1; r <= Rows.RecordCount(); ++r)
            if (Rows.Row(r).Word.compare(0, prefix.size(), prefix) == 0) return r;
        return 0;
    };
    spSaveChange = flatButton("spSaveChange", QStringLiteral("Сохранить текущие изменения в файле БД"), green, this);
    spSaveChange->setEnabled(false);

    TimerFill = new QTimer(this);
    TimerFill->setObjectName("TimerFill");
    TimerFill->setInterval(100);

    auto* left = new QVBoxLayout;
    left->addWidget(Label1);
    left->addWidget(cbRazdel);
    auto* addDel = new QHBoxLayout;
    addDel->addWidget(spAddRec);
    addDel->addWidget(spDelRec);
    addDel->addStretch();
    left->addLayout(addDel);
    left->addWidget(eWord);
    left->addWidget(mmEditQuest, 1);
    auto* changeCancel = new QHBoxLayout;
    changeCancel->addWidget(spChange);
    changeCancel->addWidget(sbCancel);
    changeCancel->addStretch();
    left->addLayout(changeCancel);
    auto* right = new QVBoxLayout;
    right->addWidget(sgBaseRed, 1);
    right->addWidget(spSaveChange, 0, Qt::AlignHCenter);
    auto* all = new QHBoxLayout(this);
    all->setContentsMargins(8, 8, 8, 8);
    all->addLayout(left);
    all->addLayout(right, 1);
    sgBaseRed->setMinimumWidth(30 + 119 + 261 + 20);
    // At least 622 x 289, and more in either direction if fonts or texts need it. sizeHint() is
    // right only once the layouts above are filled.
    setFixedSize(QSize(622, 289).expandedTo(sizeHint()));

    // Connected after the combo box is filled: adding the first entry already moves the index from
    // -1 to 0, which would run cbRazdelChange during construction.
    connect(cbRazdel, &QComboBox::currentIndexChanged, this, [this](int i) { cbRazdelChange(i); });
    // setModel() creates the selection model, so this connection has to come after it. An invalid
    // current row, as after a reset, is ignored.
    connect(sgBaseRed->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                if (current.isValid()) sgBaseRedSelectCell(current.row() + 1);
            });
    // These keep the delete button in step with the rows. InsertWordRow ends with dataChanged in
    // both branches, so rowsInserted is not needed; rowsRemoved is, because deleting the last of
    // several records sends no dataChanged.
    connect(Model, &QAbstractItemModel::modelReset, this, [this] { sgBaseRedDrawCell(); });
    connect(Model, &QAbstractItemModel::dataChanged, this, [this] { sgBaseRedDrawCell(); });
    connect(Model, &QAbstractItemModel::rowsRemoved, this, [this] { sgBaseRedDrawCell(); });
    // The buttons go through command(), so an exception from a handler, such as a text ToCp1251
    // refuses, ends in an error box.
    connect(spAddRec, &QToolButton::clicked, this, [this] { command([this] { spAddRecClick(); }); });
    connect(spDelRec, &QToolButton::clicked, this, [this] { command([this] { spDelRecClick(); }); });
    connect(spChange, &QToolButton::clicked, this, [this] { command([this] { spChangeClick(); }); });
    connect(sbCancel, &QToolButton::clicked, this, [this] { command([this] { sbCancelClick(); }); });
    connect(spSaveChange, &QToolButton::clicked, this, [this] { command([this] { spSaveChangeClick(); }); });
    connect(TimerFill, &QTimer::timeout, this, [this] { TimerFillTimer(); });
    connect(mmEditQuest, &QPlainTextEdit::textChanged, this, [this] { mmEditQuestChange(); });
    // textEdited comes only from the user's edits, not from setText, so the correction below does
    // not call this again.
    connect(eWord, &QLineEdit::textEdited, this, [this](const QString& text) {
        // Pasted text goes through the same rule as typed letters.
        QString clean;
        for (QChar c : text) clean += eWordKeyPress(QString(c));
        if (clean != text) eWord->setText(clean);
    });
}

void TFormEditBase::command(const std::function<void()>& handler) { RunCommand(this, dialogs_, handler); }

QString TFormEditBase::SectionPath(int index) const {
    return QString::fromStdString(Data.ReadPath(SectionFile(index)));
}

// Saving asks Data for its own path; LoadSection uses the read path above. The two are separate
// questions, so do not use one for the other.
QString TFormEditBase::SectionWritePath(int index) const {
    return QString::fromStdString(Data.WritePath(SectionFile(index)));
}

// `index` counts the entries of the combo box. An index without a line in FileList gives just
// "Base/".
std::string TFormEditBase::SectionFile(int index) const {
    return "Base/" + FileList->document()->findBlockByNumber(index).text().toStdString();
}

// The answer is 1 when nothing is current and can also mean the blank row, so callers compare it
// with RecordCount() before they touch a record.
int TFormEditBase::SelectedRow() const {
    const QModelIndex current = sgBaseRed->currentIndex();
    return current.isValid() ? current.row() + 1 : 1;
}

void TFormEditBase::SelectRow(int row) {
    // Model->rowCount() is at least 1, so the range is valid even without records. After deleting
    // record 5 of 5, row 5 becomes 4.
    row = std::clamp(row, 1, Model->rowCount());
    const QModelIndex at = Model->index(row - 1, 1);
    sgBaseRed->setCurrentIndex(at);
    sgBaseRed->scrollTo(at);
    // Called directly because currentRowChanged does not come when the row number stays the same,
    // though another record may now stand there.
    sgBaseRedSelectCell(row);
}

// --- showing, loading, modes -----------------------------------------------------------------

void TFormEditBase::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // A spontaneous event comes from the window system, for example when a minimised window
    // returns. Running FormShow then would load the section again and drop unsaved changes.
    if (!event->spontaneous()) FormShow();
}

void TFormEditBase::hideEvent(QHideEvent* event) {
    TimerFill->stop();
    addMode_ = false;
    // Takes back the filter FormShow put on the whole application; left on, it would go on
    // receiving the events of all other windows.
    qApp->removeEventFilter(this);
    QDialog::hideEvent(event);
}

// The enabled state of spSaveChange is the mark for unsaved changes. The conditions run in order:
// no question without changes, no save without Yes, and only a failed save keeps the window open.
void TFormEditBase::closeEvent(QCloseEvent* event) {
    // Closing would drop the changes not yet written: ask first. Yes writes them
    // (a failed write keeps the window open with the changes), No drops them.
    if (spSaveChange->isEnabled() &&
        dialogs_.AskYesNo(this, Dialogs::Kind::Confirmation, QString::fromUtf8(UnsavedCloseText)) &&
        !SaveSection(loadedSection_)) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void TFormEditBase::FormShow() {
    EnteredSection = -1;
    qApp->installEventFilter(this);  // Esc held down ends add mode wherever the focus is
    // Clears an Esc remembered from before, so that it cannot end an add mode started later.
    escHeld_ = escPressed_ = false;
    LoadSection();
    spSaveChange->setEnabled(false);
    sbCancel->setEnabled(false);
    TimerFill->stop();
    SelectRow(1);
    // Has to follow SelectRow: it empties the word and question fields and then fills them from
    // the selected row.
    ResetToBrowse();
    sgBaseRed->setFocus();
}

void TFormEditBase::LoadSection() {
    // Emptied first, so that a section that cannot be loaded shows an empty grid and not the rows
    // of the one before.
    Model->Reset(core::SectionRows{});
    editable_ = true;
    // Set before the file is opened, because it also names the file a later save writes to, even
    // when that file does not exist yet.
    loadedSection_ = cbRazdel->currentIndex();
    const QString path = SectionPath(loadedSection_);
    core::OpenedSection opened = core::OpenSection(path.toStdString());
    using State = core::OpenedSection::State;
    switch (opened.Status) {
        case State::Loaded:
            Model->Reset(std::move(opened.Rows));
            if (opened.SortedGroups)
                dialogs_.ShowMessage(this, Dialogs::Kind::Information,
                                     QStringLiteral("В файле ") + path +
                                         QStringLiteral(" слова одной длины стояли не по алфавиту. Редактор "
                                                        "упорядочил их; в этом порядке раздел будет записан при "
                                                        "следующем сохранении."));
            break;
        case State::Missing:
            // A save creates the file.
            dialogs_.ShowMessage(this, Dialogs::Kind::Error, QString::fromStdString(opened.Message));
            break;
        case State::Unreadable:
            // With editable_ false the add, change, delete and save handlers all refuse, so the
            // empty grid cannot be written over the file.
            editable_ = false;
            dialogs_.ShowMessage(this, Dialogs::Kind::Error, QString::fromStdString(opened.Message));
            break;
        case State::Damaged:
            // Saving over it would lose what it still holds: the section is not opened for changes.
            editable_ = false;
            dialogs_.ShowMessage(this, Dialogs::Kind::Error,
                                 QString::fromStdString(opened.Message) +
                                     QStringLiteral("\rРаздел не открыт для изменений, чтобы не испортить файл."));
            break;
    }
    // The number column is 30 pixels wide, wider when its numbers need it.
    const int numberWidth = sgBaseRed->fontMetrics().horizontalAdvance(QString::number(Rows.RecordCount())) + 12;
    // What the number column gains, the question column gives up. For a needed width of 42 the
    // columns are 42, 119 and 261 - 12 = 249, again 410 together.
    sgBaseRed->setColumnWidth(0, std::max(30, numberWidth));
    sgBaseRed->setColumnWidth(2, 261 - (std::max(30, numberWidth) - 30));
    sgBaseRed->scrollToTop();
}

void TFormEditBase::ResetToBrowse() {
    // Cleared first, since sgBaseRedDrawCell and, through the emptied memo, mmEditQuestChange both
    // look at it. The timer is not stopped here; leaveAddMode and FormShow do that.
    addMode_ = false;
    sgBaseRed->setEnabled(true);
    spAddRec->setEnabled(editable_);
    cbRazdel->setEnabled(true);
    eWord->setReadOnly(true);
    eWord->clear();
    mmEditQuest->clear();
    spChange->setText(QStringLiteral("Изменить"));
    sgBaseRedDrawCell();
    sgBaseRedSelectCell(SelectedRow());
}

// The common way out of add mode for a confirmed word, the cancel button and Esc. What was typed
// and not confirmed is lost, and the fields show the selected record again.
void TFormEditBase::leaveAddMode() {
    TimerFill->stop();
    ResetToBrowse();
    sbCancel->setEnabled(false);
}

void TFormEditBase::sgBaseRedSelectCell(int row) {
    const bool record = row >= 1 && row <= Rows.RecordCount();
    eWord->setText(record ? FromCp1251(Rows.Row(row).Word) : QString());
    mmEditQuest->setPlainText(record ? FromCp1251(Rows.Row(row).Question) : QString());
    // Must stay last: filling the memo runs mmEditQuestChange, and a text that was only shown must
    // not count as a change.
    spChange->setEnabled(false);
}

// Deleting needs a record, browse mode and a section open for changes. The three signals connected
// in the constructor and ResetToBrowse run this again when one of these may have changed.
void TFormEditBase::sgBaseRedDrawCell() { spDelRec->setEnabled(Rows.RecordCount() > 0 && !addMode_ && editable_); }

// --- changes ------------------------------------------------------------------------------------

void TFormEditBase::mmEditQuestChange() {
    if (addMode_) return;  // the add-mode timer decides then
    const int row = SelectedRow();
    // The blank row of an empty section has no question to compare with or to change.
    if (row > Rows.RecordCount() || !editable_) {
        spChange->setEnabled(false);
        return;
    }
    // Compares with the stored question, not with the last key, so the button goes off again once
    // the old text is restored by hand.
    spChange->setEnabled(mmEditQuest->toPlainText() != FromCp1251(Rows.Row(row).Question));
}

void TFormEditBase::spAddRecClick() {
    if (addMode_ || !editable_) return;
    // Set before the fields are emptied: clearing the memo runs mmEditQuestChange, which leaves
    // the buttons alone only in add mode.
    addMode_ = true;
    spChange->setText(QStringLiteral("Подтвердить"));
    // The grid and the combo box are locked so that neither the selected row nor the section can
    // change under the word being typed.
    sgBaseRed->setEnabled(false);
    spAddRec->setEnabled(false);
    spDelRec->setEnabled(false);
    spChange->setEnabled(false);
    cbRazdel->setEnabled(false);
    eWord->clear();
    eWord->setReadOnly(false);
    sbCancel->setEnabled(true);
    mmEditQuest->clear();
    // An Esc pressed earlier while browsing is still remembered and would end add mode at the
    // first tick of the timer.
    escHeld_ = escPressed_ = false;
    TimerFill->start();
    eWord->setFocus();
}

void TFormEditBase::TimerFillTimer() {
    if (!addMode_) {
        TimerFill->stop();
        return;
    }
    // Looked at every 100 ms. escHeld_ alone would miss a key pressed and released between two
    // ticks; escPressed_ keeps that press until it is dealt with here.
    if (escHeld_ || escPressed_) {
        escPressed_ = false;
        leaveAddMode();
        return;
    }
    const int length = eWord->text().size();
    // Only a first test for the button. CheckedAnswer and CheckQuestion look at the texts again
    // when the button is pressed.
    spChange->setEnabled(length >= core::MinAnswerLength && length <= core::MaxAnswerLength &&
                         !mmEditQuest->toPlainText().isEmpty());
}

// One button for two jobs: in add mode it confirms the new word, otherwise it changes the question
// of the selected record. Both convert and check the texts before they change a row, so a refusal
// by exception leaves the rows and the mode as they were.
void TFormEditBase::spChangeClick() {
    if (addMode_) {
        const std::string word = core::CheckedAnswer(ToCp1251(eWord->text()));
        const std::string question = ToCp1251(mmEditQuest->toPlainText());
        core::CheckQuestion(question);
        // CP1251 has one byte per letter, so the size in bytes is the length of the word.
        const int length = static_cast<int>(word.size());
        // The search covers only the rows of words of this length, so a duplicate is looked for
        // there alone. When the word is not found, Row is the record it has to follow: with Row =
        // 7 it is inserted as record 8, and SelectRow(8) shows it.
        const core::FoundRow at = Rows.FindWordRow(Rows.FirstRow(length), Rows.LastRow(length), word);
        if (at.Found) {
            dialogs_.ShowMessage(this, Dialogs::Kind::Warning, QString::fromUtf8(core::DuplicateWordMessage));
            return;  // still in add mode with what was typed
        }
        TimerFill->stop();
        Model->InsertWordRow(at.Row, word, question);
        // Before SelectRow, because this unlocks the grid and fills the fields from the old
        // selection, which SelectRow then replaces with the new record.
        leaveAddMode();
        SelectRow(at.Row + 1);  // the new record
        // So far the record is only in memory. Enabling the button marks the section as unsaved
        // for closeEvent and cbRazdelChange.
        spSaveChange->setEnabled(true);
        return;
    }
    const int row = SelectedRow();
    if (row > Rows.RecordCount() || !editable_) return;
    const std::string question = ToCp1251(mmEditQuest->toPlainText());
    core::CheckQuestion(question);
    Model->SetQuestion(row, question);
    spChange->setEnabled(false);
    spSaveChange->setEnabled(true);
}

void TFormEditBase::sbCancelClick() { leaveAddMode(); }

// Deletes without asking, but only in memory; the file keeps the record until the section is
// saved.
void TFormEditBase::spDelRecClick() {
    if (addMode_ || !editable_ || Rows.RecordCount() == 0) return;
    const int row = SelectedRow();
    if (row > Rows.RecordCount()) return;
    Model->DeleteRow(row);
    spSaveChange->setEnabled(true);
    // Selects the record that moved up into the place, or the new last one. The row number may be
    // unchanged, so the fields must be filled again explicitly.
    SelectRow(row);
}

// --- saving and switching ---------------------------------------------------------------------------

bool TFormEditBase::SaveSection(int index) {
    // Refuses for a section that was unreadable or damaged, whose rows on the grid are not what
    // the file holds. The callers take false as "not written".
    if (!editable_) return false;
    try {
        Rows.Save(SectionWritePath(index).toStdString());
    } catch (const core::Error&) {
        // The file on disk is the old one, whole: the atomic write never touched it.
        dialogs_.ShowMessage(this, Dialogs::Kind::Error, QString::fromUtf8(AccessErrorText));
        // The save button stays enabled, so the changes still count as unsaved and can be written
        // later.
        return false;
    }
    spSaveChange->setEnabled(false);
    return true;
}

void TFormEditBase::spSaveChangeClick() {
    // The rows on the grid are those of the section loaded last; that is the
    // file they belong in, whatever the combo box shows meanwhile.
    SaveSection(loadedSection_);
    // The section entered is forgotten; a switch that follows without a new focus uses
    // loadedSection_.
    EnteredSection = -1;
}

// Runs from eventFilter when the combo box gets the focus, before the user can pick another entry,
// and so notes the section being left.
void TFormEditBase::cbRazdelEnter() { EnteredSection = cbRazdel->currentIndex(); }

void TFormEditBase::cbRazdelChange(int index) {
    // The message boxes below run their own event loop, so switching_ keeps a second change from
    // starting inside the first. Choosing the loaded section again does nothing and keeps its
    // changes.
    if (switching_ || index == loadedSection_) return;
    switching_ = true;
    cbRazdel->setEnabled(false);
    if (spSaveChange->isEnabled() &&
        dialogs_.AskYesNo(this, Dialogs::Kind::Confirmation, QString::fromUtf8(UnsavedSwitchText))) {
        // The section that was left (EnteredSection when the combo box got the focus).
        const int left = EnteredSection != -1 ? EnteredSection : loadedSection_;
        if (!SaveSection(left)) {
            // Nothing is lost: stay on the section whose changes could not be written.
            QSignalBlocker block(cbRazdel);
            // The combo box already shows the new entry, so it is set back to match the rows on
            // the grid. With its signals blocked this does not count as another switch.
            cbRazdel->setCurrentIndex(loadedSection_);
            cbRazdel->setEnabled(true);
            switching_ = false;
            return;
        }
    }
    // Reached after a successful save, with nothing to save, or after No. In the last case
    // LoadSection now replaces the rows and the changes are gone.
    spSaveChange->setEnabled(false);
    LoadSection();
    cbRazdel->setEnabled(true);
    SelectRow(1);
    ResetToBrowse();
    EnteredSection = -1;
    switching_ = false;
}

// --- keys ----------------------------------------------------------------------------------------------

QString TFormEditBase::eWordKeyPress(const QString& typed) {
    // The rule for one letter of an answer, shared by the key filter, pasted text and the search
    // in the grid. Anything but a single character with a CP1251 form gives an empty string, which
    // means "refused".
    std::optional<std::string> byte = cp1251::tryFromUtf8(typed.toStdString());
    if (!byte || byte->size() != 1) return {};
    // The filter answers 0 for a refused character and may answer with another letter than the one
    // typed, so callers must use the result and not their input.
    const char passed = core::AnswerKeyFilter((*byte)[0]);
    return passed == 0 ? QString() : FromCp1251(std::string(1, passed));
}

QString TFormEditBase::mmEditQuestKeyPress(const QString& typed) {
    // Takes out only what the memo must not hold. A character without a CP1251 form still gets in
    // and is refused by ToCp1251 when the question is confirmed.
    if (typed == "\t" || typed == "\r" || typed == "\n" || typed == "?") return {};
    return typed;
}

void TFormEditBase::keyPressEvent(QKeyEvent* event) {
    // Esc belongs to add mode (held down it ends it); it does not close the
    // window, which would drop unsaved changes without a word.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

// Installed on the application and also on cbRazdel, eWord and mmEditQuest, so one event to these
// can come through here twice. Each step must therefore bear repetition or end with true, which
// stops the event.
bool TFormEditBase::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if ((type == QEvent::KeyPress || type == QEvent::KeyRelease) &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape && !static_cast<QKeyEvent*>(event)->isAutoRepeat()) {
        // Repeats of a held key are left out above, as they can include releases that would look
        // as if the key had been let go. A release clears only escHeld_; escPressed_ stays for the
        // timer.
        escHeld_ = type == QEvent::KeyPress;
        if (escHeld_) escPressed_ = true;
    }
    if (watched == cbRazdel && type == QEvent::FocusIn) cbRazdelEnter();
    if (type == QEvent::KeyPress && (watched == eWord || watched == mmEditQuest)) {
        auto* key = static_cast<QKeyEvent*>(event);
        const QString text = key->text();
        // Only printable characters are filtered: Tab still moves the focus, Backspace still deletes.
        if (text.size() == 1 && (text[0].isPrint() || text[0] == '\r' || text[0] == '\n') &&
            !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            if (watched == eWord) {
                // While browsing the field only shows the word; the key goes on to it and changes
                // nothing.
                if (eWord->isReadOnly()) return false;
                const QString passed = eWordKeyPress(text);
                if (passed.isEmpty()) return true;
                if (passed != text) {
                    // The filter gave another letter than the key did: that one is inserted, and
                    // true keeps the typed one from following it.
                    eWord->insert(passed);
                    return true;
                }
            } else if (mmEditQuestKeyPress(text).isEmpty()) {
                // Swallows the key, so a "?" or Enter does not reach the memo.
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}
