#include "MinGWBuildGraph.h"

#include "ObjectCache.h"

#include <QFileInfo>
#include <QSet>

#include <algorithm>

namespace {

// The header a unit reads first: none ("pch.h" as it stands), the framework header or the lean
// one; as the headers' indexes.
enum Head { Pch = 0, Full = 1, Lean = 2 };

struct Unit
{
    QString path;
    QString key;
    QString object;   // empty for the one-file compile
    int head = Pch;   // the header it reads forced ahead, when that is there or made
    bool linkOnce = false;  // compiled to assembly, made link-once, then assembled
    bool taken = false;
};

QString fileName(const QString &path)
{
    return QFileInfo(path).fileName();
}

class GraphMaker
{
public:
    GraphMaker(const MinGWGraphInput &input, const MinGWCacheAnswers &answers)
        : in(input), job(input.job), plan(input.plan), answers(answers),
          headers{input.job.precompiledHeader, input.job.frameworkHeader, input.job.leanFrameworkHeader}
    {
    }

    MinGWBuildGraph make();

private:
    // Whether table answers key; when not, the graph asks it.
    template <typename T>
    bool known(const QHash<QString, T> &table, MinGWCacheQuestion::Kind kind, const QString &key, const QString &entry,
               T *answer)
    {
        const auto found = table.constFind(key);
        if (found != table.constEnd()) {
            *answer = found.value();
            return true;
        }
        graph.question = {kind, key, entry, QString()};
        return false;
    }
    QString objectPath(const QString &key) const { return in.cacheFolder + QLatin1Char('/') + key + QStringLiteral(".o"); }
    QString headerPath(const QString &key) const { return in.cacheFolder + QLatin1Char('/') + key + QStringLiteral(".gch"); }
    int add(MinGWNode node)
    {
        if (node.stage < 0)
            node.stage = compileStage;
        graph.nodes.push_back(std::move(node));
        return int(graph.nodes.size()) - 1;
    }
    void addResource();
    void addEngines();
    bool takeObjects();
    bool served(int head) const { return head != Pch && (ready[head] || maker[head] >= 0); }
    bool fallsTo(const Unit &unit, int h) const;
    int reads(const Unit &unit) const;
    bool decideHeader(int h);
    bool addUnit(const Unit &unit);
    void addChain(const Unit &unit, MinGWNode front);
    void addWholeCompile(const Unit &unit, int front, int end);
    void addLink();

