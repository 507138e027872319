// The fill method in the main window: "Метод" and "Время поиска..." kept in
// the settings file, the complete search filling what the greedy fill
// misses, "Стоп" and closing during a search, and a section changed between
// two fills taken at the second.
// Before Qt: it uses the word "slots", which Qt defines as a macro.
#include "../core/test_support.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QSettings>
#include <QtTest>
#include <memory>

#include "helpers/MainWindow.h"
#include "Tavrimo.h"
#include "core/files.h"
#include "core/fill.h"

namespace {

using namespace testdata;

QString FillMessage(int percent) {
    return "Используя имеющуюся БД вопросов удалось заполнить \r                            " +
           QString::number(percent) + "% полей шаблона!";
}

void WriteSection(const QString& path, const std::vector<std::string>& utf8Lines) {
    std::vector<std::string> lines;
    for (const auto& l : utf8Lines) lines.push_back(cp1251::fromUtf8(l));
    core::WriteFileAtomic(path.toStdString(), core::FormatSection(lines));
}

}  // namespace

class TestFillMethod : public MainWindowTest {
    Q_OBJECT

    // "Очистить" after a fill: its pictures were not saved, and that is fine.
    void New(TForm1& f) {
        dialogs.yesNoAnswers.push_back(true);
        f.New->trigger();
        Wait(f);
    }

    QString FillAndTakeMessage(TForm1& f) {
        dialogs.asked.clear();
        f.Build->trigger();
        [&] { QTRY_VERIFY_WITH_TIMEOUT(!dialogs.asked.empty(), 10000); }();
        Wait(f);
        return dialogs.asked.empty() ? QString() : dialogs.asked.back().text;
    }

private slots:
    void init() {
        Reset();
        QSettings("Tavrimo", "Tavrimo").clear();  // the private config folder of the tests
    }
    void cleanup() { Verify(); }

    void methodAndSearchTimeAreKeptBetweenRuns() {
        {
            auto f = Start();
            QMenu* method = f->Method->menu();
            QVERIFY(method);
            QCOMPARE(method->title(), QString("Метод"));
            QVERIFY(f->FillParam->menu()->actions().contains(f->Method));
            QVERIFY(f->FillParam->menu()->actions().contains(f->miSearchTime));
            QCOMPARE(f->miFastFill->text(), QString("Быстрый"));
            QCOMPARE(f->miFullFill->text(), QString("Полный перебор"));
            QCOMPARE(f->miSearchTime->text(), QString("Время поиска..."));
            QVERIFY(f->miFastFill->isChecked());
            QVERIFY(!f->FullSearchMethod());

            f->miFullFill->trigger();
            QVERIFY(f->FullSearchMethod() && !f->miFastFill->isChecked());
            dialogs.numberAnswers = {5, std::nullopt};
            f->miSearchTime->trigger();
            QCOMPARE(f->SearchSeconds, 5);
            f->miSearchTime->trigger();  // cancelled: stays
            QCOMPARE(f->SearchSeconds, 5);
            QCOMPARE(dialogs.numberRequests,
                     QStringList({"Время поиска|Сколько секунд искать заполнение полным перебором:|2|1|3600",
                                  "Время поиска|Сколько секунд искать заполнение полным перебором:|5|1|3600"}));
        }
        {
            auto f = Start();
            QVERIFY(f->miFullFill->isChecked());
            QCOMPARE(f->SearchSeconds, 5);
            f->miFastFill->trigger();
        }
        {
            auto f = Start();
            QVERIFY(f->miFastFill->isChecked());
            QCOMPARE(f->SearchSeconds, 5);
        }
        // A value nobody could have chosen is not taken.
        QSettings("Tavrimo", "Tavrimo").setValue("Fill/SearchSeconds", 0);
        QCOMPARE(Start()->SearchSeconds, 2);
    }

