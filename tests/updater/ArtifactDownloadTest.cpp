#include "updater/ArtifactDownload.h"
#include "tests/service/support/LoopbackCertificate.h"
#include "tests/service/support/LoopbackServer.h"
#include "tests/updater/Files.h"
#include "tests/updater/Outcome.h"
#include "updater/Cancellation.h"

#include <csignal>
#include <thread>

#include <sys/resource.h>

using namespace zorel::tests;
using namespace zorel::updater;
using namespace std::chrono_literals;
using caldra::tests::Answer;
using caldra::tests::LoopbackServer;
using caldra::tests::ReceivedRequest;
using caldra::tests::Security;

namespace {

const QByteArray contents = QByteArray(300'000, 'a') + QByteArray(300'000, 'b');

Answer file(const QByteArray &body = contents)
{
    return Answer::with(200, "application/zip", body);
}

std::optional<UpdateError> noAnswer(const char *message)
{
    return UpdateError(UpdateError::Http{0, QString::fromUtf8(message)});
}

/// A download from a server of its own into a folder of its own.
struct Attempt
{
    explicit Attempt(const LoopbackServer::Handler &handler, Security security = Security::plain)
        : server(handler, security)
    {
        download.url = server.url(QStringLiteral("/file.zip"));
        download.announcedSize = contents.size();
        download.userAgent = "Trainer/1";
        download.inactivity = 30s;
    }
    explicit Attempt(const Answer &answer)
        : Attempt([answer](const ReceivedRequest &) { return answer; })
    {}

    std::optional<UpdateError> run()
    {
        return errorOf([this] {
            download.run(destination(), {[this](qint64 written, qint64 expectedTotal) {
                             progress.emplace_back(written, expectedTotal);
                             if (onProgress) {
                                 onProgress();
                             }
                         }},
                         cancellation);
        });
    }

    QString destination() const { return folder / "download"; }
    bool leftNothing() const { return namesIn(folder.path()).isEmpty(); }

    LoopbackServer server;
    ArtifactDownload download;
    Cancellation cancellation;
    Folder folder;
    std::function<void()> onProgress;
    std::vector<std::pair<qint64, qint64>> progress;
};

} // namespace

class ArtifactDownloadTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void theFileArrivesWhole();
    void aLargeFileArrivesWhole_data();
    void aLargeFileArrivesWhole();
    void progressCountsUpToTheTotal();
    void withoutALengthTheTotalIsUnknown_data();
    void withoutALengthTheTotalIsUnknown();
    void theRequestCarriesNoSecrets();
    void theBytesAreTakenAsTheyCome();
    void anyOtherStatusFails_data();
    void anyOtherStatusFails();
    void theHeadAloneDecides();
    void aShortBodyFails_data();
    void aShortBodyFails();
    void aBodyPastTheAnnouncedSizeIsCutOff_data();
    void aBodyPastTheAnnouncedSizeIsCutOff();
    void aSilentServerIsGivenUp_data();
    void aSilentServerIsGivenUp();
    void aSlowServerIsNot();
    void anUnreachableServerFails();
    void redirectsAreFollowed();
    void redirectsToOtherPlacesAreRefused_data();
    void redirectsToOtherPlacesAreRefused();
    void aRedirectFromHttpsToHttpIsRefused();
    void circlesOfRedirectsEnd();
    void onlyTrustedServersAreDownloadedFrom();
    void cancellingClosesTheConnection();
    void aCancelledDownloadAsksNobody();
    void aFullDiskFails();
    void aFileThatIsThereIsLeftAlone();
};

void ArtifactDownloadTest::theFileArrivesWhole()
{
    Attempt attempt(file());
    QCOMPARE(attempt.run(), std::nullopt);
    QCOMPARE(contentsOf(attempt.destination()), contents);
    QCOMPARE(namesIn(attempt.folder.path()).size(), 1);
    QCOMPARE(QFile::permissions(attempt.destination()) & (QFile::ReadGroup | QFile::ReadOther),
             QFile::Permissions());
}

void ArtifactDownloadTest::aLargeFileArrivesWhole_data()
{
    QTest::addColumn<Security>("security");
    QTest::addColumn<bool>("isChunked");
    QTest::addColumn<bool>("hasLength");
    QTest::newRow("plain") << Security::plain << false << true;
    QTest::newRow("plain, chunked") << Security::plain << true << false;
    QTest::newRow("plain, until the end") << Security::plain << false << false;
    QTest::newRow("encrypted") << Security::encrypted << false << true;
    QTest::newRow("encrypted, chunked") << Security::encrypted << true << false;
    QTest::newRow("encrypted, until the end") << Security::encrypted << false << false;
}

