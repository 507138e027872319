// The real dialogs under a system language that is not Russian (LANG=C.UTF-8):
// every text the program and Qt show in them is Russian; the folder choice
// says that a folder is wanted.
#include <QAbstractButton>
#include <QApplication>
#include <QColorDialog>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFontDatabase>
#include <QFontDialog>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTreeView>
#include <QtTest>

#include "Dialogs.h"
#include "Tavrimo.h"
#include "helpers/ProgramDir.h"

namespace {

// Texts of the dialog's own controls (labels, buttons and their tips, group
// titles, header titles); file names, paths and font names are not among them.
QStringList ControlTexts(QWidget* dialog) {
    QStringList texts{dialog->windowTitle()};
    for (QLabel* l : dialog->findChildren<QLabel*>()) texts << l->text();
    for (QAbstractButton* b : dialog->findChildren<QAbstractButton*>()) texts << b->text() << b->toolTip();
    for (QGroupBox* g : dialog->findChildren<QGroupBox*>()) texts << g->title();
    for (QHeaderView* h : dialog->findChildren<QHeaderView*>())
        if (h->model())
            for (int c = 0; c < h->model()->columnCount(); ++c)
                texts << h->model()->headerData(c, Qt::Horizontal).toString();
    texts.removeAll(QString());
    return texts;
}

// Texts holding a Latin word (two letters or more; "OK" is Qt's Russian form too).
QStringList LatinWords(const QStringList& texts) {
    static const QRegularExpression latin("[A-Za-z]{2,}");
    QStringList found;
    for (const QString& t : texts) {
        QString rest = t;
        rest.remove(QRegularExpression("\\bOK\\b"));
        // The program's own name, as in the type of its templates ("Шаблон
        // кроссворда Tavrimo") once the program is installed on the machine.
        rest.remove(QRegularExpression("\\bTavrimo\\b"));
        if (latin.match(rest).hasMatch()) found << t;
    }
    return found;
}

// The rows of the file list as "name|size|type|date", once the list is read.
QStringList FileRows(QFileDialog& dialog) {
    auto* view = dialog.findChild<QTreeView*>("treeView");
    if (!view || !view->model()) return {};
    QStringList rows;
    const QModelIndex root = view->rootIndex();
    for (int r = 0; r < view->model()->rowCount(root); ++r) {
        QStringList cells;
        for (int c = 0; c < 4; ++c) cells << view->model()->index(r, c, root).data().toString();
        rows << cells.join('|');
    }
    rows.sort();
    return rows;
}

struct Folder {
    QTemporaryDir dir;
    Folder() {
        QDir(dir.path()).mkdir("Подпапка");
        testdata::WriteFile(dir.path() + "/small.shab", QByteArray(42, 'x'));
        testdata::WriteFile(dir.path() + "/big.shab", QByteArray(1536, 'x'));
    }
};

}  // namespace

