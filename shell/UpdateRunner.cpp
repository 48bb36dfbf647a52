#include "UpdateRunner.h"

#include <cstdio>

int runApplyUpdateMode(const QString &archive, const QString &installDir, const QString &exePath)
{
    Q_UNUSED(installDir)
    Q_UNUSED(exePath)
    // This build carries no self-update: nothing is unpacked or replaced, and the caller learns
    // that the update did not happen.
    std::fprintf(stderr, "narvodesk: 此版本不含更新程序，未应用更新：%s\n", archive.toLocal8Bit().constData());
    return 1;
}