    const MinGWGraphInput &in;
    const ToolchainJob &job;
    const MinGWBuildPlan &plan;
    const MinGWCacheAnswers &answers;
    const QStringList headers;
    MinGWBuildGraph graph;
    bool resourceTaken = false;
    int sequential = -1;   // the node the next of the one-file build's steps, or the compiles, wait for
    int compileStage = 0;
    QList<Unit> units;     // every unit, in the order of the job
    QList<Unit> toCompile;
    bool ready[3] = {false, false, false};
    int maker[3] = {-1, -1, -1};
    struct Chain
    {
        Unit unit;
        int front;
        int end;
    };
    QList<Chain> chains;
};

MinGWBuildGraph GraphMaker::make()
{
    if (!plan.resourceScript.isEmpty()) {
        if (answers.resource < 0) {
            const QString key = in.keys.value(plan.resourceScript);
            graph.question = {MinGWCacheQuestion::Resource, key, objectPath(key), plan.resourceScript};
            return graph;
        }
        resourceTaken = answers.resource == 1;
    }
    const bool split = !job.units.isEmpty();
    // The one-file build's compile links the resource, and so waits for it; a split build
    // compiles it beside its units, which do not read it: only the link waits for both.
    if (!split && !plan.resourceScript.isEmpty())
        addResource();
    addEngines();
    if (!takeObjects())
        return graph;
    for (const int h : {Lean, Full, Pch}) {
        if (!headers.at(h).isEmpty() && !decideHeader(h))
            return graph;
    }
    for (const Unit &unit : qAsConst(toCompile)) {
        if (!addUnit(unit))
            return graph;
    }
    for (const Chain &chain : qAsConst(chains))
        addWholeCompile(chain.unit, chain.front, chain.end);
    if (split && !plan.resourceScript.isEmpty())
        addResource();
    if (split)
        addLink();
    graph.compileStage = compileStage;
    graph.fullHeaderUnits = in.fullHeaderUnits;
    graph.fullHeaderKey = in.keys.value(job.frameworkHeader);
    graph.leanHeaderMaker = maker[Lean];
    graph.fullHeaderServed = served(Full);
    for (const Unit &unit : qAsConst(toCompile)) {
        if (unit.head == Lean)
            graph.leanUnits << fileName(unit.path);
    }
    return graph;
}

void GraphMaker::addResource()
{
    MinGWNode node;
    node.kind = MinGWNodeKind::Resource;
    node.name = fileName(plan.resourceScript);
    node.key = in.keys.value(plan.resourceScript);
    node.entry = objectPath(node.key);
    node.state = resourceTaken ? MinGWEntryState::Taken : MinGWEntryState::Made;
    node.stage = job.units.isEmpty() ? compileStage++ : -1;
    if (!resourceTaken)
        node.step = plan.resourceStep;
    if (!job.units.isEmpty() && sequential >= 0)
        node.after << sequential;
    const int index = add(node);
    if (job.units.isEmpty() && !resourceTaken)
        sequential = index;
}

// The engine's objects are compiled one after another before the program's own compiles.
void GraphMaker::addEngines()
{
    for (int i = 0; i < plan.engineObjects.size(); ++i) {
        const EngineObject &engine = plan.engineObjects.at(i);
        MinGWNode node;
        node.kind = MinGWNodeKind::Engine;
        node.name = fileName(engine.object);
        node.engine = i;
        node.stage = compileStage++;
        node.state = engine.current ? MinGWEntryState::Taken : MinGWEntryState::Made;
        if (!engine.current) {
            node.step = engine.step;
            if (sequential >= 0)
                node.after << sequential;
        }
        const int index = add(node);
        if (!engine.current)
            sequential = index;
    }
}

// What another build is making (the runtime's object, when two first builds start together) is
// waited for and then taken, never made twice; what this build makes stays locked until it is in
// the cache. Locked in the order of the keys, so two builds never wait for each other.
bool GraphMaker::takeObjects()
{
    for (const QString &path : job.units) {
        Unit unit;
        unit.path = path;
        unit.linkOnce = job.linkOnceUnits.contains(path);
        unit.key = in.keys.value(path);
        unit.object = objectPath(unit.key);
        if (!known(answers.objects, MinGWCacheQuestion::Object, unit.key, unit.object, &unit.taken))
            return false;
        units << unit;
    }
    QList<int> missing;
    for (int i = 0; i < units.size(); ++i) {
        if (!units.at(i).taken)
            missing << i;
    }
    std::sort(missing.begin(), missing.end(), [&](int a, int b) { return units.at(a).key < units.at(b).key; });
    QSet<QString> claimed;
    for (const int i : qAsConst(missing)) {
        Unit &unit = units[i];
        if (claimed.contains(unit.key))
            continue;
        claimed.insert(unit.key);
        if (!known(answers.claimedObjects, MinGWCacheQuestion::ClaimObject, unit.key, unit.object, &unit.taken))
            return false;
    }
    for (Unit unit : qAsConst(units)) {
        if (unit.taken) {
            MinGWNode node;
            node.name = fileName(unit.path);
            node.key = unit.key;
            node.entry = unit.object;
            node.state = MinGWEntryState::Taken;
            add(node);
            continue;
        }
        if (!job.frameworkHeader.isEmpty() && job.frameworkHeaderUnits.contains(unit.path)) {
            const bool lean = !job.leanFrameworkHeader.isEmpty() && job.leanHeaderUnits.contains(unit.path);
            unit.head = lean && !in.fullHeaderUnits.contains(fileName(unit.path)) ? Lean : Full;
        }
        toCompile << unit;
    }
    if (job.units.isEmpty()) {
        Unit whole;
        whole.path = job.mainSourcePath;
        toCompile << whole;
    }
    return true;
}

// A unit whose header is not there falls back to the next: the lean header to the framework
// header, that to "pch.h". Whether it reaches header h, once the headers before h are decided.
bool GraphMaker::fallsTo(const Unit &unit, int h) const
{
    for (int head = unit.head;; head = head == Lean ? Full : Pch) {
        if (head == h)
            return true;
        if (head == Pch || served(head))
            return false;
    }
}

int GraphMaker::reads(const Unit &unit) const
{
    int head = unit.head;
    while (head != Pch && !served(head))
        head = head == Lean ? Full : Pch;
    return head;
}

// A header in the cache is taken (and linked beside its header); one that is not is precompiled
// ahead of the units that include it once a second build needs it for a unit to compile, or at
// once for headerAtOnceUnits units; until then, or when that fails, the units read it as text. A
// header no unit reads is not taken: taking one from the prepared set checks all of its hundreds
// of megabytes, and a lean unit that fails reads the headers as text instead.
bool GraphMaker::decideHeader(int h)
{
    const QString &header = headers.at(h);
    int needed = 0;
    for (const Unit &unit : qAsConst(toCompile))
        needed += fallsTo(unit, h) ? 1 : 0;
    const QString key = in.keys.value(header);
    const QString cached = headerPath(key);
    MinGWHeaderAnswer held = MinGWHeaderAnswer::Missing;
    if (needed > 0 && !known(answers.headers, MinGWCacheQuestion::Header, key, cached, &held)) {
        graph.question.file = header;
        return false;
    }
    bool make = false;
    if (held == MinGWHeaderAnswer::Missing) {
        bool sighted = false;
        if (needed > 0 && !known(answers.sightings, MinGWCacheQuestion::Sighting, key, cached, &sighted))
            return false;
        make = sighted || needed >= in.headerAtOnceUnits;
    }
    // A header another build is precompiling is waited for, as an object is.
    if (make && !known(answers.claimedHeaders, MinGWCacheQuestion::ClaimHeader, key, cached, &held)) {
        graph.question.file = header;
        return false;
    }
    if (held == MinGWHeaderAnswer::Missing && !make)
        return true;
    MinGWNode node;
    node.kind = MinGWNodeKind::Header;
    node.name = fileName(header);
    node.key = key;
    node.entry = cached;
    if (held != MinGWHeaderAnswer::Missing) {
        node.state = MinGWEntryState::Taken;
        ready[h] = held == MinGWHeaderAnswer::Placed;
        add(node);
        return true;
    }
    node.state = MinGWEntryState::Claimed;
    node.part = cached + in.partSuffix;
    node.compiled = header + QStringLiteral(".gch");
    node.step = minGWHeaderStep(plan.compiler, minGWCompileFlags(job), header, node.part);
    if (sequential >= 0)
        node.after << sequential;
    maker[h] = add(node);
    return true;
}

bool GraphMaker::addUnit(const Unit &unit)
{
    MinGWNode node;
    node.name = fileName(unit.path);
    node.key = unit.key;
    node.state = MinGWEntryState::Claimed;
    const int head = reads(unit);
    node.header = maker[head];
    if (head != Pch)
        node.forced = headers.at(head);
    if (sequential >= 0)
        node.after << sequential;
    if (unit.object.isEmpty()) {
        node.key.clear();
        node.state = MinGWEntryState::Made;
        node.step = plan.compileStep;
        node.removedFirst = plan.outputPath;
        add(node);
        return true;
    }
    if (unit.linkOnce) {
        if (answers.runtimeParts < 0) {
            graph.question = {MinGWCacheQuestion::RuntimeParts, QString(), QString(), QString()};
            return false;
        }
        if (answers.runtimeParts > 0) {
            addChain(unit, node);
            return true;
        }
        // Compiled to assembly, made link-once and assembled into the entry.
        node.state = MinGWEntryState::Made;
        node.key.clear();
        node.assembly = unit.object + in.partSuffix + QStringLiteral(".s");
        node.step = minGWUnitStep(plan.compiler, minGWLinkOnceFlags(job), unit.path, node.assembly, true);
        const int compile = add(node);
        MinGWNode assemble;
        assemble.name = node.name + QStringLiteral(" assembled");
        assemble.key = unit.key;
        assemble.state = MinGWEntryState::Claimed;
        assemble.entry = unit.object;
        assemble.part = unit.object + in.partSuffix;
        assemble.step = minGWAssembleStep(plan.compiler, unit.path, node.assembly, assemble.part);
        assemble.after << compile;
        add(assemble);
        return true;
    }
    node.entry = unit.object;
    node.part = unit.object + in.partSuffix;
    node.step = minGWUnitStep(plan.compiler, minGWCompileFlags(job), unit.path, node.part);
    if (head == Lean) {
        node.leanUnit = node.name;
        if (served(Full)) {
            node.retryForced = job.frameworkHeader;
            node.retryHeader = maker[Full];
        } else {
            node.retryHeader = maker[Pch];
        }
    }
    add(node);
    return true;
}

// The runtime's optimization on several processors (minGWSummaryStep): its front end, the
// whole-program pass, each part compiled to assembly and assembled, and the parts joined into the
// unit's object.
void GraphMaker::addChain(const Unit &unit, MinGWNode front)
{
    const int parts = answers.runtimeParts;
    const QStringList flags = minGWLinkOnceFlags(job);
    const int first = int(graph.nodes.size());
    const int end = first + 2 + 2 * parts;
    const QString work = unit.object + in.partSuffix + QStringLiteral("-chain");
    const QString summary = work + QStringLiteral(".lto.o");
    const QString list = work + QStringLiteral(".parts");
    const QString name = front.name;
    chains << Chain{unit, first, end};
    graph.chainWork << work;
    front.kind = MinGWNodeKind::RuntimePart;
    front.state = MinGWEntryState::Made;
    front.key.clear();
    front.name = name + QStringLiteral(" front end");
    front.step = minGWSummaryStep(plan.compiler, flags, unit.path, summary);
    add(front);
    MinGWNode divide;
    divide.kind = MinGWNodeKind::RuntimePart;
    divide.name = name + QStringLiteral(" divided");
    divide.step = minGWPartitionStep(plan.compiler, flags, unit.path, summary, list, parts);
    divide.after << first;
    divide.chainEnd = end;
    add(divide);
    MinGWNode joined;
    joined.kind = MinGWNodeKind::RuntimePart;
    joined.name = name + QStringLiteral(" joined");
    joined.key = unit.key;
    joined.state = MinGWEntryState::Claimed;
    joined.entry = unit.object;
    joined.part = unit.object + in.partSuffix;
    joined.chainEnd = end;
    QStringList partObjects;
    for (int i = 0; i < parts; ++i) {
        const QString input = list + QString::number(i) + QStringLiteral(".o");
        MinGWNode optimize;
        optimize.kind = MinGWNodeKind::RuntimePart;
        optimize.name = name + QStringLiteral(" part %1").arg(i);
        optimize.assembly = work + QStringLiteral(".%1.s").arg(i);
        optimize.step = minGWPartStep(plan.compiler, flags, unit.path, input, optimize.assembly, i, parts);
        // A unit too small for every part asked for has fewer.
        optimize.optionalInputs = QStringList{input};
        optimize.after << first + 1;
        optimize.chainEnd = end;
        partObjects << work + QStringLiteral(".%1.o").arg(i);
        MinGWNode assemble;
        assemble.kind = MinGWNodeKind::RuntimePart;
        assemble.name = name + QStringLiteral(" part %1 assembled").arg(i);
        assemble.step = minGWAssembleStep(plan.compiler, unit.path, optimize.assembly, partObjects.last());
        assemble.optionalInputs = QStringList{optimize.assembly};
        assemble.after << add(optimize);
        assemble.chainEnd = end;
        joined.after << add(assemble);
    }
    joined.step = minGWJoinStep(plan.compiler, unit.path, partObjects, joined.part);
    joined.optionalInputs = partObjects;
    add(joined);
}

// When a step after the front end fails, the unit is compiled whole once the rest of the build
// succeeded (as it is from then on with this compiler).
void GraphMaker::addWholeCompile(const Unit &unit, int front, int end)
{
    MinGWNode compile;
    compile.name = fileName(unit.path) + QStringLiteral(" whole");
    compile.source = unit.path;
    compile.gate = true;
    compile.stage = compileStage + 1;
    compile.wholeAfterFront = front;
    compile.wholeAfterEnd = end;
    compile.assembly = unit.object + in.partSuffix + QStringLiteral(".s");
    compile.step = minGWUnitStep(plan.compiler, minGWLinkOnceFlags(job), unit.path, compile.assembly, true);
    const int head = reads(unit);
    // Forced ahead only when its compiled form is there by then.
    if (head != Pch)
        compile.forced = headers.at(head);
    MinGWNode assemble = compile;
    assemble.name = compile.name + QStringLiteral(" assembled");
    assemble.forced.clear();
    assemble.assembly.clear();
    assemble.key = unit.key;
    assemble.state = MinGWEntryState::Claimed;
    assemble.entry = unit.object;
    assemble.part = unit.object + in.partSuffix;
    assemble.step = minGWAssembleStep(plan.compiler, unit.path, compile.assembly, assemble.part);
    assemble.after << add(compile);
    add(assemble);
}

// Linked last unit first: MinGW's start-up runs the constructors of the objects in the reverse of
// their link order, and so they run in the order of the program text, as in one file.
void GraphMaker::addLink()
{
    MinGWNode link;
    link.kind = MinGWNodeKind::Link;
    link.name = fileName(job.executablePath);
    link.gate = true;
    link.stage = compileStage + 2;
    link.removedFirst = job.executablePath;
    for (const Unit &unit : qAsConst(units))
        link.linkObjects.prepend(unit.object);
    graph.cachedObjects = link.linkObjects;
    QStringList inputs = link.linkObjects;
    if (!plan.resourceObject.isEmpty())
        inputs << plan.resourceObject;
    link.step = minGWLinkStep(job, plan.compiler, inputs, in.libraries);
    add(link);
}

const char *kindName(MinGWNodeKind kind)
{
    switch (kind) {
    case MinGWNodeKind::Resource: return "resource";
    case MinGWNodeKind::Engine: return "engine";
    case MinGWNodeKind::Header: return "header";
    case MinGWNodeKind::Unit: return "unit";
    case MinGWNodeKind::RuntimePart: return "runtime-part";
    case MinGWNodeKind::Link: return "link";
    }
    return "";
}

const char *stateName(MinGWEntryState state)
{
    switch (state) {
    case MinGWEntryState::Taken: return "taken";
    case MinGWEntryState::Claimed: return "claimed";
    case MinGWEntryState::Made: return "made";
    }
    return "";
}

QString indexes(const QVector<int> &list)
{
    QStringList text;
    for (const int i : list)
        text << QString::number(i);
    return text.join(QLatin1Char(','));
}

} // namespace

