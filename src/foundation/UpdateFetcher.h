#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QXmlStreamReader>

class AppUpdate;
class QNetworkAccessManager;
class QNetworkReply;

// Downloads an appcast and reads the update it describes; the last item of the feed gives the values.
class UpdateFetcher : public QObject
{
    Q_OBJECT

public:
    // Bounds on the download.
    static constexpr qint64 MAX_FEED_BYTES = 1024 * 1024;
    static constexpr int MAX_REDIRECTS = 5;
    static constexpr int TRANSFER_TIMEOUT_MS = 30000;

    UpdateFetcher();
    ~UpdateFetcher() override;

    // Starts a fetch; a fetch still running is dropped. sgFetchedUpdate follows once when the whole
    // feed has arrived and was read without error.
    void fetchUpdates(const QString& url);

signals:
    // The descriptor stays the fetcher's.
    void sgFetchedUpdate(AppUpdate* update);

public slots:
    void readData();
    void finished();

private:
    void parseXml();
    void log(int line, const QString& text);
    // Ends the running request without a further line or signal.
    void abortRequest();
    bool checkStatus();

    QNetworkAccessManager* mNetwork = nullptr;
    QPointer<QNetworkReply> mReply;
    QXmlStreamReader mXml;
    QString mCurrentTag;
    QString mLinkString;
    QString mTitleString;
    QString mVersionString;
    QString mLengthString;
    AppUpdate* mUpdate = nullptr;
    qint64 mReceived = 0;
    bool mXmlFailed = false;
};
