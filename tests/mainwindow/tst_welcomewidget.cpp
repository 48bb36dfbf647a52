// The welcome page: its texts, the recent list (missing paths left out, the placeholder), a
// double click that asks once, and the context menu of an entry, of empty space and of an empty
// list.
#include "WelcomeWidget.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Flattens a menu into its texts with a dash for each separator, so that one comparison covers the
// wording, the order and the grouping. A null menu gives an empty list, just as a menu without
// actions would.
QStringList entries(QMenu *menu)
{
    QStringList texts;
    if (!menu)
        return texts;
    for (QAction *action : menu->actions())
        texts.append(action->isSeparator() ? QStringLiteral("—") : action->text());
    return texts;
}

// Opening for writing is enough to create an empty file, and the file is closed when the function
// returns. The recent list leaves out paths that don't exist, so an entry that should appear needs
// a real file behind it.
QString touch(const QTemporaryDir &folder, const QString &name)
{
    const QString path = folder.filePath(name);
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    return path;
}

// The point is in viewport coordinates, which is what both the simulated mouse events and
// createRecentListContextMenu() are given. The row must exist, since its item is looked up without
// a check.
QPoint centreOf(QListWidget *list, int row)
{
    return list->visualItemRect(list->item(row)).center();
}

} // namespace

class TestWelcomeWidget : public QObject
{
    Q_OBJECT

private slots:
    void textsAndButtons()
    {
        WelcomeWidget page;
        QCOMPARE(page.findChild<QLabel *>(QStringLiteral("titleLabel"))->text(), QStringLiteral("Narvodesk"));
        QCOMPARE(page.findChild<QLabel *>(QStringLiteral("versionLabel"))->text(),
                 QStringLiteral("版本 1.0.1.5 - 全中文可视化开发环境"));
        QStringList buttons;
        // The buttons share one object name, so they are told apart only by their order among the
        // page's children. The two leading spaces belong to the expected texts.
        for (QPushButton *button : page.findChildren<QPushButton *>(QStringLiteral("quickActionBtn")))
            buttons.append(button->text());
        QCOMPARE(buttons, QStringList({QStringLiteral("  新建项目"), QStringLiteral("  打开项目"),
                                       QStringLiteral("  查看文档"), QStringLiteral("  示例程序")}));
        // Each button asks for its own command, once.
        const char *signalsInOrder[] = {SIGNAL(newProjectRequested()), SIGNAL(openProjectRequested()),
                                        SIGNAL(openDocumentationRequested()), SIGNAL(viewExamplesRequested())};
        const QList<QPushButton *> found = page.findChildren<QPushButton *>(QStringLiteral("quickActionBtn"));
        for (int i = 0; i < 4; ++i) {
            // A new spy in each round starts at zero, so a count of 1 belongs to this click alone.
            // The SIGNAL() strings let the loop pair signal i with button i.
            QSignalSpy spy(&page, signalsInOrder[i]);
            page.resize(1200, 800);
            page.show();
            QTest::mouseClick(found.at(i), Qt::LeftButton);
            QCOMPARE(spy.count(), 1);
        }
    }

