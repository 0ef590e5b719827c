#include "updater/AvailableUpdate.h"
#include "service/distribution/DistributionResponses.h"
#include "updater/UpdateError.h"

#include <QTest>

using namespace zorel::updater;

namespace {

caldra::DistributionLatestResponse answer()
{
    caldra::DistributionLatestResponse latest;
    latest.appId = QStringLiteral("a1");
    latest.release.id = QStringLiteral("r1");
    latest.release.version = QStringLiteral("2.0");
    latest.artifact.fileName = QStringLiteral("Trainer.zip");
    latest.artifact.downloadUrl = QStringLiteral("https://files.example/Trainer.zip?key=a%2Fb");
    latest.artifact.sizeBytes = 1234;
    return latest;
}

AvailableUpdate installable()
{
    AvailableUpdate update;
    update.version = QStringLiteral("2.0");
    update.downloadUrl = QUrl(QStringLiteral("https://files.example/Trainer.zip"));
    update.fileName = QStringLiteral("Trainer.zip");
    update.sizeBytes = 1234;
    update.sha256 = QString(64, u'a');
    return update;
}

std::optional<UpdateError> refusalOf(const AvailableUpdate &update)
{
    try {
        requireInstallable(update);
    } catch (const UpdateError &error) {
        return error;
    }
    return std::nullopt;
}

const UpdateError decodeFailure(UpdateError::Decode{});

} // namespace

class AvailableUpdateTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void everyFieldIsTakenOver();
    void whatIsAbsentStaysAbsent();
    void theArtifactsOwnVersionCounts();
    void anAddressThatIsNoneIsADecodeFailure_data();
    void anAddressThatIsNoneIsADecodeFailure();

    void aWholeUpdateIsInstallable();
    void onlySafeAddressesAreDownloadedFrom_data();
    void onlySafeAddressesAreDownloadedFrom();
    void onlyOnePlainComponentIsAFileName_data();
    void onlyOnePlainComponentIsAFileName();
    void aDigestIsRequired_data();
    void aDigestIsRequired();
    void aSizeIsRequired();
    void otherExtensionsAreRefusedByName_data();
    void otherExtensionsAreRefusedByName();
};

void AvailableUpdateTest::everyFieldIsTakenOver()
{
    caldra::DistributionLatestResponse latest = answer();
    latest.release.channel = caldra::DistributionChannel::beta;
    latest.release.notes = QStringLiteral("# New");
    latest.release.releasedAt = QStringLiteral("2026-01-02T03:04:05Z");
    latest.artifact.sha256 = QString(64, u'a');
    latest.artifact.minOsVersion = QStringLiteral("14.0");
    latest.artifact.architecture = caldra::DistributionArchitecture::arm64;
    const AvailableUpdate expected{QStringLiteral("2.0"),
                                   QStringLiteral("beta"),
                                   QStringLiteral("# New"),
                                   QStringLiteral("2026-01-02T03:04:05Z"),
                                   QUrl(QStringLiteral("https://files.example/Trainer.zip?key=a%2Fb")),
                                   QStringLiteral("Trainer.zip"),
                                   1234,
                                   QString(64, u'a'),
                                   QStringLiteral("14.0"),
                                   QStringLiteral("arm64")};
    QCOMPARE(AvailableUpdate::from(latest), expected);
    QCOMPARE(expected.id(), QStringLiteral("2.0"));
}

void AvailableUpdateTest::whatIsAbsentStaysAbsent()
{
    const AvailableUpdate update = AvailableUpdate::from(answer());
    QCOMPARE(update.channel, QStringLiteral("stable"));
    QCOMPARE(update.notes, QString());
    QVERIFY(!update.releasedAt && !update.sha256 && !update.minOsVersion && !update.architecture);
}

void AvailableUpdateTest::theArtifactsOwnVersionCounts()
{
    caldra::DistributionLatestResponse latest = answer();
    latest.artifact.version = QStringLiteral("2.0.1");
    QCOMPARE(AvailableUpdate::from(latest).version, QStringLiteral("2.0.1"));
    latest.artifact.version = QString();
    QCOMPARE(AvailableUpdate::from(latest).version, QStringLiteral("2.0"));
}

void AvailableUpdateTest::anAddressThatIsNoneIsADecodeFailure_data()
{
    QTest::addColumn<QString>("address");
    for (const char *address :
         {"", "not an address", "/Trainer.zip", "Trainer.zip", "https://[::1/x", "http://a b/"}) {
        QTest::newRow(address) << QString::fromUtf8(address);
    }
}

void AvailableUpdateTest::anAddressThatIsNoneIsADecodeFailure()
{
    QFETCH(QString, address);
    caldra::DistributionLatestResponse latest = answer();
    latest.artifact.downloadUrl = address;
    try {
        AvailableUpdate::from(latest);
        QFAIL("no failure");
    } catch (const UpdateError &error) {
        QVERIFY(error == decodeFailure);
    }
}

void AvailableUpdateTest::aWholeUpdateIsInstallable()
{
    QVERIFY(!refusalOf(installable()));
}

