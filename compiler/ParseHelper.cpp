#include "ParseHelper.h"

#include "ProjectFiles.h"

#include <QMetaType>

ParseHelper::ParseHelper()
    : lexer(new Lexer), parser(new Parser)
{
    parser->setChineseErrors(true);
    registerMetaTypes();
}

ParseHelper::~ParseHelper()
{
    delete lexer;
    delete parser;
    lexer = nullptr;
    parser = nullptr;
}

void ParseHelper::registerMetaTypes()
{
    qRegisterMetaType<ClassRegistryMap>("ClassRegistryMap");
    qRegisterMetaType<Parser::ASTNode *>("Parser::ASTNode*");
    qRegisterMetaType<Lexer::Token>("Lexer::Token");
    qRegisterMetaType<QList<Lexer::Token>>("QList<Lexer::Token>");
}

Parser::ASTNode *ParseHelper::parseSource(const QString &sourceCode)
{
    if (!lexer || !parser)
        return nullptr;
    scanPendingClasses(sourceCode);
    lexer->setSource(sourceCode);
    Parser::ASTNode *root = parser->parse(lexer->tokenList());
    lexerProblems = lexer->diagnostics();
    return root;
}

Parser::ASTNode *ParseHelper::parseTokens(const QList<Lexer::Token> &tokens)
{
    if (!parser)
        return nullptr;
    scanPendingClasses(QString());
    lexerProblems.clear();
    return parser->parse(tokens);
}

QStringList ParseHelper::getParserErrors()
{
    return diagnosticTexts(parserDiagnostics());
}

DiagnosticList ParseHelper::parserDiagnostics() const
{
    return parser ? lexerProblems + parser->diagnostics() : DiagnosticList();
}

ClassRegistryMap ParseHelper::getClassRegistry()
{
    if (!parser)
        return ClassRegistryMap();
    scanPendingClasses(QString());
    return parser->classRegistry().classes();
}

QMap<QString, QString> ParseHelper::getVarTypes()
{
    return parser ? parser->varTypes() : QMap<QString, QString>();
}

void ParseHelper::preScanNppDir(const QString &projectPath)
{
    if (!lexer || !parser)
        return;
    // The registry is rebuilt from the files as they are now; keeping earlier entries would let a
    // deleted class go on resolving.
    parser->resetUserClasses();
    pendingClassTexts.clear();
    // Only the keyword 类 declares a class; a file without that character cannot, and is not lexed.
    // The others are lexed when the registry is next needed, so that the text parsed then can
    // spare its own file a second lexing.
    const QChar classKeyword(0x7C7B);
    for (const NQ::ProjectFile &file : NQ::classScanFiles(projectPath)) {
        if (file.text.contains(classKeyword))
            pendingClassTexts.append(file.text);
    }
}

void ParseHelper::scanPendingClasses(const QString &parsedNext)
{
    for (const QString &text : qAsConst(pendingClassTexts)) {
        // A text that begins with the file (the check of that file, or a merge that puts it first)
        // lexes as the file alone does but at the file's very end, where no class header can be
        // completed, so the parser's own class scan over it finds every class this scan would.
        if (!parsedNext.isEmpty() && parsedNext.startsWith(text))
            continue;
        lexer->setSource(text);
        parser->preScanClasses(lexer->tokenList());
    }
    pendingClassTexts.clear();
}
