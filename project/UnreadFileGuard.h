#pragma once

#include <QString>

#include <functional>

// A designer whose file could not be read shows an empty or partial picture of it: saving that
// over the file would destroy what the user wrote. The guard remembers the file a load refused and
// why, and lets a save to that file go ahead only when the user confirms it.
class UnreadFileGuard
{
public:
    // Asked before the unread file is overwritten; true lets the save go ahead.
    using Confirm = std::function<bool(const QString &path, const QString &reason)>;

    void setConfirm(Confirm confirm) { m_confirm = std::move(confirm); }

    // The file was read: nothing to guard any more.
    void loaded() { m_path.clear(), m_reason.clear(); }
    // The file at path was refused for reason (the reader's words).
    void refused(const QString &path, const QString &reason);
    // Why the last load failed; empty after a successful one.
    const QString &reason() const { return m_reason; }
    // The file the last load refused; empty after a successful one.
    const QString &unreadPath() const { return m_path; }

    // Whether a save to path may write: always for another file; for the unread one only when the
    // user confirms, after which it is the designer's file like any other.
    bool maySave(const QString &path);

private:
    QString m_path;
    QString m_reason;
    Confirm m_confirm;
};
