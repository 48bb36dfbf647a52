#pragma once

#include "MinGWBuildPlan.h"
#include "ToolchainDriver.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVector>

#include <vector>

// The split build of a MinGW job as a graph, decided before any tool runs: which nodes it has
// (the resource, the JavaScript engine's objects, the precompiled headers, the units, the parts
// of the runtime's optimization, the link), the edges between them, and for each its cache key
// and whether its entry is taken from the object cache, claimed (missing: the build holds its
// lock and makes it) or made (no entry of the cache, or one made without a lock). The one-file
// build is the same graph with one compile that links.
//
// makeMinGWBuildGraph is a pure function of the job and what the cache answered. What it has not
// been told yet it asks as the graph's question, in the order the build asks the cache (the
// resource, the objects in the order of the units, the objects' locks in the order of their keys,
// then each header: taken, asked for before, its lock); the caller answers it and calls again.
// Tests answer from a table; the driver answers from its object cache.

enum class MinGWNodeKind { Resource, Engine, Header, Unit, RuntimePart, Link };
enum class MinGWEntryState { Taken, Claimed, Made };

struct MinGWNode
{
    MinGWNodeKind kind = MinGWNodeKind::Unit;
    MinGWEntryState state = MinGWEntryState::Made;
    QString name;         // for people: the file it is about, with its role in a unit's chain
    QString source;       // the unit or header it compiles
    QString key;          // its cache key; empty when it has no entry
    QString entry;        // the cache's file it is taken from or made into
    BuildStep step;       // what it runs; no program when nothing runs (taken)
    // Edges: the nodes it waits for, each of which must succeed (a failure skips it with that
    // failure's code), and the one making the header it reads, whose failure it outlives.
    QVector<int> after;
    int header = -1;
    QString forced;       // that header, forced ahead (-include) once made
    // A gate runs only when every node before it finished and the build so far succeeded: the
    // link, and a unit's compile as a whole after its parts failed.
    bool gate = false;
    // What the nodes said is reported stage by stage, in node order, once every node of a stage
    // and of the stages before it finished (-1: the stage of the compiles). A gate waits for
    // every node of the stages before its own and for those before it in its own.
    int stage = -1;
    QString removedFirst;  // a file removed before it starts (the program it writes)
    QString part;         // the file the tool writes, stored as entry when it succeeds
    QString compiled;     // a header's compiled form beside it, linked to the entry
    QString assembly;     // the assembly it writes, made link-once when it succeeds
    QStringList optionalInputs;  // arguments left out when no such file is there at its start
    // A unit read against the lean header (its file name): when that fails, it runs once more
    // against retryForced, made by retryHeader.
    QString leanUnit;
    QString retryForced;
    int retryHeader = -1;
    // In the chain of a unit compiled in parts, the index of the chain's last node: what the node
    // says is the build's only when that succeeded, and its failure is not the build's.
    int chainEnd = -1;
    // A unit compiled whole when its chain (front, end) failed after the front: it runs only then.
    int wholeAfterFront = -1;
    int wholeAfterEnd = -1;
    int engine = -1;      // the plan's engine object it compiles
    QStringList linkObjects;  // the link's inputs
};

// One thing the graph needs to know of the cache.
struct MinGWCacheQuestion
{
    enum Kind { None, Resource, Object, ClaimObject, Header, Sighting, ClaimHeader, RuntimeParts };
    Kind kind = None;
    QString key;
    QString entry;        // the cache's file of the key
    QString file;         // a header: the header it is the compiled form of
};

// A precompiled header asked for: missing, taken and linked beside its header, or taken but not
// placed there (it then serves nothing).
enum class MinGWHeaderAnswer { Missing, Placed, Unplaced };

// What the cache answered, by key.
struct MinGWCacheAnswers
{
    int resource = -1;                        // -1 not asked, 0 missing, 1 taken (and copied)
    QHash<QString, bool> objects;             // taken
    QHash<QString, bool> claimedObjects;      // taken once its lock was held (another build made it)
    QHash<QString, MinGWHeaderAnswer> headers;
    QHash<QString, bool> sightings;           // a build asked for the header before
    QHash<QString, MinGWHeaderAnswer> claimedHeaders;
    int runtimeParts = -1;                    // parts of a link-once unit's optimization; 0 whole
};

struct MinGWGraphInput
{
    ToolchainJob job;
    MinGWBuildPlan plan;
    QString cacheFolder;
    QString partSuffix;                       // of the files a tool writes an entry to
    QStringList libraries;                    // linked after the default ones
    QHash<QString, QString> keys;             // each unit's, header's and the resource script's key
    QStringList fullHeaderUnits;              // units that did not compile against the lean header
    int headerAtOnceUnits = 3;
};

struct MinGWBuildGraph
{
    std::vector<MinGWNode> nodes;
    MinGWCacheQuestion question;              // what it must know before it is whole
    // For what the build learns after its run: the node making the lean header, the units that
    // read it, and whether the framework header is there for them.
    int leanHeaderMaker = -1;
    QStringList leanUnits;
    bool fullHeaderServed = false;
    int compileStage = 0;
    QStringList fullHeaderUnits;              // as the input named them
    QString fullHeaderKey;
    QStringList chainWork;                    // the start of the names of each chain's files between
    QStringList cachedObjects;                // the cache's objects the link reads, in its order

    bool complete() const { return question.kind == MinGWCacheQuestion::None; }
};

// The key flags of the job's compiles: what makes an object the compiler's for the platform.
QStringList minGWKeyFlags(const ToolchainJob &job, const QString &compiler, bool linkOnce);
// The flags of a link-once unit's compiles.
QStringList minGWLinkOnceFlags(const ToolchainJob &job);
// The keys of the job's units and headers (reads them and the headers they include).
QHash<QString, QString> minGWEntryKeys(const ToolchainJob &job, const QString &compiler);

// The nodes a gate waits for: every one of the stages before its own, and those before it in its own.
std::vector<size_t> minGWGateWaits(const std::vector<MinGWNode> &nodes, size_t gate);

MinGWBuildGraph makeMinGWBuildGraph(const MinGWGraphInput &input, const MinGWCacheAnswers &answers);

// The graph as text, one node a line: index, kind, name, state, key, edges and what it runs.
QString describeMinGWBuildGraph(const MinGWBuildGraph &graph);
