#pragma once

#include "ZqColor.h"
#include "ZqTypes.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

class LogStream;

// One open CxF3 document of the colour library: filled, read, and turned into text or a file.
// Every failure writes one error line to the log stream.
class CxfIO
{
public:
    explicit CxfIO(LogStream* stream);
    virtual ~CxfIO();

    CxfIO(const CxfIO&) = delete;
    CxfIO& operator=(const CxfIO&) = delete;

    virtual bool read(QString const& path, QByteArray& bytes);
    virtual bool read();
    virtual bool readFile(QString const& path);
    virtual bool readStream(QString const& text);
    virtual bool write(QString const& path);
    virtual bool write();

    bool addColors(ZqColor** colors, int count, QString const& objectType, ZqProfileParams* params);
    bool addProfileParameters(ZqProfileParams* params);
    bool saveCustomAttributes(ZqNameValueMap* map);

    bool getObjectTypes(QStringList& out);
    bool findColors(QList<ZqColorSpace>& spaces, QStringList& out);
    // The colours belong to the caller (ZqReleaseChart).
    bool getColorObjects(QString const& objectType, ZqColorSpace space, ZqColor*** colors,
                         unsigned long* count, bool failureAllowed);
    bool getCustomAttributes(ZqNameValueMap*& map);
    bool getDisplayProfileParameters(ZqProfileParams*& params);

    // The document as UTF-8 XML text; empty on failure.
    QString getCxfStream();

    QString streamText() const { return m_streamText; }

    static bool getVersionInfoFromCxf(QString const& text, QString& first, QString& second, QString& third);
    static bool getVersionInfo(QString const& path, QString& first, QString& second, QString& third,
                               QString& text);
    static bool openFile(QString const& path, QString& text);
    static QList<double> convertArrayToQList(double* values, int count);
    static bool isColorSpacePresent(ZqColorSpace* spaces, unsigned long count, ZqColorSpace space);
    static int getNumberCoordinatesFromTargetColorSpace(ZqColorSpace const& space);

private:
    void logError(QString const& location, QString const& text) const;

    ZqCxf3Stream* m_document = nullptr;
    LogStream* m_stream = nullptr;
    QString m_fileName;
    QString m_streamText;
};