class TestDialogs : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(InstallRussianQtTexts()); }

    void fileSizes_data() {
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("0") << qint64(0) << "0 байт";
        QTest::newRow("1") << qint64(1) << "1 байт";
        QTest::newRow("2") << qint64(2) << "2 байта";
        QTest::newRow("11") << qint64(11) << "11 байт";
        QTest::newRow("12") << qint64(12) << "12 байт";
        QTest::newRow("42") << qint64(42) << "42 байта";
        QTest::newRow("1023") << qint64(1023) << "1023 байта";
        QTest::newRow("1536") << qint64(1536) << "1,5 КБ";
        QTest::newRow("3 MB") << qint64(3 * 1024 * 1024) << "3,0 МБ";
    }
    void fileSizes() {
        QFETCH(qint64, bytes);
        QFETCH(QString, text);
        QCOMPARE(FileSizeText(bytes), text);
    }

    void openDialogSpeaksRussian() {
        Folder folder;
        auto dialog = MakeFileDialog(nullptr, "Открыть", folder.dir.path(), "Файлы шаблонов (*.shab)", false);
        dialog->show();
        QTRY_COMPARE(FileRows(*dialog).size(), 3);
        const QStringList rows = FileRows(*dialog);
        QVERIFY2(rows[0].startsWith("big.shab|1,5 КБ|"), qPrintable(rows[0]));
        QVERIFY2(rows[1].startsWith("small.shab|42 байта|"), qPrintable(rows[1]));
        QVERIFY2(rows[2].startsWith("Подпапка||Папка|"), qPrintable(rows[2]));
        // Sizes, types and dates: no Latin at all.
        QStringList columns;
        for (const QString& row : rows) columns << row.section('|', 1);
        QCOMPARE(LatinWords(columns), QStringList());
        QCOMPARE(LatinWords(ControlTexts(dialog.get())), QStringList());
        // The type column shows its texts whole.
        auto* view = dialog->findChild<QTreeView*>("treeView");
        for (int column : {1, 2, 3}) {
            int widest = 0;
            for (int r = 0; r < view->model()->rowCount(view->rootIndex()); ++r)
                widest = std::max(widest, view->fontMetrics().horizontalAdvance(
                                              view->model()->index(r, column, view->rootIndex()).data().toString()));
            QTRY_VERIFY2(view->header()->sectionSize(column) >= widest + 6, qPrintable(QString::number(column)));
        }
    }

    void saveDialogSpeaksRussian() {
        Folder folder;
        auto dialog = MakeFileDialog(nullptr, "Сохранить", folder.dir.path(), "Файлы шаблонов (*.shab)", true);
        dialog->show();
        QTRY_COMPARE(FileRows(*dialog).size(), 3);
        QCOMPARE(LatinWords(ControlTexts(dialog.get())), QStringList());
    }

    void folderChoiceAsksForAFolder() {
        Folder folder;
        auto dialog = MakeFolderDialog(nullptr, "Сохранить: выберите папку или введите имя новой", folder.dir.path());
        dialog->show();
        // Only folders are listed, and every label says a folder is wanted.
        QTRY_COMPARE(FileRows(*dialog).size(), 1);
        QVERIFY(FileRows(*dialog)[0].startsWith("Подпапка||Папка|"));
        const QStringList texts = ControlTexts(dialog.get());
        QCOMPARE(LatinWords(texts), QStringList());
        QVERIFY(texts.contains("Имя папки:"));
        QVERIFY(texts.contains("Выбрать папку"));
        QStringList types;
        for (QComboBox* box : dialog->findChildren<QComboBox*>("fileTypeCombo"))
            for (int i = 0; i < box->count(); ++i) types << box->itemText(i);
        QCOMPARE(types, QStringList{"Папки"});
        // A new name is taken as the folder's name; an existing folder is chosen.
        auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
        QVERIFY(name);
        name->setText("Новая");
        QMetaObject::invokeMethod(dialog.get(), "accept");
        QCOMPARE(dialog->result(), int(QDialog::Accepted));
        QCOMPARE(dialog->selectedFiles(), QStringList{folder.dir.path() + "/Новая"});
        dialog->show();
        name->setText("Подпапка");
        QMetaObject::invokeMethod(dialog.get(), "accept");
        QCOMPARE(dialog->result(), int(QDialog::Accepted));
        QCOMPARE(dialog->selectedFiles(), QStringList{folder.dir.path() + "/Подпапка"});
    }

    void fontDialogShowsACyrillicSample() {
        QFont preset = FontDialogPreset(QFont("Times New Roman", 12));
        auto dialog = MakeFontDialog(nullptr, preset);
        dialog->show();
        auto* sample = dialog->findChild<QLineEdit*>("qt_fontDialog_sampleEdit");
        QVERIFY(sample);
        QVERIFY(!sample->text().isEmpty());
        QCOMPARE(LatinWords({sample->text()}), QStringList());
        QVERIFY2(sample->text().contains(QRegularExpression("[А-Яа-яЁё]")), qPrintable(sample->text()));
        QCOMPARE(LatinWords(ControlTexts(dialog.get())), QStringList());
        // The preset font is still the one chosen.
        QCOMPARE(dialog->currentFont().family(), preset.family());
        QCOMPARE(dialog->currentFont().pointSize(), 12);
    }

    void colourDialogAndBoxesSpeakRussian() {
        QColorDialog colors(Qt::blue);
        colors.setOption(QColorDialog::DontUseNativeDialog);
        colors.show();
        QStringList texts = ControlTexts(&colors);
        texts.removeAll("&HTML:");  // the name of the colour notation
        QCOMPARE(LatinWords(texts), QStringList());
        QMessageBox box(QMessageBox::Warning, "Предупреждение", "Текст", QMessageBox::Yes | QMessageBox::No);
        box.show();
        QCOMPARE(LatinWords(ControlTexts(&box)), QStringList());
    }
};

int main(int argc, char** argv) {
    // As on many machines: a system language other than Russian.
    qputenv("LANG", "C.UTF-8");
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LC_NUMERIC", "LC_TIME", "LANGUAGE"}) qunsetenv(name);
    QApplication app(argc, argv);
    TestDialogs test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_dialogs.moc"
