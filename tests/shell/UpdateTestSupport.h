/*
 * Produces an update archive on disk together with the record fields that vouch for it. A test can
 * describe the contents as ArchiveEntry values, have writeZip store them, load the file's bytes
 * with readAll and pass them to signatureKeys, which hashes and signs them. publicKey gives the
 * half a verifier needs. Each TestSigningKey generates a fresh pair, so signature and public key
 * must come from the same object, and changing the archive afterwards invalidates both fields.
 */
#pragma once

#include <QByteArray>
#include <QCryptographicHash>
#include <QFile>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <archive.h>
#include <archive_entry.h>
#include <openssl/evp.h>

#include <memory>

// Signed archives for the update tests: zip files written with libarchive, and an Ed25519 key of
// the test's own that signs their digests.

struct ArchiveEntry
{
    QString name;
    QByteArray content;
    QString linkTarget; // a symbolic link when not empty
};

inline bool writeZip(const QString &path, const QList<ArchiveEntry> &entries)
{
    archive *writer = archive_write_new();
    archive_write_set_format_zip(writer);
    bool ok = archive_write_open_filename(writer, QFile::encodeName(path).constData()) == ARCHIVE_OK;
    for (const ArchiveEntry &item : entries) {
        // A failed open or an entry that could not be written ends the loop; cleanup below still
        // runs.
        if (!ok)
            break;
        archive_entry *entry = archive_entry_new();
        archive_entry_set_pathname(entry, item.name.toUtf8().constData());
        if (!item.linkTarget.isEmpty()) {
            archive_entry_set_filetype(entry, AE_IFLNK);
            archive_entry_set_symlink(entry, item.linkTarget.toUtf8().constData());
            archive_entry_set_perm(entry, 0777);
            archive_entry_set_size(entry, 0);
        } else {
            archive_entry_set_filetype(entry, AE_IFREG);
            archive_entry_set_perm(entry, 0755);
            archive_entry_set_size(entry, item.content.size());
        }
        // Empty content skips the data call, so a link or an empty file consists of its header
        // alone. A short write counts as failure.
        ok = archive_write_header(writer, entry) == ARCHIVE_OK
             && (item.content.isEmpty() || archive_write_data(writer, item.content.constData(), size_t(item.content.size())) == item.content.size());
        archive_entry_free(entry);
    }
    // Closing stands first in the expression so that it runs even after a failed entry; it writes
    // the zip's central directory, without which the file is incomplete.
    ok = archive_write_close(writer) == ARCHIVE_OK && ok;
    archive_write_free(writer);
    return ok;
}

class TestSigningKey
{
public:
    TestSigningKey()
    {
        EVP_PKEY_CTX *context = EVP_PKEY_CTX_new_id(EVP_PKEY_ED25519, nullptr);
        EVP_PKEY_keygen_init(context);
        EVP_PKEY_keygen(context, &m_key);
        EVP_PKEY_CTX_free(context);
    }
    ~TestSigningKey() { EVP_PKEY_free(m_key); }
    // The object owns the raw key pointer, so a copy would free it twice.
    TestSigningKey(const TestSigningKey &) = delete;
    TestSigningKey &operator=(const TestSigningKey &) = delete;

    QByteArray publicKey() const
    {
        QByteArray raw(32, '\0');
        size_t size = 32;
        EVP_PKEY_get_raw_public_key(m_key, reinterpret_cast<unsigned char *>(raw.data()), &size);
        return raw;
    }

    QByteArray sign(const QByteArray &message) const
    {
        QByteArray signature(64, '\0');
        size_t size = 64;
        EVP_MD_CTX *context = EVP_MD_CTX_new();
        // The digest argument stays null because Ed25519 hashes internally, and the message must
        // go through in a single EVP_DigestSign call.
        EVP_DigestSignInit(context, nullptr, nullptr, nullptr, m_key);
        EVP_DigestSign(context, reinterpret_cast<unsigned char *>(signature.data()), &size,
                       reinterpret_cast<const unsigned char *>(message.constData()), size_t(message.size()));
        EVP_MD_CTX_free(context);
        return signature;
    }

    // "sha256" and "signature" of a release record for these archive bytes.
    QJsonObject signatureKeys(const QByteArray &archive) const
    {
        const QByteArray digest = QCryptographicHash::hash(archive, QCryptographicHash::Sha256);
        QJsonObject keys;
        keys.insert(QStringLiteral("sha256"), QString::fromLatin1(digest.toHex()));
        // The signature covers the 32 raw digest bytes, not their 64-character hex text; its 64
        // bytes become 88 Base64 characters.
        keys.insert(QStringLiteral("signature"), QString::fromLatin1(sign(digest).toBase64()));
        return keys;
    }

private:
    EVP_PKEY *m_key = nullptr;
};

// An unreadable file and an empty one both give an empty array.
inline QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
