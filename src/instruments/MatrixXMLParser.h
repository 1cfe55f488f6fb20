#pragma once

#include <QMap>
#include <QObject>
#include <QString>
#include <QUrl>

class IBrondoSettings;
class IUtilities;
class QFile;
class QIODevice;
class QNetworkAccessManager;
class QNetworkReply;

// The process-wide display-technology list: display key to correction-matrix key, read from
// "displayTechTypes.xml" in the utilities' data folder and replaced on demand by a download from the
// setting "CalibrationMatrixURL".
class MatrixXMLParser : public QObject
{
    Q_OBJECT

public:
    static constexpr char DISPLAY_DEFAULT_MATRIX[] = "Generic Type 3";
    static constexpr char DISPLAY_MATRIX_SELECTION[] = "Generic Type %1";
    static constexpr char DISPLAY_TECH_TYPES_NAME[] = "displayTechTypes.xml";
    static constexpr char TEMP_TECH_TYPES_NAME[] = "tempDiplayTechTypes.xml";
    static constexpr char BACKUP_TECH_TYPES_NAME[] = "backupDiplayTechTypes.bak";
    static constexpr char DISPLAY[] = "Display";
    static constexpr char TYPE[] = "Type";
    static constexpr char KEY[] = "Key";
    static constexpr char INTERNAL_KEY[] = "InternalKey";
    // Title of the parser's message boxes.
    static constexpr char APPLICATION_NAME[] = "TandrelScreen";
    // A larger download is refused; the list is a few kilobytes.
    static constexpr qint64 MAX_DOWNLOAD_SIZE = 1024 * 1024;
    static constexpr int MAX_REDIRECTS = 5;

    // Made on first use over the utilities and settings services; never destroyed.
    static MatrixXMLParser* getInstance();

    // Reads the stored list at once.
    MatrixXMLParser(IUtilities& utilities, IBrondoSettings* settings, QObject* parent = nullptr);
    ~MatrixXMLParser() override;

    bool queryMatricesFromDefaultPath();
    // Adds the file's entries to the list (a key read again takes the new matrix).
    bool queryMatrices(QString const& path, QString& errorText);
    // The matrix of the first listed key equal to the given one ignoring case; the default when none.
    QString getMatrixCalForDisplayEdid(QString const& displayKey) const;

    // Starts a download of the list; false when nothing was requested (no address, no file name,
    // the download file cannot be made, or a download is already running).
    bool beginDownloadAndParseCalibrationMatrix();

    QString listFilePath() const { return mListPath; }
    QString downloadFilePath() const { return mDownloadPath; }

signals:
    // Once per finished download: whether a list was downloaded, and whether it was installed and read.
    void sgDownloadCalibrationsComplete(bool downloaded, bool parsed);

private slots:
    // Installs the finished download, or discards it when it failed.
    void onHttpRequestFinished(int id, bool error);
    void onReplyReadyRead();
    void onReplyFinished();

private:
    // Reads "Display" entries; false with the reader's error text when the XML is broken.
    static bool readEntries(QIODevice& device, QMap<QString, QString>& entries, QStringList* lines,
                            QString& readerError);
    bool isWellFormedList(const QString& path, QString& reason) const;
    bool installDownload(QString& failure);
    void finishDownload();
    // The address and texts that may carry it, without user name and password.
    QString withoutCredentials(QString text) const;

    QMap<QString, QString> mMatrices;
    IBrondoSettings* mSettings;
    QString mListPath;
    QString mDownloadPath;
    QNetworkAccessManager* mNetwork;
    QNetworkReply* mReply = nullptr;
    QFile* mDownloadFile = nullptr;
    QUrl mDownloadUrl;
    qint64 mReceived = 0;
    bool mTooLarge = false;
    bool mWriteFailed = false;
    int mRequestId = 0;

    static MatrixXMLParser* _instance;
};