    void recentList()
    {
        QTemporaryDir folder;
        const QString project = touch(folder, QStringLiteral("甲.NQPROJ"));
        const QString source = touch(folder, QStringLiteral("乙.nc"));
        WelcomeWidget page;
        QListWidget *list = page.recentList();
        // Three paths go in, but the middle file was never created, so two rows come out and the
        // source file moves up to row 1.
        page.setRecentProjects({project, folder.filePath(QStringLiteral("gone.nqproj")), source});
        QCOMPARE(list->count(), 2);
        // Only the start of the text is compared, because the modification time that follows
        // differs from run to run.
        QVERIFY(list->item(0)->text().startsWith(QStringLiteral("甲\n") + project + QStringLiteral("\n最后修改: ")));
        QCOMPARE(list->item(1)->data(Qt::UserRole).toString(), source);
        QCOMPARE(list->item(0)->toolTip(), project);
        // The suffix test ignores case: the capital project file has the project picture.
        const auto picture = [](const QIcon &icon) { return icon.pixmap(16, 16).toImage(); };
        // QIcon has no equality operator, so both icons are drawn at 16 by 16 and their images
        // compared.
        QCOMPARE(picture(list->item(0)->icon()), picture(QIcon(QStringLiteral(":/icons/open_project.png"))));
        QCOMPARE(picture(list->item(1)->icon()), picture(QIcon(QStringLiteral(":/icons/open_file.png"))));

        // Nothing that exists: the grey, disabled placeholder, with no menu at all.
        page.setRecentProjects({folder.filePath(QStringLiteral("gone.nqproj"))});
        QCOMPARE(list->count(), 1);
        QCOMPARE(list->item(0)->text(), QStringLiteral("暂无最近项目\n\n点击左侧按钮创建或打开项目"));
        QVERIFY(!(list->item(0)->flags() & Qt::ItemIsEnabled));
        QCOMPARE(list->item(0)->foreground().color(), QColor(QStringLiteral("#666666")));
        // The page needs a size and a layout before an item's rectangle can be used as a place to
        // click.
        page.resize(1200, 800);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QVERIFY(!page.createRecentListContextMenu(centreOf(list, 0)));
        QSignalSpy opened(&page, &WelcomeWidget::openRecentProjectRequested);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, centreOf(list, 0));
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, centreOf(list, 0));
        QCOMPARE(opened.count(), 0);
    }

    void clicksAndContextMenu()
    {
        QTemporaryDir folder;
        const QString project = touch(folder, QStringLiteral("甲.nqproj"));
        WelcomeWidget page;
        QList<DesktopShell::Request> requests;
        // Requests to the desktop are collected here, to be looked at after the actions have been
        // triggered.
        page.setShellHandler([&requests](const DesktopShell::Request &request) { requests.append(request); });
        QStringList shown;
        // The runner only notes the menu's texts and returns, so no popup waits for input in the
        // middle of the test.
        page.setMenuRunner([&shown](QMenu *menu, const QPoint &) { shown = entries(menu); });
        page.setRecentProjects({project});
        page.resize(1200, 800);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QListWidget *list = page.recentList();

        QSignalSpy opened(&page, &WelcomeWidget::openRecentProjectRequested);
        // The single click goes first and must leave the count at 0, so the 1 after the double
        // click comes from the double click alone.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, centreOf(list, 0));
        QCOMPARE(opened.count(), 0);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, centreOf(list, 0));
        QCOMPARE(opened.count(), 1);
        QCOMPARE(opened.first().first().toString(), project);

        // A right click on the entry, as the user makes it.
        QContextMenuEvent event(QContextMenuEvent::Mouse, centreOf(list, 0), list->viewport()->mapToGlobal(centreOf(list, 0)));
        // sendEvent() delivers the event before it returns, so the menu runner has already filled
        // the list when the next line reads it.
        QApplication::sendEvent(list->viewport(), &event);
        QCOMPARE(shown, QStringList({QStringLiteral("打开此项目"), QStringLiteral("—"), QStringLiteral("打开文件所在位置"),
                                     QStringLiteral("复制项目路径"), QStringLiteral("—"), QStringLiteral("删除此记录"),
                                     QStringLiteral("—"), QStringLiteral("清空所有记录")}));

        // The caller owns the returned menu. This second menu is asked for directly because its
        // actions have to be triggered, which the runner above doesn't do.
        std::unique_ptr<QMenu> menu(page.createRecentListContextMenu(centreOf(list, 0)));
        QSignalSpy removed(&page, &WelcomeWidget::removeRecentProjectRequested);
        for (QAction *action : menu->actions()) {
            if (action->text() == QStringLiteral("删除此记录") || action->text() == QStringLiteral("复制项目路径")
                || action->text() == QStringLiteral("打开文件所在位置"))
                action->trigger();
        }
        QCOMPARE(removed.count(), 1);
        QCOMPARE(removed.first().first().toString(), project);
        QCOMPARE(QApplication::clipboard()->text(), project);
        QCOMPARE(requests.size(), 1);
        // The request carries the folder that holds the project, not the path of the project file
        // itself.
        QCOMPARE(requests.first().path, folder.path());

        // Empty space below the entries offers only the clear entry.
        const QPoint below(10, list->viewport()->height() - 5);
        // The temporary unique_ptr lives until the end of the full expression, so the texts are
        // read before the menu is deleted.
        QCOMPARE(entries(std::unique_ptr<QMenu>(page.createRecentListContextMenu(below)).get()),
                 QStringList({QStringLiteral("清空所有记录")}));
    }
};

QTEST_MAIN(TestWelcomeWidget)
#include "tst_welcomewidget.moc"