QStringList minGWLinkOnceFlags(const ToolchainJob &job)
{
    // A link-once unit (the runtime) is compiled without jump tables: GCC puts a switch's table
    // in the one ".rdata" section that every link keeps, and the table kept the function with it
    // (a control's window procedure, and every library it calls) in programs that never reach it.
    return minGWCompileFlags(job) + QStringList{QStringLiteral("-fno-jump-tables")};
}

QStringList minGWKeyFlags(const ToolchainJob &job, const QString &compiler, bool linkOnce)
{
    // Objects and headers are the compiler's, made for the platform's machine: an x86 build must
    // not link what an x64 build of the same text left. A link-once object is not the object of
    // the same flags and text, nor one made link-once by an older rule.
    if (linkOnce)
        return QStringList{compiler, job.platform} + minGWLinkOnceFlags(job) + QStringList{QStringLiteral(".linkonce-symbols")};
    return QStringList{compiler, job.platform} + minGWCompileFlags(job);
}

QHash<QString, QString> minGWEntryKeys(const ToolchainJob &job, const QString &compiler)
{
    QHash<QString, QString> keys;
    for (const QString &unit : job.units)
        keys.insert(unit, ObjectCache::unitKey(minGWKeyFlags(job, compiler, job.linkOnceUnits.contains(unit)), unit));
    for (const QString &header : {job.precompiledHeader, job.frameworkHeader, job.leanFrameworkHeader}) {
        if (!header.isEmpty())
            keys.insert(header, ObjectCache::unitKey(minGWKeyFlags(job, compiler, false), header));
    }
    return keys;
}

