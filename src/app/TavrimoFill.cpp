// Filling the template from the current section: the fill runs on a worker
// thread over a copy of the document, so the window keeps repainting; the
// progress timer follows it (for the complete search, the best share so far)
// and reports the share once the letters and questions are in place. The
// section is kept between fills while its file is unchanged. The fill method
// and the search time are chosen here and kept between runs.
#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QSettings>
#include <QStatusBar>
#include <QThread>
#include <QTimer>
#include <chrono>

#include "Tavrimo.h"
#include "core/crossword.h"
#include "core/section.h"

struct FillJob {
    core::Crossword doc;  // a copy of the document, filled on the worker
    core::FillSetup setup;
    core::FullFillResult result;
    std::atomic<bool> stop{false};  // "Стоп" or closing the window
    std::string error;              // set when reading or filling failed
};

namespace {
const char* kMethodKey = "Fill/Method";
const char* kSecondsKey = "Fill/SearchSeconds";
constexpr int kMaxSearchSeconds = 3600;
}  // namespace

void TForm1::CreateFillMethodMenu(QMenu* fillParam) {
    QMenu* method = fillParam->addMenu(QStringLiteral("Метод"));
    Method = method->menuAction();
    Method->setObjectName("Method");
    MethodItems = new QActionGroup(this);
    MethodItems->setExclusive(true);
    miFastFill = method->addAction(QStringLiteral("Быстрый"));
    miFastFill->setObjectName("miFastFill");
    miFullFill = method->addAction(QStringLiteral("Полный перебор"));
    miFullFill->setObjectName("miFullFill");
    for (QAction* a : {miFastFill, miFullFill}) {
        a->setCheckable(true);
        MethodItems->addAction(a);
    }
    miFastFill->setChecked(true);
    RestoreFillSettings();
    connect(MethodItems, &QActionGroup::triggered, this, [this](QAction* item) { Command([this, item] { MethodClick(item); }); });
    miSearchTime = fillParam->addAction(QStringLiteral("Время поиска..."));
    miSearchTime->setObjectName("miSearchTime");
    miSearchTime->setToolTip(QStringLiteral("Сколько секунд ищет полный перебор"));
    connect(miSearchTime, &QAction::triggered, this, [this] { Command([this] { miSearchTimeClick(); }); });
}

void TForm1::CreateStopButton() {
    StopFill = new QPushButton(QStringLiteral("Стоп"), StatusBar1);
    StopFill->setObjectName("StopFill");
    StopFill->setToolTip(QStringLiteral("Закончить поиск и взять лучшее найденное заполнение"));
    StopFill->hide();
    connect(StopFill, &QPushButton::clicked, this, [this] { StopFillClick(); });
}

bool TForm1::FullSearchMethod() const { return miFullFill && miFullFill->isChecked(); }

void TForm1::RestoreFillSettings() {
    QSettings settings = ProgramSettings();
    const bool full = settings.value(kMethodKey).toString() == QStringLiteral("full");
    (full ? miFullFill : miFastFill)->setChecked(true);
    bool ok = false;
    int seconds = settings.value(kSecondsKey, 2).toInt(&ok);
    SearchSeconds = ok && seconds >= 1 && seconds <= kMaxSearchSeconds ? seconds : 2;
}

void TForm1::SaveFillSettings() const {
    QSettings settings = ProgramSettings();
    settings.setValue(kMethodKey, FullSearchMethod() ? QStringLiteral("full") : QStringLiteral("greedy"));
    settings.setValue(kSecondsKey, SearchSeconds);
    settings.sync();
}

void TForm1::MethodClick(QAction* item) {
    item->setChecked(true);
    SaveFillSettings();
}

void TForm1::miSearchTimeClick() {
    std::optional<int> seconds =
        dialogs.AskNumber(this, QStringLiteral("Время поиска"),
                          QStringLiteral("Сколько секунд искать заполнение полным перебором:"), SearchSeconds, 1,
                          kMaxSearchSeconds);
    if (!seconds) return;
    SearchSeconds = *seconds;
    SaveFillSettings();
}

void TForm1::StopFillClick() { StopRunningFill(); }

void TForm1::StopRunningFill() {
    if (fillJob_) fillJob_->stop = true;
}

