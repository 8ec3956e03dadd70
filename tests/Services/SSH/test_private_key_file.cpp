#include "Services/SSH/PrivateKeyFile.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

/// Against keys that ssh-keygen makes.
class TestPrivateKeyFile : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void tellsLockedFromOpen_data();
    void tellsLockedFromOpen();
    void whatIsNoKeyIsNotLocked();
};

void TestPrivateKeyFile::tellsLockedFromOpen_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::newRow("OpenSSH, Ed25519") << QStringList{u"-t"_s, u"ed25519"_s};
    QTest::newRow("OpenSSH, ECDSA") << QStringList{u"-t"_s, u"ecdsa"_s};
    QTest::newRow("PEM") << QStringList{u"-t"_s, u"rsa"_s, u"-b"_s, u"2048"_s, u"-m"_s, u"PEM"_s};
    QTest::newRow("PKCS #8") << QStringList{u"-t"_s, u"ecdsa"_s, u"-m"_s, u"PKCS8"_s};
}

void TestPrivateKeyFile::tellsLockedFromOpen()
{
    QFETCH(QStringList, options);
    const QTemporaryDir directory;
    for (const bool isLocked : {false, true}) {
        const QString path = directory.filePath(isLocked ? u"locked"_s : u"open"_s);
        const QStringList rest{u"-q"_s, u"-f"_s, path, u"-N"_s, isLocked ? u"a pass phrase"_s : QString()};
        QCOMPARE(QProcess::execute(u"ssh-keygen"_s, options + rest), 0);
        QCOMPARE(isPrivateKeyLocked(path), isLocked);
    }
}

void TestPrivateKeyFile::whatIsNoKeyIsNotLocked()
{
    const QTemporaryDir directory;
    const QString path = directory.filePath(u"file"_s);
    for (const QByteArray &content : {QByteArray(), QByteArray("-----BEGIN OPENSSH PRIVATE KEY-----\n"),
                                      QByteArray("-----BEGIN OPENSSH PRIVATE KEY-----\n") +
                                          QByteArray("openssh-key-v1\0\xff\xff\xff\xff", 19).toBase64(),
                                      QByteArray(100'000, '\xff')}) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(content) == content.size());
        file.close();
        isPrivateKeyLocked(path); // whatever it says of a damaged key: it ends
    }
    QVERIFY(!isPrivateKeyLocked(path));
    QVERIFY(!isPrivateKeyLocked(directory.path()));
    QVERIFY(!isPrivateKeyLocked(directory.filePath(u"nothing"_s)));
    QVERIFY(!isPrivateKeyLocked({}));
}

QTEST_GUILESS_MAIN(TestPrivateKeyFile)
#include "test_private_key_file.moc"
