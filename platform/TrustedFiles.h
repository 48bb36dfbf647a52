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

// Why user may not take a file of owner whose POSIX access ACL holds acl (the bytes of its
// "system.posix_acl_access" attribute; empty when it has none): an entry that lets anybody but
// the owner, the user or root write it, a named user or a group with such a user, within the
// ACL's mask.
QString aclRefusal(uint user, uint owner, const QByteArray &acl, const GroupUsers &groupUsers);

// The permission bits of mode (st_mode's) with the owning group's own from acl: where the ACL has
// a mask, the mode's group bits show the mask, not what the owning group may do, which is its
// entry's permissions within the mask. mode as it is without a mask.
uint modeWithAclGroup(uint mode, const QByteArray &acl);

// The kinds of file trustedRefusal accepts at a path.
enum Kind { RegularFile = 1, Folder = 2, Link = 4 };

// Why the running user may not take the file at path, not followed when it is a link: its kind
// must be one of kinds, and its owner, mode and access ACL pass refusal and aclRefusal. Empty when
// it may.
QString trustedRefusal(const QString &path, int kinds);

// Why the running user may not rely on what path leads to: somebody else could make it lead
// elsewhere between a check of the set there and its use. Every folder on the way from the root
// of the file system, and every link met (followed as the system follows it), must pass
// trustedRefusal; a folder that others may write is fine with the sticky bit, where they may not
// rename what is not theirs (the temporary folder). where gets the path of the folder or link
// refused. Empty when path may be relied on.
QString pathRefusal(const QString &path, QString *where);

} // namespace TrustedFiles
