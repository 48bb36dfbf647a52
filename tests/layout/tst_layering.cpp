// Includes point down: a folder's sources include headers of their own folder or of folders
// below it, a Core folder never a GUI one, and narvoc only Core folders. Benchmarks (bench/) may
// measure any folder, the GUI ones included.

#include <QDir>
#include "TestFiles.h"
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

namespace {

QStringList split(const char *list) { return QString::fromLatin1(list).split(QLatin1Char(','), Qt::SkipEmptyParts); }

// Every quoted include of the sources directly inside one folder (subfolders hold data, such as
// the runtime of generated programs, and are not part of the folder's library).
struct Include
{
    QString file;
    int line;
    QString header;
};

QList<Include> includesOf(const QDir &folder)
{
    static const QRegularExpression includeLine(QStringLiteral("^\\s*#\\s*include\\s+\"([^\"]+)\""));
    QList<Include> includes;
    const QStringList files = folder.entryList({QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files, QDir::Name);
    for (const QString &name : files) {
        QFile file(folder.filePath(name));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
        for (int i = 0; i < lines.size(); ++i) {
            const QRegularExpressionMatch match = includeLine.match(lines.at(i));
            if (match.hasMatch())
                includes.append({name, i + 1, match.captured(1)});
        }
    }
    return includes;
}

// The layering problems of a source tree. layers: the library folders bottom to top, with the
// index of the first GUI folder; tools: folders that may include Core folders only.
QStringList layeringProblems(const QString &root, const QStringList &layers, int firstGui, const QStringList &tools)
{
    QStringList problems;
    // Header file name to the folder holding it. Includes name headers without their folder, so a
    // name must be unique across folders.
    QHash<QString, int> headerFolder;
    for (int i = 0; i < layers.size(); ++i) {
        const QStringList headers = QDir(root + QLatin1Char('/') + layers.at(i)).entryList({QStringLiteral("*.h")}, QDir::Files);
        for (const QString &header : headers) {
            if (headerFolder.contains(header))
                problems << QStringLiteral("%1 is in both %2/ and %3/").arg(header, layers.at(headerFolder.value(header)), layers.at(i));
            else
                headerFolder.insert(header, i);
        }
    }
    const auto check = [&](const QString &folder, int maxLayer) {
        for (const Include &include : includesOf(QDir(root + QLatin1Char('/') + folder))) {
            const QString name = include.header.section(QLatin1Char('/'), -1);
            const int target = headerFolder.value(name, -1);
            if (target > maxLayer)
                problems << QStringLiteral("%1/%2:%3 includes %4 of %5/")
                                .arg(folder, include.file)
                                .arg(include.line)
                                .arg(include.header, layers.at(target));
        }
    };
    for (int i = 0; i < layers.size(); ++i)
        check(layers.at(i), i);
    for (const QString &tool : tools)
        check(tool, firstGui - 1);
    return problems;
}


} // namespace

class TestLayering : public QObject
{
    Q_OBJECT

private slots:
    void sourceTreeIncludesPointDown()
    {
        const QStringList core = split(CORE_FOLDERS);
        const QStringList layers = core + split(GUI_FOLDERS);
        const QStringList problems = layeringProblems(QStringLiteral(SOURCE_DIR), layers, core.size(),
                                                      {QStringLiteral("narvoc")});
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
        // The tree must be the one the rules speak of, or the check above proves nothing.
        QVERIFY(!includesOf(QDir(QStringLiteral(SOURCE_DIR "/codegen"))).isEmpty());
    }

    // The checker itself, on a small tree with one fault of each kind.
    void upwardIncludesAreReported()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString root = dir.path();
        TestFiles::write(root + "/low/Low.h", "#pragma once\n");
        TestFiles::write(root + "/low/Low.cpp", "#include \"Low.h\"\n#include \"High.h\"\n");
        TestFiles::write(root + "/high/High.h", "#pragma once\n#include \"Low.h\"\n#include \"Window.h\"\n");
        TestFiles::write(root + "/gui/Window.h", "#pragma once\n#include \"../high/High.h\"\n");
        TestFiles::write(root + "/gui/Low.h", "#pragma once\n");
        TestFiles::write(root + "/tool/main.cpp", "#include \"High.h\"\n  #  include \"Window.h\"\n");
        const QStringList problems = layeringProblems(root, {"low", "high", "gui"}, 2, {"tool"});
        QCOMPARE(problems, QStringList({"Low.h is in both low/ and gui/",
                                        "low/Low.cpp:2 includes High.h of high/",
                                        "high/High.h:3 includes Window.h of gui/",
                                        "tool/main.cpp:2 includes Window.h of gui/"}));
    }
};

QTEST_GUILESS_MAIN(TestLayering)
#include "tst_layering.moc"
