/*
 * Decides which objects of a framework-split build must be compiled again, by comparing hashes of
 * the current sources with those of the last build that was promoted. decide drops outdated
 * objects, restores what it can from the .obj_cache folder and returns the choice with the hashes
 * behind it. After the compile, fillCache stores the objects under those hashes and promoteAll
 * turns the current hashes into the built ones. promoteAll belongs after a successful build only,
 * since it declares the objects up to date.
 */
#include "MsvcRebuild.h"

#include "StepRunner.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

namespace {

bool exists(const QString &outDir, const QString &name)
{
    return QFileInfo::exists(outDir + QLatin1Char('/') + name);
}

QString read(const QString &outDir, const QString &name)
{
    return BuildFiles::readHashFile(outDir + QLatin1Char('/') + name);
}

void removeAll(const QString &outDir, const QStringList &names)
{
    for (const QString &name : names)
        QFile::remove(outDir + QLatin1Char('/') + name);
}

// Keeps the newest objects of one unit in the cache.
void pruneCache(const QString &cacheFolder, const QString &prefix)
{
    // QDir::Time sorts newest first. The prefixes framework, controls and dispatch do not overlap,
    // so pruning one unit leaves the others' objects alone.
    const QFileInfoList objects = QDir(cacheFolder).entryInfoList({prefix + QStringLiteral("_*.obj")}, QDir::Files,
                                                                  QDir::Time);
    // Starting at the limit skips the newest entries: with a limit of 3 and five objects, indexes
    // 3 and 4 would be deleted.
    for (int i = MsvcRebuild::CacheObjectsPerUnit; i < objects.size(); ++i)
        QFile::remove(objects.at(i).absoluteFilePath());
}

// A unit's hash: from its hash file, else made from the unit's source and written back.
QString unitHash(const QString &outDir, const QString &hashFile, const QString &source)
{
    // A stored hash is taken as it is, without looking at the source, so whatever rewrites the
    // source must also renew or delete its hash file.
    QString hash = read(outDir, hashFile);
    if (hash.isEmpty()) {
        hash = BuildFiles::hashFileContents(outDir + QLatin1Char('/') + source);
        if (!hash.isEmpty())
            BuildFiles::writeHashFile(outDir + QLatin1Char('/') + hashFile, hash);
    }
    return hash;
}

// Restores a unit object from the cache when its text was built before; true when it must be
// compiled.
bool unitNeedsBuild(const QString &outDir, const QString &object, const QString &prefix, const QString &hash,
                    const QString &built)
{
    const QString target = outDir + QLatin1Char('/') + object;
    // The cache is asked only when the object is missing and its text equals the last built one. A
    // tool chain change deletes the built hashes, so objects from the old tools are not restored
    // at that point.
    if (!QFileInfo::exists(target) && !hash.isEmpty() && hash == built) {
        const QString cached = BuildFiles::cachedObjectPath(outDir + QStringLiteral("/.obj_cache"), prefix, hash);
        if (BuildFiles::restoreCachedObject(target, cached)) {
            // A used object counts as new, so the cache keeps what is in use.
            QFile file(cached);
            // pruneCache goes by modification time, so without this a restored object could be
            // among the first deleted.
            if (file.open(QIODevice::ReadWrite))
                file.setFileTime(QDateTime::currentDateTimeUtc(), QFileDevice::FileModificationTime);
        }
    }
    // The target is checked again because the restore above may just have created it. An empty
    // hash means the text is unknown, which forces a compile.
    return !QFileInfo::exists(target) || hash.isEmpty() || hash != built;
}

} // namespace

