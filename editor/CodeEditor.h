#pragma once

#include <QColor>
#include <QFont>
#include <QHash>
#include <QList>
#include <QMap>
#include <QPlainTextEdit>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>

#include "DocumentSymbols.h"
#include "LiveDiagnostics.h"

class AutoCompleter;
class QAbstractItemDelegate;
class BuiltinCommandCatalogue;
class LineNumberArea;
class QCompleter;
class QLabel;
class QMenu;
struct LanguageVocabulary;
class QTimer;
class StdlibLoader;
class SyntaxHighlighter;

// The editor's six display colours. A colour scheme sets background, text and both current-line
// colours; the gutter's two keep their defaults.
struct EditorColors
{
    QColor background{30, 30, 30};
    QColor text{212, 212, 212};
    QColor gutterBackground{45, 45, 45};
    QColor lineNumber{133, 133, 133};
    QColor currentLine{40, 40, 40};
    QColor currentLineExtra{40, 40, 40};
};

// The editing widget of one open Narvo source file, with its gutter, highlighter and completion
// source. Lines crossing its boundary (signals, gotoLine, the mark lists) count from 1; inside,
// blocks count from 0. Every automatic rewrite of the text is one undo step.
class CodeEditor : public QPlainTextEdit
{
    Q_OBJECT

public:
    // The command library and the built-in command list feed the completion source, the
    // highlighter and the parameter hints; the library is read by the hints and must outlive the
    // editor, the command list is not kept.
    CodeEditor(StdlibLoader &library, const BuiltinCommandCatalogue &builtinCommands,
               QWidget *parent = nullptr);
    ~CodeEditor() override;

    void setFilePath(const QString &path);
    // The classes the project's other files declare: their names are valid calls (constructors).
    void setProjectClassNames(const QStringList &names);
    // What the main window computes for the current editor; each call replaces the whole list.
    // The project's names count as known words, so the normaliser leaves them as typed.
    void setComponentNames(const QStringList &names);
    void setProjectFunctions(const QStringList &names);
    void setProjectGlobals(const QStringList &names);
    void markSaved();
    void gotoLine(int line);
    void setFontSize(int size);
    void toggleComment();
    QString commandNameAtCursor() const;

    // The gutter.
    int lineNumberAreaWidth() const;
    void lineNumberAreaPaintEvent(QPaintEvent *event);
    void toggleBookmark();
    void toggleBreakpoint(int line = -1);

    // Marking.
    void updateExtraSelections();
    bool matchBracket();

    // The line normaliser.
    void normalizeLine(int line);
    void normalizeAllLines();
    // Runs at once the passes still owed to lines the user has finished or is finishing: the
    // lines left moments ago and the cursor's line. A save calls it before it takes the text,
    // so the file holds the canonical lines and nothing rewrites the saved editor afterwards.
    void normalizeOwedLines();
    bool checkVariableNameOnLine(int line, bool warn);

    // Live diagnostics: the whole text checked at once; its lines are marked in the gutter and
    // the issues emitted with editorSyntaxDiagnostics. Runs after Return and when focus leaves.
    void runDiagnostics();

    // The document symbol scan: the fields below it describe the current text afterwards.
    void parseCurrentDocument();
    // The function whose body encloses the cursor's line; empty outside any function.
    QString currentFunctionName();
    // The line records of the current text.
    const DocumentSymbolScanner &symbolScanner();

    // The completion popup: what it offers for the text left of the cursor, shown under it.
    void updateCompletions();
    QCompleter *completer() const { return m_completer; }

    // Parameter hints: the list of the call around the cursor above it, the current one bold.
    void updateParamHint();
    void showParamHint(const QString &name, int paramIndex);
    void hideParamHint();
    QLabel *paramHintLabel() const { return m_paramHintLabel; }

    // The context menu, filled and ready; contextMenuEvent shows it. The caller owns it.
    QMenu *createContextMenu();

    // Where modal boxes go: by default a warning message box over the editor. Tests put a
    // recorder here so that nothing blocks.
    using WarningPresenter = std::function<void(const QString &title, const QString &text)>;
    void setWarningPresenter(WarningPresenter presenter);

    SyntaxHighlighter *highlighter() const { return m_highlighter; }
    AutoCompleter *autoCompleter() const { return m_autoCompleter; }