void TForm1::BuildClick() {
    // The section is looked up afresh: the section editor may have made the user's own copy since.
    if (!currentSectionFile_.empty()) CurrentSectionPath = QString::fromStdString(Data.ReadPath(currentSectionFile_));
    const std::string sectionPath = CurrentSectionPath.toStdString();
    core::LengthIndex index;
    if (!core::ReadLengthIndex(sectionPath, index)) {
        dialogs.ShowMessage(this, Dialogs::Kind::Error, QString::fromUtf8(core::MissingSectionMessage(sectionPath)));
        return;
    }
    ApplyCommandEvent(core::CommandEvent::FillStarted);
    FillFinished = false;

    auto job = std::make_shared<FillJob>();
    job->setup.SectionPath = sectionPath;
    job->setup.HeaderPath = (ProgramFolder + "Def.txt").toStdString();
    job->setup.Seed = FillSeed ? FillSeed()
                               : static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
    job->setup.FullSearch = FullSearchMethod();
    job->setup.Full.TimeLimitMs = SearchSeconds * 1000;
    job->setup.Full.Stop = &job->stop;
    job->setup.Cache = &sectionCache_;

    FilledCount = 0;
    FillSlotCount = doc_.Board.SlotCount;
    doc_.HorizontalQuestionCount = 0;
    job->doc = doc_;
    if (FillProgressBar) FillProgressBar->setValue(0);
    if (job->setup.FullSearch) {
        StopFill->show();
        FormCanResize();
    }
    TimerForPrBar->start();
    ++busy_;
    fillJob_ = job;

    fillThread_ = QThread::create([job, this] {
        try {
            // The complete search reports its best count so far.
            job->result = core::FillCrossword(job->doc, job->setup, [this](int filled, int) { FilledCount = filled; });
        } catch (const std::exception& e) {
            job->error = e.what();
        }
    });
    connect(fillThread_, &QThread::finished, this, [this, job] { EndFill(job); });
    fillThread_->start();
}

void TForm1::EndFill(std::shared_ptr<FillJob> job) {
    fillThread_->wait();
    delete fillThread_;
    fillThread_ = nullptr;
    fillJob_.reset();
    --busy_;
    StopFill->hide();
    FormCanResize();
    if (closing_) {
        TimerForPrBar->stop();  // the window is going: nothing more to show
        return;
    }
    if (!job->error.empty()) {
        // The fill commands stay disabled until New or the next open.
        TimerForPrBar->stop();
        if (FillProgressBar) FillProgressBar->setValue(0);
        dialogs.ShowMessage(this, Dialogs::Kind::Error, QString::fromUtf8(job->error));
        return;
    }
    EditDocument([&](core::Crossword& doc) {
        doc.Board.LetterGrid = job->doc.Board.LetterGrid;
        doc.QuestionLines = job->doc.QuestionLines;
        doc.HorizontalQuestionCount = job->doc.HorizontalQuestionCount;
        doc.ApplyCommandEvent(core::CommandEvent::FillFinished);
        doc.BoardFilled = true;
    });
    FilledCount = job->result.FilledCount;
    fillProven_ = job->setup.FullSearch && job->result.Proven && job->result.FilledCount < job->result.SlotCount;
    FillFinished = true;
    emit FillApplied();
    TimerForPrBarTimer();  // report now rather than at the next tick
}

void TForm1::TimerForPrBarTimer() {
    if (!TimerForPrBar->isActive()) return;
    int percent = core::FillPercent(FilledCount, FillSlotCount);
    if (FillProgressBar) FillProgressBar->setValue(percent);
    // The share is reported once, after the fill has put everything in place.
    if (!FillFinished) return;
    TimerForPrBar->stop();
    QString text = QStringLiteral("Используя имеющуюся БД вопросов удалось заполнить \r                            ") +
                   QString::number(percent) + QStringLiteral("% полей шаблона!");
    // A search that went through everything, or reached the bound, knows that no fill is better.
    if (fillProven_) text += QStringLiteral("\rПолный перебор показал, что больше полей из этого раздела не заполнить.");
    dialogs.ShowMessage(this, Dialogs::Kind::Information, text);
    if (FillProgressBar) FillProgressBar->setValue(0);
}
