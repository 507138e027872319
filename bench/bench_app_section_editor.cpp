// Times the section editor on the General section (13,000+ records): opening
// the window, adding 100 new words through "Добавить" and "Подтвердить", and
// the save; medians of five runs, in milliseconds.
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QToolButton>
#include <algorithm>
#include <cstdio>
#include <random>

#include "EditBaseWord.h"
#include "core/cp1251.h"

namespace {

// Stands in for the user: every question gets Yes at once and the file, folder and font choices
// come back empty, so no run waits for input. Messages are only counted, because in this benchmark
// a message means that a word was not accepted.
class BenchDialogs : public Dialogs {
public:
    int messages = 0;
    bool AskYesNo(QWidget*, Kind, const QString&) override { return true; }
    void ShowMessage(QWidget*, Kind, const QString&) override { ++messages; }
    std::optional<QString> OpenFile(QWidget*, const QString&, const QString&) override { return std::nullopt; }
    std::optional<QString> SaveFile(QWidget*, const QString&, const QString&) override { return std::nullopt; }
    std::optional<QString> ChooseFolder(QWidget*, const QString&, const QString&) override { return std::nullopt; }
    std::optional<FontChoice> ChooseFont(QWidget*, const FontChoice&) override { return std::nullopt; }
};

double ms(const QElapsedTimer& t) { return t.nsecsElapsed() / 1e6; }

// Takes its own copy, so sorting leaves the caller's run order alone. The vector must not be
// empty; with the five runs here index 5 / 2 = 2 is the true middle.
double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Words of 4 to 9 letters from a seeded generator, none of them in the section.
QStringList NewWords(const TFormEditBase& editor, unsigned seed) {
    const QString letters = QString::fromUtf8("АБВГДЕЖЗИКЛМНОПРСТУФХЦЧШЩЫЭЮЯ");
    std::mt19937 random(seed);
    QStringList words;
    while (words.size() < 100) {
        QString w;
        const int length = 4 + static_cast<int>(random() % 6);
        for (int i = 0; i < length; ++i) w += letters[static_cast<int>(random() % letters.size())];
        // Row 0 means the section lacks the word. Together with the check against the words
        // already drawn, this makes each of the 100 additions a new record, which the count check
        // after the loop relies on.
        if (editor.Rows.RowOfWord(cp1251::fromUtf8(w.toStdString())) == 0 && !words.contains(w)) words << w;
    }
    return words;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QString source = QCoreApplication::applicationDirPath() + "/Base/General.bs";
    if (!QFile::exists(source)) {
        std::fprintf(stderr, "no %s\n", qPrintable(source));
        return 1;
    }
    std::vector<double> open, insert, save;
    int records = 0;
    for (unsigned seed = 1; seed <= 5; ++seed) {
        // Each run edits its own copy in a temporary folder, so words saved in one run don't reach
        // the next and the source section stays unchanged.
        QTemporaryDir dir;
        QDir().mkpath(dir.path() + "/Base");
        QFile::copy(source, dir.path() + "/Base/General.bs");
        BenchDialogs dialogs;
        TFormEditBase editor(dialogs, dir.path() + '/');

        QElapsedTimer t;
        t.start();
        editor.show();
        // Handles the events queued by show() inside the timed span, so the figure covers more
        // than the call itself.
        QCoreApplication::processEvents();
        open.push_back(ms(t));
        records = editor.Rows.RecordCount();

        // Drawn before the clock restarts, so the lookups that reject known words are not counted
        // as insertion time.
        const QStringList words = NewWords(editor, seed);
        t.restart();
        for (const QString& w : words) {
            editor.spAddRec->click();
            editor.eWord->setText(w);
            editor.mmEditQuest->setPlainText(QString::fromUtf8("Вопрос к слову"));
            // Calls the timer's handler directly, so the loop does not wait for the event loop to
            // deliver a timeout.
            editor.TimerFillTimer();
            editor.spChange->click();
            QCoreApplication::processEvents();
        }
        insert.push_back(ms(t));
        // The timing counts only if all the work was done: exactly 100 more records and no message
        // shown. Otherwise the benchmark stops without printing figures.
        if (editor.Rows.RecordCount() != records + 100 || dialogs.messages != 0) {
            std::fprintf(stderr, "the words were not all added\n");
            return 1;
        }

        t.restart();
        editor.spSaveChange->click();
        save.push_back(ms(t));
    }
    std::printf("section editor, General section of %d records (median of 5 runs):\n", records);
    std::printf("  open the window:      %8.1f ms\n", median(open));
    std::printf("  add 100 words:        %8.1f ms (%.2f ms a word)\n", median(insert), median(insert) / 100);
    std::printf("  save the section:     %8.1f ms\n", median(save));
    return 0;
}