std::vector<size_t> minGWGateWaits(const std::vector<MinGWNode> &nodes, size_t gate)
{
    std::vector<size_t> waits;
    const int stage = nodes[gate].stage;
    for (size_t i = 0; i < nodes.size(); ++i) {
        if (i != gate && (nodes[i].stage < stage || (nodes[i].stage == stage && i < gate)))
            waits.push_back(i);
    }
    return waits;
}

MinGWBuildGraph makeMinGWBuildGraph(const MinGWGraphInput &input, const MinGWCacheAnswers &answers)
{
    return GraphMaker(input, answers).make();
}

QString describeMinGWBuildGraph(const MinGWBuildGraph &graph)
{
    QString text;
    for (size_t i = 0; i < graph.nodes.size(); ++i) {
        const MinGWNode &node = graph.nodes[i];
        QStringList words{QString::number(i), QLatin1String(kindName(node.kind)), node.name, QLatin1String(stateName(node.state))};
        if (!node.key.isEmpty())
            words << QStringLiteral("key=") + node.key;
        if (!node.after.isEmpty())
            words << QStringLiteral("after=") + indexes(node.after);
        if (node.header >= 0)
            words << QStringLiteral("header=%1").arg(node.header);
        if (!node.forced.isEmpty())
            words << QStringLiteral("forced=") + fileName(node.forced);
        if (!node.leanUnit.isEmpty())
            words << QStringLiteral("else=%1@%2")
                         .arg(node.retryForced.isEmpty() ? QStringLiteral("-") : fileName(node.retryForced))
                         .arg(node.retryHeader);
        if (node.chainEnd >= 0)
            words << QStringLiteral("chain-end=%1").arg(node.chainEnd);
        if (node.wholeAfterFront >= 0)
            words << QStringLiteral("when-chain-failed=%1-%2").arg(node.wholeAfterFront).arg(node.wholeAfterEnd);
        if (node.gate) {
            QVector<int> waits;
            for (const size_t wait : minGWGateWaits(graph.nodes, i))
                waits << int(wait);
            words << QStringLiteral("gate=") + indexes(waits);
        }
        words << QStringLiteral("stage=%1").arg(node.stage);
        if (!node.step.program.isEmpty())
            words << QStringLiteral("runs");
        text += words.join(QLatin1Char(' ')) + QLatin1Char('\n');
    }
    return text;
}
