#pragma once

#include "Lexer.h"
#include "Parser.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>

Q_DECLARE_METATYPE(Lexer::Token)

// Lexes and parses for a build. It lives on the compile thread, and the build reaches it by
// invoking its slots by name with a direct connection. One lexer and one parser serve every build.
class ParseHelper : public QObject
{
    Q_OBJECT

public:
    ParseHelper();
    ~ParseHelper() override;

    void setProjectPath(const QString &path) { projectPath = path; }
    void setChineseErrors(bool chinese)
    {
        if (parser)
            parser->setChineseErrors(chinese);
    }

    // Registers the meta-types that invocations by name of these slots use.
    static void registerMetaTypes();
    // The messages of getParserErrors() as records, each with the line it names.
    DiagnosticList parserDiagnostics() const;

public slots:
    // The caller owns the returned Program node; null without a lexer or parser.
    Parser::ASTNode *parseSource(const QString &sourceCode);
    Parser::ASTNode *parseTokens(const QList<Lexer::Token> &tokens);
    // The lexer's problems with the last source (an unclosed comment or string), then the
    // parser's messages.
    QStringList getParserErrors();
    ClassRegistryMap getClassRegistry();
    QMap<QString, QString> getVarTypes();
    // Rebuilds the user classes from the project's class-scan files (NQ::classScanFiles), so that
    // a class removed from the project is no longer a class; the library classes stay.
    void preScanNppDir(const QString &projectPath);

private:
    // Class-scans the texts that preScanNppDir left for later, but those that parsedNext begins
    // with.
    void scanPendingClasses(const QString &parsedNext);

    Lexer *lexer = nullptr;
    Parser *parser = nullptr;
    QString projectPath;
    DiagnosticList lexerProblems;
    QStringList pendingClassTexts;
};
