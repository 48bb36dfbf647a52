// The new-project dialog driven by keys and clicks: kinds, window types, the preview, the record it
// hands back, and the default location, stored only when asked.
#include "MainWindowFixture.h"
#include "NewProjectDialog.h"
#include "SettingsKeys.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Matches the whole text, so a caption with extra spaces or a mnemonic is not found; the result is
// then null, and callers click it unchecked.
QPushButton *button(NewProjectDialog &dialog, const QString &text)
{
    for (QPushButton *candidate : dialog.findChildren<QPushButton *>()) {
        if (candidate->text() == text)
            return candidate;
    }
    return nullptr;
}

// The kind buttons carry their title in a label inside.
QPushButton *kindButton(NewProjectDialog &dialog, const QString &title)
{
    // The label is only the way in: its direct parent has to be the button, otherwise the cast
    // gives null.
    for (QLabel *label : dialog.findChildren<QLabel *>()) {
        if (label->text() == title)
            return qobject_cast<QPushButton *>(label->parentWidget());
    }
    return nullptr;
}

// Fields are told apart only by their place among the dialog's line edits: the tests use 0 for the
// name and 1 for the location. A line edit added ahead of them shifts both. An index past the end
// gives null.
QLineEdit *edit(NewProjectDialog &dialog, int index)
{
    return dialog.findChildren<QLineEdit *>().value(index);
}

// The first item identifies the box, so reordering a list in the dialog breaks the lookup.
QComboBox *combo(NewProjectDialog &dialog, const QString &firstItem)
{
    for (QComboBox *candidate : dialog.findChildren<QComboBox *>()) {
        if (candidate->itemText(0) == firstItem)
            return candidate;
    }
    return nullptr;
}

// Returns the whole label text, prefix included, so callers compare against prefix plus path.
// Without such a label the empty string makes that comparison fail.
QString preview(NewProjectDialog &dialog)
{
    for (QLabel *label : dialog.findChildren<QLabel *>()) {
        if (label->text().startsWith(QStringLiteral("项目将创建于：")))
            return label->text();
    }
    return QString();
}

// Shown and active, so that the keyboard focus lands where the user puts it.
void show(NewProjectDialog &dialog)
{
    dialog.show();
    dialog.activateWindow();
    // A failed QVERIFY leaves only this helper; the calling test is marked as failed but runs on.
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
}

void choose(QComboBox *box, int index)
{
    // As a user does: open the list's focus and move with the keys.
    box->setFocus();
    // One key press moves one row: from 0 to 2 takes two Downs, and no key is sent when the row is
    // already current. The index must be a row that the box can reach, as nothing else ends the
    // loops.
    while (box->currentIndex() < index)
        QTest::keyClick(box, Qt::Key_Down);
    while (box->currentIndex() > index)
        QTest::keyClick(box, Qt::Key_Up);
}

} // namespace

