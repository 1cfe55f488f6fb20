/*
 * Runs a small HTTP server on the loopback address for tests. Each new socket gets its own buffer,
 * which collects incoming bytes. Every complete head, ending at a blank line, goes to answer().
 * answer() records the head and its request line, looks up the target among the canned answers,
 * checks Basic credentials, writes the whole response and closes the connection. Answers must be
 * set before the request arrives.
 */
#include "LocalHttpServer.h"

#include <QHostAddress>
#include <QTcpSocket>

LocalHttpServer::LocalHttpServer(QObject* parent) : QObject(parent)
{
    connect(&mServer, &QTcpServer::newConnection, this, &LocalHttpServer::onNewConnection);
}

bool LocalHttpServer::start()
{
    // Port 0 lets the system pick a free port. port() and url() give useful values only after a
    // successful start.
    return mServer.listen(QHostAddress::LocalHost, 0);
}

quint16 LocalHttpServer::port() const
{
    return mServer.serverPort();
}

QString LocalHttpServer::url(const QString& path) const
{
    return QStringLiteral("http://127.0.0.1:%1%2").arg(port()).arg(path);
}

void LocalHttpServer::setAnswer(const QString& path, const Answer& answer)
{
    // A second answer for the same path replaces the first. Paths must match the request target
    // exactly, query string included.
    mAnswers.insert(path, answer);
}

void LocalHttpServer::onNewConnection()
{
    // One newConnection signal can cover several pending sockets, so all of them are drained here.
    while (QTcpSocket* socket = mServer.nextPendingConnection()) {
        auto* buffer = new QByteArray;
        connect(socket, &QTcpSocket::readyRead, this, [this, socket, buffer] {
            buffer->append(socket->readAll());
            int end = buffer->indexOf("\r\n\r\n");
            // One read may hold several heads, or only part of one. The loop answers each complete
            // head and leaves the rest in the buffer.
            while (end >= 0) {
                const QByteArray head = buffer->left(end);
                // The offset end + 4 also removes the CRLF CRLF that ends the head.
                buffer->remove(0, end + 4);
                answer(socket, head);
                end = buffer->indexOf("\r\n\r\n");
            }
        });
        connect(socket, &QTcpSocket::disconnected, socket, [socket, buffer] {
            delete buffer;
            socket->deleteLater();
        });
    }
}

void LocalHttpServer::answer(QTcpSocket* socket, const QByteArray& head)
{
    mHeads.append(head);
    const QByteArray requestLine = head.left(head.indexOf("\r\n"));
    mRequests.append(requestLine);
    const QList<QByteArray> parts = requestLine.split(' ');
    // The target is the second space-separated token. For example, "GET /list.xml HTTP/1.1" gives
    // "/list.xml". If there is no second token, the target is empty.
    const QString target = parts.size() > 1 ? QString::fromLatin1(parts.at(1)) : QString();

    Answer found;
    if (mAnswers.contains(target)) {
        found = mAnswers.value(target);
    } else {
        found.status = 404;
        found.body = "<html><body>Not Found</body></html>";
    }
    QByteArray reason = "OK";
    if (!found.credentials.isEmpty()) {
        // The header must match exactly, with the same capitalisation and one space. For example,
        // credentials "u:p" need "Authorization: Basic dTpw".
        const QByteArray expected = "Authorization: Basic " + found.credentials.toBase64();
        if (!head.contains(expected)) {
            found.status = 401;
            found.body = "<html><body>Unauthorized</body></html>";
        }
    }
    // Only status 200 gets the reason phrase "OK". Every other status gets "Status".
    QByteArray response = "HTTP/1.1 " + QByteArray::number(found.status) + ' ' +
                          (found.status == 200 ? reason : QByteArray("Status")) + "\r\n";
    if (found.status == 401) {
        response += "WWW-Authenticate: Basic realm=\"lists\"\r\n";
    }
    if (!found.location.isEmpty()) {
        response += "Location: " + found.location + "\r\n";
    }
    // Every response is labelled as XML, including the 404 and 401 pages.
    response += "Content-Type: application/xml\r\n";
    response += "Content-Length: " + QByteArray::number(found.body.size()) + "\r\n";
    response += "Connection: close\r\n\r\n";
    response += found.body;
    socket->write(response);
    socket->disconnectFromHost();
}
