#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <QUrl>

// The checks an update passes before anything of it is unpacked or started: the archive's
// SHA-256 must be the release record's "sha256", and "signature" must be an Ed25519 signature of
// those 32 digest bytes by the release key built into the program (NARVO_UPDATE_PUBLIC_KEY at
// build time). The archive address must be https on the feed's host or an allowed one.
namespace UpdateVerification {

// The raw 32-byte public key that signatures are checked against: the built-in one, or the one a
// test set.
QByteArray publicKey();
// Replaces the built-in key for this process (tests sign with their own key); an empty key puts
// the built-in one back.
void setPublicKey(const QByteArray &rawKey);

struct Signature
{
    QByteArray sha256;    // 32 bytes
    QByteArray signature; // 64 bytes
};

// Reads "sha256" (hex) and "signature" (base64) of a release record. False with a message when
// either is missing or malformed.
bool readSignature(const QJsonObject &record, Signature *signature, QString *error);

// Whether digest is the signed one and the signature holds for the public key. False with the
// message that refuses the update.
bool verifyDigest(const QByteArray &digest, const Signature &signature, QString *error);

// The SHA-256 of a file, read in pieces; empty when it cannot be read.
QByteArray fileSha256(const QString &path);

// The signature record kept beside an archive for the update runner, and its reading.
QByteArray signatureFileText(const Signature &signature);
bool readSignatureFile(const QString &path, Signature *signature, QString *error);
// The archive checked against the signature record beside it (archive + ".sig").
bool verifyArchive(const QString &archivePath, QString *error);

// Whether the archive address may be fetched: https, and the feed's host or one of allowedHosts
// (letter case ignored). False with the message otherwise.
bool isAllowedDownload(const QUrl &url, const QUrl &feed, const QStringList &allowedHosts, QString *error);

} // namespace UpdateVerification
