// How a station reaches a shared registry: libpq's parameters as the URL gives them, TLS
// checked against a root certificate, and the password in no message.

#include "tests/support/englishtexts.h"
#include "tests/support/pgserver.h"
#include "tests/support/sharedregistry.h"
#include "registry/batchregistry.h"

#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

class TestRegistryConnection : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void tls_data();
    void tls();

private:
    QTemporaryDir m_files;
    TestCertificates m_certificates;
    PgServer m_tlsServer;
    int m_port = 0;
};

void TestRegistryConnection::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(installEnglishTexts());
    QVERIFY2(m_files.isValid(), qPrintable(m_files.errorString()));
    QString error;
    QVERIFY2(makeTestCertificates(m_files.path(), &m_certificates, &error), qPrintable(error));
    m_port = PgServer::freePort();
    QVERIFY(m_port > 0);
    m_tlsServer.listenOnLoopback(m_port);
    m_tlsServer.useTls(m_certificates.serverCertificate, m_certificates.serverKey);
    QVERIFY2(m_tlsServer.start(&error), qPrintable(error));
    QVERIFY2(createSharedRegistry(m_tlsServer, QStringLiteral("tls"), &error), qPrintable(error));
}

void TestRegistryConnection::tls_data()
{
    QTest::addColumn<QString>("query"); // after postgresql://zentavo:PASSWORD@localhost:PORT/tls?
    QTest::addColumn<bool>("opens");
    QTest::addColumn<QStringList>("told"); // what the refusal says, ROOT and OTHER standing for the files

    QTest::newRow("verify-full with the server's root")
        << "sslmode=verify-full&sslrootcert=ROOT&application_name=station-tls" << true << QStringList();
    QTest::newRow("verify-full with another root")
        << "sslmode=verify-full&sslrootcert=OTHER&application_name=station-tls" << false
        << QStringList{"TLS certificate is not signed by the root certificate OTHER", "certificate verify failed",
                       "postgresql://zentavo@localhost:PORT/"
                       "tls?application_name=station-tls&sslmode=verify-full&sslrootcert=OTHER"};
    QTest::newRow("verify-full without a root file")
        << "sslmode=verify-full&sslrootcert=ROOT.missing&application_name=station-tls" << false
        << QStringList{"root certificate ROOT.missing that checks the server's TLS certificate is not there"};
    QTest::newRow("TLS refused: the server lets nobody in without it")
        << "sslmode=disable&application_name=station-tls" << false
        << QStringList{"pg_hba.conf lets this user in from here only over TLS, or not at all", "no encryption"};
}

void TestRegistryConnection::tls()
{
    QFETCH(QString, query);
    QFETCH(bool, opens);
    QFETCH(QStringList, told);
    const auto filled = [&](QString text) {
        text.replace(QLatin1String("PORT"), QString::number(m_port));
        text.replace(QLatin1String("OTHER"), m_certificates.otherRoot);
        text.replace(QLatin1String("ROOT"), m_certificates.root);
        return text;
    };
    // The password is wrong for nobody (trust lets the user in) and must show nowhere.
    const QString password = QStringLiteral("Pa55-w0rd-not-shown");
    const QString setting = filled(QStringLiteral("postgresql://zentavo:%1@localhost:PORT/tls?").arg(password) + query);

    BatchRegistry registry;
    const bool opened = registry.open(setting);
    QVERIFY2(!registry.error().contains(password), qPrintable(registry.error()));
    QVERIFY2(!registry.location().describe().contains(password), qPrintable(registry.location().describe()));
    if (!opens) {
        QVERIFY2(!opened, qPrintable(setting));
        for (const QString &part : told)
            QVERIFY2(registry.error().contains(filled(part)),
                     qPrintable(registry.error() + QStringLiteral("\n  lacks: ") + filled(part)));
        return;
    }
    QVERIFY2(opened, qPrintable(registry.error()));
    NewBatch batch;
    batch.family.urlPrefix = QStringLiteral("http://tls.example/?c=");
    batch.firstDevice = 100 + 10 * QTest::currentDataTag()[0];
    batch.deviceCount = 5;
    batch.family.separator = QStringLiteral("-");
    batch.outputFolder = QStringLiteral("/srv/out");
    const Reservation r = registry.reserve(batch);
    QVERIFY2(r.status == Reservation::Status::Reserved, qPrintable(r.error));

    // The server's view of this very session: over TLS, under the name the URL gave it.
    QString output;
    QVERIFY2(m_tlsServer.psql(QStringLiteral("tls"),
                              QStringLiteral(
                                  "SELECT s.ssl, a.client_addr FROM pg_stat_ssl s JOIN pg_stat_activity a USING (pid)"
                                  " WHERE a.application_name = 'station-tls'"),
                              &output),
             qPrintable(output));
    QCOMPARE(output.trimmed(), QStringLiteral("t|127.0.0.1"));
    const HistoryResult history = registry.history();
    QVERIFY2(history.ok, qPrintable(history.error));
    QVERIFY(!history.records.isEmpty());
}

QTEST_GUILESS_MAIN(TestRegistryConnection)
#include "tst_registryconnection.moc"
