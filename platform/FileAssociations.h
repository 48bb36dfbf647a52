#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// Ties the environment's three file types (.nc, .nui, .nqproj) to its executable for the current
// user, and unties them. On Windows the keys go under HKEY_CURRENT_USER\Software\Classes through
// the registry API; elsewhere the types are registered the freedesktop way under $XDG_DATA_HOME
// (a desktop entry and a shared-mime-info package). The registry texts (.reg) of the same keys are
// pure functions, for a user who wants to import them by hand.
namespace FileAssociations {

struct FileType
{
    const char *extension;   // ".nc"
    const char *classKey;    // "NPP.CodeFile"
    const char *description; // "Narvo Code File"
    const char *iconFile;    // "nc_icon.ico"
    const char *mimeType;    // "text/x-narvo-source"
};

// The three types, in the order every list, text and message handles them.
const QList<FileType> &fileTypes();
// Class keys of older versions, removed with the current ones.
QStringList legacyClassKeys();

// A path as a registry string value holds it: "/" turned into "\" and every "\" doubled.
QString registryPathValue(const QString &path);

// The association text: UTF-16LE with the byte-order mark, CR LF line ends, the header and one
// block of eighteen lines for each type whose entry in checked is true. iconValues holds, per
// type, the icon path already in registry form (see findAssociationIcon), empty when none was
// found: the block then uses the executable's own icon.
QByteArray associationRegText(const QString &exePath, const QStringList &iconValues, const QList<bool> &checked);
// The removal text in the local 8-bit code page: the header and the nine deleted keys.
QByteArray removalRegText();

// The first existing fileName among exeFolder plus the icon search folders, absolute, native
// separators and every backslash doubled; empty when none exists.
QString findAssociationIcon(const QString &exeFolder, const QString &fileName);

// The desktop entry's Exec value for an executable: the path quoted and escaped by the Desktop
// Entry rules, then the file field code. Empty when the path cannot be written into an entry (a
// line break in it).
QString desktopExecValue(const QString &exePath);

struct Result
{
    bool ok = false;
    QString error; // why it failed, for the user
};

// Registers the checked types (an entry per type of fileTypes()) for exePath; iconValues holds,
// per type, an icon as findAssociationIcon gives it, or an empty text.
Result registerTypes(const QString &exePath, const QList<bool> &checked, const QStringList &iconValues);
// Removes every type and the older class keys.
Result unregisterTypes();

// Where the freedesktop files go on this host: $XDG_DATA_HOME, else ~/.local/share.
QString desktopDataHome();
// The two files registerTypes writes under desktopDataHome().
QString desktopEntryPath();
QString mimePackagePath();

} // namespace FileAssociations
