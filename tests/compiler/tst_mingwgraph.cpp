// The MinGW build as a graph: a job and the object cache's state go in (mingwgraph/NAME.case),
// the nodes with their states, keys and edges come out (NAME.graph), with the questions the cache
// was asked in their order (the order its entries are taken and locked in).

#include "GoldenCases.h"
#include "MinGWBuildGraph.h"

#include <QtTest>

namespace {

// Reads a case into named word lists, builds a job, a plan and a graph input from them, and drives
// the graph to completion by question and answer. makeMinGWBuildGraph is called again after an
// answer, with the same input and the grown answers, so a graph is rebuilt rather than changed in
// place. The questions are written before the graph in the compared text, so a changed order of
// questions fails a case just as a changed node does.
const QString casesDir = QStringLiteral(CASES_DIR "/mingwgraph");

// "name: word word …" lines; '#' starts a comment line.
QHash<QString, QStringList> readCase(const QString &path)
{
    QHash<QString, QStringList> fields;
    for (const QString &line : GoldenCases::readUtf8(path).split(QLatin1Char('\n'))) {
        // The '#' test is needed beside the colon test, because a comment line may hold a colon
        // and would otherwise become a field.
        const int colon = line.indexOf(QLatin1Char(':'));
        if (line.startsWith(QLatin1Char('#')) || colon < 0)
            continue;
        // "units: a.cpp b.cpp" gives the key "units" with two words, and "refused:" gives a key
        // with no words, which is enough for the flags tested with contains(). A name given twice
        // keeps its last line, since insert() replaces.
        fields.insert(line.left(colon).trimmed(), line.mid(colon + 1).split(QLatin1Char(' '), Qt::SkipEmptyParts));
    }
    return fields;
}

// These words are part of the golden text, so renaming one changes the expected graphs that hold
// it.
const char *questionName(MinGWCacheQuestion::Kind kind)
{
    switch (kind) {
    case MinGWCacheQuestion::Resource: return "take-resource";
    case MinGWCacheQuestion::Object: return "take";
    case MinGWCacheQuestion::ClaimObject: return "lock";
    case MinGWCacheQuestion::Header: return "take-header";
    case MinGWCacheQuestion::Sighting: return "asked-before";
    case MinGWCacheQuestion::ClaimHeader: return "lock-header";
    case MinGWCacheQuestion::RuntimeParts: return "runtime-parts";
    case MinGWCacheQuestion::None: break;
    }
    return "";
}

// The graph of a case, its questions answered from the case's cache: an entry is there when the
// user's cache holds it, or the prepared set does and is not refused; a lock claimed finds the
// entry made when another build made it meanwhile.
QString graphOf(const QHash<QString, QStringList> &fields)
{
    const QString folder = QStringLiteral("/b/");
    ToolchainJob job;
    job.buildFolder = QStringLiteral("/b");
    job.mainSourcePath = folder + QStringLiteral("main.cpp");
    job.executablePath = folder + QStringLiteral("program.exe");
    job.platform = QStringLiteral("x64");
    // Without the field the build is a release one; a "configuration:" line must carry a word, as
    // constFirst() needs a list that is not empty.
    job.configuration = fields.value(QStringLiteral("configuration"), {QStringLiteral("release")}).constFirst();
    const auto paths = [&](const QString &field) {
        QStringList list;
        for (const QString &name : fields.value(field))
            list << folder + name;
        return list;
    };
    job.units = paths(QStringLiteral("units"));
    job.linkOnceUnits = paths(QStringLiteral("link-once"));
    // value(0) gives an empty string when the field is absent, which is how the job says that it
    // has no such header.
    job.precompiledHeader = paths(QStringLiteral("precompiled")).value(0);
    job.frameworkHeader = paths(QStringLiteral("framework")).value(0);
    job.frameworkHeaderUnits = paths(QStringLiteral("framework-units"));
    job.leanFrameworkHeader = paths(QStringLiteral("lean")).value(0);
    job.leanHeaderUnits = paths(QStringLiteral("lean-units"));
    const QString script = fields.contains(QStringLiteral("resource")) ? folder + QStringLiteral("app_resource.rc") : QString();

    MinGWGraphInput input;
    input.job = job;
    input.plan = makeMinGWBuildPlan(job, QStringLiteral("/t/g++"), QStringLiteral("/t/windres"), job.buildFolder, script, {});
    input.cacheFolder = QStringLiteral("/c");
    input.partSuffix = QStringLiteral(".part-t");
    input.fullHeaderUnits = fields.value(QStringLiteral("full-header-units"));
    // Keys are made from file names, so "/b/main.cpp" gets "k-main.cpp". Headers and script that
    // the case lacks are empty paths and get no key.
    for (const QString &path : job.units + QStringList{job.precompiledHeader, job.frameworkHeader, job.leanFrameworkHeader, script}) {
        if (!path.isEmpty())
            input.keys.insert(path, QStringLiteral("k-") + QFileInfo(path).fileName());
    }
    const bool refused = fields.contains(QStringLiteral("refused"));
    const auto there = [&](const QString &name) {
        return fields.value(QStringLiteral("cache")).contains(name)
            || (!refused && fields.value(QStringLiteral("prepared")).contains(name));
    };
    const auto header = [](bool held) { return held ? MinGWHeaderAnswer::Placed : MinGWHeaderAnswer::Missing; };
    MinGWCacheAnswers answers;
    QStringList asked;
    MinGWBuildGraph graph = makeMinGWBuildGraph(input, answers);
    // The limit of 100 rounds ends the test even if the answers never complete the graph.
    for (int round = 0; !graph.complete() && round < 100; ++round) {
        // This refers into the graph that the end of the round assigns anew, so it must not be
        // used after that assignment.
        const MinGWCacheQuestion &question = graph.question;
        // Cuts the two characters of "k-", so "k-a.cpp" is looked up in the case as "a.cpp". A
        // question without a key gives an empty name and is logged by its word alone.
        const QString name = question.key.mid(2);
        asked << QLatin1String(questionName(question.kind)) + (name.isEmpty() ? QString() : QLatin1Char(' ') + name);
        const bool madeByOther = fields.value(QStringLiteral("made-by-other")).contains(name);
        switch (question.kind) {
        case MinGWCacheQuestion::Resource: answers.resource = there(name) ? 1 : 0; break;
        case MinGWCacheQuestion::Object: answers.objects.insert(question.key, there(name)); break;
        case MinGWCacheQuestion::ClaimObject: answers.claimedObjects.insert(question.key, madeByOther); break;
        case MinGWCacheQuestion::Header: answers.headers.insert(question.key, header(there(name))); break;
        case MinGWCacheQuestion::Sighting:
            answers.sightings.insert(question.key, fields.value(QStringLiteral("asked-before")).contains(name));
            break;
        case MinGWCacheQuestion::ClaimHeader: answers.claimedHeaders.insert(question.key, header(madeByOther)); break;
        case MinGWCacheQuestion::RuntimeParts:
            answers.runtimeParts = fields.value(QStringLiteral("runtime-parts"), {QStringLiteral("0")}).constFirst().toInt();
            break;
        case MinGWCacheQuestion::None: break;
        }
        graph = makeMinGWBuildGraph(input, answers);
    }
    return QStringLiteral("asked:\n") + asked.join(QLatin1Char('\n')) + QStringLiteral("\ngraph:\n")
        + describeMinGWBuildGraph(graph);
}

} // namespace

class TestMinGWGraph : public QObject
{
    Q_OBJECT

private slots:
    void graphs_data() { GoldenCases::addRows(casesDir, QStringLiteral("case"), QStringLiteral("graph")); }

    void graphs()
    {
        QFETCH(QString, input);
        QFETCH(QString, expected);
        COMPARE_GOLDEN(graphOf(readCase(input)), expected);
    }
};

QTEST_GUILESS_MAIN(TestMinGWGraph)
#include "tst_mingwgraph.moc"
