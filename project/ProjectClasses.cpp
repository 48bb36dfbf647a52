/*
 * Runs the parser's class pre-scan over the project's files, gathering all classes in one
 * registry, and returns their names without those of the library.
 */
#include "ProjectClasses.h"

#include "Lexer.h"
#include "Parser.h"
#include "ProjectFiles.h"

namespace NQ {

QStringList projectClassNames(const QString &projectPath)
{
    Parser parser;
    for (const ProjectFile &file : classScanFiles(projectPath)) {
        Lexer lexer;
        lexer.setSource(file.text);
        parser.preScanClasses(lexer.tokenList());
    }
    QStringList names;
    const ClassRegistry::Map &library = ClassRegistry::libraryClasses();
    for (auto it = parser.classRegistry().classes().cbegin(); it != parser.classRegistry().classes().cend(); ++it) {
        // A project class with a library class's name is left out too.
        if (!library.contains(it.key()))
            names.append(it.key());
    }
    return names;
}

} // namespace NQ
