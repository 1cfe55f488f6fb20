#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QPair>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// A CUPS server of the test's own: cupsd in the foreground on a Unix socket in a temporary folder, with
// three queues set up before it starts. It knows the file types cupsd ships and one of the test's, from a
// copy in its own folder, and runs no filter of the machine's, so that its queues take the same formats
// everywhere. It ends with this object, or with the test process.
class PrivateCupsServer
{
public:
    // A file type only the server's own copy of the file types has, never a machine's folder: a queue that
    // takes it shows the server read that copy.
    static constexpr const char* OWN_FILE_TYPE = "application/vnd.tandrel-test-document";

    PrivateCupsServer();
    ~PrivateCupsServer();

    // The driver file of a CMYK PostScript printer, with comment lines after it up to at least that size.
    static QByteArray cmykPostScriptPpd(qint64 atLeastBytes = 0);
    // A further queue, set up before start(): with a PPD file's text, or none for a raw queue.
    void addQueue(const QString& name, const QByteArray& ppd = {});
    // A queue whose printer is stopped from the start (as cupsdisable leaves it), set before start(): it
    // takes jobs and holds them.
    void stopQueue(const QString& name) { mStopped << name; }
    // A queue that holds every job it takes until it is released (job-hold-until-default indefinite, as
    // lpadmin stores it), set before start(): its jobs stay in the queue, with their documents.
    void holdJobs(const QString& name) { mHolding << name; }
    // A queue's default for a job attribute (as `lpadmin -o print-color-mode-default=monochrome` sets it),
    // set before start(): a job that names no value of its own takes that one.
    void setJobDefault(const QString& queue, const QByteArray& attribute, const QByteArray& value)
    {
        mJobDefaults << QPair<QString, QByteArray>(queue, attribute + ' ' + value);
    }
    // The largest request the server takes ("64K"), set before start(); a larger one is refused.
    void setMaxRequestSize(const QByteArray& size) { mMaxRequestSize = size; }
    // False with the reason in error() where cupsd cannot run here.
    bool start();
    void stop();
    QString error() const { return mError; }
    // The value for CUPS_SERVER.
    QString socketPath() const;
    // Where the server keeps the documents of its jobs ("d" + five-digit job id + "-001").
    QString spoolFolder() const;
    // The ids of every job the server has taken, oldest first; empty when it does not answer.
    QList<int> jobIds() const;
    // A job's attributes as the server keeps them, each value as text ("printer-uri" ... "media").
    QMap<QByteArray, QByteArray> jobAttributes(int jobId) const;
    // A job without a document, of the test's user, as another program leaves one; its id, 0 for none.
    int createJob(const QString& queue, const QByteArray& title) const;
    // Cancels a job as its user does; false where the server refused.
    bool cancelJob(int jobId) const;
    // The papers a queue offers, by the names its jobs take, in its order.
    QList<QByteArray> mediaSupported(const QString& queue) const;
    // The file types the server knows, by name: those of its copy of cupsd's own mime.types, with
    // OWN_FILE_TYPE, once started.
    QStringList fileTypes() const;

private:
    bool writeConfiguration();

    QTemporaryDir mFolder;
    // The socket's own short folder: a Unix socket path holds at most 107 bytes, and the test's temporary
    // folder lies deep in its fresh home.
    QTemporaryDir mSocketFolder{QStringLiteral("/tmp/tandrel-cups-XXXXXX")};
    QProcess mProcess;
    QString mError;
    QList<QPair<QString, QByteArray>> mExtraQueues;
    QStringList mStopped;
    QStringList mHolding;
    QList<QPair<QString, QByteArray>> mJobDefaults;
    QByteArray mMaxRequestSize;
};

// Points libcups at a server for the lifetime of the object (CUPS_SERVER), then restores the old value.
class CupsServerEnvironment
{
public:
    explicit CupsServerEnvironment(const QString& server);
    ~CupsServerEnvironment();

private:
    bool mHadValue;
    QByteArray mOldValue;
};