    void fullSearchFillsWhatTheGreedyFillMisses() {
        // Tiny: across 3 and down 2 from one cell. Across goes first and takes
        // КОТ or ЛЕС at random; only ЛЕС leaves a down word (ЛИ).
        WriteSection(program->path() + "Base/General.bs", {"ЛИ\t\tЧастица вопроса", "КОТ\t\tМурлыка", "ЛЕС\t\tРоща"});
        uint64_t seed = 0;
        for (uint64_t s = 1; s < 100 && !seed; ++s) {
            core::Crossword doc = core::OpenTemplate((program->path() + "Templates/Tiny.shab").toStdString(), {"", "", "", ""});
            core::FillSetup setup{(program->path() + "Base/General.bs").toStdString(), (program->path() + "Def.txt").toStdString(), s};
            if (core::FillCrossword(doc, setup).FilledCount == 1) seed = s;
        }
        QVERIFY(seed);
        auto f = Start();
        f->FillSeed = [seed] { return seed; };
        Open(*f, "Tiny.shab");
        QCOMPARE(FillAndTakeMessage(*f), FillMessage(50));
        QVERIFY(MemoLines(*f).join('\n').contains("???"));

        New(*f);
        f->miFullFill->trigger();
        QCOMPARE(FillAndTakeMessage(*f), FillMessage(100));
        QCOMPARE(MemoLines(*f), QStringList({"ПО ГОРИЗОНТАЛИ:", "1. *Роща*", "", "-----", "ПО ВЕРТИКАЛИ:",
                                             "1. *Частица вопроса*"}));
        QCOMPARE(ViewMismatch(*f), QString());
        QVERIFY(f->StopFill->isHidden());
        QVERIFY(f->Save->isEnabled());
    }

    void theMessageSaysWhenNoFillIsBetter() {
        // One 3-letter answer for two crossing 3-letter slots of Small's kind.
        WriteSection(program->path() + "Base/General.bs", {"ДОМ\t\tЖилище"});
        WriteFile(program->path() + "Templates/Cross.shab", "3\r\n0\t33\t0\t\r\n23\t4\t1\t\r\n0\t1\t0\t");
        auto f = Start();
        f->miFullFill->trigger();
        Open(*f, "Cross.shab");
        QCOMPARE(FillAndTakeMessage(*f),
                 FillMessage(50) + "\rПолный перебор показал, что больше полей из этого раздела не заполнить.");
        // The greedy fill says nothing of the kind.
        New(*f);
        f->miFastFill->trigger();
        QCOMPARE(FillAndTakeMessage(*f), FillMessage(50));
    }

    void stopKeepsTheBestFillAndClosingStopsTheSearch() {
        // A big template whose words also overlap, from 10,000 answers: the
        // search does not end by itself within its minute.
        std::mt19937 rng(5);
        core::WriteFileAtomic((program->path() + "Base/General.bs").toStdString(),
                              core::FormatSection(testing_support::RandomWordLines(rng, 10000)));
        core::WriteFileAtomic((program->path() + "Templates/Big.shab").toStdString(),
                              testing_support::RandomTemplate(rng, 40, 40, 6000, 254));
        auto f = Start();
        f->miFullFill->trigger();
        f->SearchSeconds = 60;
        Open(*f, "Big.shab");
        dialogs.asked.clear();
        f->Build->trigger();
        QVERIFY(!f->StopFill->isHidden());
        QCOMPARE(f->StopFill->text(), QString("Стоп"));
        QTRY_VERIFY_WITH_TIMEOUT(f->FillProgressBar->value() > 50, 10000);  // the best share so far
        QVERIFY(f->IsBusy());
        QTest::mouseClick(f->StopFill, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!dialogs.asked.empty(), 10000);
        Wait(*f);
        QVERIFY(f->StopFill->isHidden());
        QCOMPARE(dialogs.asked.size(), size_t(1));
        QVERIFY(dialogs.asked[0].text.startsWith(FillMessage(0).left(40)));
        QVERIFY(!dialogs.asked[0].text.contains("Полный перебор показал"));
        QCOMPARE(ViewMismatch(*f), QString());

        // Closing during a search: the window does not wait for it, and says nothing after.
        New(*f);
        dialogs.asked.clear();
        f->Build->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(f->FillProgressBar->value() > 50, 10000);
        QVERIFY(f->close());
        Wait(*f);
        QTest::qWait(50);
        QVERIFY(dialogs.asked.empty());
        f.reset();
    }

    void aSectionChangedBetweenFillsIsTakenAtTheNextFill() {
        auto f = Start();
        Open(*f, "Tiny.shab");
        WriteSection(program->path() + "Base/General.bs", {"ЛИ\t\tЧастица", "ЛЕС\t\tРоща"});
        QCOMPARE(FillAndTakeMessage(*f), FillMessage(100));
        QVERIFY(MemoLines(*f).contains("1. *Роща*"));
        New(*f);
        // Saved as the section editor saves: a new file in its place.
        WriteSection(program->path() + "Base/General.bs", {"ЛЕ\t\tНе то", "ЛУГ\t\tПоле с травой"});
        QCOMPARE(FillAndTakeMessage(*f), FillMessage(100));
        QVERIFY(MemoLines(*f).contains("1. *Поле с травой*"));
        QVERIFY(MemoLines(*f).contains("1. *Не то*"));
    }
};

QTEST_MAIN(TestFillMethod)
#include "tst_fill_method.moc"
