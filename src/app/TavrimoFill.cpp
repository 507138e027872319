// Filling the template from the current section: the section is read and the
// fill runs on a worker thread over a copy of the board, so the window keeps
// repainting; the progress timer follows it and reports the share once the
// letters and questions are in place.
#include <QProgressBar>
#include <QThread>
#include <QTimer>
#include <chrono>

#include "Tavrimo.h"
#include "core/crossword.h"
#include "core/section.h"

struct FillJob {
    core::Crossword doc;  // a copy of the document, filled on the worker
    core::FillSetup setup;
    core::FillResult result;
    std::string error;  // set when reading or filling failed
};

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

    FilledCount = 0;
    FillSlotCount = doc_.Board.SlotCount;
    doc_.HorizontalQuestionCount = 0;
    job->doc = doc_;
    if (FillProgressBar) FillProgressBar->setValue(0);
    TimerForPrBar->start();
    ++busy_;

    fillThread_ = QThread::create([job, this] {
        try {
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
    --busy_;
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
    dialogs.ShowMessage(this, Dialogs::Kind::Information,
                        QStringLiteral("Используя имеющуюся БД вопросов удалось заполнить \r                            ") +
                            QString::number(percent) + QStringLiteral("% полей шаблона!"));
    if (FillProgressBar) FillProgressBar->setValue(0);
}
