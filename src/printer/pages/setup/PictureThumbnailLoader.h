#pragma once

#include <QImage>
#include <QObject>
#include <QSize>
#include <QString>

// Reads a picture the user chose and scales it to a thumbnail on a worker thread, so that a large file
// never stalls the window. A picture whose header claims more than MAX_PIXELS pixels is refused before
// anything is decoded. Only the latest request is answered.
class PictureThumbnailLoader : public QObject
{
    Q_OBJECT

public:
    // 256 MB at four bytes a pixel, the toolkit's own allocation limit for a decoded picture.
    static constexpr qint64 MAX_PIXELS = 64LL * 1024 * 1024;

    explicit PictureThumbnailLoader(int thumbnailHeight, QObject* parent = nullptr);

    void load(const QString& path);
    bool isLoading() const { return loading; }

    // The work itself, on any thread: the thumbnail, or a null image. The size the file claims goes to
    // claimed when it could be read.
    static QImage read(const QString& path, int thumbnailHeight, QSize* claimed);
    static bool tooLarge(QSize size) { return qint64(size.width()) * size.height() > MAX_PIXELS; }

signals:
    // On the GUI thread. claimed is the size the file claims (invalid when unknown).
    void sgLoaded(const QString& path, const QImage& thumbnail, QSize claimed);

private:
    void deliver(int request, const QString& path, const QImage& thumbnail, QSize claimed);

    int height;
    int latestRequest = 0;
    bool loading = false;
};