/// Larger than everything that is read at once, on every way.
void ArtifactDownloadTest::aLargeFileArrivesWhole()
{
    QFETCH(Security, security);
    QFETCH(bool, isChunked);
    QFETCH(bool, hasLength);
    QByteArray large(qsizetype{12} << 20, Qt::Uninitialized);
    for (qsizetype index = 0; index < large.size(); ++index) {
        large[index] = static_cast<char>(index ^ (index >> 8) ^ (index >> 16));
    }
    Attempt attempt(
        [=](const ReceivedRequest &) {
            return hasLength ? file(large)
                             : (isChunked ? Answer::chunked(large, true) : Answer::withoutLength(large));
        },
        security);
    attempt.download.announcedSize = large.size();
    attempt.download.trustedAuthorities =
        QSslCertificate::fromData(caldra::tests::loopbackIdentity().certificate);
    QCOMPARE(attempt.run(), std::nullopt);
    QVERIFY(contentsOf(attempt.destination()) == large);
}

void ArtifactDownloadTest::progressCountsUpToTheTotal()
{
    Attempt attempt(file());
    QCOMPARE(attempt.run(), std::nullopt);
    QVERIFY(!attempt.progress.empty());
    qint64 before = 0;
    for (const auto &[written, expectedTotal] : attempt.progress) {
        QVERIFY(written > before);
        QCOMPARE(expectedTotal, contents.size());
        before = written;
    }
    QCOMPARE(before, contents.size());
}

void ArtifactDownloadTest::withoutALengthTheTotalIsUnknown_data()
{
    QTest::addColumn<Answer>("answer");
    QTest::newRow("until the end") << Answer::withoutLength(contents);
    QTest::newRow("chunked") << Answer::chunked(contents, true);
}

void ArtifactDownloadTest::withoutALengthTheTotalIsUnknown()
{
    QFETCH(Answer, answer);
    Attempt attempt(answer);
    QCOMPARE(attempt.run(), std::nullopt);
    QCOMPARE(contentsOf(attempt.destination()), contents);
    QCOMPARE(attempt.progress.back(), (std::pair<qint64, qint64>(contents.size(), -1)));
}

void ArtifactDownloadTest::theRequestCarriesNoSecrets()
{
    Attempt attempt([](const ReceivedRequest &request) {
        return request.target == "/file.zip"
                   ? Answer{"HTTP/1.1 302 Found\r\nLocation: /there.zip\r\nSet-Cookie: "
                            "a=b\r\nContent-Length: 0\r\n\r\n"}
                   : file();
    });
    QCOMPARE(attempt.run(), std::nullopt);
    const auto requests = attempt.server.requests();
    QCOMPARE(requests.size(), 2U);
    QCOMPARE(requests.back().target, QByteArray("/there.zip"));
    for (const ReceivedRequest &request : requests) {
        QCOMPARE(request.method, QByteArray("GET"));
        QCOMPARE(request.headers.value("user-agent"), QByteArray("Trainer/1"));
        QCOMPARE(request.headers.value("accept-encoding"), QByteArray("identity"));
        for (const char *secret : {"authorization", "x-api-key", "cookie", "referer"}) {
            QVERIFY2(!request.headers.contains(secret), secret);
        }
    }
}

void ArtifactDownloadTest::theBytesAreTakenAsTheyCome()
{
    Attempt attempt(Answer::with(200, "application/zip", contents, "Content-Encoding: gzip\r\n"));
    QCOMPARE(attempt.run(), std::nullopt);
    QCOMPARE(contentsOf(attempt.destination()), contents);
}

void ArtifactDownloadTest::anyOtherStatusFails_data()
{
    QTest::addColumn<int>("status");
    for (const int status : {300, 304, 400, 401, 403, 404, 416, 500, 503}) {
        QTest::addRow("%d", status) << status;
    }
}

void ArtifactDownloadTest::anyOtherStatusFails()
{
    QFETCH(int, status);
    Attempt attempt(Answer::with(status, "text/html", "<html>", "WWW-Authenticate: Basic realm=\"x\"\r\n"));
    QCOMPARE(attempt.run(), std::optional(UpdateError(UpdateError::Http{status, QString()})));
    QVERIFY(attempt.leftNothing());
    QVERIFY(attempt.progress.empty());
    QCOMPARE(attempt.server.requests().size(), 1U);
}

