// Parameter hints: the parameter list of the call being typed floats above the cursor, the
// parameter being typed in bold.

#include "CodeEditor.h"

#include "AutoCompleter.h"
#include "CommandSignatures.h"
#include "DarkStyle.h"
#include "SourceRegions.h"
#include "StdlibLoader.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QLabel>
#include <QRegularExpression>
#include <QTextBlock>

namespace {

// The library's descriptors of a command: its parameter texts, else the pieces of its call form.
QStringList libraryParameterList(const StdlibLoader &library, const QString &name)
{
    const StdlibCommandInfo record = library.command(name);
    // An empty name in the record means the library does not know the command. The caller gets an
    // empty list and goes on to its next source.
    if (record.name.isEmpty())
        return {};
    if (!record.parameters.isEmpty())
        return record.parameters;
    return parametersOfCallForm(record.syntax);
}

} // namespace

// Builds the rich text of the label: for name f, descriptors a and b and index 1 it gives f(a, b)
// with b in bold. An index past the last descriptor, as when too many commas are typed, leaves
// every piece plain.
QString paramHintText(const QString &name, const QStringList &descriptors, int paramIndex)
{
    // Names and descriptors come from source files and module files: they are text, never markup.
    QStringList pieces;
    for (int i = 0; i < descriptors.size(); ++i) {
        const QString piece = descriptors.at(i).toHtmlEscaped();
        pieces.append(i == paramIndex ? QStringLiteral("<b style='color:#569CD6'>") + piece + QStringLiteral("</b>")
                                      : piece);
    }
    return name.toHtmlEscaped() + QLatin1Char('(') + pieces.join(QStringLiteral(", ")) + QLatin1Char(')');
}

void CodeEditor::createParamHintLabel()
{
    // Qt::ToolTip makes the label a window of its own although the editor is its parent, so it can
    // reach outside the editor and is moved in screen coordinates.
    m_paramHintLabel = new QLabel(this, Qt::ToolTip);
    m_paramHintLabel->setTextFormat(Qt::RichText);
    m_paramHintLabel->setStyleSheet(DarkStyle::sheet(QStringLiteral(
        "QLabel { background-color: {frame}; color: {outputText}; border: 1px solid {fieldBorder}; "
        "padding: 4px 8px; border-radius: 3px; }")));
    m_paramHintLabel->hide();
    // The completion list takes the keyboard while an argument is typed, and the hint stays for
    // it; wherever else the keyboard goes, also from that list, the editor is left.
    m_paramHintFocusWatch = connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
        // The popup is looked up at each focus change because the completer may be absent. A null
        // "now" means no widget of the application has the focus, and the hint hides then too.
        const QWidget *list = m_completer ? m_completer->popup() : nullptr;
        if (now != this && !(now && list && (now == list || list->isAncestorOf(now))))
            hideParamHint();
    });
}

// Walks back from the cursor to the first unmatched opening bracket, counting the commas outside
// nested brackets. In "f(a, g(b, c), " the last comma makes the index 1, the one inside g( ) is
// skipped at depth 1, the one after a makes it 2, and f is found. Only the cursor's own line is
// read, so a call opened on an earlier line gets no hint.
void CodeEditor::updateParamHint()
{
    const QTextCursor cursor = textCursor();
    const QString text = cursor.block().text().left(cursor.positionInBlock());
    int paramIndex = 0;
    int depth = 0;
    // Brackets and commas in strings and comments do not count. While a string argument is
    // being typed no hint shows.
    const SourceRegions regions = SourceRegions::read(text, SourceRegions::ChineseQuotes);
    if (regions.cursorInString(text.size())) {
        hideParamHint();
        return;
    }
    for (int i = text.size() - 1; i >= 0; --i) {
        const QChar c = text.at(i);
        if (regions.kindAt(i) != SourceRegions::Code)
            continue;
        // 0xFF09, 0xFF08 and 0xFF0C are the full-width forms of the closing bracket, the opening
        // bracket and the comma, and count like the ASCII ones.
        if (c == QLatin1Char(')') || c.unicode() == 0xFF09) {
            ++depth;
        } else if (c == QLatin1Char('(') || c.unicode() == 0xFF08) {
            if (depth > 0) {
                --depth;
                continue;
            }
            if (i == 0)
                break;
            static const QRegularExpression namePattern(QStringLiteral("[\\w\\x{4e00}-\\x{9fff}]+$"));
            // Trimming allows blanks between name and bracket. The dot is not in the pattern, so
            // "object.member(" yields just the member.
            const QRegularExpressionMatch match = namePattern.match(text.left(i).trimmed());
            // A bracket with no name before it, as in "f((a", ends the search; the enclosing call
            // is not tried.
            if (!match.hasMatch())
                break;
            showParamHint(match.captured(0), paramIndex);
            return;
        } else if ((c == QLatin1Char(',') || c.unicode() == 0xFF0C) && depth == 0) {
            ++paramIndex;
        }
    }
    hideParamHint();
}

