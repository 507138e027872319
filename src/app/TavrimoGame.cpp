// The game on the main window's board: loading a project as a game, the
// input boxes and their keys, the test and its timer, saving the result;
// and the record editor's command.
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <tuple>

#include "GameCellEdit.h"
#include "Napravlenie.h"
#include "Tavrimo.h"
#include "core/error.h"

namespace {

const QString ProjectFilter = QStringLiteral("Файлы проэктов (*.cpr)");
const char* const UnfilledQuestion = "  Обнаружены незаполненые ячейки!\rПродолжить формирование структуры?";

// The cell of a box from its name "ED<column>_<row>"; (0, 0) for another name.
std::pair<int, int> cellOfBox(const QLineEdit* box) {
    const QString name = box ? box->objectName() : QString();
    const int sep = name.indexOf('_');
    if (!name.startsWith(QStringLiteral("ED")) || sep < 0) return {0, 0};
    bool okC = false, okR = false;
    const int c = name.mid(2, sep - 2).toInt(&okC), r = name.mid(sep + 1).toInt(&okR);
    if (!okC || !okR || c < 1 || r < 1 || c > core::MaxSide || r > core::MaxSide) return {0, 0};
    return {c, r};
}

QColor toQColor(core::TestColour colour) {
    const core::Rgb v = core::ColourValue(colour);
    return QColor(v.R, v.G, v.B);
}

}  // namespace

void TForm1::miLoadGameClick() {
    if (!ConfirmReplacing("Шаблон не был сохранен в битовые образы.\r         Подтверждаете загрузку игры?",
                          "  Текущая игра не была сохранена.\rПодтверждаете загрузку новой игры?",
                          "Импортированный файл не был сохранен.\r      Подтверждаете загрузку игры?"))
        return;
    std::optional<QString> chosen = dialogs.OpenFile(this, OpenDialogFolder, ProjectFilter);
    if (!chosen) return;
    const std::string path = chosen->toStdString();

    // The file, its template and its questions are read and checked whole
    // before the board changes: a file that does not fit leaves the board as it was.
    core::LoadedGame loaded = core::ReadGame(path);

    // The new document keeps the paths a game load leaves as they were.
    core::Crossword doc = doc_;
    core::Game game;
    if (loaded.HasUnfilled && !dialogs.AskYesNo(this, Dialogs::Kind::Confirmation, UnfilledQuestion)) {
        core::DeclineGame(doc, game, QuestionHeader(), path);
        OpenBoard(std::move(doc), core::CommandEvent::GameLoadDeclined);
        return;
    }
    core::InstallGame(doc, game, std::move(loaded), path);
    pendingGame_ = std::move(game);
    OpenBoard(std::move(doc), core::CommandEvent::GameLoaded);
    // The status bar names what is on the board: the game file, as an import names its project.
    StatusPanels[1]->setText(QFileInfo(*chosen).fileName());
}

// After the board view of a game is built: an input box in every letter cell.
void TForm1::BuildGameBoxes() {
    game_ = std::exchange(pendingGame_, core::Game{});
    if (doc_.GamePath.empty()) return;
    const core::Board& board = doc_.Board;
    for (int r = 1; r <= board.RowCount; ++r) {
        for (int c = 1; c <= board.ColCount; ++c) {
            if (!game_.Boxes.Exists[c][r] || !CellPanels[c][r]) continue;
            auto* box = new GameCellEdit(c, r, CellPanels[c][r]);
            box->OnKeyPress = [this](GameCellEdit* b, char typed) { CellKeyPress(b, typed); };
            box->OnKeyDown = [this](GameCellEdit* b, int key) { CellKeyDown(b, key); };
            box->OnClick = [this](GameCellEdit* b) { CellClick(b); };
            box->OnTextEdited = [this](GameCellEdit* b, const QString& text) { CellTextEdited(b, text); };
            box->LatinTyping = [this] { return miLatinTyping->isChecked(); };
            CellEdits[c][r] = box;
            ShowBoxText(c, r);
            box->show();
        }
    }
}

// The panels were destroyed, and the boxes inside them with them.
void TForm1::ForgetGameBoxes() {
    for (auto& column : CellEdits) column.fill(nullptr);
    game_ = core::Game{};
}

