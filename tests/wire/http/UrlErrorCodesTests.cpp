#include "Platform/Linux/QtHttpClient.h"
#include "Platform/Linux/UrlErrorCodes.h"
#include "support/service/EventLoopRunner.h"
#include "support/service/ServiceBehaviours.h"

#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QTcpServer>

#include <gtest/gtest.h>

namespace veltrin {
namespace {

using namespace Qt::StringLiterals;

// A key of these tests alone, with certificates for localhost: valid from 2000 to 2099, until 2001, and from
// 2098.
const QByteArray privateKey = R"(-----BEGIN PRIVATE KEY-----
MIGHAgEAMBMGByqGSM49AgEGCCqGSM49AwEHBG0wawIBAQQgF9GdCWFKi0yrt30Y
oeU7+MbPhmAMordzsGe3UmAAFOmhRANCAASD5c4gK9eAMO1OIJQGCQ2f2gLK70H6
SzHkjUKKf/y5HvBYxKrppjInO4Rn9clUvJZEuVn2W54iM8NYzW0SM/1G
-----END PRIVATE KEY-----
)";
const QByteArray selfSigned = R"(-----BEGIN CERTIFICATE-----
MIIBVDCB/KADAgECAgEBMAoGCCqGSM49BAMCMBQxEjAQBgNVBAMMCWxvY2FsaG9z
dDAgFw0wMDAxMDEwMDAwMDBaGA8yMDk5MTIzMTIzNTk1OVowFDESMBAGA1UEAwwJ
bG9jYWxob3N0MFkwEwYHKoZIzj0CAQYIKoZIzj0DAQcDQgAEg+XOICvXgDDtTiCU
BgkNn9oCyu9B+ksx5I1Cin/8uR7wWMSq6aYyJzuEZ/XJVLyWRLlZ9lueIjPDWM1t
EjP9RqM9MDswGgYDVR0RBBMwEYcEfwAAAYIJbG9jYWxob3N0MB0GA1UdDgQWBBRr
ZJJtHsoE5D3LOkrFVaoJopHOVjAKBggqhkjOPQQDAgNHADBEAiAFgvxYMjQHZvsq
GXNo0qe1b6XzcbpuqAzCd2wH08XgIwIgaPfATkn3HJ8NtUuekK1BqhdIFq8xZIBx
IYW+p6jPaRE=
-----END CERTIFICATE-----
)";
const QByteArray expired = R"(-----BEGIN CERTIFICATE-----
MIIBUzCB+qADAgECAgECMAoGCCqGSM49BAMCMBQxEjAQBgNVBAMMCWxvY2FsaG9z
dDAeFw0wMDAxMDEwMDAwMDBaFw0wMTAxMDEwMDAwMDBaMBQxEjAQBgNVBAMMCWxv
Y2FsaG9zdDBZMBMGByqGSM49AgEGCCqGSM49AwEHA0IABIPlziAr14Aw7U4glAYJ
DZ/aAsrvQfpLMeSNQop//Lke8FjEqummMic7hGf1yVS8lkS5WfZbniIzw1jNbRIz
/UajPTA7MBoGA1UdEQQTMBGHBH8AAAGCCWxvY2FsaG9zdDAdBgNVHQ4EFgQUa2SS
bR7KBOQ9yzpKxVWqCaKRzlYwCgYIKoZIzj0EAwIDSAAwRQIhAKzh1AiDAfklHmwn
cLnXOzF9Z1+CIK2O2AeIqj2q5vu0AiBWLLuOvBXMHrR+PhPIdLlGu8RvOR2iRgnJ
DzZHuHp4Vw==
-----END CERTIFICATE-----
)";
const QByteArray notYetValid = R"(-----BEGIN CERTIFICATE-----
MIIBVzCB/qADAgECAgEDMAoGCCqGSM49BAMCMBQxEjAQBgNVBAMMCWxvY2FsaG9z
dDAiGA8yMDk4MDEwMTAwMDAwMFoYDzIwOTkxMjMxMjM1OTU5WjAUMRIwEAYDVQQD
DAlsb2NhbGhvc3QwWTATBgcqhkjOPQIBBggqhkjOPQMBBwNCAASD5c4gK9eAMO1O
IJQGCQ2f2gLK70H6SzHkjUKKf/y5HvBYxKrppjInO4Rn9clUvJZEuVn2W54iM8NY
zW0SM/1Goz0wOzAaBgNVHREEEzARhwR/AAABgglsb2NhbGhvc3QwHQYDVR0OBBYE
FGtkkm0eygTkPcs6SsVVqgmikc5WMAoGCCqGSM49BAMCA0gAMEUCIQCKLItmO6W5
BkMOplAZJ6A0s06qG1I+51oOjiS1PwveHwIgbmoFAxpj1f2HDsx0r368dFTA0bPz
/R/8A1705mMuaEw=
-----END CERTIFICATE-----
)";

