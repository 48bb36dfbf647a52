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
    lexer->setSource(sourceCode);
    Parser::ASTNode *root = parser->parse(lexer->tokenList());
    lexerProblems = lexer->problems();
    return root;
}

Parser::ASTNode *ParseHelper::parseTokens(const QList<Lexer::Token> &tokens)
{
    if (!parser)
        return nullptr;
    lexerProblems.clear();
    return parser->parse(tokens);
}

QStringList ParseHelper::getParserErrors()
{
    return parser ? lexerProblems + parser->errors() : QStringList();
}

ClassRegistryMap ParseHelper::getClassRegistry()
{
    return parser ? parser->classRegistry().classes() : ClassRegistryMap();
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
    // Only the keyword 类 declares a class; a file without that character cannot, and is not lexed.
    const QChar classKeyword(0x7C7B);
    for (const NQ::ProjectFile &file : NQ::classScanFiles(projectPath)) {
        if (!file.text.contains(classKeyword))
            continue;
        lexer->setSource(file.text);
        parser->preScanClasses(lexer->tokenList());
    }
}
