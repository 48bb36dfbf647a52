#pragma once

#include <QMap>
#include <QSet>
#include <QString>

// The two fixed tables of the class-method calls, keyed by the Narvo class name. Lookups are exact:
// class and method names as written, neither trimmed nor normalised.

// Methods of library classes that count as existing even where the standard library keeps no
// member record of them.
const QMap<QString, QSet<QString>> &knownLibraryMethods();

// Method name to the C++ method of the class's runtime class. The JSON class is listed under both
// of its spellings (设文本 as the class registry writes it, 置文本 as its module does), each pair
// naming the same runtime method.
const QMap<QString, QMap<QString, QString>> &libraryMethodNames();
