// The library classes as the parser's class registry knows them and as the module command files
// document them. The two are kept apart on purpose (the registry decides what a program may
// write, the command files what the help shows); every member only one of them has is listed,
// with the reason, in class_differences.tsv, so a new difference is a decision, not an accident.

#include "ClassRegistry.h"
#include "StdlibLoader.h"

#include <QFile>
#include <QtTest>

namespace {

// "class\tmember\twhere" for one member, where is "registry" or "module".
QString differenceKey(const QString &className, const QString &member, const char *where)
{
    return className + QLatin1Char('\t') + member + QLatin1Char('\t') + QLatin1String(where);
}

QStringList listedDifferences()
{
    QFile file(QStringLiteral(CASES_DIR "/class_differences.tsv"));
    if (!file.open(QIODevice::ReadOnly))
        return {QStringLiteral("cannot read class_differences.tsv")};
    QStringList keys;
    for (const QString &line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const QStringList fields = line.split(QLatin1Char('\t'));
        keys << (fields.size() == 4 ? fields.mid(0, 3).join(QLatin1Char('\t')) : QStringLiteral("bad row: ") + line);
    }
    keys.sort();
    return keys;
}

} // namespace

class TestClassAgreement : public QObject
{
    Q_OBJECT

private slots:
    void registryAndModulesDifferOnlyWhereListed()
    {
        StdlibLoader loader;
        QVERIFY(loader.loadBuiltinModules().ok());
        const ClassRegistryMap registry = ClassRegistry::libraryClasses();

        QStringList moduleClasses;
        for (const StdlibCommandInfo &command : loader.classCommands()) {
            moduleClasses << command.name;
            QVERIFY2(registry.contains(command.name), qPrintable(command.name));
            QCOMPARE(command.cppClass, registry.value(command.name).cppClass);
        }
        moduleClasses.sort();
        QCOMPARE(moduleClasses, registry.keys());

        QStringList differences;
        for (const ClassRegistry::ClassInfo &info : registry) {
            QMap<QString, QString> documented; // member to "method" or "property"
            for (const StdlibCommandInfo &command : loader.classMembers(info.name))
                documented.insert(command.name.section(QLatin1Char('.'), 1), command.type);
            const auto compareKind = [&](const QMap<QString, ClassRegistry::MemberInfo> &members, const char *kind) {
                for (const ClassRegistry::MemberInfo &member : members) {
                    if (!documented.contains(member.name))
                        differences << differenceKey(info.name, member.name, "registry");
                    else
                        QVERIFY2(documented.value(member.name) == QLatin1String(kind),
                                 qPrintable(info.name + QLatin1Char('.') + member.name));
                }
            };
            compareKind(info.methods, "method");
            compareKind(info.properties, "property");
            for (auto it = documented.constBegin(); it != documented.constEnd(); ++it) {
                if (!info.methods.contains(it.key()) && !info.properties.contains(it.key()))
                    differences << differenceKey(info.name, it.key(), "module");
            }
        }
        const QStringList listed = listedDifferences();
        QStringList report;
        for (const QString &key : differences) {
            if (!listed.contains(key))
                report << QStringLiteral("not listed: ") + key;
        }
        for (const QString &key : listed) {
            if (!differences.contains(key))
                report << QStringLiteral("listed but no difference: ") + key;
        }
        QVERIFY2(report.isEmpty(), qPrintable(report.join(QLatin1Char('\n'))));
    }
};

QTEST_GUILESS_MAIN(TestClassAgreement)
#include "tst_classagreement.moc"