/// The bodies that these announce never come.
void ArtifactDownloadTest::theHeadAloneDecides()
{
    Attempt refused(Answer{"HTTP/1.1 503 Busy\r\nContent-Length: 10\r\n\r\n"});
    QCOMPARE(refused.run(), std::optional(UpdateError(UpdateError::Http{503, QString()})));
    Attempt refusedAtLength(Answer{"HTTP/1.1 404 Not Found\r\nContent-Length: 9000000\r\n\r\n"});
    QCOMPARE(refusedAtLength.run(), std::optional(UpdateError(UpdateError::Http{404, QString()})));
    Attempt redirected([](const ReceivedRequest &request) {
        return request.target == "/file.zip"
                   ? Answer{"HTTP/1.1 302 Found\r\nLocation: there.zip\r\nContent-Length: 9000000\r\n\r\n"}
                   : file();
    });
    QCOMPARE(redirected.run(), std::nullopt);
    QCOMPARE(contentsOf(redirected.destination()), contents);
}

void ArtifactDownloadTest::aShortBodyFails_data()
{
    QTest::addColumn<Answer>("answer");
    QTest::newRow("with a length") << Answer::cutShort(contents.chopped(1), contents.size());
    QTest::newRow("without a length") << Answer::withoutLength(contents.chopped(1));
    QTest::newRow("chunked") << Answer::chunked(contents.chopped(1), false);
    QTest::newRow("nothing at all") << Answer::dropped();
    QTest::newRow("an empty body") << Answer::withoutLength({});
}

void ArtifactDownloadTest::aShortBodyFails()
{
    QFETCH(Answer, answer);
    Attempt attempt(answer);
    const auto error = attempt.run();
    QVERIFY(error);
    QCOMPARE(error->message(),
             QStringLiteral("Couldn't reach the update server. Try downloading manually from "
                            "https://talvex.example/downloads."));
    QVERIFY(attempt.leftNothing());
}

void ArtifactDownloadTest::aBodyPastTheAnnouncedSizeIsCutOff_data()
{
    QTest::addColumn<Answer>("answer");
    QTest::newRow("with a length") << file(contents + 'x');
    QTest::newRow("without a length") << Answer::withoutLength(contents + 'x');
    QTest::newRow("chunked") << Answer::chunked(contents + 'x', true);
    // Endless as far as the client can see: the connection stays open.
    Answer endless = Answer::withoutLength(contents + contents);
    endless.ending = Answer::Ending::keepOpen;
    QTest::newRow("endless") << endless;
}

