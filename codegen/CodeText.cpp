/*
 * Builds the pieces of generated C++ that come from Narvo names and text: identifiers, handle
 * variable names, line markers and wide literals. The functions keep no state. mangleIdentifier
 * leaves only ASCII in a name; the two literal writers, toWideLiteral and escapeForCString, send
 * each character from U+0080 up through appendUniversalName, so their output is ASCII too.
 * escapeForCString alone decodes numeric character references before it escapes.
 */
#include "CodeText.h"

#include "TypeWords.h"

namespace {

QString hex4(uint code)
{
    return QStringLiteral("%1").arg(code, 4, 16, QLatin1Char('0'));
}

// The escape of a character from U+0080 up inside a wide literal. A universal character name may
// not name a surrogate, so a pair becomes one "\U" escape of its code point and a lone half
// becomes the replacement character; "\u" with a surrogate does not compile.
void appendUniversalName(const QString &text, int *index, QString *out)
{
    const QChar c = text.at(*index);
    if (c.isHighSurrogate() && *index + 1 < text.size() && text.at(*index + 1).isLowSurrogate()) {
        const uint code = QChar::surrogateToUcs4(c, text.at(*index + 1));
        out->append(QStringLiteral("\\U%1").arg(code, 8, 16, QLatin1Char('0')));
        ++*index;
        return;
    }
    if (c.isSurrogate()) {
        out->append(QStringLiteral("\\ufffd"));
        return;
    }
    out->append(QStringLiteral("\\u") + hex4(c.unicode()));
}

bool isAscii(const QString &text)
{
    for (const QChar c : text) {
        if (c.unicode() >= 0x80)
            return false;
    }
    return true;
}

} // namespace

QString mangleIdentifier(const QString &name)
{
    if (name.isEmpty())
        return QStringLiteral("unnamed");
    // An "e" followed by U+0301 becomes the single letter U+00E9 here and then "_u00e9". Without
    // this step the combining mark counts as no letter, and the same visible name would give "e_".
    const QString normalized = name.normalized(QString::NormalizationForm_C);
    QString result;
    result.reserve(normalized.size() * 2);
    for (const QChar c : normalized) {
        if (!c.isLetterOrNumber() && c != QLatin1Char('_'))
            result.append(QLatin1Char('_'));
        else if (c.unicode() < 0x80)
            result.append(c);
        else
            result.append(QStringLiteral("_u") + hex4(c.unicode()));
    }
    return result.isEmpty() ? QStringLiteral("unnamed") : result;
}

QString mangleNonAsciiIdentifier(const QString &name)
{
    if (name.isEmpty() || isAscii(name))
        return name;
    return mangleIdentifier(name);
}

QString hwndVariableName(const QString &name)
{
    // "_u786e" gives "hwnd_u786e" and "ok" gives "hwnd_ok": one underscore after the prefix in
    // both cases.
    if (name.startsWith(QLatin1Char('_')))
        return QStringLiteral("hwnd") + name;
    return QStringLiteral("hwnd_") + name;
}

QString childHwndVariableName(const QString &window, const QString &component)
{
    const auto withoutUnderscore = [](const QString &text) {
        return text.startsWith(QLatin1Char('_')) ? text.mid(1) : text;
    };
    return QStringLiteral("hwnd_") + withoutUnderscore(window) + QLatin1Char('_') + withoutUnderscore(component);
}

QString lineMarker()
{
    return QStringLiteral("// NQ_LINE:");
}

QString errorLineMarker()
{
    return QStringLiteral("// NQ_ERROR_LINE:");
}

QString toWideLiteral(const QString &text)
{
    QString out = QStringLiteral("L\"");
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        switch (c.unicode()) {
        case '\t': out.append(QStringLiteral("\\t")); break;
        case '\n': out.append(QStringLiteral("\\n")); break;
        case '\r': out.append(QStringLiteral("\\r")); break;
        case '"': out.append(QStringLiteral("\\\"")); break;
        case '\\': out.append(QStringLiteral("\\\\")); break;
        default:
            if (c.unicode() < 0x80)
                out.append(c);
            else
                appendUniversalName(text, &i, &out);
        }
    }
    out.append(QLatin1Char('"'));
    return out;
}

QString decodeHtmlEntities(const QString &text)
{
    QString out;
    out.reserve(text.size());
    int i = 0;
    while (i < text.size()) {
        if (i + 2 < text.size() && text.at(i) == QLatin1Char('&') && text.at(i + 1) == QLatin1Char('#')) {
            const bool hex = text.at(i + 2) == QLatin1Char('x') || text.at(i + 2) == QLatin1Char('X');
            const int digitsStart = hex ? i + 3 : i + 2;
            const int end = text.indexOf(QLatin1Char(';'), digitsStart);
            // Refuses a reference without ";" (indexOf gives -1) and one without digits, such as
            // "&#;". What is refused here or by the number checks below is copied as it stands,
            // one character per turn.
            if (end > digitsStart) {
                bool ok = false;
                const uint value = text.mid(digitsStart, end - digitsStart).toUInt(&ok, hex ? 16 : 10);
                if (ok && value != 0) {
                    // A surrogate value is appended as a single unit, so two references that name
                    // the halves of a pair, "&#55357;&#56832;", meet in the output as U+1F600.
                    if (value <= 0xFFFF)
                        out.append(QChar(ushort(value)));
                    else if (value <= 0x10FFFF)
                        out.append(QString::fromUcs4(&value, 1));
                    else
                        out.append(QChar(QChar::ReplacementCharacter));
                    i = end + 1;
                    continue;
                }
            }
        }
        out.append(text.at(i));
        ++i;
    }
    return out;
}

QString escapeForCString(const QString &text)
{
    // Decoding has to come before escaping: "&#34;" turns into a quote here and into \" below. In
    // the other order the bare quote would end the literal.
    const QString decoded = decodeHtmlEntities(text);
    QString out;
    out.reserve(decoded.size());
    for (int i = 0; i < decoded.size(); ++i) {
        const QChar c = decoded.at(i);
        if (c.unicode() >= 0x80)
            appendUniversalName(decoded, &i, &out);
        else if (c == QLatin1Char('\\'))
            out.append(QStringLiteral("\\\\"));
        else if (c == QLatin1Char('"'))
            out.append(QStringLiteral("\\\""));
        else if (c == QLatin1Char('\n'))
            out.append(QStringLiteral("\\n"));
        else if (c == QLatin1Char('\r'))
            out.append(QStringLiteral("\\r"));
        else
            out.append(c);
    }
    return out;
}

QString cppTypeToTypeWord(const QString &type)
{
    return TypeWords::generatorWordOfCppType(type);
}
