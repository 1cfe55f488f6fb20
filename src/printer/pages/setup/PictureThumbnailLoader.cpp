#include "PictureThumbnailLoader.h"

#include "RegularFile.h"
#include "TiffConverter.h"

#include <QCoreApplication>
#include <QImageReader>
#include <QPointer>
#include <QThreadPool>

PictureThumbnailLoader::PictureThumbnailLoader(int thumbnailHeight, QObject* parent)
    : QObject(parent), height(thumbnailHeight)
{
}

void PictureThumbnailLoader::load(const QString& path)
{
    const int request = ++latestRequest;
    loading = true;
    const QPointer<PictureThumbnailLoader> guard(this);
    const int thumbnailHeight = height;
    QThreadPool::globalInstance()->start([guard, request, path, thumbnailHeight] {
        QSize claimed;
        const QImage thumbnail = read(path, thumbnailHeight, &claimed);
        // Handed back through the application object: the loader may be gone by now, which only the
        // GUI thread can tell safely.
        if (QCoreApplication* application = QCoreApplication::instance()) {
            QMetaObject::invokeMethod(
                application,
                [guard, request, path, thumbnail, claimed] {
                    if (guard)
                        guard->deliver(request, path, thumbnail, claimed);
                },
                Qt::QueuedConnection);
        }
    });
}

void PictureThumbnailLoader::deliver(int request, const QString& path, const QImage& thumbnail, QSize claimed)
{
    if (request != latestRequest)
        return;
    loading = false;
    emit sgLoaded(path, thumbnail, claimed);
}

QImage PictureThumbnailLoader::read(const QString& path, int thumbnailHeight, QSize* claimed)
{
    // A FIFO or a device would hold the readers below for ever: only a regular file is opened.
    if (!RegularFile::isAbsentOrRegular(path))
        return QImage();
    QImage picture;
    {
        QImageReader reader(path);
        // The header's word first: nothing is decoded for a picture beyond the limit.
        const QSize size = reader.size();
        if (size.isValid()) {
            if (claimed)
                *claimed = size;
            if (tooLarge(size))
                return QImage();
        }
        picture = reader.read();
    }
    if (picture.isNull()) {
        QSize size;
        picture = TiffConverter::loadPicture(path, MAX_PIXELS, &size);
        if (claimed && size.isValid())
            *claimed = size;
    }
    if (picture.isNull())
        return QImage();
    return picture.scaledToHeight(thumbnailHeight, Qt::FastTransformation);
}
