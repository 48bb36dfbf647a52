#include "EndToEnd.h"
#include "ProgramLayout.h"
#include "RuntimeLibrary.h"

#include <QMutex>
#include <QThreadPool>
#include <QtTest>

#include <map>

// Every runtime a program can get compiles: the runtime rows chosen by the component kinds in
// use (real families or the stubs that stand in for them) are tried in the combinations the
// selection rules can produce, for 64-bit and 32-bit targets, with -fsyntax-only. The
// combinations come from the rows themselves. Kinds that some row tests together form a family
// (the text kinds 6 to 9, say); every set of kinds of one family is tried, once with no kind of
// the other families and once with all of them, and every distinct list of pasted sections is
// compiled once. Every combination of every family would multiply the compiles by each family
// added.
namespace {

struct Selection
{
    QList<int> kinds;     // the smallest set of kinds that gives it
    QStringList sections; // what it pastes, in order
};

// The kinds the rows test, in families: kinds named by one row share a family.
QList<QList<int>> kindFamilies()
{
    QList<QList<int>> families;
    for (const RuntimeRow &row : runtimeRows()) {
        QList<int> merged(row.kinds.cbegin(), row.kinds.cend());
        for (int i = families.size() - 1; i >= 0; --i) {
            bool shared = false;
            for (int kind : row.kinds)
                shared = shared || families.at(i).contains(kind);
            if (shared)
                merged += families.takeAt(i);
        }
        std::sort(merged.begin(), merged.end());
        merged.erase(std::unique(merged.begin(), merged.end()), merged.end());
        if (!merged.isEmpty())
            families.append(merged);
    }
    return families;
}

QList<Selection> distinctSelections()
{
    const QList<QList<int>> families = kindFamilies();
    std::map<QStringList, Selection> bySections;
    for (int f = 0; f < families.size(); ++f) {
        const QList<int> &family = families.at(f);
        QList<int> others;
        for (int g = 0; g < families.size(); ++g) {
            if (g != f)
                others += families.at(g);
        }
        for (quint32 mask = 0; mask < (1u << family.size()); ++mask) {
            for (const QList<int> &base : {QList<int>(), others}) {
                QList<int> kinds = base;
                for (int i = 0; i < family.size(); ++i) {
                    if (mask & (1u << i))
                        kinds.append(family.at(i));
                }
                std::sort(kinds.begin(), kinds.end());
                const QSet<int> used(kinds.cbegin(), kinds.cend());
                QStringList sections;
                for (const RuntimeRow &row : runtimeRows()) {
                    if (row.isSelected(used))
                        sections += row.sections;
                }
                auto it = bySections.find(sections);
                if (it == bySections.end() || kinds.size() < it->second.kinds.size())
                    bySections[sections] = {kinds, sections};
            }
        }
    }
    QList<Selection> selections;
    for (const auto &entry : bySections)
        selections.append(entry.second);
    return selections;
}

// The program text up to the user's declarations, for a main window with one control per kind.
QString programHead(const QList<int> &kinds, QStringList *errors)
{
    QList<NQ::DesignComponent> components;
    for (int kind : kinds) {
        NQ::DesignComponent component;
        component.type = kind;
        components.append(component);
    }
    QStringList declared;
    return ProgramLayout(components, {}).head({}, QString(), QString(), &declared, errors);
}

QString kindsText(const QList<int> &kinds)
{
    QStringList words;
    for (int kind : kinds)
        words.append(QString::number(kind));
    return words.isEmpty() ? QStringLiteral("none") : words.join(QLatin1Char('_'));
}

} // namespace

class TestRuntimeSelections : public QObject
{
    Q_OBJECT

private slots:
    void everySelectionCompiles()
    {
        const QList<Selection> selections = distinctSelections();
        QVERIFY(!selections.isEmpty());
        QStringList failures;
        QMutex mutex;
        for (const Selection &selection : selections) {
            QStringList errors;
            const QString head = programHead(selection.kinds, &errors);
            QVERIFY2(errors.isEmpty(), qPrintable(errors.join(QLatin1Char('\n'))));
            for (const EndToEnd::Target target : {EndToEnd::Target::X64, EndToEnd::Target::X86}) {
                const QString name =
                    QStringLiteral("selection_%1_%2")
                        .arg(kindsText(selection.kinds))
                        .arg(target == EndToEnd::Target::X64 ? QStringLiteral("x64") : QStringLiteral("x86"));
                QThreadPool::globalInstance()->start(QRunnable::create([&, head, name, target] {
                    QString failure;
                    if (!EndToEnd::checkSyntax(head, name, target, &failure)) {
                        QMutexLocker lock(&mutex);
                        failures.append(name + QStringLiteral(": ") + failure);
                    }
                }));
            }
        }
        QThreadPool::globalInstance()->waitForDone();
        QVERIFY2(failures.isEmpty(), qPrintable(failures.join(QLatin1Char('\n'))));
    }
};

QTEST_GUILESS_MAIN(TestRuntimeSelections)
#include "tst_runtimeselections.moc"
