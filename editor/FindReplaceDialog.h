#pragma once

#include <QDialog>
#include <QList>
#include <QPointer>
#include <QString>

class CodeEditor;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QTextDocument;

// The non-modal find and replace dialog of the code editors. It searches one target editor for
// plain text or a regular expression, steps through the matches with wrap-around, lists them in a
// results table, and replaces the selected match or every match. It reports through its status
// line only.
//
// The match list is a snapshot of one search: every change of the target document, of the find
// text or of the target editor drops it, so a position never points at text that has moved.
class FindReplaceDialog : public QDialog
{
    Q_OBJECT

public:
    // Find All lists at most this many rows; the status line says when there were more.
    static constexpr int maxResultRows = 5000;
    // A regular-expression search that runs longer than this is stopped with a message, so that a
    // pattern with catastrophic backtracking cannot freeze the window.
    static constexpr int defaultRegexTimeBudgetMs = 2000;

    explicit FindReplaceDialog(QWidget *parent);
    ~FindReplaceDialog() override;

    // The target editor, held weakly: a closed tab leaves the dialog without a target.
    void setEditor(CodeEditor *editor);
    CodeEditor *editor() const { return m_editor; }
    // What the opener does for a Find request while the editor has a selection.
    void prefillFindText(const QString &text);
    void setRegexTimeBudget(int milliseconds) { m_regexTimeBudgetMs = milliseconds; }

    const QList<int> &matchPositions() const { return m_matchPositions; }
    const QList<int> &matchLengths() const { return m_matchLengths; }
    int currentMatchIndex() const { return m_currentMatchIndex; }

    QPointer<CodeEditor> m_editor;
    QLineEdit *m_findEdit = nullptr;
    QLineEdit *m_replaceEdit = nullptr;
    QCheckBox *m_caseSensitiveCheck = nullptr;
    QCheckBox *m_wholeWordCheck = nullptr;
    QCheckBox *m_regexCheck = nullptr;
    QPushButton *m_findNextButton = nullptr;
    QPushButton *m_findPrevButton = nullptr;
    QPushButton *m_findAllButton = nullptr;
    QPushButton *m_replaceButton = nullptr;
    QPushButton *m_replaceAllButton = nullptr;
    QLabel *m_statusLabel = nullptr;
    QLabel *m_replaceLabel = nullptr;
    QTableWidget *m_resultsTable = nullptr;

public slots:
    void onFindNext();
    void onFindPrevious();
    void onFindAll();
    void onReplace();
    void onReplaceAll();
    void onResultItemClicked(int row, int column);

private:
    enum class StatusStyle
    {
        Success,
        Error,
        Notice
    };
    enum class Collected
    {
        Done,
        InvalidPattern,
        TimedOut
    };

    void setupUi();
    // Rebuilds the match list by the current options.
    Collected collectMatches();
    // Collects for a replacement; reports an invalid or too slow pattern and returns false.
    bool collectedForReplace();
    // Collects when the list is empty; false, with the status set, when there is nothing to step to.
    bool haveMatchesToStep();
    void selectMatch(int index);
    void selectRange(int position, int length);
    void setStatus(const QString &text, StatusStyle style);
    void showTimeout();
    void forgetMatches();
    void onFindTextChanged(const QString &text);

    QList<int> m_matchPositions;
    QList<int> m_matchLengths;
    int m_currentMatchIndex = -1;
    int m_regexTimeBudgetMs = defaultRegexTimeBudgetMs;
    QString m_regexError;
    // True while the dialog itself edits the document, whose change then keeps the list it builds.
    bool m_editing = false;
    QMetaObject::Connection m_documentConnection;
};
