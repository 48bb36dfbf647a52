#pragma once

#include <QString>
#include <QVector>

#include <functional>

// Whether a file that a build or a run takes from a set made by someone (the prepared objects, the
// prepared Wine prefix) can only have been written by the user or by root: a file that anybody else
// could have written would put their code into the user's programs. root's set serves every user; a
// user's own set serves that user, also when it was made with umask 002 (group-writable, the group
// being the user's own private group).
namespace TrustedFiles {

// The users of a group: those it is the primary group of and its listed members.
using GroupUsers = std::function<QVector<uint>(uint group)>;

// Why user may not take a file of owner, group and mode (st_mode's permission bits): empty when
// the owner is the user or root and nobody else may write it. Group write is nobody else only when
// the owner is the group's one user.
QString refusal(uint user, uint owner, uint group, uint mode, const GroupUsers &groupUsers);

// The users of a group as the system's user and group databases say.
QVector<uint> systemGroupUsers(uint group);

// The kinds of file trustedRefusal accepts at a path.
enum Kind { RegularFile = 1, Folder = 2, Link = 4 };

// Why the running user may not take the file at path, not followed when it is a link: its kind
// must be one of kinds, and its owner and mode pass refusal. Empty when it may.
QString trustedRefusal(const QString &path, int kinds);

} // namespace TrustedFiles
