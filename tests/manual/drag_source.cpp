// A window to drag files from, for trying drops on the program under a
// virtual display: pressing the mouse in it and moving starts a drag of the
// files named on its command line, offered as copy or move like a file
// manager offers them. It prints the action the target took.
#include <QApplication>
#include <QDrag>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QUrl>
#include <cstdio>

class DragSource : public QLabel {
public:
    explicit DragSource(const QStringList& files) : files_(files) {
        setText("Drag source:\n" + files.join('\n'));
        setWindowTitle("Drag source");
        setMargin(10);
    }

protected:
    void mousePressEvent(QMouseEvent* e) override { pressed_ = e->position().toPoint(); }
    void mouseMoveEvent(QMouseEvent* e) override {
        if (!(e->buttons() & Qt::LeftButton)) return;
        if ((e->position().toPoint() - pressed_).manhattanLength() < QApplication::startDragDistance()) return;
        QList<QUrl> urls;
        for (const QString& f : files_) urls << QUrl::fromLocalFile(f);
        auto* data = new QMimeData;
        data->setUrls(urls);
        QStringList text;  // file managers offer the addresses as text as well
        for (const QUrl& u : urls) text << u.toString();
        data->setText(text.join('\n'));
        auto* drag = new QDrag(this);
        drag->setMimeData(data);
        const Qt::DropAction action = drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::MoveAction);
        std::printf("drop action: %s\n", action == Qt::CopyAction   ? "copy"
                                         : action == Qt::MoveAction ? "move"
                                                                    : "none");
        std::fflush(stdout);
    }

private:
    QStringList files_;
    QPoint pressed_;
};

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    DragSource source(app.arguments().mid(1));
    source.setGeometry(900, 100, 340, 160);
    source.show();
    return app.exec();
}
