/*
 * Serves canned HTTP answers looked up by request path. onNewConnection adopts each pending
 * socket, and handle gathers its bytes until the head is complete, records the head, the request
 * line and a per-path count, then writes the configured Response (or a 404) and closes. Only the
 * first complete head on a connection gets an answer. Credentials, hang and drop change what
 * happens before anything is written. stop() aborts the sockets still alive; they are held as
 * QPointers because disconnected sockets delete themselves.
 */
#include "TestHttpServer.h"

#include <QTcpSocket>

namespace {

// Unknown codes get a generic phrase, so 303 goes out as "303 Status"; clients read the number.
QByteArray reasonPhrase(int status)
{
    switch (status) {
    case 200:
        return "OK";
    case 301:
        return "Moved Permanently";
    case 302:
        return "Found";
    case 401:
        return "Unauthorized";
    case 404:
        return "Not Found";
    case 500:
        return "Internal Server Error";
    default:
        return "Status";
    }
}

} // namespace

TestHttpServer::TestHttpServer(QObject* parent) : QObject(parent)
{
    connect(&mServer, &QTcpServer::newConnection, this, &TestHttpServer::onNewConnection);
}

TestHttpServer::~TestHttpServer()
{
    stop();
}

bool TestHttpServer::start()
{
    // Port 0 lets the system choose a free port; mPort keeps it for url() and port().
    if (!mServer.listen(QHostAddress::LocalHost, 0))
        return false;
    mPort = mServer.serverPort();
    return true;
}

void TestHttpServer::stop()
{
    mServer.close();
    // A QPointer turns null once its socket was deleted after disconnecting, hence the check.
    for (const QPointer<QTcpSocket>& socket : mSockets) {
        if (socket)
            socket->abort();
    }
    mSockets.clear();
}

QString TestHttpServer::url(const QString& path) const
{
    return QStringLiteral("http://127.0.0.1:%1%2").arg(mPort).arg(path);
}

void TestHttpServer::setResponse(const QByteArray& path, const Response& response)
{
    // A later call for the same path replaces the earlier answer.
    mResponses.insert(path, response);
}

void TestHttpServer::setRedirect(const QByteArray& path, const QByteArray& location, int status)
{
    Response response;
    response.status = status;
    response.headers.append({"Location", location});
    setResponse(path, response);
}

int TestHttpServer::openConnections() const
{
    int open = 0;
    for (const QPointer<QTcpSocket>& socket : mSockets) {
        if (socket && socket->state() == QAbstractSocket::ConnectedState)
            ++open;
    }
    return open;
}

void TestHttpServer::onNewConnection()
{
    // The loop drains every pending connection, since one signal may stand for several.
    while (QTcpSocket* socket = mServer.nextPendingConnection()) {
        mSockets.append(socket);
        // With the server as parent, sockets still alive are deleted along with it.
        socket->setParent(this);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { handle(socket); });
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }
}

void TestHttpServer::handle(QTcpSocket* socket)
{
    // Bytes pile up in a socket property, because readyRead may deliver the head in pieces.
    QByteArray request = socket->property("request").toByteArray() + socket->readAll();
    socket->setProperty("request", request);
    // Nothing is done until the blank line ending the head arrives; "answered" keeps body bytes or
    // a second request on the same socket from being answered again.
    if (!request.contains("\r\n\r\n") || socket->property("answered").toBool())
        return;
    socket->setProperty("answered", true);

    const QByteArray head = request.left(request.indexOf("\r\n\r\n"));
    mHeads.append(head);
    const QByteArray firstLine = request.left(request.indexOf("\r\n"));
    mRequests.append(firstLine);
    const QList<QByteArray> parts = firstLine.split(' ');
    // "GET /a?x=1 HTTP/1.1" gives path "/a?x=1": the query is part of the key for both responses
    // and counts.
    const QByteArray path = parts.size() > 1 ? parts.at(1) : QByteArray();
    ++mTotal;
    mCounts[path] += 1;
    // The response is looked up only after this signal, so a slot connected in the same thread
    // that calls setResponse for this path changes this very answer.
    emit sgRequest(path);

    Response response;
    if (mResponses.contains(path)) {
        response = mResponses.value(path);
    } else {
        response.status = 404;
        response.contentType = "text/html";
        response.body = "<html><body>not found</body></html>";
    }
    // The head must hold the base64 of "user:password"; for "u:p" that is "Authorization: Basic
    // dTpw". A 401 keeps the configured headers and adds WWW-Authenticate.
    if (!response.credentials.isEmpty() &&
        !head.contains("Authorization: Basic " + response.credentials.toBase64())) {
        response.status = 401;
        response.contentType = "text/html";
        response.body = "<html><body>Unauthorized</body></html>";
        response.headers.append(
            qMakePair(QByteArray("WWW-Authenticate"), QByteArray("Basic realm=\"tests\"")));
    }
    // The socket stays open with the request counted until the client or stop() closes it.
    if (response.hang)
        return;
    if (response.drop) {
        socket->abort();
        return;
    }
    // Content-Length and "Connection: close" are always sent, which keeps it to one request per
    // connection.
    QByteArray answer = "HTTP/1.1 " + QByteArray::number(response.status) + ' ' +
                        reasonPhrase(response.status) + "\r\nContent-Type: " + response.contentType +
                        "\r\nContent-Length: " + QByteArray::number(response.body.size()) +
                        "\r\nConnection: close\r\n";
    for (const auto& header : response.headers)
        answer += header.first + ": " + header.second + "\r\n";
    answer += "\r\n" + response.body;
    socket->write(answer);
    // disconnectFromHost closes only after the written answer has gone out.
    socket->disconnectFromHost();
}
