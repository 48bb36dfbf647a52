#include "ComponentReferences.h"

#include "Lexer.h"

#include <QHash>
#include <QMutex>
#include <QPair>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>
#include <QVector>

namespace NQ {

namespace {

// The default-name prefixes of the component kinds. The window itself is not among them, so a
// reference to a window is never qualified.
const QStringList &typeWords()
{
    static const QStringList words = {
        QStringLiteral("按钮"),     QStringLiteral("标签"),     QStringLiteral("文本框"),   QStringLiteral("多行文本框"),
        QStringLiteral("富文本框"), QStringLiteral("超级文本框"), QStringLiteral("复选框"), QStringLiteral("单选按钮"),
        QStringLiteral("下拉框"),   QStringLiteral("列表框"),   QStringLiteral("分组框"),   QStringLiteral("进度条"),
        QStringLiteral("滑块"),     QStringLiteral("树形视图"), QStringLiteral("表格"),     QStringLiteral("选项卡"),
        QStringLiteral("图片框"),   QStringLiteral("日期选择框"), QStringLiteral("时间选择框"),
    };
    return words;
}

const QStringList &eventWords()
{
    static const QStringList words = {
        QStringLiteral("单击"),     QStringLiteral("双击"),     QStringLiteral("鼠标进入"), QStringLiteral("鼠标离开"),
        QStringLiteral("鼠标按下"), QStringLiteral("鼠标释放"), QStringLiteral("鼠标移动"), QStringLiteral("文本改变"),
        QStringLiteral("内容改变"), QStringLiteral("选择改变"), QStringLiteral("获得焦点"), QStringLiteral("失去焦点"),
        QStringLiteral("按键按下"), QStringLiteral("按键释放"), QStringLiteral("创建完毕"), QStringLiteral("值改变"),
        QStringLiteral("项目单击"), QStringLiteral("项目双击"), QStringLiteral("标签页切换"), QStringLiteral("页切换"),
        QStringLiteral("选项卡切换"),
    };
    return words;
}

const QStringList &propertyWords()
{
    static const QStringList words = {
        QStringLiteral("标题"),     QStringLiteral("内容"),     QStringLiteral("文本"),     QStringLiteral("宽度"),
        QStringLiteral("高度"),     QStringLiteral("左边"),     QStringLiteral("顶边"),     QStringLiteral("可见"),
        QStringLiteral("禁止"),     QStringLiteral("字体"),     QStringLiteral("字号"),     QStringLiteral("粗体"),
        QStringLiteral("斜体"),     QStringLiteral("背景颜色"), QStringLiteral("前景颜色"), QStringLiteral("选中"),
        QStringLiteral("位置"),     QStringLiteral("最大值"),   QStringLiteral("最小值"),   QStringLiteral("值"),
        QStringLiteral("项目数"),   QStringLiteral("选中索引"), QStringLiteral("焦点"),     QStringLiteral("text"),
        QStringLiteral("title"),    QStringLiteral("content"),  QStringLiteral("width"),    QStringLiteral("height"),
        QStringLiteral("left"),     QStringLiteral("top"),      QStringLiteral("visible"),  QStringLiteral("enabled"),
        QStringLiteral("font"),     QStringLiteral("fontSize"), QStringLiteral("bold"),     QStringLiteral("italic"),
        QStringLiteral("backgroundColor"), QStringLiteral("foregroundColor"), QStringLiteral("checked"),
        QStringLiteral("value"),    QStringLiteral("position"), QStringLiteral("maximum"),  QStringLiteral("minimum"),
        QStringLiteral("count"),    QStringLiteral("selectedIndex"),
    };
    return words;
}

const QStringList &methodWords()
{
    static const QStringList words = {
        QStringLiteral("添加项目"), QStringLiteral("删除项目"), QStringLiteral("清空"),     QStringLiteral("取项目"),
        QStringLiteral("设置项目"), QStringLiteral("选中项目"), QStringLiteral("加载文件"), QStringLiteral("保存文件"),
        QStringLiteral("刷新"),     QStringLiteral("显示"),     QStringLiteral("隐藏"),     QStringLiteral("设置焦点"),
        QStringLiteral("滚动条"),   QStringLiteral("addItem"),  QStringLiteral("removeItem"), QStringLiteral("clear"),
        QStringLiteral("getItem"),  QStringLiteral("setItem"),  QStringLiteral("selectItem"), QStringLiteral("loadFile"),
        QStringLiteral("saveFile"), QStringLiteral("refresh"),  QStringLiteral("show"),     QStringLiteral("hide"),
        QStringLiteral("setFocus"), QStringLiteral("scrollTo"),
    };
    return words;
}

enum class ReferenceKind { Handler, Property, Method };

struct Rewrite
{
    QString typeWord;
    QString word;
    ReferenceKind kind;
};

// The rewrites in the order they apply: handler headers for every type and event word, then per
// type word its property references and its method calls. Each result feeds the next, so the
// order is part of the behaviour (a longer type word such as 多行文本框 is never caught by 文本框,
// because the character before the shorter word is not an allowed one; a method call's bracket,
// taken by its match, is still there for the next pair's pass).
const QVector<Rewrite> &rewrites()
{
    static const QVector<Rewrite> list = [] {
        QVector<Rewrite> result;
        for (const QString &type : typeWords()) {
            for (const QString &event : eventWords())
                result.append({type, event, ReferenceKind::Handler});
        }
        for (const QString &type : typeWords()) {
            for (const QString &property : propertyWords())
                result.append({type, property, ReferenceKind::Property});
            for (const QString &method : methodWords())
                result.append({type, method, ReferenceKind::Method});
        }
        return result;
    }();
    return list;
}

// The expression of the rewrite at index of rewrites(), made the first time a text needs it.
QRegularExpression rewritePattern(int index)
{
    static QMutex mutex;
    static QHash<int, QRegularExpression> made;
    const QMutexLocker locker(&mutex);
    const auto found = made.constFind(index);
    if (found != made.constEnd())
        return *found;
    const Rewrite &rewrite = rewrites().at(index);
    // A handler header: "函数 按钮1.单击("; a property: "按钮1.标题" between separators; a method
    // call: "按钮1.显示(" after a separator.
    const char *pattern = "(^|[\\s=,\\(\\[])(%1\\d+)\\.(%2)\\s*\\(";
    QRegularExpression::PatternOptions options = QRegularExpression::MultilineOption;
    if (rewrite.kind == ReferenceKind::Handler) {
        pattern = "(函数\\s+)(%1\\d+)\\.(%2)\\s*\\(";
        options = QRegularExpression::NoPatternOption;
    } else if (rewrite.kind == ReferenceKind::Property) {
        pattern = "(^|[\\s=,\\(\\[])(%1\\d+)\\.(%2)(?=[\\s=,\\)\\]\\r\\n]|$)";
    }
    const QRegularExpression expression(
        QString::fromUtf8(pattern).arg(QRegularExpression::escape(rewrite.typeWord),
                                       QRegularExpression::escape(rewrite.word)),
        options);
    made.insert(index, expression);
    return expression;
}

// The type word and word pairs the text refers to as "类型N.词": every type word that ends just
// before digits and a point, with every word that begins after the point. Only these pairs' rewrites
// can match (a rewrite adds the window name before the type word and takes spaces before a
// bracket, which makes no new pair), so only their expressions are made: making all of them, some
// two thousand, took a build most of its time when nothing had changed.
QSet<QPair<QString, QString>> referencedPairs(const QString &text)
{
    QSet<QPair<QString, QString>> pairs;
    for (int dot = text.indexOf(QLatin1Char('.')); dot >= 0; dot = text.indexOf(QLatin1Char('.'), dot + 1)) {
        int digits = dot;
        while (digits > 0 && text.at(digits - 1).isDigit())
            --digits;
        if (digits == dot)
            continue;
        QStringList types;
        for (const QString &type : typeWords()) {
            if (QStringView(text).left(digits).endsWith(type))
                types.append(type);
        }
        if (types.isEmpty())
            continue;
        const QStringView after = QStringView(text).mid(dot + 1);
        for (const QStringList *words : {&eventWords(), &propertyWords(), &methodWords()}) {
            for (const QString &word : *words) {
                if (after.startsWith(word)) {
                    for (const QString &type : types)
                        pairs.insert({type, word});
                }
            }
        }
    }
    return pairs;
}

// Stands in for a string literal while the rewrites run. It is a noncharacter, which no pattern
// matches, so the rewrites keep every stand-in and its order, and it can be put back by position.
const QChar literalStandIn(0xFDD0);

struct Span
{
    int start;
    int end;
};

// Where the string and raw-string literals of the text lie, in order. The lexer gives each token
// its line and column; the line starts are found by the lexer's own rule (a line feed, or a
// carriage return not followed by one).
QVector<Span> stringLiteralSpans(const QString &text)
{
    QVector<Span> spans;
    if (!text.contains(QLatin1Char('"')))
        return spans;
    QVector<int> lineStarts{0};
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\n') || (c == QLatin1Char('\r') && (i + 1 >= text.size() || text.at(i + 1) != QLatin1Char('\n'))))
            lineStarts.append(i + 1);
    }
    Lexer lexer;
    lexer.setSource(text);
    for (Lexer::Token token = lexer.nextToken(); token.type != Lexer::End; token = lexer.nextToken()) {
        if (token.type != Lexer::StringLiteral || token.line < 1 || token.line > lineStarts.size())
            continue;
        const int start = lineStarts.at(token.line - 1) + token.column - 1;
        if (start >= 0 && start < lexer.offset())
            spans.append({start, lexer.offset()});
    }
    return spans;
}

// The text with each literal (and any stand-in character already there) replaced by one stand-in,
// and the replaced pieces in order.
QString maskLiterals(const QString &text, QStringList &pieces)
{
    const QVector<Span> spans = stringLiteralSpans(text);
    QString masked;
    masked.reserve(text.size());
    int at = 0;
    const auto copyUpTo = [&](int end) {
        for (; at < end; ++at) {
            if (text.at(at) == literalStandIn)
                pieces.append(QString(literalStandIn));
            masked.append(text.at(at));
        }
    };
    for (const Span &span : spans) {
        copyUpTo(span.start);
        pieces.append(text.mid(span.start, span.end - span.start));
        masked.append(literalStandIn);
        at = span.end;
    }
    copyUpTo(text.size());
    return masked;
}

QString restoreLiterals(const QString &masked, const QStringList &pieces)
{
    QString result;
    result.reserve(masked.size());
    int next = 0;
    for (const QChar c : masked) {
        if (c == literalStandIn && next < pieces.size())
            result.append(pieces.at(next++));
        else
            result.append(c);
    }
    return result;
}

} // namespace

QString qualifyComponentReferences(const QString &text, const QString &windowName)
{
    // A component name inside a string is text the program shows, not a reference: rewriting it
    // would change what the program prints.
    const QSet<QPair<QString, QString>> present = referencedPairs(text);
    if (present.isEmpty())
        return text;
    QStringList literals;
    QString result = maskLiterals(text, literals);
    // The window name in the replacement of each kind: a handler header and a method call keep
    // their bracket, the spaces before it go.
    QString call = QStringLiteral("\\1%1.\\2.\\3(");
    call.replace(QLatin1String("%1"), windowName);
    QString property = QStringLiteral("\\1%1.\\2.\\3");
    property.replace(QLatin1String("%1"), windowName);
    const QVector<Rewrite> &list = rewrites();
    for (int i = 0; i < list.size(); ++i) {
        if (present.contains({list.at(i).typeWord, list.at(i).word}))
            result.replace(rewritePattern(i), list.at(i).kind == ReferenceKind::Property ? property : call);
    }
    return literals.isEmpty() ? result : restoreLiterals(result, literals);
}

} // namespace NQ