void ArtifactDownloadTest::aBodyPastTheAnnouncedSizeIsCutOff()
{
    QFETCH(Answer, answer);
    Attempt attempt(answer);
    QCOMPARE(attempt.run(), noAnswer("The file is larger than announced."));
    QVERIFY(attempt.leftNothing());
    QVERIFY(attempt.server.disconnected.tryAcquire(1, 30'000));
}

void ArtifactDownloadTest::aSilentServerIsGivenUp_data()
{
    QTest::addColumn<Answer>("answer");
    QTest::newRow("from the beginning") << Answer::silence();
    Answer stalled = Answer::cutShort(contents.left(1000), contents.size());
    stalled.ending = Answer::Ending::keepOpen;
    QTest::newRow("in the middle") << stalled;
}

void ArtifactDownloadTest::aSilentServerIsGivenUp()
{
    QFETCH(Answer, answer);
    Attempt attempt(answer);
    attempt.download.inactivity = 200ms;
    const auto error = attempt.run();
    QVERIFY(error);
    QCOMPARE(error->errorCase(), UpdateError::Case::http);
    QCOMPARE(std::get<UpdateError::Http>(error->payload()).status, 0);
    QVERIFY(attempt.leftNothing());
}

void ArtifactDownloadTest::aSlowServerIsNot()
{
    // A byte every 20 ms: never silent for as long as the limit, and altogether twice as long.
    Answer dripping = Answer::cutShort({}, 200);
    dripping.ending = Answer::Ending::drip;
    dripping.dripped = QByteArray(200, 'x');
    Attempt attempt(dripping);
    attempt.download.announcedSize = 200;
    attempt.download.inactivity = 2s;
    QCOMPARE(attempt.run(), std::nullopt);
    QCOMPARE(contentsOf(attempt.destination()), dripping.dripped);
}

void ArtifactDownloadTest::anUnreachableServerFails()
{
    Attempt attempt(file());
    attempt.download.url.setPort(1);
    const auto error = attempt.run();
    QVERIFY(error);
    QCOMPARE(std::get<UpdateError::Http>(error->payload()).status, 0);
    QVERIFY(attempt.leftNothing());
}

void ArtifactDownloadTest::redirectsAreFollowed()
{
    for (const int status : {301, 302, 303, 307, 308}) {
        Attempt attempt([status](const ReceivedRequest &request) {
            return request.target == "/file.zip" ? Answer::redirect("/there.zip", status) : file();
        });
        QCOMPARE(attempt.run(), std::nullopt);
        QCOMPARE(contentsOf(attempt.destination()), contents);
    }
}

void ArtifactDownloadTest::redirectsToOtherPlacesAreRefused_data()
{
    QTest::addColumn<QByteArray>("target");
    for (const char *target :
         {"http://files.example/a.zip", "file:///etc/passwd", "data:,x", "ftp://127.0.0.1/a",
          "http://user:password@127.0.0.1:1/a.zip", "https://user@127.0.0.1:1/a.zip"}) {
        QTest::newRow(target) << QByteArray(target);
    }
}

void ArtifactDownloadTest::redirectsToOtherPlacesAreRefused()
{
    QFETCH(QByteArray, target);
    Attempt attempt(Answer::redirect(target));
    const auto error = attempt.run();
    QVERIFY(error);
    QCOMPARE(error->errorCase(), UpdateError::Case::http);
    QVERIFY(attempt.leftNothing());
    QVERIFY(attempt.progress.empty());
}

void ArtifactDownloadTest::aRedirectFromHttpsToHttpIsRefused()
{
    LoopbackServer plain([](const ReceivedRequest &) { return file(); });
    const QByteArray target = plain.url(QStringLiteral("/file.zip")).toEncoded();
    Attempt attempt([target](const ReceivedRequest &) { return Answer::redirect(target); },
                    Security::encrypted);
    attempt.download.trustedAuthorities =
        QSslCertificate::fromData(caldra::tests::loopbackIdentity().certificate);
    QCOMPARE(attempt.run(), noAnswer("The server redirected to an address that is not allowed."));
    QVERIFY(plain.requests().empty());
    QVERIFY(attempt.leftNothing());
}

void ArtifactDownloadTest::circlesOfRedirectsEnd()
{
    Attempt attempt(Answer::redirect("/file.zip"));
    const auto error = attempt.run();
    QVERIFY(error);
    QCOMPARE(error->errorCase(), UpdateError::Case::http);
    QCOMPARE(attempt.server.requests().size(), 11U);
    QVERIFY(attempt.leftNothing());
}

void ArtifactDownloadTest::onlyTrustedServersAreDownloadedFrom()
{
    Attempt attempt([](const ReceivedRequest &) { return file(); }, Security::encrypted);
    const auto error = attempt.run();
    QVERIFY(error);
    QCOMPARE(std::get<UpdateError::Http>(error->payload()).status, 0);
    QVERIFY(attempt.leftNothing());
    QVERIFY(attempt.server.requests().empty());
    attempt.download.trustedAuthorities =
        QSslCertificate::fromData(caldra::tests::loopbackIdentity().certificate);
    QCOMPARE(attempt.run(), std::nullopt);
    QCOMPARE(contentsOf(attempt.destination()), contents);
}

void ArtifactDownloadTest::cancellingClosesTheConnection()
{
    Answer stalled = Answer::cutShort(contents.left(1000), contents.size());
    stalled.ending = Answer::Ending::keepOpen;
    Attempt attempt(stalled);
    std::thread canceller;
    attempt.onProgress = [&] {
        if (!canceller.joinable()) {
            canceller = std::thread([&] { attempt.cancellation.cancel(); });
        }
    };
    QCOMPARE(attempt.run(), cancelled());
    canceller.join();
    QVERIFY(attempt.leftNothing());
    QVERIFY(attempt.server.disconnected.tryAcquire(1, 30'000));
}

void ArtifactDownloadTest::aCancelledDownloadAsksNobody()
{
    Attempt attempt(file());
    attempt.cancellation.cancel();
    QCOMPARE(attempt.run(), cancelled());
    QVERIFY(attempt.server.requests().empty());
    QVERIFY(attempt.leftNothing());
}

void ArtifactDownloadTest::aFullDiskFails()
{
    // Files of this process cannot grow beyond 100 kB, which is how a full disk looks to it.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = {};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    const rlim_t unlimited = std::exchange(limit.rlim_cur, rlim_t{100'000});
    ::setrlimit(RLIMIT_FSIZE, &limit);
    Attempt attempt(file());
    const auto error = attempt.run();
    limit.rlim_cur = unlimited;
    ::setrlimit(RLIMIT_FSIZE, &limit);

    QCOMPARE(error, extractionFailed(QStringLiteral("the download could not be written: File too large")));
    QVERIFY(attempt.leftNothing());
    QCOMPARE(attempt.run(), std::nullopt);
}

void ArtifactDownloadTest::aFileThatIsThereIsLeftAlone()
{
    Attempt attempt(file());
    writeFile(attempt.destination(), "mine");
    QCOMPARE(attempt.run(),
             extractionFailed(QStringLiteral("the download could not be written: File exists")));
    QCOMPARE(contentsOf(attempt.destination()), QByteArray("mine"));
    QVERIFY(attempt.server.requests().empty());
}

QTEST_GUILESS_MAIN(ArtifactDownloadTest)
#include "ArtifactDownloadTest.moc"
