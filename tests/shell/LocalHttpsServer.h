#pragma once

#include <QFile>
#include <QMap>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslSocket>
#include <QTcpServer>

// An HTTPS server on the loopback interface for the update tests: a self-signed certificate for
// "localhost" that only the test process trusts (trustInThisProcess), and a fixed answer per path.
class LocalHttpsServer : public QTcpServer
{
public:
    struct Response
    {
        int status = 200;
        QByteArray body;
        // Only this many bytes of the body are sent, then the connection stays open without
        // sending more (a stalled or slow server); -1 sends all of it.
        int sendOnly = -1;
        QByteArray extraHeaders; // "Name: value\r\n" lines
    };

    QMap<QString, Response> routes; // by path
    QList<QByteArray> requests;     // every request head received

    bool start()
    {
        m_certificate = QSslCertificate::fromPath(QStringLiteral(SHELL_TEST_DATA "/localhost.crt")).value(0);
        QFile keyFile(QStringLiteral(SHELL_TEST_DATA "/localhost.key"));
        if (m_certificate.isNull() || !keyFile.open(QIODevice::ReadOnly))
            return false;
        m_key = QSslKey(keyFile.readAll(), QSsl::Ec);
        return !m_key.isNull() && listen(QHostAddress::LocalHost);
    }

    // Makes this process's network requests accept the server's certificate.
    void trustInThisProcess() const
    {
        QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
        configuration.addCaCertificate(m_certificate);
        QSslConfiguration::setDefaultConfiguration(configuration);
    }

    QString base() const { return QStringLiteral("https://localhost:%1").arg(serverPort()); }

protected:
    void incomingConnection(qintptr descriptor) override
    {
        auto *socket = new QSslSocket(this);
        if (!socket->setSocketDescriptor(descriptor)) {
            delete socket;
            return;
        }
        socket->setLocalCertificate(m_certificate);
        socket->setPrivateKey(m_key);
        auto buffer = std::make_shared<QByteArray>();
        QObject::connect(socket, &QSslSocket::readyRead, socket, [this, socket, buffer] {
            buffer->append(socket->readAll());
            const int end = buffer->indexOf("\r\n\r\n");
            if (end < 0)
                return;
            const QByteArray head = buffer->left(end);
            buffer->clear();
            requests.append(head);
            const QByteArray path = head.split(' ').value(1);
            answer(socket, routes.value(QString::fromUtf8(path), Response{404, "no such path", -1, {}}));
        });
        QObject::connect(socket, &QSslSocket::disconnected, socket, &QObject::deleteLater);
        socket->startServerEncryption();
    }

private:
    static void answer(QSslSocket *socket, const Response &response)
    {
        QByteArray reply = "HTTP/1.1 " + QByteArray::number(response.status) + " X\r\nContent-Length: "
                           + QByteArray::number(response.body.size()) + "\r\nConnection: close\r\n" + response.extraHeaders
                           + "\r\n";
        if (response.sendOnly < 0) {
            socket->write(reply + response.body);
            socket->disconnectFromHost();
        } else {
            socket->write(reply + response.body.left(response.sendOnly));
        }
    }

    QSslCertificate m_certificate;
    QSslKey m_key;
};
