// The template editor window driven as a user drives it: pointer moves and
// clicks on the grid, keys, the buttons with scripted file dialogs and
// questions, the saved bytes, and the direction dialog.
#include <QDir>
#include <QLabel>
#include <QStyle>
#include <algorithm>
#include <array>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include "Build.h"
#include "Napravlenie.h"
#include "helpers/FakeDialogs.h"

namespace {

// Colours compared pixel for pixel with the window: an empty cell, a preview that may be placed,
// and a preview that would be refused.
const QColor Cream(255, 251, 240), Green(0, 128, 0), Red(255, 0, 0);

// Returns a marker text when the file cannot be opened, so a failed comparison tells an absent
// file from an empty one.
QByteArray readAll(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return "<missing>";
    return f.readAll();
}

}  // namespace

// Each test gets a fresh window from init and reaches its controls by object name. The helpers
// send real mouse events to the grid's viewport, and results are read in two ways: from the
// editor's cell codes through code, and from the painted pixels through colourAt. File and
// question dialogs are answered from queues in dialogs, so a test must push its answers before it
// clicks the button that asks. The temporary folder is shared by all tests in a run, so files one
// test writes there are still present in the next.
class TestBuilder : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    QString folder;  // the program folder, with its cell picture
    // Declared before builder, so it is destroyed after it. The window works with this same
    // object, which is why answers pushed after construction reach it.
    FakeDialogs dialogs;
    std::unique_ptr<TBuilder> builder;
    // Not owned: it belongs to the window, so it has to be looked up again whenever builder is
    // replaced.
    BuilderTable* table = nullptr;
    // Gets one entry for each time the window asks which of two words is meant, so its size counts
    // the questions.
    QStringList directionsAsked;
    // What the replaced direction question answers, 'H' or 'V'. Unlike directionsAsked it is not
    // reset by init.
    char directionAnswer = 0;

    // Looks a control up by object name and by type. A wrong name or type ends the whole run at
    // once, so callers can use the result without a null check.
    template <class T>
    T* child(const char* name) {
        auto* w = builder->findChild<T*>(QString::fromLatin1(name));
        if (!w) qFatal("no control %s", name);
        return w;
    }
    QPushButton* button(const char* name) { return child<QPushButton>(name); }
    // The middle of a cell, scrolling the grid first when the cell is out of sight.
    QPoint centre(int col, int row) {
        // A cell counts as in sight only when its whole rectangle lies in the viewport; a partly
        // cut cell is scrolled too. The target is ten cells before the wanted one but at least 1,
        // since index 0 is the header. CellRect is asked again afterwards because scrolling moves
        // every cell.
        QRect r = table->CellRect(col, row);
        if (r.isNull() || !table->viewport()->rect().contains(r)) {
            table->ScrollTo(qMax(1, col - 10), qMax(1, row - 10));
            r = table->CellRect(col, row);
        }
        return r.center();
    }
    // Reads the painted screen, not the editor. May scroll the grid, so the picture is taken only
    // after the point is known. Cell coordinates serve directly as image coordinates, which needs
    // a device pixel ratio of 1.
    QColor colourAt(int col, int row) {
        QRect r = table->CellRect(col, row);
        // Header cells have column or row 0 and are never scrolled to; a point near their top left
        // corner is taken instead of the centre.
        QPoint p = col && row ? centre(col, row) : r.topLeft() + QPoint(2, 2);  // beside a header's text
        return table->viewport()->grab().toImage().pixelColor(p);
    }
    // The editor's code of a cell, whatever is painted. 0 is empty, 1 a plain cell of one word, 4
    // a crossing of two plain cells. A word's first cell holds 20 + length across or 30 + length
    // down; where both start, the two are joined, so 25 and 34 give 2534.
    int code(int col, int row) { return builder->Editor().CodeAt(col, row); }

    // A move to the same point as the last one sends no event, so the pointer
    // comes from the corner cell each time.
    void hover(int col, int row) {
        // The target is worked out before the pointer moves, because centre may scroll the grid
        // and the cells would then slide under the pointer.
        QPoint to = centre(col, row);
        QTest::mouseMove(table->viewport(), QPoint(1, 1));
        QTest::mouseMove(table->viewport(), to);
    }
    // Hovers first, so the window has a preview for this cell when the press arrives. Coordinates
    // are worked out anew on each call, so it can be repeated after the scale has changed.
    void click(int col, int row, Qt::KeyboardModifiers mods = Qt::NoModifier, Qt::MouseButton b = Qt::LeftButton) {
        hover(col, row);
        QTest::mouseClick(table->viewport(), b, mods, centre(col, row));
    }
    // Chooses length and direction with the controls, then draws with the mouse.
    void draw(int col, int row, int length, char dir) {
        child<QSpinBox>("CountLetter")->setValue(length);
        child<QRadioButton>(dir == 'H' ? "RBH" : "RBV")->click();
        click(col, row);
    }
    // Names each button with + or -, so a failed comparison shows which one differs. Open is left
    // out; showsAnEmptyGrid checks that it is enabled at the start.
    QStringList buttonStates() {
        QStringList s;
        for (const char* n : {"SBClearTable", "SBSaveShab", "SBSaveAsShab", "SBDisplace"})
            s << QString::fromLatin1(n) + (button(n)->isEnabled() ? "+" : "-");
        return s;
    }
    QStringList allOn() { return {"SBClearTable+", "SBSaveShab+", "SBSaveAsShab+", "SBDisplace+"}; }

