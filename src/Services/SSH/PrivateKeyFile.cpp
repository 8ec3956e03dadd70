#include "Services/SSH/PrivateKeyFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>

using namespace Qt::StringLiterals;

namespace
{

constexpr qint64 kHeadLength = 4096;
constexpr char kMagic[] = "openssh-key-v1"; // with its NUL

// The cipher's name is the first string behind the magic: four bytes of length, big endian, and the bytes.
bool hasCipher(const QByteArray &key)
{
    constexpr qsizetype kLengthAt = sizeof kMagic;
    constexpr qsizetype kNameAt = kLengthAt + 4;
    if (!key.startsWith(QByteArray(kMagic, sizeof kMagic)) || key.size() < kNameAt) {
        return false;
    }
    const auto length = qFromBigEndian<quint32>(key.constData() + kLengthAt);
    return length > 0 && key.mid(kNameAt, length) != "none";
}

QString expanded(const QString &path)
{
    return path.startsWith("~/"_L1) ? QDir::homePath() + path.mid(1) : path;
}

} // namespace

bool privateKeyExists(const QString &path)
{
    const QFileInfo file(expanded(path));
    return file.exists() && !file.isDir();
}

bool isPrivateKeyLocked(const QString &path)
{
    QFile file(expanded(path));
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly)) {
        return false;
    }
    const QByteArray head = file.read(kHeadLength);
    static const QByteArray kBegin = "-----BEGIN OPENSSH PRIVATE KEY-----";
    if (head.startsWith(kBegin)) {
        return hasCipher(QByteArray::fromBase64(head.mid(kBegin.size(), 128)));
    }
    return head.startsWith("-----BEGIN ENCRYPTED PRIVATE KEY-----") || head.contains("\nProc-Type: 4,ENCRYPTED");
}
