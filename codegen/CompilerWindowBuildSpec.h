#pragma once

#include "DesignComponent.h"

#include <QList>
#include <QMetaType>
#include <QString>

// One window of a build, as the build request carries it to the generator.
struct CompilerWindowBuildSpec
{
    QString windowName;   // the window file's base name
    QString windowFile;   // project-relative; a ".nqwin" ending marks a self-drawn window
    QList<NQ::DesignComponent> components;
    bool isMainWindow = false;
    bool isStartupWindow = false;
};

Q_DECLARE_METATYPE(CompilerWindowBuildSpec)
