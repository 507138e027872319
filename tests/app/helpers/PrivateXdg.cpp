// Every window test gets XDG data and config folders of its own before
// main() runs: the main window writes the file association at creation, and
// a test must never write into the real home.
#include <QTemporaryDir>
#include <QtGlobal>

namespace {

struct PrivateXdg {
    QTemporaryDir dir;
    PrivateXdg() {
        qputenv("XDG_DATA_HOME", (dir.path() + "/data").toLocal8Bit());
        qputenv("XDG_CONFIG_HOME", (dir.path() + "/config").toLocal8Bit());
    }
};

const PrivateXdg privateXdg;

}  // namespace
