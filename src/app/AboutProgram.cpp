// The About window: a fixed, sky-blue box with a picture on the left and
// the title and version on the right. It has no commands of its own.
#include "AboutProgram.h"
#include "Style.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QVBoxLayout>

TAbout::TAbout(QWidget* parent) : QDialog(parent) {
    setObjectName("About");
    setWindowTitle(QStringLiteral("О программе!"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(166, 202, 240));
    setPalette(pal);

    auto* picture = new QLabel(this);
    picture->setObjectName("Image1");
    picture->setPixmap(QIcon(":/icons/about.svg").pixmap(96, 96));

    auto* title = new QLabel(QStringLiteral("Tavrimo"), this);
    title->setObjectName("Label1");
    QFont titleFont(style::SerifFamily, 24, QFont::Bold);
    title->setFont(titleFont);
    title->setStyleSheet("color: purple;");

    auto* version = new QLabel(QStringLiteral("Версия 2.6"), this);
    version->setObjectName("Label2");
    QFont versionFont(style::SerifFamily, 12, QFont::Bold);
    versionFont.setUnderline(true);
    version->setFont(versionFont);
    version->setStyleSheet("color: green;");

    auto* texts = new QVBoxLayout;
    texts->addStretch();
    texts->addWidget(title);
    texts->addWidget(version);
    texts->addStretch();
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(16, 16, 24, 16);
    layout->setSpacing(20);
    layout->addWidget(picture);
    layout->addLayout(texts);
    layout->setSizeConstraint(QLayout::SetFixedSize);  // fixed border
}
