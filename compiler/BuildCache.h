#pragma once

#include "CompilerRecords.h"
#include "DesignComponent.h"

#include <QJsonObject>
#include <QList>
#include <QString>

// The fingerprints a build keeps of what it built, and the small files of the build folder that
// hold them between runs. Two builds with equal fingerprints would produce the same program, so
// the second one may reuse the executable of the first.
namespace BuildCache {

// The source text with every run of blanks outside strings and comments made one blank and every
// run that holds line breaks made just those line breaks, trimmed at both ends. Changing only the
// indentation keeps the text; a change inside a string, or a line break removed, does not.
QString collapseWhitespace(const QString &text);

// The designed windows as text: equal for equal components whatever the order their properties
// were set in.
QString uiFingerprint(const QList<NQ::DesignComponent> &components);

// hex hash of the UTF-8 bytes + "_" + their number + "_ui" + hex hash of the UI fingerprint.
QString codeKey(const QString &source, const QString &uiFingerprint);
// The key of the source after collapseWhitespace: hex hash + "_" + its number of characters.
QString userSourceKey(const QString &source);
// The decimal hash of a program text as written to the main C++ file.
QString generatedCodeHash(const QString &text);

QJsonObject designComponentToJson(const NQ::DesignComponent &component);

// Everything besides the source that decides what a build produces.
struct BuildInputs
{
    QList<NQ::DesignComponent> mainWindowComponents;
    QString uiBackend;
    QString platform;
    QString configuration;
    bool debugMode = false;
    CompilerDebugBreakpointsMap breakpoints;
    bool useBeautification = false;
    int beautificationScheme = 3;
    bool useMinGW = false;
    bool staticLink = false;
    bool sourceProtection = false;
    QString quickjsRoot;
    // A fingerprint of the inputs the record above does not hold: every window, the skin files,
    // the icon and the module runtimes.
    QString extraFingerprint;
};

// The decimal hash of the compact JSON record of the inputs. The source is not part of it: the
// code keys and the generated-code hash compare it, each in its own way.
QString buildInputsJson(const BuildInputs &inputs);

// The fingerprint of every window of a build, the project's "ui/*.xml" skin files, the icon file
// named by the first window component and the runtime text of the modules that may be pasted in
// (in UTF-8).
QString projectInputsFingerprint(const QList<CompilerWindowBuildSpec> &windows,
                                 const QList<NQ::DesignComponent> &singleWindow, const QString &projectPath,
                                 const QByteArray &moduleRuntimes);

// The five program-info values of the project's settings that go into the executable's version
// resource.
QString programInfoFingerprint(const QString &projectName, const QString &projectPath);

// The keys stored in a build folder. A file that cannot be read counts as absent. The version file
// holds the version of the generated text (CodegenVersion, a hash of the generator's, the runtime's
// and the command library's sources taken when the compiler is built): a folder written by another
// version is rebuilt.
struct StoredKeys
{
    bool versionFileRead = false;
    bool versionOk = false;
    bool codeKeysRead = false;
    QString exactCodeKey;
    QString normalizedCodeKey;
    QString inputsKey;
};
StoredKeys readStoredKeys(const QString &folder);
// After a successful build; files that cannot be written are skipped. The executable's fingerprint
// is recorded with the keys.
void writeStoredKeys(const QString &folder, const QString &exactCodeKey, const QString &normalizedCodeKey,
                     const QString &inputsKey, const QString &generatedHash, const QString &executable);
// Whether the executable is the one the last build of folder recorded: a program put there by
// anyone else is never taken as built.
bool isRecordedExecutable(const QString &folder, const QString &executable);
// The generated-code hash of the last build in folder, empty when there is none.
QString storedGeneratedHash(const QString &folder);
void writeUserSourceKey(const QString &folder, const QString &key);

} // namespace BuildCache
