#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QString>
#include <QTcpServer>

class QTcpSocket;

// A small HTTP/1.1 server on 127.0.0.1 for tests: fixed answers per path, redirects, paths that ask for
// credentials, one request per connection, and a record of the requests it saw.
class TestHttpServer : public QObject
{
    Q_OBJECT

public:
    struct Response
    {
        int status = 200;
        QByteArray contentType = "text/plain";
        QByteArray body;
        QList<QPair<QByteArray, QByteArray>> headers;
        // Accept the request and never answer.
        bool hang = false;
        // Close the connection without answering.
        bool drop = false;
        // "user:password" that the path asks for (Basic); 401 without them. Empty for none.
        QByteArray credentials;
    };

    explicit TestHttpServer(QObject* parent = nullptr);
    ~TestHttpServer() override;

    // Listens on a free port of 127.0.0.1.
    bool start();
    // Stops listening and closes every open connection.
    void stop();

    quint16 port() const { return mPort; }
    QString url(const QString& path) const;

    void setResponse(const QByteArray& path, const Response& response);
    void setRedirect(const QByteArray& path, const QByteArray& location, int status = 302);

    int requestCount(const QByteArray& path) const { return mCounts.value(path); }
    int totalRequests() const { return mTotal; }
    int openConnections() const;
    // The request lines (method, target, version) in order, and every request's raw head.
    QList<QByteArray> requests() const { return mRequests; }
    QList<QByteArray> heads() const { return mHeads; }

signals:
    void sgRequest(const QByteArray& path);

private slots:
    void onNewConnection();

private:
    void handle(QTcpSocket* socket);

    QTcpServer mServer;
    quint16 mPort = 0;
    QHash<QByteArray, Response> mResponses;
    QHash<QByteArray, int> mCounts;
    int mTotal = 0;
    QList<QPointer<QTcpSocket>> mSockets;
    QList<QByteArray> mRequests;
    QList<QByteArray> mHeads;
};