int codeOf(const QUrl& url) {
    QtHttpClient client;
    HttpRequest request;
    request.url = url;
    request.method = "POST";
    request.headers.emplace_back("Content-Type", "application/json");
    request.body = "{}";
    request.timeout = 5;
    const auto outcome = finish(client.data(request));
    if (!outcome->failed()) return 0;
    try {
        std::rethrow_exception(outcome->failure);
    } catch (const UrlError& error) {
        return error.code();
    }
}

int codeWith(const QByteArray& certificate) {
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.setLocalCertificate(QSslCertificate(certificate));
    configuration.setPrivateKey(QSslKey(privateKey, QSsl::Ec));
    QSslServer server;
    server.setSslConfiguration(configuration);
    EXPECT_TRUE(server.listen(QHostAddress::LocalHost));
    return codeOf(QUrl(u"https://127.0.0.1:%1/v1"_s.arg(server.serverPort())));
}

TEST(TlsHandshake, namesWhatIsWrongWithTheCertificate) {
    ASSERT_TRUE(QSslSocket::supportsSsl());
    EXPECT_EQ(codeWith(selfSigned), UrlError::serverCertificateUntrusted);
    EXPECT_EQ(codeWith(expired), UrlError::serverCertificateHasBadDate);
    EXPECT_EQ(codeWith(notYetValid), UrlError::serverCertificateNotYetValid);
}

TEST(TlsHandshake, failsWithAServerThatSpeaksPlainHttp) {
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
    QObject::connect(&server, &QTcpServer::newConnection, [&server] {
        QTcpSocket* socket = server.nextPendingConnection();
        socket->write("HTTP/1.1 400 Bad Request\r\nContent-Length: 0\r\n\r\n");
        socket->disconnectFromHost();
    });
    EXPECT_EQ(codeOf(QUrl(u"https://127.0.0.1:%1/v1"_s.arg(server.serverPort()))),
              UrlError::secureConnectionFailed);
}

TEST(UrlErrorCodes, everyFailureOfTheNetworkHasItsCode) {
    const std::pair<QNetworkReply::NetworkError, int> rows[] = {
        {QNetworkReply::ConnectionRefusedError, -1004},
        {QNetworkReply::RemoteHostClosedError, -1005},
        {QNetworkReply::HostNotFoundError, -1003},
        {QNetworkReply::TimeoutError, -1001},
        {QNetworkReply::OperationCanceledError, -999},
        {QNetworkReply::SslHandshakeFailedError, -1200},
        {QNetworkReply::TemporaryNetworkFailureError, -1009},
        {QNetworkReply::NetworkSessionFailedError, -1009},
        {QNetworkReply::TooManyRedirectsError, -1007},
        {QNetworkReply::UnknownNetworkError, -1004},
        {QNetworkReply::ProxyConnectionRefusedError, -1004},
        {QNetworkReply::ProxyTimeoutError, -1001},
        {QNetworkReply::ProtocolFailure, -1011},
        {QNetworkReply::BackgroundRequestNotAllowedError, -1},
    };
    for (const auto& [error, code] : rows)
        EXPECT_EQ(UrlErrorCodes::codeOf(error, {}), code) << error;
}

TEST(UrlErrorCodes, aWrongDateWinsOverTheOtherFaultsOfACertificate) {
    const auto code = [](const QList<QSslError>& errors) {
        return UrlErrorCodes::codeOf(QNetworkReply::SslHandshakeFailedError, errors);
    };
    const QSslError untrusted(QSslError::SelfSignedCertificate);
    const QSslError late(QSslError::CertificateExpired);
    EXPECT_EQ(code({untrusted}), UrlError::serverCertificateUntrusted);
    EXPECT_EQ(code({untrusted, late}), UrlError::serverCertificateHasBadDate);
    EXPECT_EQ(code({QSslError(QSslError::HostNameMismatch)}), UrlError::serverCertificateUntrusted);
    EXPECT_EQ(code({QSslError(QSslError::UnableToGetLocalIssuerCertificate)}),
              UrlError::serverCertificateUntrusted);
    EXPECT_EQ(code({QSslError(QSslError::NoPeerCertificate)}), UrlError::secureConnectionFailed);
    EXPECT_EQ(UrlErrorCodes::codeOf(QNetworkReply::ConnectionRefusedError, {late}),
              UrlError::cannotConnectToHost);
}

TEST(UrlErrorCodes, everyCodeHasASentenceOfItsOwn) {
    QStringList sentences;
    for (const int code : {-1, -999, -1000, -1001, -1002, -1003, -1004, -1005, -1006, -1007, -1008, -1009,
                           -1011, -1200, -1201, -1202, -1203, -1204})
        sentences << UrlErrorCodes::description(code);
    EXPECT_FALSE(sentences.contains(QString()));
    EXPECT_EQ(sentences.removeDuplicates(), 0);
}

}  // namespace
}  // namespace veltrin
