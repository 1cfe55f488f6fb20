// Draws the pictures the shared widgets ask for by name (menu buttons, quality meters, the indicator
// window's buttons, palette marks, the video link, the about box) into an Images folder, each at 1x
// and as a name@2x.png for high-density screens.
//
//   make-widget-pictures <output folder> [--list]
//
// With --list it prints the file names it writes, one a line, and writes nothing.

#include "PictureSets.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTextStream>

using namespace pictures;

namespace {

PictureList allPictures()
{
    PictureList list;
    for (PictureList set : {widgetPictures(), displayPlacementPictures(), displaySettingsPictures(),
                            displaySavingPictures(), instrumentPictures(), launcherPictures(),
                            photoMenuPictures(), ambientFlarePictures(), preAdjustmentPictures()})
        list.insert(list.end(), set.begin(), set.end());
    return list;
}

bool render(const Picture& picture, const QString& folder, int scale)
{
    QImage image(picture.size * scale, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing |
                           QPainter::SmoothPixmapTransform);
    painter.scale(scale, scale);
    picture.draw(painter, QRectF(QPointF(0, 0), QSizeF(picture.size)));
    painter.end();
    const QString suffix = scale == 1 ? QStringLiteral(".png") : QStringLiteral("@%1x.png").arg(scale);
    return image.save(folder + QLatin1Char('/') + picture.name + suffix, "PNG");
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    QTextStream out(stdout);
    QTextStream err(stderr);
    if (args.size() < 2) {
        err << "usage: make-widget-pictures <output folder> [--list]\n";
        return 2;
    }
    const PictureList list = allPictures();
    // Two sets drawing one name would overwrite each other's file.
    QStringList names;
    for (const Picture& picture : list) {
        if (names.contains(picture.name)) {
            err << "picture drawn twice: " << picture.name << "\n";
            return 1;
        }
        names.append(picture.name);
    }
    if (args.contains(QStringLiteral("--list"))) {
        for (const Picture& picture : list)
            out << picture.name << ".png\n";
        return 0;
    }
    const QString folder = args.at(1);
    if (!QDir().mkpath(folder)) {
        err << "cannot create " << folder << "\n";
        return 1;
    }
    for (const Picture& picture : list) {
        if (!render(picture, folder, 1) || !render(picture, folder, 2)) {
            err << "cannot write " << picture.name << "\n";
            return 1;
        }
    }
    return 0;
}
