#include "ParseHelper.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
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
    return parser->parse(lexer->tokenize());
}

Parser::ASTNode *ParseHelper::parseTokens(const QList<Lexer::Token> &tokens)
{
    if (!parser)
        return nullptr;
    return parser->parse(tokens);
}

QStringList ParseHelper::getParserErrors()
{
    return parser ? parser->errors() : QStringList();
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
    // An empty path would name the working folder of the process, which is no project.
    if (projectPath.isEmpty())
        return;

    QString folder = QFileInfo(QDir(projectPath).filePath(QStringLiteral("source"))).absoluteFilePath();
    if (!QFileInfo(folder).isDir()) {
        folder = projectPath;
        if (!QFileInfo(folder).isDir())
            return;
    }
    const QDir dir(folder);
    // Class files first, so that source files see every class they declare.
    for (const QString &pattern : {QStringLiteral("*.npp"), QStringLiteral("*.nc")}) {
        const QStringList names = dir.entryList({pattern}, QDir::Files, QDir::Name | QDir::IgnoreCase);
        for (const QString &name : names) {
            QFile file(dir.filePath(name));
            if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
                continue;
            const QString text = QString::fromUtf8(file.readAll());
            file.close();
            lexer->setSource(text);
            parser->preScanClasses(lexer->tokenize());
        }
    }
}
