#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <QTcpServer>

// A small HTTP/1.1 server on 127.0.0.1 for download tests: canned answers by path, redirects, a
// password-protected path, and a record of the requests it saw.
class LocalHttpServer : public QObject
{
    Q_OBJECT

public:
    struct Answer
    {
        int status = 200;
        QByteArray body;
        QByteArray location;    // a redirect's target
        QByteArray credentials; // "user:password" the path asks for (Basic), empty for none
    };

    explicit LocalHttpServer(QObject* parent = nullptr);
    bool start();
    quint16 port() const;
    QString url(const QString& path) const;

    void setAnswer(const QString& path, const Answer& answer);
    // The request lines (method and target) in order.
    QList<QByteArray> requests() const { return mRequests; }
    // Every request's raw head.
    QList<QByteArray> heads() const { return mHeads; }

private slots:
    void onNewConnection();

private:
    void answer(class QTcpSocket* socket, const QByteArray& head);

    QTcpServer mServer;
    QMap<QString, Answer> mAnswers;
    QList<QByteArray> mRequests;
    QList<QByteArray> mHeads;
};
