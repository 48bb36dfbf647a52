/*
 * Compares a save's path with the last refused one, both made absolute and cleaned, so "a/../b"
 * and "b" match.
 */
#include "UnreadFileGuard.h"

#include <QDir>
#include <QFileInfo>

namespace {

QString comparablePath(const QString &path)
{
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

} // namespace

void UnreadFileGuard::refused(const QString &path, const QString &reason)
{
    m_path = comparablePath(path);
    m_reason = reason;
}

bool UnreadFileGuard::maySave(const QString &path)
{
    if (m_path.isEmpty() || comparablePath(path) != m_path)
        return true;
    // With no callback set, saving over the unread file is denied.
    if (!m_confirm || !m_confirm(m_path, m_reason))
        return false;
    loaded();
    return true;
}
