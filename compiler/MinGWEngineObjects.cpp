// The JavaScript engine's sources take far longer to compile than a program (Duktape's single
// file, some 16 seconds at -O2), so a MinGW build compiles each into an object once per
// configuration and links that object into every later build of the configuration.

#include "JsEngineFiles.h"
#include "MinGWBuildPlan.h"
#include "ToolchainDriver.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

// Only plans the work and runs no compiler: each entry carries the step that would make the
// object, and current says whether the object on disk can be linked as it is. The list is empty
// when the job has no engine, no engine folder or a prebuilt engine.
QList<EngineObject> minGWEngineObjects(const ToolchainJob &job, const QString &compiler, const QString &buildFolder)
{
    QList<EngineObject> objects;
    if (!job.usesJsEngine || job.jsEngineRoot.isEmpty() || !job.jsEngineFromSources)
        return objects;
    const QString folder = buildFolder + QStringLiteral("/jsengine");
    for (const QString &source : quickJsSources(job.jsEngineRoot)) {
        EngineObject engineObject;
        // completeBaseName cuts only the last suffix, so a name like a.b.obj becomes a.b.o.
        engineObject.object = folder + QLatin1Char('/') + QFileInfo(quickJsObjectName(source)).completeBaseName()
                              + QStringLiteral(".o");
        BuildStep &step = engineObject.step;
        step.before = QStringLiteral("[G++] Compiling JavaScript engine source %1...").arg(QFileInfo(source).fileName());
        step.program = compiler;
        step.arguments = QStringList{QStringLiteral("-c"),
                                     job.configuration == QLatin1String("debug") ? QStringLiteral("-O0") : QStringLiteral("-O2"),
                                     QStringLiteral("-fno-diagnostics-show-caret"),
                                     QStringLiteral("-I"),
                                     findQuickJsInclude(job.jsEngineRoot),
                                     QStringLiteral("-o"),
                                     engineObject.object,
                                     source};
        const QFileInfo sourceFile(source);
        // Everything the object depends on here, one item per line. Going from debug to another
        // configuration turns -O0 into -O2, which changes the stamp and makes the object out of
        // date.
        engineObject.stamp = (QStringList{compiler, step.arguments.join(QLatin1Char('\n')),
                                          QString::number(sourceFile.size()),
                                          QString::number(sourceFile.lastModified().toMSecsSinceEpoch())}
                                  .join(QLatin1Char('\n'))
                              + QLatin1Char('\n'))
                                 .toUtf8();
        QFile stamp(engineObject.object + QStringLiteral(".stamp"));
        // A missing object, a missing stamp or a single differing byte means compiling again.
        engineObject.current = QFileInfo(engineObject.object).isFile() && stamp.open(QIODevice::ReadOnly)
                               && stamp.readAll() == engineObject.stamp;
        objects.append(engineObject);
    }
    return objects;
}

// To be called only once the object has been compiled, because a matching stamp makes later builds
// skip that step. A short write counts as failure.
bool writeEngineStamp(const EngineObject &engineObject)
{
    QFile stamp(engineObject.object + QStringLiteral(".stamp"));
    return stamp.open(QIODevice::WriteOnly | QIODevice::Truncate)
           && stamp.write(engineObject.stamp) == engineObject.stamp.size();
}
