// The preset colour schemes and the editor's name lists.
#include "EditorNameLists.h"
#include "SyntaxColors.h"

#include <QSet>
#include <QTest>

// These tests need no widget: they compare values returned by free functions. Presets and names
// are addressed by index, so inserting an entry or changing the order breaks them.
class TestColorSchemes : public QObject
{
    Q_OBJECT

private slots:
    void defaultsAreTheFirstPreset()
    {
        const SyntaxColors colors;
        QCOMPARE(colors.keywordColor, QColor(QStringLiteral("#569CD6")));
        QCOMPARE(colors.backgroundColor, QColor(QStringLiteral("#1E1E1E")));
        // The fourth number is the alpha value, which the text form "#RRGGBB" used above cannot
        // carry.
        QCOMPARE(colors.bracketMatchColor, QColor(255, 215, 0, 80));
        const QList<ColorScheme> schemes = builtinColorSchemes();
        QCOMPARE(schemes.first().name, QStringLiteral("VS Code 暗色"));
        // Compares all that the equality operator covers, so a default changed in one place only
        // is noticed here.
        QVERIFY(schemes.first().colors == colors);
    }

    void presetsAreDistinctAndConsistent()
    {
        const QList<ColorScheme> schemes = builtinColorSchemes();
        QCOMPARE(schemes.size(), 24);
        QSet<QString> names;
        for (const ColorScheme &scheme : schemes) {
            names.insert(scheme.name);
            QCOMPARE(scheme.colors.spareBackgroundColor, scheme.colors.backgroundColor);
        }
        // The set drops duplicates, so 24 entries mean that no two schemes share a name and a
        // lookup by name is unambiguous.
        QCOMPARE(names.size(), 24);
        QCOMPARE(schemes.at(20).name, QStringLiteral("Material 暗色"));
        QCOMPARE(schemes.at(20).colors.currentLineColor, QColor(0, 0, 0, 25));
        QCOMPARE(schemes.at(3).colors.bracketMatchColor, QColor(0x00, 0x64, 0x00, 100));
    }

    // The name must match exactly, including case and blanks. Anything else, even an empty name,
    // yields the default colours and no error.
    void lookupByName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QColor>("keyword");
        QTest::addColumn<QColor>("background");
        QTest::newRow("Monokai") << "Monokai" << QColor("#F92672") << QColor("#272822");
        QTest::newRow("not Monokai Pro") << "Monokai Pro" << QColor("#FF6188") << QColor("#2D2A2E");
        QTest::newRow("fourth row") << "Visual Studio 2019 暗色" << QColor("#569CD6") << QColor("#1E1E1E");
        QTest::newRow("light") << "Solarized 亮色" << QColor("#859900") << QColor("#FDF6E3");
        QTest::newRow("custom entry") << "自定义" << QColor("#569CD6") << QColor("#1E1E1E");
        QTest::newRow("empty") << "" << QColor("#569CD6") << QColor("#1E1E1E");
        QTest::newRow("trailing blank") << "Monokai " << QColor("#569CD6") << QColor("#1E1E1E");
        QTest::newRow("other case") << "monokai" << QColor("#569CD6") << QColor("#1E1E1E");
    }

    void lookupByName()
    {
        QFETCH(QString, name);
        QFETCH(QColor, keyword);
        QFETCH(QColor, background);
        const SyntaxColors colors = colorSchemeByName(name);
        QCOMPARE(colors.keywordColor, keyword);
        QCOMPARE(colors.backgroundColor, background);
    }

    void copiesKeepAlphaAndListsAreFresh()
    {
        SyntaxColors copy = SyntaxColors();
        // bracketMatchColor is read from a copy of a copy, so an alpha lost on the way would show
        // up as 255.
        const SyntaxColors assigned = copy;
        QCOMPARE(assigned.bracketMatchColor.alpha(), 80);
        QList<ColorScheme> first = builtinColorSchemes();
        // Changing the returned list must not reach later callers: the next call again gives 24
        // schemes with the original keyword colour.
        first[0].colors.keywordColor = Qt::red;
        first.removeLast();
        QCOMPARE(builtinColorSchemes().size(), 24);
        QCOMPARE(builtinColorSchemes().first().colors.keywordColor, QColor("#569CD6"));
    }

    void nameLists()
    {
        const QStringList properties = propertyNameList();
        const QStringList events = eventNameList();
        const QStringList types = componentTypeNameList();
        QCOMPARE(properties.size(), 194);
        QCOMPARE(events.size(), 33);
        QCOMPARE(types.size(), 25);
        QCOMPARE(properties.at(111), QStringLiteral("平滑"));
        QCOMPARE(properties.at(112), QStringLiteral("刷新()"));
        QCOMPARE(properties.last(), QStringLiteral("添加刻度()"));
        // Entries 0 to 111 are written without "()", and the 82 from 112 on end with it. The
        // boundary is a fixed index, so a new entry belongs in its own part and moves the numbers
        // here.
        for (int i = 0; i < properties.size(); ++i)
            QCOMPARE(properties.at(i).endsWith(QLatin1String("()")), i >= 112);
        const QStringList all = properties + events + types;
        // 194 + 33 + 25 = 252 names, none of which may occur twice, not even in two different
        // lists.
        QCOMPARE(QSet<QString>(all.begin(), all.end()).size(), all.size());
        QStringList changed = propertyNameList();
        changed.clear();
        QCOMPARE(propertyNameList().size(), 194);
    }
};

QTEST_MAIN(TestColorSchemes)
#include "tst_colorschemes.moc"
