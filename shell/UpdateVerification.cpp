/*
 * Decides whether an update archive may be fetched and whether its contents are what the release
 * key signed. A release record or a ".sig" file goes through readSignature into a Signature, and
 * verifyDigest compares that with the digest fileSha256 computes and then checks it with OpenSSL's
 * Ed25519. verifyArchive runs this chain for a file on disk; isAllowedDownload stands apart and
 * looks only at the address. Each refusal goes through fail, so the first failed check sets the
 * message.
 */
#include "UpdateVerification.h"

#include <QCryptographicHash>
#include <QFile>
#include <QJsonDocument>

#include <openssl/evp.h>

#ifndef NARVO_UPDATE_PUBLIC_KEY
#define NARVO_UPDATE_PUBLIC_KEY ""
#endif

namespace UpdateVerification {

namespace {

QByteArray &testKey()
{
    static QByteArray key;
    return key;
}

// Returns false so that a check can refuse in one statement; error may be null when the caller
// wants no message.
bool fail(QString *error, const QString &message)
{
    if (error)
        *error = message;
    return false;
}

} // namespace

QByteArray publicKey()
{
    if (!testKey().isEmpty())
        return testKey();
    return QByteArray::fromBase64(QByteArrayLiteral(NARVO_UPDATE_PUBLIC_KEY));
}

void setPublicKey(const QByteArray &rawKey)
{
    testKey() = rawKey;
}

bool readSignature(const QJsonObject &record, Signature *signature, QString *error)
{
    const QString hex = record.value(QStringLiteral("sha256")).toString().trimmed();
    const QString base64 = record.value(QStringLiteral("signature")).toString().trimmed();
    if (hex.isEmpty() || base64.isEmpty())
        return fail(error, QStringLiteral("服务器未提供更新包的校验值和签名，已拒绝更新。"));
    const QByteArray digest = QByteArray::fromHex(hex.toLatin1());
    const auto decoded = QByteArray::fromBase64Encoding(base64.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    // The text length is checked as well because fromHex skips non-hex characters and accepts an
    // odd count: 63 digits would still decode to 32 bytes.
    if (hex.size() != 64 || digest.size() != 32 || !decoded || decoded.decoded.size() != 64)
        return fail(error, QStringLiteral("服务器提供的校验值或签名格式无效，已拒绝更新。"));
    // Written only after every check, so a refused record leaves the caller's Signature untouched.
    signature->sha256 = digest;
    signature->signature = decoded.decoded;
    return true;
}

bool verifyDigest(const QByteArray &digest, const Signature &signature, QString *error)
{
    if (digest != signature.sha256)
        return fail(error, QStringLiteral("更新包校验失败（SHA-256 不符），已拒绝更新。"));
    const QByteArray key = publicKey();
    if (key.size() != 32)
        return fail(error, QStringLiteral("此版本未内置更新签名公钥，无法验证更新包，已拒绝更新。"));
    EVP_PKEY *pkey = EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr,
                                                 reinterpret_cast<const unsigned char *>(key.constData()), size_t(key.size()));
    EVP_MD_CTX *context = EVP_MD_CTX_new();
    // Ed25519 hashes internally, so no digest type is given and the message is the 32 raw digest
    // bytes, not their hex text. Compare with 1: OpenSSL may report errors as negative values,
    // which would count as true.
    bool good = pkey && context && EVP_DigestVerifyInit(context, nullptr, nullptr, nullptr, pkey) == 1
                && EVP_DigestVerify(context, reinterpret_cast<const unsigned char *>(signature.signature.constData()),
                                    size_t(signature.signature.size()),
                                    reinterpret_cast<const unsigned char *>(digest.constData()), size_t(digest.size()))
                       == 1;
    // Reached on success and failure alike; both free functions accept null.
    EVP_MD_CTX_free(context);
    EVP_PKEY_free(pkey);
    if (!good)
        return fail(error, QStringLiteral("更新包签名无效，已拒绝更新。"));
    return true;
}

QByteArray fileSha256(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // An empty file still hashes to 32 bytes, so an empty result can only mean a failed open or
    // read.
    if (!hash.addData(&file))
        return QByteArray();
    return hash.result();
}

QByteArray signatureFileText(const Signature &signature)
{
    QJsonObject object;
    object.insert(QStringLiteral("sha256"), QString::fromLatin1(signature.sha256.toHex()));
    object.insert(QStringLiteral("signature"), QString::fromLatin1(signature.signature.toBase64()));
    return QJsonDocument(object).toJson();
}

bool readSignatureFile(const QString &path, Signature *signature, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > 4096)
        return fail(error, QStringLiteral("找不到更新包的签名记录，已拒绝更新。"));
    // Malformed JSON yields an empty object, which readSignature refuses as missing values.
    return readSignature(QJsonDocument::fromJson(file.readAll()).object(), signature, error);
}

bool verifyArchive(const QString &archivePath, QString *error)
{
    Signature signature;
    // The suffix follows the full name: "a.zip" is checked against "a.zip.sig".
    if (!readSignatureFile(archivePath + QStringLiteral(".sig"), &signature, error))
        return false;
    const QByteArray digest = fileSha256(archivePath);
    if (digest.isEmpty())
        return fail(error, QStringLiteral("无法读取更新包。"));
    return verifyDigest(digest, signature, error);
}

bool isAllowedDownload(const QUrl &url, const QUrl &feed, const QStringList &allowedHosts, QString *error)
{
    if (!url.isValid() || url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) != 0)
        return fail(error, QStringLiteral("下载地址不是 https 地址，已拒绝更新。"));
    const QString host = url.host();
    // Whole host names are compared, so a subdomain needs its own entry. The empty check keeps a
    // URL without a host from matching an empty feed host or list entry.
    bool allowed = !host.isEmpty() && host.compare(feed.host(), Qt::CaseInsensitive) == 0;
    for (const QString &other : allowedHosts)
        allowed = allowed || (!host.isEmpty() && host.compare(other.trimmed(), Qt::CaseInsensitive) == 0);
    if (!allowed)
        return fail(error, QStringLiteral("下载地址不在更新服务器上（%1），已拒绝更新。").arg(host));
    return true;
}

} // namespace UpdateVerification