// Looks the name up in the signature table, then the library, then the document's own functions. A
// name in the table never reaches the later two steps: when its list is empty, the library is
// asked for it, then for its alias, and last it is treated as a member call.
void CodeEditor::showParamHint(const QString &name, int paramIndex)
{
    const QMap<QString, QStringList> &signatures = commandSignatures();
    const auto signature = signatures.constFind(name);
    if (signature != signatures.constEnd()) {
        QStringList list = signature.value();
        if (list.isEmpty() && m_library)
            list = libraryParameterList(*m_library, name);
        const QString alias = signatureAliasTarget(name);
        if (list.isEmpty() && m_library && !alias.isEmpty())
            list = libraryParameterList(*m_library, alias);
        if (!list.isEmpty()) {
            // The name as typed is shown, even when the list came from its alias.
            displayParamHint(name, list, paramIndex, true);
            return;
        }
        showMemberParamHint(paramIndex);
        return;
    }
    if (m_library && m_library->hasCommand(name)) {
        const QStringList parameters = m_library->command(name).parameters;
        // A library command without parameters falls through to the functions below, so one of the
        // same name can still supply the hint.
        if (!parameters.isEmpty()) {
            displayParamHint(name, parameters, paramIndex, true);
            return;
        }
    }
    const auto params = m_functionParams.constFind(name);
    if (params != m_functionParams.constEnd() && !params->isEmpty())
        displayParamHint(name, *params, paramIndex, true);
    else
        hideParamHint();
}

// object.member( where the table lists the member without parameters: the library's entry of the
// member, or of the object's type and the member.
void CodeEditor::showMemberParamHint(int paramIndex)
{
    QTextCursor lineStart = textCursor();
    lineStart.movePosition(QTextCursor::StartOfLine, QTextCursor::KeepAnchor);
    static const QRegularExpression memberCall(
        QStringLiteral("([\\w\\x{4e00}-\\x{9fff}]+)\\.([\\w\\x{4e00}-\\x{9fff}]+)\\s*\\("));
    const QRegularExpressionMatch match = memberCall.match(lineStart.selectedText());
    if (!match.hasMatch() || !m_autoCompleter || !m_library) {
        hideParamHint();
        return;
    }
    const QString object = match.captured(1);
    const QString member = match.captured(2);
    // Must come before the type lookup, which relies on the document's symbols.
    refreshDocumentSymbols();
    const QString type = m_autoCompleter->variableType(object);
    if (type.isEmpty()) {
        hideParamHint();
        return;
    }
    // The bare member name wins; "type.member" is tried only when the library has no entry for it.
    StdlibCommandInfo record = m_library->command(member);
    if (record.name.isEmpty())
        record = m_library->command(type + QLatin1Char('.') + member);
    if (record.name.isEmpty() || record.parameters.isEmpty()) {
        hideParamHint();
        return;
    }
    // Not announced, because this name begins with the user's variable and is no command name.
    displayParamHint(object + QLatin1Char('.') + member, record.parameters, paramIndex, false);
}

// Fills, places and shows the label, which must already have been created, as there is no null
// check here.
void CodeEditor::displayParamHint(const QString &name, const QStringList &descriptors, int paramIndex, bool announce)
{
    m_paramHintLabel->setText(paramHintText(name, descriptors, paramIndex));
    m_paramHintLabel->adjustSize();
    const QRect rect = cursorRect();
    QPoint position = mapToGlobal(rect.topLeft());
    // Sits 4 pixels above the cursor's line. With a label 24 high and the line's top at 20, y
    // becomes -8, so the label goes below the line instead.
    position.ry() -= m_paramHintLabel->sizeHint().height() + 4;
    if (position.y() < 0) {
        position = mapToGlobal(rect.bottomLeft());
        position.ry() += 4;
    }
    m_paramHintLabel->move(position);
    m_paramHintLabel->show();
    // The signal goes out only when the name changes, not at each comma of the same call. Hiding
    // the hint does not reset the stored name.
    if (announce && name != m_lastHintCommand) {
        m_lastHintCommand = name;
        emit commandAtCursor(name);
    }
}

void CodeEditor::hideParamHint()
{
    // Unlike displayParamHint, this may run before the label exists.
    if (m_paramHintLabel)
        m_paramHintLabel->hide();
}