class TestNewProjectDialog : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_settings.isValid());
        // Only QSettings objects created after this call use the folder, so it comes before init()
        // opens the first one.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_settings.path());
    }
    void init()
    {
        QSettings store(NQ::Settings::organisation(), NQ::Settings::application());
        // Runs before each test and each data row, so a default location stored by one test cannot
        // change the starting path of another.
        store.clear();
    }

    void defaults()
    {
        NewProjectDialog dialog;
        show(dialog);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("新建项目"));
        QCOMPARE(preview(dialog),
                 QStringLiteral("项目将创建于：") + QDir::homePath() + QStringLiteral("/Narvo_sources/MyProject"));
        QTest::mouseClick(button(dialog, QStringLiteral("创建")), Qt::LeftButton);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        const NQ::ProjectInfo info = dialog.projectInfo();
        QCOMPARE(info.name, QStringLiteral("MyProject"));
        QCOMPARE(info.projectDir, QDir::homePath() + QStringLiteral("/Narvo_sources/MyProject"));
        QCOMPARE(info.uiBackend, QStringLiteral("win32"));
        QCOMPARE(info.targetPlatform, QStringLiteral("x64"));
        QCOMPARE(info.compiler, QStringLiteral("MSVC"));
        QCOMPARE(info.version, QStringLiteral("1.0.0"));
        QVERIFY(info.unicode);
        // The dialog leaves the creation time unset in the record.
        QVERIFY(!info.created.isValid());
        QVERIFY(!dialog.isSingleFile());
        QSettings store(NQ::Settings::organisation(), NQ::Settings::application());
        // Accepting with the check box untouched must not write the location.
        QVERIFY(!store.contains(QStringLiteral("Project/defaultPath")));
    }

    // kind button, window type index, platform index chosen by hand after it → back end, platform,
    // single file, window-type row shown.
    void kindsAndWindowTypes_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("windowType");
        // -1 leaves the platform as the dialog has it; 1 is x86.
        QTest::addColumn<int>("platformAfter");
        QTest::addColumn<QString>("backend");
        QTest::addColumn<QString>("platform");
        QTest::addColumn<bool>("singleFile");
        QTest::newRow("standard x86") << "图形界面应用" << 0 << 1 << "win32" << "x86" << false;
        QTest::newRow("self-drawn") << "图形界面应用" << 1 << -1 << "nqwin" << "x64" << false;
        // x86 is picked by hand after the window type, yet the record must still say x64.
        QTest::newRow("DuiLib forces x64") << "图形界面应用" << 2 << 1 << "nqui" << "x64" << false;
        QTest::newRow("wxWidgets forces x64") << "图形界面应用" << 3 << 1 << "wxwidgets" << "x64" << false;
        // The self-drawn type picked earlier must not leak into a kind without windows: the back
        // end is win32 again, not nqwin.
        QTest::newRow("empty after NQ window") << "空项目" << 1 << -1 << "win32" << "x64" << false;
        QTest::newRow("console after NQ window") << "控制台应用" << 1 << 1 << "win32" << "x86" << false;
        QTest::newRow("single file") << "单文件 (.nq)" << 0 << -1 << "win32" << "x64" << true;
    }
    void kindsAndWindowTypes()
    {
        QFETCH(QString, kind);
        QFETCH(int, windowType);
        QFETCH(int, platformAfter);
        QFETCH(QString, backend);
        QFETCH(QString, platform);
        QFETCH(bool, singleFile);
        NewProjectDialog dialog;
        show(dialog);
        QComboBox *types = combo(dialog, QStringLiteral("标准窗口"));
        QComboBox *platforms = combo(dialog, QStringLiteral("x64"));
        // The type is chosen before the kind is clicked, because the row disappears for the other
        // kinds and would leave no earlier choice to test.
        choose(types, windowType);
        if (windowType >= 2)
            QCOMPARE(platforms->currentText(), QStringLiteral("x64"));
        if (platformAfter >= 0)
            choose(platforms, platformAfter);
        QTest::mouseClick(kindButton(dialog, kind), Qt::LeftButton);
        // isVisibleTo also counts hidden parents between the box and the dialog, so hiding the
        // whole row is noticed.
        QCOMPARE(types->isVisibleTo(&dialog), kind == QStringLiteral("图形界面应用"));
        edit(dialog, 1)->setFocus();
        // End puts the cursor behind the default path, so the typed part extends it:
        // "/Narvo_sources" becomes "/Narvo_sources/乙".
        QTest::keyClick(edit(dialog, 1), Qt::Key_End);
        typeText(edit(dialog, 1), QStringLiteral("/乙"));
        QTest::mouseClick(button(dialog, QStringLiteral("创建")), Qt::LeftButton);
        const NQ::ProjectInfo info = dialog.projectInfo();
        QCOMPARE(info.uiBackend, backend);
        QCOMPARE(info.targetPlatform, platform);
        QCOMPARE(dialog.isSingleFile(), singleFile);
        const QString location = QDir::homePath() + QStringLiteral("/Narvo_sources/乙");
        // A single file goes straight into the location, ending in "/乙"; the other kinds add a
        // folder named after the project, ending in "/乙/MyProject".
        QCOMPARE(info.projectDir, singleFile ? location : location + QStringLiteral("/MyProject"));
        QCOMPARE(preview(dialog), QStringLiteral("项目将创建于：") + info.projectDir);
    }

    void emptyFieldsDisableCreate()
    {
        NewProjectDialog dialog;
        show(dialog);
        QPushButton *create = button(dialog, QStringLiteral("创建"));
        QLineEdit *name = edit(dialog, 0);
        name->setFocus();
        name->selectAll();
        QTest::keyClick(name, Qt::Key_Backspace);
        QVERIFY(!create->isEnabled());
        // Return must not get round the disabled button: the result stays 0, the value of a dialog
        // not accepted.
        QTest::keyClick(name, Qt::Key_Return);
        QCOMPARE(dialog.result(), 0);
        QVERIFY(dialog.projectInfo().name.isEmpty());
        typeText(name, QStringLiteral("甲"));
        QVERIFY(create->isEnabled());
        QLineEdit *location = edit(dialog, 1);
        // The name is filled again by now, so only the empty location can disable the button here.
        location->selectAll();
        QTest::keyClick(location, Qt::Key_Delete);
        QVERIFY(!create->isEnabled());
    }

    void returnInTheLocationFieldAcceptsOnce()
    {
        NewProjectDialog dialog;
        show(dialog);
        int accepted = 0;
        // QDialog hands a Return that the field leaves unhandled to its default button. A field
        // that also accepted by itself would bring the count to 2.
        connect(&dialog, &QDialog::accepted, &dialog, [&accepted] { ++accepted; });
        edit(dialog, 1)->setFocus();
        QTest::keyClick(edit(dialog, 1), Qt::Key_Return);
        QCOMPARE(accepted, 1);
        QCOMPARE(dialog.projectInfo().name, QStringLiteral("MyProject"));
    }

    void defaultLocationIsStoredWhenAsked()
    {
        QTemporaryDir folder;
        {
            // This scope ends the first dialog, so the next one can know the folder only from the
            // store.
            NewProjectDialog dialog;
            show(dialog);
            QLineEdit *location = edit(dialog, 1);
            location->selectAll();
            QTest::keyClicks(location, folder.path());
            auto *check = dialog.findChild<QCheckBox *>();
            // On its box, at the left: the rest of the row is no part of the check box's face.
            QTest::mouseClick(check, Qt::LeftButton, Qt::NoModifier, QPoint(8, check->height() / 2));
            QVERIFY(dialog.findChild<QCheckBox *>()->isChecked());
            QTest::mouseClick(button(dialog, QStringLiteral("创建")), Qt::LeftButton);
            QCOMPARE(dialog.result(), int(QDialog::Accepted));
        }
        QSettings store(NQ::Settings::organisation(), NQ::Settings::application());
        // The location itself is stored, without the project name that the preview appends.
        QCOMPARE(store.value(QStringLiteral("Project/defaultPath")).toString(), folder.path());
        NewProjectDialog next;
        show(next);
        QCOMPARE(edit(next, 1)->text(), folder.path());

        // Cancelled: nothing handed back.
        QTest::mouseClick(button(next, QStringLiteral("取消")), Qt::LeftButton);
        QCOMPARE(next.result(), int(QDialog::Rejected));
        // The name field still holds text at this point; the record is empty because the dialog
        // was cancelled.
        QVERIFY(next.projectInfo().name.isEmpty());
    }

private:
    // Lives as long as the test object, so the redirected settings folder outlasts every test and
    // is removed afterwards.
    QTemporaryDir m_settings;
};

QTEST_MAIN(TestNewProjectDialog)
#include "tst_newprojectdialog.moc"
