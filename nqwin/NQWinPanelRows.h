#pragma once

#include <QString>
#include <QVariant>

// The tables behind the self-drawn property panel: its rows (editor, container, visibility and
// commit rule), the default values its reset buttons restore, the order in which a refresh fills
// the editors and the order in which a save commits them.
namespace NQWinPanel {

// Kinds as bits: bit k for NQWinControlType k. `AnyKind` also matches values outside 0 to 6.
constexpr unsigned kind(int k) { return 1u << k; }
constexpr unsigned AllKinds = 0x7Fu;
constexpr unsigned NotWindow = 0x7Eu;
constexpr unsigned AnyKind = ~0u;
bool matchesKind(unsigned kinds, int k);

enum class Editor { Value, Line, Combo, Check, Font };
// The row's container: none, a colour row (picker and reset), a reset row with or without its
// reset button, an inline reset row, or the X/Y row with its own "默认" button.
enum class Box { None, Colour, Reset, Plain, Inline, Position };
// How an edit of the row reaches the item.
enum class Rule { None, Geometry, Identity, Text, Integer, Check, Choice, MaxLength, TabOrder, FontName };
enum Group { Main, ButtonGroup, CheckGroup, TextBoxGroup, LabelGroup, GroupCount };

enum Flag : unsigned {
    MissingTrue = 1,           // a missing property reads as true (check rows)
    MissingTrueForTextArea = 2,  // ... for a text area only
    BlankIgnored = 4,          // a blank integer entry commits nothing
    Repaint = 8,               // the item is repainted after a commit
    NeverSwitched = 16,        // rows shown for every kind, never hidden
};

struct Row
{
    const char *label;
    const char *key;  // property key, or "_type", "_id", "_name", "x", "y"
    Editor editor;
    const char *options;  // combo entries separated by '|'
    const char *placeholder;
    Box box;
    const char *slot;  // the panel's slot, as its signature
    unsigned shownFor;
    Group group;
    Rule rule;
    int minimum;
    int maximum;
    unsigned commitKinds;  // kinds the slot commits for
    const char *substitute;  // Choice: the current text used when the property is empty
    unsigned flags;
    const char *resetTip;  // tool tip of the reset button, when it has one
};

struct GroupInfo
{
    const char *title;
    unsigned shownFor;
};

enum class Read {
    Type, Id, Name, Position, Size, Text, Integer, Bool, BoolMissingTrue, WordWrap, Choice, ScrollBars, Font,
    Positive, TabOrder, PasswordChar
};

// One step of a refresh: which editors, for which kinds, read how.
struct RefreshStep
{
    const char *key;
    unsigned kinds;
    Read read;
    const char *substitute;  // Choice: the entry an empty value selects
};

// One step of the commit of all editors before a save.
struct SyncStep
{
    const char *key;  // a row key, or "geometry"
    unsigned kinds;
};

int rowCount();
const Row &row(int index);
// The index of the row of a key; -1 for none.
int rowIndex(const QString &key);
const GroupInfo &group(Group group);
int refreshStepCount();
const RefreshStep &refreshStep(int index);
int syncStepCount();
const SyncStep &syncStep(int index);
// The substitute of a Choice row for a kind ("verticalAlign" depends on the kind).
QString choiceSubstitute(const Row &row, int kind);

// The value a reset button restores; invalid when the kind has none for the key.
QVariant defaultValue(int kind, const QString &key);

} // namespace NQWinPanel