void TForm1::ShowBoxText(int c, int r) {
    QLineEdit* box = CellEdits[c][r];
    if (!box) return;
    const char text = game_.Boxes.Text[c][r];
    const QString shown = text ? FromCp1251(std::string(1, text)) : QString();
    if (box->text() != shown) box->setText(shown);
}

void TForm1::MoveToBox(const std::optional<core::FocusMove>& move) {
    if (!move) return;
    QLineEdit* next = CellEdits[move->Col][move->Row];
    if (!next || !next->isEnabled()) return;
    next->setFocus();
    next->selectAll();
}

void TForm1::CellKeyPress(QLineEdit* box, char typed) {
    // Plain variables: the lambda below takes them, which clang 14 refuses for a structured binding.
    int c = 0, r = 0;
    std::tie(c, r) = cellOfBox(box);
    if (c == 0 || CellEdits[c][r] != box) return;
    std::optional<core::FocusMove> move;
    const auto ask = [this] {
        if (AskDirection) return AskDirection();
        if (!naprav_) naprav_ = new TNaprav(this);
        return naprav_->Ask();
    };
    EditDocument([&](core::Crossword& doc) { move = core::CellKeyPress(doc, game_, c, r, typed, ask); });
    MoveToBox(move);
    ShowBoxText(c, r);
}

void TForm1::CellKeyDown(QLineEdit* box, int key) {
    const auto [c, r] = cellOfBox(box);
    if (c == 0 || CellEdits[c][r] != box) return;
    core::ArrowKey arrow;
    switch (key) {
        case Qt::Key_Left: arrow = core::ArrowKey::Left; break;
        case Qt::Key_Up: arrow = core::ArrowKey::Up; break;
        case Qt::Key_Right: arrow = core::ArrowKey::Right; break;
        case Qt::Key_Down: arrow = core::ArrowKey::Down; break;
        default: return;
    }
    MoveToBox(core::CellKeyDown(doc_, game_, c, r, arrow));
}

void TForm1::CellClick(QLineEdit* box) { box->selectAll(); }

void TForm1::CellTextEdited(QLineEdit* box, const QString& text) {
    // Plain variables: the lambda below takes them, which clang 14 refuses for a structured binding.
    int c = 0, r = 0;
    std::tie(c, r) = cellOfBox(box);
    if (c == 0 || CellEdits[c][r] != box) return;
    // Characters without a CP1251 form cannot be a letter of the game: they are dropped.
    std::string bytes;
    for (QChar ch : text) {
        const QByteArray utf8 = QString(ch).toUtf8();
        if (std::optional<char> b = core::KeyTextByte(std::string_view(utf8.constData(), size_t(utf8.size()))))
            bytes += *b;
    }
    EditDocument([&](core::Crossword& doc) { core::CellTextEdited(doc, game_, c, r, bytes); });
    ShowBoxText(c, r);
}

void TForm1::SetCellColour(int c, int r, const QColor& colour) {
    if (QLabel* panel = CellPanels[c][r]) {
        panel->setProperty("cellColour", colour);
        panel->update();
    }
    if (auto* box = qobject_cast<GameCellEdit*>(CellEdits[c][r])) box->SetColour(colour);
}

void TForm1::miTestGameClick() {
    const core::Grid<core::TestColour> colours = core::TestGame(doc_.Board, game_.Boxes);
    for (int r = 1; r <= doc_.Board.RowCount; ++r)
        for (int c = 1; c <= doc_.Board.ColCount; ++c)
            if (CellEdits[c][r]) SetCellColour(c, r, toQColor(colours[c][r]));
    // A second test within the five seconds does not restart the timer.
    if (!tmTestGame->isActive()) tmTestGame->start();
}

void TForm1::tmTestGameTimer() {
    tmTestGame->stop();
    for (int r = 1; r <= doc_.Board.RowCount; ++r)
        for (int c = 1; c <= doc_.Board.ColCount; ++c)
            if (CellEdits[c][r]) SetCellColour(c, r, Qt::white);
}

void TForm1::miSaveResultClick() {
    if (doc_.GamePath.empty()) return;
    try {
        EditDocument([&](core::Crossword& doc) { core::SaveGameResult(doc, game_); });
    } catch (const core::Error& e) {
        dialogs.ShowMessage(this, Dialogs::Kind::Error, QString::fromUtf8(e.what()));
    }
}

void TForm1::EditRecordClick() {
    if (RecordEditorRequested) RecordEditorRequested();
}