    // The file shown; empty for a document never saved.
    const QString &filePath() const { return m_filePath; }
    int fontSize() const { return m_fontSize; }
    // Indentation width in spaces; setting it sets the tab stop to as many space widths.
    int tabWidth() const { return m_tabWidth; }
    void setTabWidth(int width);
    // Whether the cursor's line gets a background; the owner calls highlightCurrentLine after.
    bool highlightsCurrentLine() const { return m_highlightCurrentLine; }
    void setHighlightsCurrentLine(bool on) { m_highlightCurrentLine = on; }
    // Lines wrap at the widget's width when on; the editor keeps the choice for its owner's settings.
    bool wordWrap() const { return m_wordWrap; }
    void setWordWrap(bool on);
    // The gutter with the line numbers, breakpoints and bookmarks.
    LineNumberArea *lineNumberArea() const { return m_lineNumberArea; }
    bool lineNumbersShown() const;
    void setLineNumbersShown(bool shown);
    // The display colours; the owner repaints (highlightCurrentLine, the gutter) after a change.
    const EditorColors &colors() const { return m_colors; }
    void setColors(const EditorColors &colors) { m_colors = colors; }

    // The marks, 1-based lines: bookmarks and breakpoints set in the gutter, the lines of the
    // error list's entry the user opened, and the lines the last live diagnostics flagged.
    const QList<int> &bookmarks() const { return m_bookmarks; }
    const QList<int> &breakpoints() const { return m_breakpoints; }
    void setBreakpoints(const QList<int> &lines) { m_breakpoints = lines; }
    const QSet<int> &errorLines() const { return m_errorLines; }
    // Replaces the error marks; the owner calls highlightCurrentLine after.
    void setErrorLines(const QSet<int> &lines) { m_errorLines = lines; }
    const QSet<int> &diagnosticLines() const { return m_diagnosticLines; }

    // What the document declares, as the last scan (parseCurrentDocument) found it.
    const QStringList &documentVariables() const { return m_documentVariables; }
    const QStringList &documentFunctions() const { return m_documentFunctions; }
    const QMap<QString, QStringList> &functionLocals() const { return m_functionLocals; }
    const QMap<QString, QStringList> &functionParams() const { return m_functionParams; }
    // The project's names, as the setters above last replaced them.
    const QStringList &componentNames() const { return m_componentNames; }
    const QStringList &projectFunctions() const { return m_projectFunctions; }
    const QStringList &projectGlobals() const { return m_projectGlobals; }
    const QStringList &projectClasses() const { return m_projectClasses; }