namespace MsvcRebuild {

// Has side effects, so call it once before compiling: it deletes files, restores objects and
// writes hash files. The two checks of the precompiled header come first because what they delete
// must already be gone when the objects are examined.
RebuildDecision decide(const RebuildInputs &in)
{
    const QString &out = in.outDir;
    const QString format = in.debug ? QStringLiteral("Z7") : QStringLiteral("NONE");
    // A precompiled header must match the debug format of the units that use it, so switching
    // between debug and release discards it.
    if (read(out, QStringLiteral(".pch_dbgfmt")) != format) {
        removeAll(out, {QStringLiteral("pch.pch"), QStringLiteral("pch.obj")});
        BuildFiles::writeHashFile(out + QStringLiteral("/.pch_dbgfmt"), format);
    }
    if (in.usePch && read(out, QStringLiteral(".pch_toolchain")) != in.toolchainKey) {
        removeAll(out, {QStringLiteral("pch.pch"), QStringLiteral("pch.obj")});
        // Objects compiled against the old precompiled header go with it, along with their built
        // hashes. Without a split, main.obj is the only such object.
        if (in.frameworkSplit) {
            removeAll(out, {QStringLiteral("framework.obj"), QStringLiteral("framework_controls.obj"),
                            QStringLiteral("framework_dispatch.obj"), QStringLiteral("main.obj"),
                            QStringLiteral("framework_core_built.hash"), QStringLiteral("framework_controls_built.hash"),
                            QStringLiteral("framework_dispatch_built.hash"), QStringLiteral("framework_built.hash"),
                            QStringLiteral("framework_main_built.hash")});
        } else {
            removeAll(out, {QStringLiteral("main.obj")});
        }
        BuildFiles::writeHashFile(out + QStringLiteral("/.pch_toolchain"), in.toolchainKey);
    }

    RebuildDecision decision;
    if (!in.frameworkSplit)
        return decision;
    QDir().mkpath(out + QStringLiteral("/.obj_cache"));
    const QString frameworkHash = read(out, QStringLiteral("framework.hash"));
    // A first answer from the hash of the whole framework; it stands only if no core hash can be
    // had below.
    decision.framework = !exists(out, QStringLiteral("framework.obj")) || frameworkHash.isEmpty()
                         || frameworkHash != read(out, QStringLiteral("framework_built.hash"));

    decision.coreHash = unitHash(out, QStringLiteral("framework_core.hash"), QStringLiteral("generated_framework.cpp"));
    if (in.hasControls) {
        decision.controlsHash = unitHash(out, QStringLiteral("framework_controls.hash"),
                                         QStringLiteral("generated_framework_controls.cpp"));
    }
    if (in.hasDispatch) {
        decision.dispatchHash = unitHash(out, QStringLiteral("framework_dispatch.hash"),
                                         QStringLiteral("generated_framework_dispatch.cpp"));
    }
    // The core hash covers just generated_framework.cpp, so a change confined to controls or
    // dispatch does not recompile framework.obj.
    if (!decision.coreHash.isEmpty()) {
        decision.framework = unitNeedsBuild(out, QStringLiteral("framework.obj"), QStringLiteral("framework"),
                                            decision.coreHash, read(out, QStringLiteral("framework_core_built.hash")));
    }
    if (in.hasControls) {
        decision.controls =
            unitNeedsBuild(out, QStringLiteral("framework_controls.obj"), QStringLiteral("controls"),
                           decision.controlsHash, read(out, QStringLiteral("framework_controls_built.hash")));
    }
    if (in.hasDispatch) {
        decision.dispatch =
            unitNeedsBuild(out, QStringLiteral("framework_dispatch.obj"), QStringLiteral("dispatch"),
                           decision.dispatchHash, read(out, QStringLiteral("framework_dispatch_built.hash")));
    }

    QFile mainFile(out + QStringLiteral("/main.cpp"));
    QString key = mainFile.open(QIODevice::ReadOnly) ? QString::fromUtf8(mainFile.readAll()) : QString();
    // The unit hashes join the key so that main is also recompiled when a framework unit changes
    // and main.cpp does not. The zero character and the tag keep the parts apart: a controls hash
    // cannot be taken for a dispatch hash.
    if (!decision.coreHash.isEmpty())
        key += QChar(0) + QStringLiteral("core:") + decision.coreHash;
    if (in.hasControls && !decision.controlsHash.isEmpty())
        key += QChar(0) + QStringLiteral("ctl:") + decision.controlsHash;
    if (in.hasDispatch && !decision.dispatchHash.isEmpty())
        key += QChar(0) + QStringLiteral("dsp:") + decision.dispatchHash;
    // The explicit seed 0 matters: Qt's default seed can differ between runs, and the stored key
    // would then never match.
    const QString mainKey = QString::number(qHash(key, 0));
    decision.main = !exists(out, QStringLiteral("main.obj")) || mainKey != read(out, QStringLiteral("framework_main_built.hash"));
    // Written as the pending key only. The built key changes in promoteAll, so after a failed
    // compile the two still differ and main is tried again.
    BuildFiles::writeHashFile(out + QStringLiteral("/framework_main.hash"), mainKey);
    return decision;
}

// Each name.hash becomes name_built.hash, the file that decide compares with next time.
void promoteAll(const QString &outDir)
{
    for (const QString &name : {QStringLiteral("framework"), QStringLiteral("framework_core"),
                                QStringLiteral("framework_controls"), QStringLiteral("framework_dispatch"),
                                QStringLiteral("framework_main"), QStringLiteral("user_source")}) {
        BuildFiles::copyBuildFile(outDir, name + QStringLiteral(".hash"), name + QStringLiteral("_built.hash"));
    }
}

// Takes the hashes from decision instead of reading them again, so objects are filed under the
// text that was judged. Pass the same inputs as to decide.
void fillCache(const RebuildInputs &in, const RebuildDecision &decision)
{
    if (!in.frameworkSplit)
        return;
    const QString cache = in.outDir + QStringLiteral("/.obj_cache");
    QDir().mkpath(cache);
    auto store = [&](const QString &object, const QString &prefix, const QString &hash) {
        const QString source = in.outDir + QLatin1Char('/') + object;
        const QString target = BuildFiles::cachedObjectPath(cache, prefix, hash);
        // Without a cache path or a compiled object there is nothing to store.
        if (target.isEmpty() || !QFileInfo::exists(source))
            return;
        // The name carries the hash, so an entry already there stands for the same text and is
        // kept.
        if (!QFileInfo::exists(target))
            QFile::copy(source, target);
        pruneCache(cache, prefix);
    };
    store(QStringLiteral("framework.obj"), QStringLiteral("framework"), decision.coreHash);
    if (in.hasControls)
        store(QStringLiteral("framework_controls.obj"), QStringLiteral("controls"), decision.controlsHash);
    if (in.hasDispatch)
        store(QStringLiteral("framework_dispatch.obj"), QStringLiteral("dispatch"), decision.dispatchHash);
}

} // namespace MsvcRebuild
