#pragma once

#include <QString>

// Which units of a framework-split program must be compiled again, the stamps that throw away a
// precompiled header made under other conditions, and the object cache ".obj_cache" that gives
// back the object of a unit text built before.
struct RebuildInputs
{
    QString outDir;
    bool debug = false;
    bool usePch = false;
    bool frameworkSplit = false;
    bool hasControls = false;
    bool hasDispatch = false;
    QString toolchainKey;   // toolchainRoot, or "VCVARS:" + the environment script
};

struct RebuildDecision
{
    bool framework = false;
    bool controls = false;
    bool dispatch = false;
    bool main = false;
    QString coreHash;
    QString controlsHash;
    QString dispatchHash;
};

namespace MsvcRebuild {

// The cache keeps this many objects of each unit; older ones are removed when it fills.
constexpr int CacheObjectsPerUnit = 8;

RebuildDecision decide(const RebuildInputs &inputs);
// After a successful build: the hash files become the "_built" ones and the unit objects go to
// the cache.
void promoteAll(const QString &outDir);
void fillCache(const RebuildInputs &inputs, const RebuildDecision &decision);

} // namespace MsvcRebuild