    // Lines (0-based) with the text they had after their last normaliser pass.
    const QMap<int, QString> &normalizedLines() const { return m_normalizedLines; }
    // The word whose occurrences are marked; empty when none is.
    const QString &selectedWord() const { return m_selectedWord; }
    // True only while an Undo or Redo key is being carried out.
    bool undoRedoInProgress() const { return m_undoRedoInProgress; }

signals:
    void cursorPositionInfo(int line, int column);
    void modificationChanged(bool modified);
    void filePathChanged(const QString &path);
    void breakpointToggled(int line, bool enabled);
    void commandAtCursor(const QString &commandName);
    void findRequested();
    void replaceRequested();
    void commandHelpRequested(const QString &commandName);
    void editorSyntaxDiagnostics(const QString &filePath, const QList<NqSyntaxIssue> &issues);

public slots:
    void updateLineNumberAreaWidth(int newBlockCount);
    void highlightCurrentLine();
    void updateLineNumberArea(const QRect &rect, int dy);
    void onTextChanged();
    void onCursorPositionChanged();
    void convertChinesePunctuation();

private slots:
    void insertCompletion(const QString &completion);

protected:
    void wheelEvent(QWheelEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;

private:
    void setupEditorAppearance();
    void setupCompleter(const LanguageVocabulary &vocabulary);
    void createParamHintLabel();
    // Parts of updateCompletions: member access after "object." (false when the line shows none),
    // and a plain word with the line text as context.
    bool completeMember(const QString &line);
    void completeWord(const QString &prefix, const QString &context);
    void showCompletionPopup(const QStringList &rows, const QString &prefix, int minimumWidth, bool drop);
    void hideCompletionPopup();
    void setCompleterModel(const QStringList &rows);
    int completionRowsWidth(const QStringList &rows);
    void showMemberParamHint(int paramIndex);
    void displayParamHint(const QString &name, const QStringList &descriptors, int paramIndex, bool announce);
    // Typing aids of keyPressEvent.
    int indentationWidth(const QString &line) const;
    QString indentationUnit() const;
    void indentSelectedBlocks();
    void unindentBlocks();
    void insertTabOrTemplate();
    void insertLineBreakOrTemplate();
    // Pairs an opening bracket or quote, or steps over a closing one; false when neither applies.
    bool typeBracketOrQuote(QChar typed);
    void onSelectionChanged();
    void onContentsChange(int position, int removed, int added);
    void clearErrorMarkOnEditedLine();
    void appendCurrentLineSelection(QList<QTextEdit::ExtraSelection> *selections, const QColor &color) const;
    void appendWordSelections(QList<QTextEdit::ExtraSelection> *selections) const;
    int lastVisibleBlockNumber() const;
    QString qualifiedName(const QString &object, const QString &member) const;
    // The completion source's record of the document's declarations, brought up to date.
    void refreshDocumentSymbols();
    // The name an initials word stands for, unless the word is a name of its own.
    QString expandTypedWord(const QString &word);
    bool isKnownName(const QString &word);
    void forgetKnownNames();
    void normalizeBlock(int line, bool focusLeaving);

    LineNumberArea *m_lineNumberArea = nullptr;
    SyntaxHighlighter *m_highlighter = nullptr;
    AutoCompleter *m_autoCompleter = nullptr;
    QString m_filePath;
    int m_fontSize = 12;
    int m_tabWidth = 4;
    bool m_indentWithSpaces = true;
    bool m_wordWrap = true;
    bool m_matchBrackets = true;
    bool m_highlightCurrentLine = true;
    EditorColors m_colors;
    QList<int> m_bookmarks;
    QList<int> m_breakpoints;
    int m_bracketPos = -1;
    int m_matchingBracketPos = -1;
    QSet<int> m_errorLines;
    QSet<int> m_diagnosticLines;
    // What the document declares, as the last scan found it.
    QStringList m_documentVariables;
    QStringList m_documentFunctions;
    QStringList m_documentClasses;
    QMap<QString, QStringList> m_functionLocals;
    QMap<QString, QStringList> m_functionParams;
    // Pushed in by the main window: the project's functions and globals, and the current window's
    // components, plain ("按钮1") or qualified by their window ("主窗口.按钮1").
    QStringList m_projectFunctions;
    QStringList m_projectClasses;
    QStringList m_projectGlobals;
    QStringList m_componentNames;
    QCompleter *m_completer = nullptr;
    QAbstractItemDelegate *m_completionDelegate = nullptr;
    QLabel *m_paramHintLabel = nullptr;
    // Ended before the editor goes: the focus changes while a widget is destroyed, when the
    // editor is no longer one.
    QMetaObject::Connection m_paramHintFocusWatch;
    QString m_lastHintCommand;
    QString m_selectedWord;
    QColor m_wordMatchColor{70, 70, 40, 150};
    QColor m_wordSelectionColor{75, 125, 175, 180};
    int m_lastCursorLine = -1;
    bool m_normalizing = false;
    bool m_undoRedoInProgress = false;
    QMap<int, QString> m_normalizedLines;
    QSet<int> m_linesAwaitingNormaliser;
    int m_lastNameWarningLine = -1;
    QString m_lastNameWarning;

    WarningPresenter m_warningPresenter;
    StdlibLoader *m_library = nullptr;
    DocumentSymbolScanner m_symbolScanner;
    // Which painter ran last, so that scrolling repaints the word marks with the same one.
    bool m_errorLinesPainted = false;
    // The document's declarations are scanned in a pause of typing, or at once by a reader that
    // must not see an old scan; a scan of a large file costs tens of milliseconds, too much for
    // every keystroke.
    QTimer *m_symbolTimer = nullptr;
    bool m_documentSymbolsStale = true;
    // While normalizeAllLines runs, its own edits change no declaration worth a rescan per line.
    bool m_holdDocumentSymbols = false;
    QSet<QString> m_knownNames;
    // Set when a project list was replaced, so that the known names are gathered again.
    bool m_projectNamesChanged = false;
    // Keywords and commands a call may name without a diagnostic; fixed for the editor's life.
    QSet<QString> m_diagnosticKnownNames;
    int m_knownNamesSourceSize = -1;
    // The advance of each character the popup's rows have shown, in the popup's font.
    QHash<ushort, qreal> m_completionCharWidths;
    QFont m_completionCharWidthsFont;
    // What typed words expand to, valid until the known names or the declarations change.
    QHash<QString, QString> m_expansions;
};

// The rich text of a parameter hint: the name and its descriptors, the one at paramIndex bold.
QString paramHintText(const QString &name, const QStringList &descriptors, int paramIndex);

// The component type name an object name begins with ("多行文本框2" is a "多行文本框"); empty when
// it begins with none.
QString componentTypeForName(const QString &name);