void AvailableUpdateTest::onlySafeAddressesAreDownloadedFrom_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("isAllowed");
    const auto row = [](const char *address, bool isAllowed) {
        QTest::newRow(address) << QString::fromUtf8(address) << isAllowed;
    };
    row("https://files.example/a.zip", true);
    row("http://127.0.0.1:8080/a.zip", true);
    row("http://localhost/a.zip", true);
    row("http://[::1]/a.zip", true);
    row("http://files.example/a.zip", false);
    row("http://192.168.1.2/a.zip", false);
    row("http://localhost.files.example/a.zip", false);
    row("https://user@files.example/a.zip", false);
    row("https://user:password@files.example/a.zip", false);
    row("http://127.0.0.1@files.example/a.zip", false);
    row("file:///etc/passwd", false);
    row("file://localhost/etc/passwd", false);
    row("data:application/zip;base64,UEsFBg==", false);
    row("ftp://files.example/a.zip", false);
    row("https:///a.zip", false);
}

void AvailableUpdateTest::onlySafeAddressesAreDownloadedFrom()
{
    QFETCH(QString, address);
    QFETCH(bool, isAllowed);
    AvailableUpdate update = installable();
    update.downloadUrl = QUrl(address);
    QCOMPARE(refusalOf(update), isAllowed ? std::nullopt : std::optional(decodeFailure));
}

void AvailableUpdateTest::onlyOnePlainComponentIsAFileName_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<bool>("isAllowed");
    const auto row = [](const char *name, const QString &fileName, bool isAllowed) {
        QTest::newRow(name) << fileName << isAllowed;
    };
    row("plain", QStringLiteral("Trainer 2.0.zip"), true);
    row("leading dash", QStringLiteral("-x.zip"), true);
    row("two dots within", QStringLiteral("a..zip"), true);
    row("not Latin", QStringLiteral("Тренер.zip"), true);
    row("255 bytes", QString(251, u'a') + QStringLiteral(".zip"), true);
    row("256 bytes", QString(252, u'a') + QStringLiteral(".zip"), false);
    row("5,000 characters", QString(4996, u'a') + QStringLiteral(".zip"), false);
    row("empty", QString(), false);
    row("dot", QStringLiteral("."), false);
    row("two dots", QStringLiteral(".."), false);
    row("slash", QStringLiteral("a/b.zip"), false);
    row("upwards", QStringLiteral("../b.zip"), false);
    row("absolute", QStringLiteral("/b.zip"), false);
    row("NUL", QStringLiteral("a\0b.zip"), false);
}

void AvailableUpdateTest::onlyOnePlainComponentIsAFileName()
{
    QFETCH(QString, fileName);
    QFETCH(bool, isAllowed);
    AvailableUpdate update = installable();
    update.fileName = fileName;
    QCOMPARE(refusalOf(update), isAllowed ? std::nullopt : std::optional(decodeFailure));
}

void AvailableUpdateTest::aDigestIsRequired_data()
{
    QTest::addColumn<std::optional<QString>>("sha256");
    QTest::addColumn<bool>("isAllowed");
    const auto row = [](const char *name, const std::optional<QString> &sha256, bool isAllowed) {
        QTest::newRow(name) << sha256 << isAllowed;
    };
    row("64 digits", QString(64, u'f'), true);
    row("absent", std::nullopt, false);
    row("empty", QString(), false);
    row("63 digits", QString(63, u'f'), false);
    row("65 digits", QString(65, u'f'), false);
    row("not hexadecimal", QString(63, u'f') + u'g', false);
    row("upper case", QString(64, u'F'), false);
    row("blanks around", u' ' + QString(62, u'f') + u' ', false);
    row("other digits", QString(64, QChar(0x0661)), false);
}

void AvailableUpdateTest::aDigestIsRequired()
{
    QFETCH(std::optional<QString>, sha256);
    QFETCH(bool, isAllowed);
    AvailableUpdate update = installable();
    update.sha256 = sha256;
    QCOMPARE(refusalOf(update), isAllowed ? std::nullopt : std::optional(decodeFailure));
}

void AvailableUpdateTest::aSizeIsRequired()
{
    AvailableUpdate update = installable();
    for (const qint64 size : {qint64{0}, qint64{-1}}) {
        update.sizeBytes = size;
        QCOMPARE(refusalOf(update), std::optional(decodeFailure));
    }
}

void AvailableUpdateTest::otherExtensionsAreRefusedByName_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("refusal");
    const auto row = [](const char *fileName, const char *refusal) {
        QTest::newRow(fileName) << QString::fromUtf8(fileName) << QString::fromUtf8(refusal);
    };
    for (const char *fileName :
         {"a.zip", "a.dmg", "a.tar", "a.tar.gz", "a.gz", "a.tbz", "a.tar.bz2", "A.ZIP"}) {
        row(fileName, "");
    }
    row("a.pkg", "files with the extension \"pkg\" are not supported");
    row("a.tar.xz", "files with the extension \"xz\" are not supported");
    row("a.tgz", "files with the extension \"tgz\" are not supported");
    row("a", "the file name has no extension: a");
    row("a.", "the file name has no extension: a.");
}

void AvailableUpdateTest::otherExtensionsAreRefusedByName()
{
    QFETCH(QString, fileName);
    QFETCH(QString, refusal);
    AvailableUpdate update = installable();
    update.fileName = fileName;
    const std::optional<UpdateError> expected =
        refusal.isEmpty() ? std::nullopt : std::optional(UpdateError(UpdateError::ExtractionFailed{refusal}));
    QCOMPARE(refusalOf(update), expected);
}

QTEST_GUILESS_MAIN(AvailableUpdateTest)
#include "AvailableUpdateTest.moc"
