#include "ComponentReferences.h"
#include "GoldenCases.h"
#include "ProjectSources.h"

#include <QJsonDocument>
#include <QtTest>

namespace {

// The record of a case folder: its project file when it has one, else an empty record.
NQ::ProjectInfo caseProject(const QString &folder)
{
    NQ::ProjectInfo project;
    const QString file = folder + QLatin1Char('/') + QFileInfo(folder).fileName() + QStringLiteral(".nqproj");
    if (QFileInfo::exists(file))
        project = NQ::projectInfoFromJson(QJsonDocument::fromJson(GoldenCases::readUtf8(file).toUtf8()).object());
    project.projectDir = folder;
    return project;
}

QString mergeDump(const NQ::MergedProjectSources &merged, const QString &folder)
{
    const QDir dir(folder);
    QString dump = QStringLiteral("=== text\n") + merged.sourceText + QStringLiteral("\n=== main\n")
                   + dir.relativeFilePath(merged.mainSourcePath) + QStringLiteral("\n=== lines\n");
    for (auto line = merged.lineMap.cbegin(); line != merged.lineMap.cend(); ++line)
        dump += QStringLiteral("%1 %2:%3\n").arg(line.key()).arg(dir.relativeFilePath(line->fileName)).arg(line->line);
    if (!merged.warnings.isEmpty())
        dump += QStringLiteral("=== warnings\n") + merged.warnings.join(QLatin1Char('\n')) + QLatin1Char('\n');
    return dump;
}

} // namespace

// The sources of a project as one program text: merge/NAME/ is a project, NAME.expected its
// merged text, main source file and line map (paths relative to the project).
class TestProjectSources : public QObject
{
    Q_OBJECT

private slots:
    void mergesInAFixedOrder_data() { GoldenCases::addRows(QStringLiteral(CASES_DIR "/merge"), "expected", "expected"); }
    void mergesInAFixedOrder()
    {
        QFETCH(QString, expected);
        const QString folder = expected.chopped(QStringLiteral(".expected").size());
        QString report;
        QVERIFY2(GoldenCases::matches(mergeDump(NQ::mergeProjectSources(caseProject(folder)), folder), expected,
                                      &report),
                 qPrintable(report));
    }

    // Every mapped line names the very text of that line in its file.
    void mappedLinesMatchTheirFiles()
    {
        const QString folder = QStringLiteral(CASES_DIR "/merge/main_and_others");
        const NQ::MergedProjectSources merged = NQ::mergeProjectSources(caseProject(folder));
        const QStringList lines = merged.sourceText.split(QLatin1Char('\n'));
        QVERIFY(!merged.lineMap.isEmpty());
        for (auto line = merged.lineMap.cbegin(); line != merged.lineMap.cend(); ++line) {
            const QStringList fileLines = GoldenCases::readUtf8(line->fileName).split(QLatin1Char('\n'));
            QCOMPARE(lines.value(line.key() - 1), fileLines.value(line->line - 1));
        }
    }

    void emptyProject()
    {
        NQ::ProjectInfo project;
        project.projectDir = QStringLiteral(CASES_DIR "/merge/none");
        const NQ::MergedProjectSources merged = NQ::mergeProjectSources(project);
        QVERIFY(merged.sourceText.isEmpty());
        QVERIFY(merged.mainSourcePath.isEmpty());
        QVERIFY(merged.lineMap.isEmpty());
    }

    void windows()
    {
        NQ::ProjectInfo project;
        project.projectDir = QStringLiteral("/p");
        project.windowFiles = QStringList{QStringLiteral("ui/a.nqwin"), QStringLiteral("ui/主窗口.nqwin")};
        project.mainWindowFile = QStringLiteral("ui/主窗口.nqwin");
        project.startupWindowFile = QStringLiteral("ui/a.nqwin");
        const QList<NQ::ProjectWindow> windows = NQ::projectWindows(project);
        QCOMPARE(windows.size(), 2);
        QCOMPARE(windows.at(0).windowName, QStringLiteral("主窗口"));
        QCOMPARE(windows.at(0).path, QStringLiteral("/p/ui/主窗口.nqwin"));
        QVERIFY(windows.at(0).isMainWindow && !windows.at(0).isStartupWindow);
        QCOMPARE(windows.at(1).windowFile, QStringLiteral("ui/a.nqwin"));
        QVERIFY(!windows.at(1).isMainWindow && windows.at(1).isStartupWindow);

        project.startupWindowFile.clear();
        const QList<NQ::ProjectWindow> mainStarts = NQ::projectWindows(project);
        QVERIFY(mainStarts.at(0).isStartupWindow && !mainStarts.at(1).isStartupWindow);
    }

    // qualify/cases.tsv: a line of a window's code file and what it becomes in window 窗口1; the
    // result, qualified again, stays as it is.
    void qualifiesDefaultNamedComponents_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("expected");
        const QStringList lines = GoldenCases::readUtf8(QStringLiteral(CASES_DIR "/qualify/cases.tsv")).split(QLatin1Char('\n'));
        for (const QString &line : lines) {
            if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
                continue;
            const QStringList columns = line.split(QLatin1Char('\t'));
            QTest::newRow(qPrintable(columns.value(0))) << columns.value(0) << columns.value(1);
        }
    }
    void qualifiesDefaultNamedComponents()
    {
        QFETCH(QString, input);
        QFETCH(QString, expected);
        const QString window = QStringLiteral("窗口1");
        QCOMPARE(NQ::qualifyComponentReferences(input, window), expected);
        QCOMPARE(NQ::qualifyComponentReferences(expected, window), expected);
    }

    // Literals over several lines, line ends of every kind and a string left open at the end: only
    // the references outside the literals change, and the literals come back as they were.
    void leavesLiteralsAcrossLinesAlone()
    {
        const QString text = QStringLiteral("x = r\"-(按钮1.标题\r\n按钮1.标题)-\"\r按钮1.标题 = 1\n"
                                            "函数 按钮1.单击()\n输出(\"\uFDD0\", 标签2.文本)\n输出(\"按钮1.标题");
        const QString expected = QStringLiteral("x = r\"-(按钮1.标题\r\n按钮1.标题)-\"\r窗口1.按钮1.标题 = 1\n"
                                                "函数 窗口1.按钮1.单击()\n输出(\"\uFDD0\", 窗口1.标签2.文本)\n输出(\"按钮1.标题");
        QCOMPARE(NQ::qualifyComponentReferences(text, QStringLiteral("窗口1")), expected);
    }
};

QTEST_GUILESS_MAIN(TestProjectSources)
#include "tst_projectsources.moc"