private slots:
    // Runs before each test.
    void init() {
        QVERIFY(dir.isValid());
        folder = dir.path() + "/prog/";
        QDir().mkpath(folder + "Panel");
        QDir().mkpath(folder + "Templates");
        // QFile::copy refuses to overwrite, and the folder outlives a single test, so the old
        // picture has to go first. This also restores it after everyShowingStartsAfresh has
        // deleted it.
        QFile::remove(folder + "Panel/Panel_Small.bmp");
        QVERIFY(QFile::copy(TAVRIMO_DATA "/Panel/Panel_Small.bmp", folder + "Panel/Panel_Small.bmp"));
        // Assigned in place, which empties the queues and records left by the test before.
        dialogs = FakeDialogs();
        builder = std::make_unique<TBuilder>(dialogs, folder);
        directionsAsked.clear();
        // Replaces the direction dialog, which would otherwise wait for a user, with a counted
        // answer. It is read at call time, so a test may set directionAnswer later.
        builder->ChooseDirection = [this] {
            directionsAsked << "asked";
            return directionAnswer;
        };
        builder->show();
        // Mouse events and screen grabs need a window that is really on screen.
        QVERIFY(QTest::qWaitForWindowExposed(builder.get()));
        table = child<BuilderTable>("Table");
    }
    // Runs after each test, so a dialog that a test did not expect makes it fail even when its own
    // checks passed.
    void cleanup() {
        QVERIFY2(dialogs.unexpected.isEmpty(), qPrintable(dialogs.unexpected.join("; ")));
        builder.reset();
    }

    void showsAnEmptyGrid() {
        QCOMPARE(builder->windowTitle(), QString("Редактор шаблонов"));
        QCOMPARE(builder->size(), QSize(790, 567));
        QCOMPARE(table->CellText(0, 0), QString("y\\x"));
        QCOMPARE(table->CellText(40, 0), QString("40"));
        QCOMPARE(table->CellText(0, 17), QString("17"));
        QCOMPARE(table->CellSize(), 25);
        QCOMPARE(table->font().pointSize(), 12);
        QCOMPARE(buttonStates(), QStringList({"SBClearTable-", "SBSaveShab-", "SBSaveAsShab-", "SBDisplace-"}));
        QVERIFY(button("SBOpenShab")->isEnabled());
        for (auto [c, r] : {std::pair{1, 1}, {5, 9}, {20, 20}}) QCOMPARE(colourAt(c, r), Cream);
        QCOMPARE(colourAt(0, 3), QColor(108, 108, 108));
        // hasFocus also needs the window to be active, which not every platform grants in a test
        // run, so the window's own record of its focus widget is accepted as well.
        QVERIFY(table->hasFocus() || QApplication::focusWidget() == table || builder->focusWidget() == table);
        QVERIFY(dialogs.asked.empty());
    }

    void previewFollowsThePointerAndAClickPlaces() {
        child<QSpinBox>("CountLetter")->setValue(4);
        hover(3, 2);
        // Length 4 from column 3 covers columns 3 to 6, so column 7 must stay empty.
        for (int c = 3; c <= 6; ++c) QCOMPARE(colourAt(c, 2), Green);
        QCOMPARE(colourAt(7, 2), Cream);
        // Clicks without a new move, so it is the preview already shown that gets placed.
        QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, centre(3, 2));
        QCOMPARE(code(3, 2), 24);
        QCOMPARE(code(6, 2), 1);
        QCOMPARE(buttonStates(), allOn());
        // At the starting scale a cell is 25 pixels wide, so its centre is 12 pixels from the left
        // and top, the same pixel of the cell picture. This shows the picture is drawn unscaled
        // and the preview is gone from the placed word.
        const QColor picture = QImage(folder + "Panel/Panel_Small.bmp").pixelColor(12, 12);
        QCOMPARE(colourAt(4, 2), picture);

        // Below the word: the preview is red and the click places nothing.
        hover(4, 3);
        QCOMPARE(colourAt(5, 3), Red);
        QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, centre(4, 3));
        QCOMPARE(code(4, 3), 0);

        // Down through the word: crossing at a plain cell.
        draw(5, 1, 3, 'V');
        QCOMPARE(code(5, 1), 33);
        QCOMPARE(code(5, 2), 4);
    }

    // A double click must neither place a word nor, with Shift, remove one. The release is sent
    // separately to complete the gesture.
    void doubleClickPlacesNothing() {
        hover(10, 10);
        QTest::mouseDClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, centre(10, 10));
        QTest::mouseRelease(table->viewport(), Qt::LeftButton, Qt::NoModifier, centre(10, 10));
        QCOMPARE(code(10, 10), 0);
        QCOMPARE(buttonStates(), allOn());  // CanPlace was true: the press enables
        draw(12, 12, 2, 'H');
        QTest::mouseDClick(table->viewport(), Qt::LeftButton, Qt::ShiftModifier, centre(12, 12));
        QTest::mouseRelease(table->viewport(), Qt::LeftButton, Qt::ShiftModifier, centre(12, 12));
        QCOMPARE(code(12, 12), 22);
    }

    void rightClickOnlyEnables() {
        click(8, 8, Qt::NoModifier, Qt::RightButton);
        QCOMPARE(code(8, 8), 0);
        QCOMPARE(buttonStates(), allOn());
        // The buttons are on although the grid is empty: enabled buttons show that a press
        // happened, not that there is a template.
        QVERIFY(!builder->Editor().FindTemplateBounds());
    }

    // The length runs in a ring from 2 to 9, so Up from 9 gives 2 and Down from 2 gives 9. Left
    // chooses down and Right chooses across.
    void keysChangeLengthAndDirectionOnly() {
        auto* count = child<QSpinBox>("CountLetter");
        count->setValue(9);
        QTest::keyClick(table, Qt::Key_Up);
        QCOMPARE(count->value(), 2);
        QTest::keyClick(table, Qt::Key_Down);
        QCOMPARE(count->value(), 9);
        QTest::keyClick(table, Qt::Key_Left);
        QVERIFY(child<QRadioButton>("RBV")->isChecked());
        QTest::keyClick(table, Qt::Key_Right);
        QVERIFY(child<QRadioButton>("RBH")->isChecked());

        // The arrows never scroll the grid, and the focus stays on it.
        table->ScrollTo(1, 1);
        for (int i = 0; i < 30; ++i) QTest::keyClick(table, Qt::Key_Down);
        QTest::keyClick(table, Qt::Key_PageDown);
        QTest::keyClick(table, Qt::Key_Tab);
        QCOMPARE(table->verticalScrollBar()->value(), 0);
        QCOMPARE(builder->focusWidget(), table);
        QVERIFY(builder->isVisible());
        QTest::keyClick(table, Qt::Key_Escape);
        QVERIFY(builder->isVisible());

        // The length changed by key is the one placed, without a new pointer move.
        count->setValue(3);
        hover(36, 5);
        QTest::keyClick(table, Qt::Key_Up);
        QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, centre(36, 5));
        QCOMPARE(code(36, 5), 24);
        count->setValue(8);
        hover(36, 7);
        QTest::keyClick(table, Qt::Key_Up);  // 9 from column 36 leaves the grid
        QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, centre(36, 7));
        QCOMPARE(code(36, 7), 0);
    }

    void shiftClickRemoves() {
        draw(3, 3, 5, 'H');
        // Both words start at (3, 3), across to column 7 and down to row 6, so a Shift click there
        // cannot tell which is meant.
        draw(3, 3, 4, 'V');
        QCOMPARE(code(3, 3), 2534);

        directionAnswer = 'H';
        click(3, 3, Qt::ShiftModifier);
        QCOMPARE(directionsAsked.size(), 1);
        // The word down keeps its start, 34, while the cells that only the word across used are
        // emptied.
        QCOMPARE(code(3, 3), 34);
        QCOMPARE(code(4, 3), 0);
        // Takes the preview away from row 3, so that the colour read next is that of the cell
        // itself.
        hover(10, 10);
        QCOMPARE(colourAt(4, 3), Cream);

        click(3, 5, Qt::ShiftModifier);  // a plain cell
        QCOMPARE(code(3, 5), 1);
        // Only the word down starts here now, so it is removed without a question and the count
        // stays at 1.
        click(3, 3, Qt::ShiftModifier);
        QCOMPARE(directionsAsked.size(), 1);
        QVERIFY(!builder->Editor().FindTemplateBounds());
        QCOMPARE(buttonStates(), allOn());
    }

    // Zooming by mouse needs both the space bar held down and Ctrl, with Alt added to shrink. One
    // step is 4, which at 25 pixels for 100 is exactly one pixel of cell size: 104 gives 26 and 96
    // gives 24.
    void scaleByClicksAndArrows() {
        auto* scale = child<QLineEdit>("edScale");
        // Pressed without a release, so the key counts as held during the clicks that follow.
        QTest::keyPress(table, Qt::Key_Space);
        click(5, 5, Qt::ControlModifier);
        QCOMPARE(scale->text(), QString("104"));
        QCOMPARE(table->CellSize(), 26);
        click(5, 5, Qt::ControlModifier | Qt::AltModifier);
        click(5, 5, Qt::ControlModifier | Qt::AltModifier);
        QCOMPARE(scale->text(), QString("96"));
        QCOMPARE(table->font().pointSize(), 10);
        QTest::keyRelease(table, Qt::Key_Space);
        click(5, 5, Qt::ControlModifier);  // without the space bar: an ordinary press
        QCOMPARE(scale->text(), QString("96"));
        QCOMPARE(code(5, 5), 0);

        auto* up = child<BuilderUpDown>("UpDown3");
        // More steps than the range holds: from 96, 30 steps of 4 would reach 216, so the end
        // value shows the upper limit of 140.
        for (int i = 0; i < 30; ++i) up->Step(1);
        QCOMPARE(scale->text(), QString("140"));
        QCOMPARE(table->CellSize(), 35);
        QCOMPARE(table->font().pointSize(), 16);
        QTest::keyPress(table, Qt::Key_Space);
        // At the limit a zoom click changes nothing, and it must not fall through to placing a
        // word either.
        click(5, 5, Qt::ControlModifier);
        QTest::keyRelease(table, Qt::Key_Space);
        QCOMPARE(scale->text(), QString("140"));
        QCOMPARE(code(5, 5), 0);
        // From 140 this would go down to 20; the cell size of 12 shows that it stops at 48.
        for (int i = 0; i < 30; ++i) up->Step(-1);
        QCOMPARE(table->CellSize(), 12);
        QCOMPARE(table->font().pointSize(), 6);
    }

    void scaleClicksAreNamedOnScreen() {
        // Nothing else tells that Ctrl+space+click zooms: the scale control's
        // tip and the editor's status line say it.
        for (const char* name : {"edScale", "UpDown3"}) {
            const QString tip = child<QWidget>(name)->toolTip();
            QVERIFY2(tip.contains("Ctrl") && tip.contains("пробел") && tip.contains("Alt"), name);
        }
        auto* status = child<QLabel>("StatusLine");
        QVERIFY(status->isVisible());
        QVERIFY(status->text().contains("Ctrl+пробел+щелчок"));
        QVERIFY(status->text().contains("Ctrl+Alt+пробел+щелчок"));
        // The line's geometry is relative to its parent, so it is moved by the parent's position
        // to compare it with the window. This expects the parent to sit directly in the window.
        QVERIFY(builder->rect().contains(status->geometry().translated(status->parentWidget()->pos())));
        // Every word fits the line's width (the label breaks lines at blanks only).
        for (const QString& word : status->text().split(QRegularExpression("\\s+"), Qt::SkipEmptyParts))
            QVERIFY2(status->fontMetrics().horizontalAdvance(word) <= status->contentsRect().width(), qPrintable(word));
        // The height the wrapped text needs at the present width must not exceed the height the
        // label has.
        QVERIFY(status->heightForWidth(status->width()) <= status->height());
    }

    // Compares the average colour of an occupied and an empty cell, because a single pixel of a
    // scaled picture could match the empty colour by chance.
    void occupiedAndEmptyCellsDifferAtEveryScale() {
        draw(2, 2, 3, 'H');
        auto* up = child<BuilderUpDown>("UpDown3");
        for (int i = 0; i < 30; ++i) up->Step(-1);  // down to the smallest scale
        for (int scale = core::TemplateEditor::MinScale; scale <= core::TemplateEditor::MaxScale;
             scale += core::TemplateEditor::ScaleStep) {
            // The loop variable and the control advance separately, so this confirms that they are
            // still in step before the picture is judged.
            QCOMPARE(child<QLineEdit>("edScale")->text().toInt(), scale);
            const QImage view = table->viewport()->grab().toImage();
            auto mean = [&](int col, int row) {
                // QRect's right and bottom are the last pixels inside, hence the <= in both loops
                // and a count of width times height.
                const QRect r = table->CellRect(col, row);
                double sum[3] = {};
                for (int y = r.top(); y <= r.bottom(); ++y)
                    for (int x = r.left(); x <= r.right(); ++x) {
                        const QColor c = view.pixelColor(x, y);
                        sum[0] += c.red(), sum[1] += c.green(), sum[2] += c.blue();
                    }
                const double n = double(r.width()) * r.height();
                return std::array<double, 3>{sum[0] / n, sum[1] / n, sum[2] / n};
            };
            // The word covers columns 2 to 4 of row 2, so (3, 2) is one of its plain cells and (3,
            // 4) lies clear of it.
            const auto occupied = mean(3, 2), empty = mean(3, 4);
            const double distance = std::abs(occupied[0] - empty[0]) + std::abs(occupied[1] - empty[1]) +
                                    std::abs(occupied[2] - empty[2]);
            // The differences of the three channels are added, so 90 means 30 a channel on
            // average.
            QVERIFY2(distance > 90, qPrintable(QString("scale %1: %2").arg(scale).arg(distance)));
            up->Step(1);
        }
    }

    void labelsAndIconsLeaveRoomBesideTheirNeighbours() {
        // "X :=" and "Y :=" end before their boxes.
        for (auto [labelName, editName] : {std::pair{"Label2", "eDispX"}, {"Label3", "eDispY"}}) {
            auto* label = child<QLabel>(labelName);
            auto* edit = child<QLineEdit>(editName);
            // The rectangle of the text itself, not of the label, whose box may be wider than what
            // is painted.
            const QRect text = label->style()->itemTextRect(label->fontMetrics(), label->contentsRect(),
                                                            int(label->alignment()), true, label->text());
            // Both edges are mapped to the window, since label and box may have different parents.
            // The right edge is the text's last pixel: text ending at 20 and a box starting at 23
            // give a difference of 3, with two blank columns between them.
            const int textRight = label->mapTo(builder.get(), text.topRight()).x();
            const int editLeft = edit->mapTo(builder.get(), QPoint(0, 0)).x();
            QVERIFY2(editLeft - textRight >= 3, labelName);
            QVERIFY(label->mapTo(builder.get(), text.topLeft()).x() >= 6);
        }
        // Every panel button: a blank gap of 3 columns or more between the icon and the caption.
        draw(2, 2, 3, 'H');  // the buttons enabled
        for (const char* name : {"SBDisplace", "SBClearTable", "SBOpenShab", "SBSaveShab", "SBSaveAsShab"}) {
            QPushButton* b = button(name);
            const QImage image = b->grab().toImage();
            // A pixel just inside the corner stands for the button's background; a column has ink
            // when any of its pixels differs from it by more than 60 over the three channels.
            const QColor ground = image.pixelColor(1, 1);
            std::vector<bool> ink(image.width());
            for (int x = 0; x < image.width(); ++x)
                for (int y = 2; y < image.height() - 2; ++y) {
                    const QColor c = image.pixelColor(x, y);
                    if (std::abs(c.red() - ground.red()) + std::abs(c.green() - ground.green()) +
                            std::abs(c.blue() - ground.blue()) > 60)
                        ink[x] = true;
                }
            const int first = int(std::find(ink.begin(), ink.end(), true) - ink.begin());
            // The first two columns must be blank, and a button with no ink at all fails too,
            // because find then returns the width.
            QVERIFY2(first > 1 && first < image.width(), name);
            int gap = 0, widest = 0;
            // Looks for the longest run of blank columns among the 24 that start at the first
            // inked one, so the empty ground further right does not count as the gap.
            for (int x = first; x < first + 16 + 8 && x < image.width(); ++x) {
                gap = ink[x] ? 0 : gap + 1;
                widest = std::max(widest, gap);
            }
            QVERIFY2(widest >= 3, qPrintable(QString("%1: gap %2").arg(name).arg(widest)));
            QVERIFY2(!ink[image.width() - 2], name);  // the caption ends inside the button
        }
    }

    void shiftBringsTheTemplateIntoView() {
        draw(1, 1, 3, 'H');
        draw(1, 1, 2, 'V');
        table->ScrollTo(1, 1);
        // The boxes start at 1, so 25 steps lead to X = 26 and 29 steps to Y = 30. The template's
        // corner moves there from (1, 1).
        for (int i = 1; i < 26; ++i) child<BuilderUpDown>("UpDown1")->Step(1);
        for (int i = 1; i < 30; ++i) child<BuilderUpDown>("UpDown2")->Step(1);
        button("SBDisplace")->click();
        QCOMPARE(code(26, 30), 2332);
        // Every cell of the moved template is in sight, without scrolling by hand.
        for (auto [c, r] : {std::pair{26, 30}, {28, 30}, {26, 31}}) {
            // Asks CellRect directly: centre or colourAt would scroll the cell into sight and hide
            // the very thing being tested.
            const QRect cell = table->CellRect(c, r);
            QVERIFY2(!cell.isNull() && table->viewport()->rect().contains(cell), qPrintable(QString("%1,%2").arg(c).arg(r)));
        }
        // A shift within sight scrolls nothing.
        const int before = table->horizontalScrollBar()->value();
        for (int i = 0; i < 1; ++i) child<BuilderUpDown>("UpDown1")->Step(1);
        button("SBDisplace")->click();
        QCOMPARE(code(27, 30), 2332);
        QCOMPARE(table->horizontalScrollBar()->value(), before);
    }

    // Installed, the shipped folder is read-only: a new template is offered
    // the user's own Templates folder (made then), opening starts in the shipped one.
    void installedOffersTheUsersTemplatesFolder() {
        const QString prefix = dir.path() + "/installed/";
        QDir().mkpath(prefix + "bin");
        QDir().mkpath(prefix + "share/tavrimo/Panel");
        QDir().mkpath(prefix + "share/tavrimo/Templates");
        QVERIFY(QFile::copy(TAVRIMO_DATA "/Panel/Panel_Small.bmp", prefix + "share/tavrimo/Panel/Panel_Small.bmp"));
        // XDG_DATA_HOME must be set to a folder meant for tests, because the Templates folder
        // below it is deleted here, so that its creation can be checked.
        const QString own = qEnvironmentVariable("XDG_DATA_HOME") + "/tavrimo/Templates/";
        QDir(own).removeRecursively();
        builder = std::make_unique<TBuilder>(dialogs, prefix + "bin/");
        builder->show();
        QVERIFY(QTest::qWaitForWindowExposed(builder.get()));
        table = child<BuilderTable>("Table");
        QVERIFY(dialogs.asked.empty());  // the cell picture was found in the shipped folder

        draw(12, 9, 3, 'H');
        // Given without an extension; the file checked at the end has .shab added.
        dialogs.fileAnswers.push_back(own + "Mine");
        button("SBSaveShab")->click();
        dialogs.fileAnswers.push_back(std::nullopt);
        button("SBOpenShab")->click();
        QCOMPARE(dialogs.fileRequests, QStringList({"save:" + own + "|Файлы шаблонов (*.shab)",
                                                    "open:" + prefix + "share/tavrimo/Templates|Файлы шаблонов (*.shab)"}));
        QVERIFY(QFile::exists(own + "Mine.shab"));
    }

    void saveWritesTheExactBytes() {
        draw(12, 9, 3, 'H');
        draw(12, 9, 2, 'V');
        dialogs.fileAnswers.push_back(folder + "Templates/Drawn");
        button("SBSaveShab")->click();
        QCOMPARE(dialogs.fileRequests, QStringList({"save:|Файлы шаблонов (*.shab)"}));
        // The first line is the number of columns, then one line for each row with a tab after
        // every cell and no line break at the end. Only the used rectangle is written: columns 12
        // to 14 and rows 9 and 10, with 2332 where both words start.
        QCOMPARE(readAll(folder + "Templates/Drawn.shab"), QByteArray("3\r\n2332\t1\t1\t\r\n1\t0\t0\t"));
        QVERIFY(!button("SBSaveShab")->isEnabled());

        // Bound to the file now: a change is saved there without a dialog.
        draw(20, 20, 2, 'H');
        button("SBSaveShab")->click();
        QCOMPARE(dialogs.fileRequests.size(), 1);
        // The new word ends at column 21, so the used columns 12 to 21 make the width 10.
        QCOMPARE(readAll(folder + "Templates/Drawn.shab").left(3), QByteArray("10\r"));

        // Save as writes the copy and leaves the unsaved state as it was.
        draw(30, 30, 2, 'H');
        dialogs.fileAnswers.push_back(folder + "Copy.shab");
        button("SBSaveAsShab")->click();
        QVERIFY(QFile::exists(folder + "Copy.shab"));
        QVERIFY(button("SBSaveShab")->isEnabled());
        // Save as left the changes marked as unsaved, so closing asks; No keeps the window open.
        dialogs.yesNoAnswers.push_back(false);
        builder->close();
        QVERIFY(builder->isVisible());
        QCOMPARE(dialogs.TakeTexts(),
                 QStringList({"Не сохранены изменения в текущем шаблоне!\r       Подтверждаете закрытие формы?"}));
        button("SBSaveShab")->click();  // bound to the copy now
        // Columns 12 to 31 make 20 in the copy, while the first file still says 10, so this save
        // did not touch it.
        QCOMPARE(readAll(folder + "Copy.shab").left(4), QByteArray("20\r\n"));
        QCOMPARE(readAll(folder + "Templates/Drawn.shab").left(4), QByteArray("10\r\n"));
        builder->close();
        QVERIFY(!builder->isVisible());
        QVERIFY(dialogs.asked.empty());
        // Closing lets go of the cell picture; the next showing loads it again.
        QVERIFY(builder->CellPicture().isNull());
    }

    void saveFailuresKeepTheChanges() {
        draw(1, 1, 2, 'H');
        // A cancelled file dialog is no error: no message appears and the changes stay unsaved.
        dialogs.fileAnswers.push_back(std::nullopt);
        button("SBSaveShab")->click();
        QVERIFY(button("SBSaveShab")->isEnabled());
        QVERIFY(dialogs.asked.empty());

        // The folder in this path does not exist and is not created, so the file cannot be
        // written.
        const QString nowhere = folder + "missing/t.shab";
        dialogs.fileAnswers.push_back(nowhere);
        button("SBSaveShab")->click();
        QCOMPARE(dialogs.asked.size(), size_t(1));
        QCOMPARE(dialogs.asked[0].kind, Dialogs::Kind::Error);
        QCOMPARE(dialogs.TakeTexts(),
                 QStringList({"Не удается создать файл " + nowhere + ".\r     Возможно у вас нет прав доступа!"}));
        QVERIFY(button("SBSaveShab")->isEnabled());

        // Clear answered Yes, and that save fails: the template stays.
        dialogs.yesNoAnswers.push_back(true);
        button("SBClearTable")->click();
        // Two texts: the question, then the error from the failed save.
        QCOMPARE(dialogs.TakeTexts().size(), 2);
        QCOMPARE(code(1, 1), 22);
        QVERIFY(button("SBSaveShab")->isEnabled());

        // Removing the last word leaves nothing to save: refused, nothing written.
        click(1, 1, Qt::ShiftModifier);
        QVERIFY(!builder->Editor().FindTemplateBounds());
        dialogs.fileAnswers.push_back(folder + "empty.shab");
        button("SBSaveAsShab")->click();
        QVERIFY(!QFile::exists(folder + "empty.shab"));
        QCOMPARE(dialogs.TakeTexts().size(), 1);
        // With no template there is nothing to shift either; the button is still enabled and
        // answers with a message.
        button("SBDisplace")->click();
        QCOMPARE(dialogs.TakeTexts().size(), 1);
    }

    void clearAsksAndClears() {
        draw(2, 2, 5, 'H');
        dialogs.yesNoAnswers.push_back(false);
        button("SBClearTable")->click();
        QCOMPARE(dialogs.TakeTexts(),
                 QStringList({"Последние изменения не были сохранены.\r          Вы хотите сделать это?"}));
        QVERIFY(!builder->Editor().FindTemplateBounds());
        QCOMPARE(buttonStates(), QStringList({"SBClearTable-", "SBSaveShab-", "SBSaveAsShab-", "SBDisplace-"}));
        // The preview stays where the pointer left it; the cells behind it are empty again.
        QCOMPARE(colourAt(3, 2), Green);
        QCOMPARE(colourAt(3, 3), Cream);

        // Yes with a cancelled save dialog goes on all the same.
        draw(2, 2, 5, 'H');
        // A cancelled dialog does not stop the clearing, unlike the failed save in
        // saveFailuresKeepTheChanges, which keeps the template.
        dialogs.yesNoAnswers.push_back(true);
        dialogs.fileAnswers.push_back(std::nullopt);
        button("SBClearTable")->click();
        QVERIFY(!builder->Editor().FindTemplateBounds());
    }

    void openReadsBackAtTheCorner() {
        QFile f(folder + "Templates/t.shab");
        QVERIFY(f.open(QIODevice::WriteOnly));
        // Unlike the bytes the program writes, the last row here ends with a line break, which
        // must not add a row or spoil the reading.
        f.write("3\r\n2332\t1\t1\t\r\n1\t0\t0\t\r\n");
        f.close();

        draw(10, 10, 2, 'H');
        // No to the question, then cancel: the template and its unsaved state stay.
        dialogs.yesNoAnswers.push_back(false);
        dialogs.fileAnswers.push_back(std::nullopt);
        button("SBOpenShab")->click();
        QCOMPARE(dialogs.fileRequests.last(), "open:" + folder + "Templates|Файлы шаблонов (*.shab)");
        QCOMPARE(code(10, 10), 22);
        QVERIFY(button("SBSaveShab")->isEnabled());

        dialogs.yesNoAnswers.push_back(false);
        dialogs.fileAnswers.push_back(folder + "Templates/t.shab");
        button("SBOpenShab")->click();
        QCOMPARE(code(10, 10), 0);
        QCOMPARE(code(1, 1), 2332);
        QCOMPARE(code(1, 2), 1);
        QCOMPARE(buttonStates(), allOn());  // Save stays enabled after No
        // Discards the texts collected so far, so that later checks see only new ones.
        dialogs.TakeTexts();

        // A file the grid cannot hold is refused; the template stays.
        QFile bad(folder + "Templates/bad.shab");
        QVERIFY(bad.open(QIODevice::WriteOnly));
        // The start code 29 announces nine cells across, but the file is only two columns wide.
        bad.write("2\r\n29\t1\t");
        bad.close();
        dialogs.yesNoAnswers.push_back(false);
        dialogs.fileAnswers.push_back(folder + "Templates/bad.shab");
        button("SBOpenShab")->click();
        // The question about unsaved changes is recorded first, so the error is the last entry.
        QCOMPARE(dialogs.asked.back().kind, Dialogs::Kind::Error);
        QCOMPARE(code(1, 1), 2332);

        // Shift to X = 1, Y = 1 changes nothing; then down and right.
        button("SBDisplace")->click();
        QCOMPARE(code(1, 1), 2332);
        child<BuilderUpDown>("UpDown1")->Step(1);
        child<BuilderUpDown>("UpDown1")->Step(1);
        child<BuilderUpDown>("UpDown2")->Step(1);
        QCOMPARE(child<QLineEdit>("eDispX")->text(), QString("3"));
        button("SBDisplace")->click();
        QCOMPARE(code(3, 2), 2332);
        QCOMPARE(code(1, 1), 0);
        QCOMPARE(colourAt(4, 2), QImage(folder + "Panel/Panel_Small.bmp").pixelColor(12, 12));
        // From 3, 40 steps would pass the edge, so the box stops at 40. A template three columns
        // wide would then need columns 40 to 42, so the shift is refused and nothing moves.
        for (int i = 0; i < 40; ++i) child<BuilderUpDown>("UpDown1")->Step(1);
        QCOMPARE(child<QLineEdit>("eDispX")->text(), QString("40"));
        dialogs.TakeTexts();
        button("SBDisplace")->click();
        QCOMPARE(dialogs.TakeTexts(),
                 QStringList({"          Нет возможности сдвинуть шаблон!\r"
                              "Необходимо уменьшить координаты стартовой точки."}));
        QCOMPARE(code(3, 2), 2332);
    }

    // Showing the window resets the template, the shift boxes and the buttons, while the chosen
    // length and direction survive.
    void everyShowingStartsAfresh() {
        draw(4, 4, 6, 'V');
        child<BuilderUpDown>("UpDown1")->Step(1);
        dialogs.yesNoAnswers.push_back(true);
        builder->close();
        QVERIFY(!builder->isVisible());
        QCOMPARE(dialogs.TakeTexts().size(), 1);
        builder->show();
        QVERIFY(!builder->Editor().FindTemplateBounds());
        QCOMPARE(child<QLineEdit>("eDispX")->text(), QString("1"));
        QCOMPARE(buttonStates(), QStringList({"SBClearTable-", "SBSaveShab-", "SBSaveAsShab-", "SBDisplace-"}));
        QCOMPARE(child<QSpinBox>("CountLetter")->value(), 6);
        QVERIFY(child<QRadioButton>("RBV")->isChecked());
        QVERIFY(!builder->CellPicture().isNull());

        // Without its cell picture the window still opens, and says so.
        builder->hide();
        QFile::remove(folder + "Panel/Panel_Small.bmp");
        builder->show();
        QVERIFY(builder->isVisible());
        QCOMPARE(dialogs.asked.size(), size_t(1));
        QCOMPARE(dialogs.asked[0].kind, Dialogs::Kind::Error);
        QVERIFY(dialogs.asked[0].text.contains("Panel_Small.bmp"));
    }

    void messageLineBreaksAreShown() {
        // A lone carriage return and a CR LF pair each become one line feed; the pair must not
        // turn into two breaks.
        QCOMPARE(ShownText("Нет возможности!\rНеобходимо\r\nуменьшить"), QString("Нет возможности!\nНеобходимо\nуменьшить"));
    }

    void directionDialogRemembersItsFocus() {
        // The answer is shared outside the dialog, so it is cleared to make sure the first check
        // sees a value set by this dialog.
        ChosenDirection = 0;
        TNaprav naprav;
        QCOMPARE(naprav.windowTitle(), QString("Выбор направления"));
        QCOMPARE(naprav.size(), QSize(222, 97));
        naprav.open();
        naprav.close();  // the close box: the focused button decides
        QCOMPARE(ChosenDirection, 'H');

        naprav.open();
        QTest::mouseClick(naprav.Ver, Qt::LeftButton);
        QVERIFY(!naprav.isVisible());
        QCOMPARE(ChosenDirection, 'V');
        naprav.open();
        // The last button used keeps the focus on the next opening, so closing without a click
        // repeats the last choice, here 'V'.
        QCOMPARE(naprav.focusWidget(), naprav.Ver);
        naprav.close();
        QCOMPARE(ChosenDirection, 'V');
        naprav.open();
        naprav.Hor->click();
        QCOMPARE(ChosenDirection, 'H');

        // Ask returns the dialog's own choice, whatever the shared answer was set to meanwhile.
        ChosenDirection = 'V';
        // Ask waits until the dialog is answered, so the click is queued beforehand and runs once
        // the event loop inside Ask is turning. Called after Ask, it would never be reached.
        QTimer::singleShot(0, naprav.Hor, [&] { naprav.Hor->click(); });
        QCOMPARE(naprav.Ask(), 'H');
        QCOMPARE(naprav.Choice(), 'H');
        QCOMPARE(ChosenDirection, 'H');
    }
};

// Makes the application object and runs the private slots as tests, with init and cleanup around
// each. The moc file is included below because the Q_OBJECT class is defined in a source file, not
// a header.
QTEST_MAIN(TestBuilder)
#include "tst_builder.moc"
