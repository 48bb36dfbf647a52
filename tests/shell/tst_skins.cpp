// Window skins: the presets, the skin keys of the store, the skin dialog driven by clicks, and its
// live preview on the frameless window's title bar.
#include "ColorPreviewWidget.h"
#include "CustomTitleBar.h"
#include "FramelessMainWindow.h"
#include "SettingsKeys.h"
#include "ShellTestPrompts.h"
#include "SkinDialog.h"
#include "SkinManager.h"

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QSlider>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>

namespace {

// Each call opens a fresh QSettings on the same user-scope store, returned as an unnamed temporary
// because QSettings cannot be copied. It follows the path set in initTestCase, so it must not be
// called before that.
QSettings skinStore()
{
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, NQ::Settings::organisation(),
                     NQ::Settings::skinApplication());
}

// Walks all descendants of root and returns the first button whose whole text equals the given
// one, or null. The match is exact, so labels such as 选择颜色... must be passed with their dots.
QPushButton *buttonWithText(QWidget *root, const QString &text)
{
    for (QPushButton *button : root->findChildren<QPushButton *>()) {
        if (button->text() == text)
            return button;
    }
    return nullptr;
}

void clickItem(QListWidget *list, int row)
{
    QListWidgetItem *item = list->item(row);
    // The item has to be scrolled into view first: visualItemRect answers in viewport coordinates,
    // and for a row out of view the centre would lie outside the viewport that receives the click.
    list->scrollToItem(item);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
}

// Runs body on the modal dialog once the event loop of exec() has started.
void whenModal(std::function<void(SkinDialog *)> body)
{
    // Must be called before the click that opens the dialog, because that click does not return
    // until the dialog closes. The timer copies body, but whatever body captured by reference has
    // to live until then. A failing QVERIFY in here leaves the lambda, not the test function.
    QTimer::singleShot(0, [body] {
        auto *dialog = qobject_cast<SkinDialog *>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        body(dialog);
    });
}

SkinConfig withType(int type)
{
    SkinConfig config;
    config.type = type;
    return config;
}

} // namespace

// The tests share the SkinManager singleton and the redirected settings store, so init puts both
// the skin and the prompts back to a known state before each test. Dialog tests then drive real
// widgets with clicks and compare the dialog's working copy, its previews, the manager and the
// store.
class TestSkins : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_settingsFolder.isValid());
        // This has to come before the first skinStore() call and the first use of the manager. On
        // Unix, where the native format is a file, it sends the user-scope settings into the
        // temporary folder instead of the user's own configuration.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_settingsFolder.path());
        // QSignalSpy keeps signal arguments as QVariant, so SkinConfig must be a registered
        // metatype before skinPreview or skinChanged can be recorded.
        qRegisterMetaType<SkinConfig>();
        // What the store holds before the manager is first used is the manager's skin.
        QSettings store = skinStore();
        store.setValue(QStringLiteral("skin/type"), 1);
        store.setValue(QStringLiteral("skin/gradientStart"), QStringLiteral("red"));
        store.setValue(QStringLiteral("skin/opacity"), 80);
        // Flushes the three values to disk before the manager is created and reads them.
        store.sync();
        const SkinConfig loaded = SkinManager::instance()->currentConfig();
        QCOMPARE(loaded.type, 1);
        QCOMPARE(loaded.gradientStart, QColor(255, 0, 0));
        // No gradientEnd key was written, so this field falls back to its default, 30, 30, 33.
        QCOMPARE(loaded.gradientEnd, QColor(30, 30, 33));
        QCOMPARE(loaded.opacity, 80);
        ShellPrompts::install(std::make_unique<ShellTestPrompts>());
    }

    // QTest runs this before each test function, and before each data row of storedForms. The
    // manager goes back to the default skin, so no test depends on the skin left by the one before
    // it.
    void init()
    {
        SkinManager::instance()->setCurrentConfig(SkinConfig());
        // Ownership goes to ShellPrompts with the install call. The raw pointer is kept to queue
        // answers and read back what was shown, and is replaced together with the prompts on the
        // next init.
        m_prompts = new ShellTestPrompts;
        ShellPrompts::install(std::unique_ptr<ShellPrompts>(m_prompts));
    }

    void presets()
    {
        // The order is part of what is checked, since rows are compared by index. Other tests
        // click presets by the same index: 3 is 海洋蓝, 18 is 海天一色 and 20 is 科技蓝. Rows 18 and 19 are
        // the two vertical gradients.
        const struct
        {
            const char *name;
            QColor start, end;
            bool horizontal;
        } rows[] = {
            {"深邃黑夜", {30, 30, 35}, {15, 15, 20}, true},       {"星空灰", {60, 60, 70}, {35, 35, 45}, true},
            {"暗夜紫", {45, 35, 60}, {25, 20, 40}, true},         {"海洋蓝", {30, 80, 150}, {20, 50, 100}, true},
            {"天空渐变", {100, 150, 200}, {50, 100, 150}, true},  {"深海蓝", {20, 60, 120}, {10, 30, 70}, true},
            {"冰川蓝", {70, 130, 180}, {40, 90, 140}, true},      {"紫罗兰", {100, 60, 150}, {60, 30, 100}, true},
            {"薰衣草", {150, 120, 180}, {100, 80, 140}, true},    {"梦幻紫", {130, 80, 160}, {80, 50, 120}, true},
            {"森林绿", {40, 100, 60}, {20, 60, 35}, true},        {"翡翠绿", {50, 130, 90}, {30, 90, 60}, true},
            {"薄荷清新", {80, 160, 130}, {50, 120, 95}, true},    {"落日橙", {180, 100, 50}, {140, 60, 30}, true},
            {"暖阳红", {160, 70, 70}, {120, 40, 50}, true},       {"玫瑰金", {180, 130, 120}, {140, 90, 85}, true},
            {"极光", {60, 140, 120}, {100, 60, 140}, true},       {"晚霞", {180, 100, 80}, {120, 60, 120}, true},
            {"海天一色", {70, 120, 160}, {40, 80, 100}, false},   {"晨曦微光", {150, 140, 100}, {100, 80, 120}, false},
            {"科技蓝", {0, 100, 180}, {0, 50, 100}, true},        {"赛博朋克", {180, 50, 150}, {50, 30, 100}, true},
            {"矩阵绿", {0, 150, 100}, {0, 80, 50}, true},
        };
        const QList<GradientPreset> presets = SkinManager::instance()->presets();
        // Stops the test on a different count before the loop, which indexes rows by the size of
        // the presets list.
        QCOMPARE(presets.size(), 23);
        for (int i = 0; i < presets.size(); ++i) {
            QCOMPARE(presets.at(i).name, QString::fromUtf8(rows[i].name));
            QCOMPARE(presets.at(i).start, rows[i].start);
            QCOMPARE(presets.at(i).end, rows[i].end);
            QCOMPARE(presets.at(i).horizontal, rows[i].horizontal);
        }
    }

    // Each row puts one value under one key and names what the reader must make of it. Together
    // they pin that the reader converts types but neither clamps numbers nor replaces bad colours.
    void storedForms_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QVariant>("loaded");
        QTest::newRow("colour by name") << "skin/color" << QVariant("red") << QVariant(QColor(255, 0, 0));
        // In the short form each digit is doubled, so #abc reads as aa, bb, cc.
        QTest::newRow("short hex") << "skin/color" << QVariant("#abc") << QVariant(QColor(0xaa, 0xbb, 0xcc));
        // With eight digits the alpha comes first: 80 is the alpha and 10, 20, 30 are red, green
        // and blue. The QColor constructor takes the alpha last.
        QTest::newRow("hex with alpha") << "skin/gradientEnd" << QVariant("#80102030")
                                        << QVariant(QColor(0x10, 0x20, 0x30, 0x80));
        // Unreadable text gives an invalid QColor. The default colour is used when the key is
        // absent, not when its value is bad.
        QTest::newRow("not a colour") << "skin/gradientStart" << QVariant("nonsense") << QVariant(QColor());
        QTest::newRow("type that is no number") << "skin/type" << QVariant("abc") << QVariant(0);
        // The reader passes 7 through. What an unknown type means is settled by its users:
        // dialogTabBySkinType expects the third tab for it, and skinRuleOnTheWindow expects the
        // background to stay.
        QTest::newRow("type out of range kept") << "skin/type" << QVariant(7) << QVariant(7);
        QTest::newRow("opacity out of range kept") << "skin/opacity" << QVariant(150) << QVariant(150);
        QTest::newRow("vertical") << "skin/horizontalGradient" << QVariant(false) << QVariant(false);
    }

    void storedForms()
    {
        QFETCH(QString, key);
        QFETCH(QVariant, stored);
        QFETCH(QVariant, loaded);
        QTemporaryDir folder;
        // Each data row gets its own folder and file, so the key under test is the one key in the
        // store. It is read through the object that wrote it, so no sync is needed.
        QSettings store(folder.filePath(QStringLiteral("skin.ini")), QSettings::IniFormat);
        store.setValue(key, stored);
        const SkinConfig config = readSkinConfig(store);
        // This list and keys run in parallel, and the position of the key picks the field:
        // skin/gradientEnd is at 3 in both. A key used in a data row has to appear in keys,
        // because indexOf answers -1 for an unknown one.
        const QVariant fields[] = {config.type, config.color, config.gradientStart, config.gradientEnd,
                                   config.horizontalGradient, config.imagePath, config.opacity};
        const QStringList keys = {"skin/type", "skin/color", "skin/gradientStart", "skin/gradientEnd",
                                  "skin/horizontalGradient", "skin/imagePath", "skin/opacity"};
        QCOMPARE(fields[keys.indexOf(key)], loaded);
    }

    // Writes a skin and reads it back: colours lose their alpha on the way, while the path and the
    // opacity return unchanged.
    void savedColoursAreOpaqueHex()
    {
        QTemporaryDir folder;
        QSettings store(folder.filePath(QStringLiteral("skin.ini")), QSettings::IniFormat);
        SkinConfig config;
        // The alpha of 100 is the point here. The store gets #12abef with no alpha part, so the
        // colour comes back with alpha 255.
        config.color = QColor(0x12, 0xAB, 0xEF, 100);
        config.imagePath = QStringLiteral("/pictures/天空.png");
        // 250 is above the range of a percentage and has to survive both the writer and the
        // reader, which shows that neither clamps.
        config.opacity = 250;
        writeSkinConfig(store, config);
        QCOMPARE(store.value(QStringLiteral("skin/color")).toString(), QStringLiteral("#12abef"));
        // This field was not set above, so its default is written too: 30, 30, 33 is 1e, 1e, 21 in
        // hex.
        QCOMPARE(store.value(QStringLiteral("skin/gradientEnd")).toString(), QStringLiteral("#1e1e21"));
        const SkinConfig back = readSkinConfig(store);
        QCOMPARE(back.color, QColor(0x12, 0xAB, 0xEF));
        QCOMPARE(back.color.alpha(), 255);
        QCOMPARE(back.imagePath, config.imagePath);
        QCOMPARE(back.opacity, 250);
        // An empty store gives the default skin.
        QSettings empty(folder.filePath(QStringLiteral("empty.ini")), QSettings::IniFormat);
        QCOMPARE(readSkinConfig(empty), SkinConfig());
    }

    void dialogTabBySkinType()
    {
        // Indexed by the loop counter, not by the skin type. Type 0 opens tab 1, type 1 opens tab
        // 0 and type 2 opens tab 2; the last two entries are for the unknown types 7 and -1, which
        // also open tab 2.
        const int expected[] = {1, 0, 2, 2, 2};
        for (int type = 0; type < 5; ++type) {
            // Counter values 3 and 4 stand for types 7 and -1. The skin is set before the dialog
            // is built, because the dialog is checked straight after its construction, without
            // being shown.
            SkinManager::instance()->setCurrentConfig(withType(type == 4 ? -1 : type == 3 ? 7 : type));
            SkinDialog dialog(nullptr);
            QCOMPARE(dialog.tabWidget()->currentIndex(), expected[type]);
        }
    }

    void opacitySlider()
    {
        SkinConfig faint;
        faint.opacity = 10;
        SkinManager::instance()->setCurrentConfig(faint);
        SkinDialog dialog(nullptr);
        // The slider cannot go as low as 10 and stands at 30, while the label and the working copy
        // keep the real 10. Opening the dialog therefore does not alter a stored opacity that the
        // slider cannot show.
        QCOMPARE(dialog.opacitySlider()->value(), 30);
        QCOMPARE(dialog.opacityLabel()->text(), QStringLiteral("10%"));
        QCOMPARE(dialog.workingConfig().opacity, 10);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QSignalSpy previews(&dialog, &SkinDialog::skinPreview);
        dialog.opacitySlider()->setFocus();
        // The step counts from the slider's position, not from the stored 10, so the two presses
        // give 31 and 32. Each press must emit exactly one preview.
        QTest::keyClick(dialog.opacitySlider(), Qt::Key_Right);
        QTest::keyClick(dialog.opacitySlider(), Qt::Key_Right);
        QCOMPARE(previews.count(), 2);
        QCOMPARE(previews.at(0).at(0).value<SkinConfig>().opacity, 31);
        QCOMPARE(previews.at(1).at(0).value<SkinConfig>().opacity, 32);
        QCOMPARE(dialog.opacityLabel()->text(), QStringLiteral("32%"));
    }

    void colourChoices()
    {
        SkinDialog dialog(nullptr);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        dialog.tabWidget()->setCurrentIndex(1);
        // A quick colour: the fourth of the first row.
        QPushButton *quick = nullptr;
        // The quick colour buttons are told apart by their presetColor property. A button without
        // it yields an invalid QColor, which does not equal the colour sought.
        for (QPushButton *button : dialog.findChildren<QPushButton *>()) {
            if (button->property("presetColor").value<QColor>() == QColor(40, 50, 70))
                quick = button;
        }
        QVERIFY(quick);
        QTest::mouseClick(quick, Qt::LeftButton);
        QCOMPARE(dialog.workingConfig().type, 0);
        QCOMPARE(dialog.workingConfig().color, QColor(40, 50, 70));
        // One click has to reach three places: the working copy, the custom colour and the preview
        // on the colour tab.
        QCOMPARE(dialog.customColor(), QColor(40, 50, 70));
        QCOMPARE(dialog.colorPreview()->config().color, QColor(40, 50, 70));

        // The colour dialog: a chosen colour is taken, a cancelled one changes nothing.
        m_prompts->colors = {QColor(1, 2, 3), QColor()};
        QTest::mouseClick(buttonWithText(&dialog, QStringLiteral("选择颜色...")), Qt::LeftButton);
        QCOMPARE(dialog.workingConfig().color, QColor(1, 2, 3));
        QCOMPARE(dialog.colorPreview()->config().color, QColor(1, 2, 3));
        // The second click takes the second queued answer. An invalid QColor is how a cancelled
        // colour dialog is played, and the colour of the first click must remain.
        QTest::mouseClick(buttonWithText(&dialog, QStringLiteral("选择颜色...")), Qt::LeftButton);
        QCOMPARE(dialog.workingConfig().color, QColor(1, 2, 3));
    }

    void imageThenPreset()
    {
        QTemporaryDir folder;
        QImage picture(50, 20, QImage::Format_RGB32);
        picture.fill(Qt::darkCyan);
        const QString good = folder.filePath(QStringLiteral("好图.png"));
        QVERIFY(picture.save(good));
        const QString bad = folder.filePath(QStringLiteral("bad.png"));
        // Creates an empty file. It exists but holds no picture, so the warning below comes from
        // the failed load and not from a missing path.
        QFile(bad).open(QIODevice::WriteOnly);

        SkinDialog dialog(nullptr);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QCOMPARE(dialog.imageNameLabel()->text(), QStringLiteral("未选择图片"));
        // The answers are used in order: the first click on the image button gets the bad file,
        // the second the good one.
        m_prompts->files = QStringList{bad, good};
        dialog.tabWidget()->setCurrentIndex(2);
        QPushButton *imageButton = buttonWithText(&dialog, QStringLiteral("选择图片..."));
        QTest::mouseClick(imageButton, Qt::LeftButton);
        QCOMPARE(m_prompts->shown, QStringList{QStringLiteral("warning: 错误: 无法加载图片文件")});
        // After the failed load the type is still 0, so the switch to an image skin happens only
        // with a picture that loads.
        QCOMPARE(dialog.workingConfig().type, 0);
        QTest::mouseClick(imageButton, Qt::LeftButton);
        QCOMPARE(dialog.workingConfig().type, 2);
        QCOMPARE(dialog.workingConfig().imagePath, good);
        QCOMPARE(dialog.imageNameLabel()->text(), QStringLiteral("好图.png"));

        // A preset then wins, and the picture stays in the working copy.
        dialog.tabWidget()->setCurrentIndex(0);
        // Preset 18 is vertical, whereas horizontalGradient is true by default, so the click has
        // to change the direction as well as the type and the colours.
        clickItem(dialog.gradientList(), 18);
        QCOMPARE(dialog.workingConfig().type, 1);
        QCOMPARE(dialog.workingConfig().gradientStart, QColor(70, 120, 160));
        QVERIFY(!dialog.workingConfig().horizontalGradient);
        QCOMPARE(dialog.workingConfig().imagePath, good);
        QCOMPARE(dialog.preview()->config(), dialog.workingConfig());
    }

    void previewThenCancelRestoresTheTitleBar()
    {
        SkinConfig saved;
        saved.color = QColor(200, 200, 200);
        saved.opacity = 90;
        SkinManager::instance()->setCurrentConfig(saved);
        FramelessMainWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        CustomTitleBar *bar = window.titleBar();
        // Grabbed before the dialog opens, as the reference for both checks: the preview must
        // differ from it, and the bar after the cancel must equal it.
        const QImage before = bar->grab().toImage();
        bool previewed = false;
        // The result goes into a flag that is verified after the dialog has closed. A QVERIFY
        // failing in here would return before the cancel click and leave the dialog open. The
        // captured locals stay valid because the click on the skin button blocks until then.
        whenModal([&](SkinDialog *dialog) {
            dialog->tabWidget()->setCurrentIndex(0);
            clickItem(dialog->gradientList(), 3);
            // A second preset on top of the first shows that the cancel goes back to the skin from
            // before the dialog, not to the previous preview.
            clickItem(dialog->gradientList(), 20);
            previewed = bar->usesGradient() && bar->grab().toImage() != before;
            QTest::mouseClick(buttonWithText(dialog, QStringLiteral("取消")), Qt::LeftButton);
        });
        QTest::mouseClick(bar->skinButton(), Qt::LeftButton);
        QVERIFY(previewed);
        QVERIFY(!bar->usesGradient());
        QCOMPARE(bar->grab().toImage(), before);
        // Previewing touches the title bar alone; the manager still holds the saved skin.
        QCOMPARE(SkinManager::instance()->currentConfig(), saved);
    }

    void resetThenApplySavesTheDefaultSkin()
    {
        // Type, picture, gradient start and opacity all differ from the defaults, so a reset that
        // misses one of them fails the comparison with SkinConfig() below.
        SkinConfig odd;
        odd.type = 2;
        odd.imagePath = QStringLiteral("/nowhere.png");
        odd.gradientStart = QColor(1, 1, 1);
        odd.opacity = 50;
        SkinManager::instance()->setCurrentConfig(odd);
        FramelessMainWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Created after the odd skin was set, so that change is not counted. Reset and apply
        // together must then give a single skinChanged.
        QSignalSpy changes(SkinManager::instance(), &SkinManager::skinChanged);
        whenModal([](SkinDialog *dialog) {
            QTest::mouseClick(buttonWithText(dialog, QStringLiteral("恢复默认")), Qt::LeftButton);
            QCOMPARE(dialog->opacitySlider()->value(), 100);
            QCOMPARE(dialog->imageNameLabel()->text(), QStringLiteral("未选择图片"));
            QTest::mouseClick(buttonWithText(dialog, QStringLiteral("应用")), Qt::LeftButton);
        });
        QTest::mouseClick(window.titleBar()->skinButton(), Qt::LeftButton);
        QCOMPARE(changes.count(), 1);
        QCOMPARE(SkinManager::instance()->currentConfig(), SkinConfig());
        // Reads the store itself, beside the manager's copy, to show that the apply wrote the keys
        // out. The default 45, 45, 48 appears there as #2d2d30.
        QSettings store = skinStore();
        QCOMPARE(store.value(QStringLiteral("skin/type")).toInt(), 0);
        QCOMPARE(store.value(QStringLiteral("skin/color")).toString(), QStringLiteral("#2d2d30"));
        QCOMPARE(store.value(QStringLiteral("skin/gradientStart")).toString(), QStringLiteral("#2d2d30"));
        QCOMPARE(store.value(QStringLiteral("skin/gradientEnd")).toString(), QStringLiteral("#1e1e21"));
        QCOMPARE(store.value(QStringLiteral("skin/horizontalGradient")).toBool(), true);
        QCOMPARE(store.value(QStringLiteral("skin/imagePath")).toString(), QString());
        QCOMPARE(store.value(QStringLiteral("skin/opacity")).toInt(), 100);
        QVERIFY(!window.titleBar()->usesImage());
    }

    void skinRuleOnTheWindow()
    {
        FramelessMainWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        CustomTitleBar *bar = window.titleBar();
        // applySkin is called directly, without the dialog or the manager, so what follows depends
        // on the window's rule alone.
        window.applySkin(withType(1));
        QVERIFY(bar->usesGradient());
        // A type outside 0..2 leaves the background and still applies the clamped opacity.
        SkinConfig odd = withType(9);
        odd.opacity = 140;
        window.applySkin(odd);
        QVERIFY(bar->usesGradient());
        SkinConfig solid;
        solid.color = QColor(10, 200, 10);
        // Below zero the opacity is clamped to 0, so the solid background must leave no trace in
        // the rendered image.
        solid.opacity = -5;
        window.applySkin(solid);
        QVERIFY(!bar->usesGradient());
        // The image starts transparent and has an alpha channel, and the render flags leave out
        // the window background. Alpha 0 at the sampled point therefore means that neither the bar
        // nor a child painted there.
        QImage image(bar->size(), QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        bar->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        QCOMPARE(image.pixelColor(bar->width() / 2, 10).alpha(), 0);
    }

    // Opened on the default skin, the preview shows that skin at once, with the title in the
    // colour the title bar uses on it, and no preset has to be chosen first.
    void previewShowsTheCurrentSkinAtOnce()
    {
        SkinManager::instance()->setCurrentConfig(SkinConfig());
        SkinDialog dialog(nullptr);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QCOMPARE(dialog.preview()->config(), SkinConfig());
        const QImage image = dialog.preview()->grab().toImage();
        int skinPixels = 0;
        int titlePixels = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QColor pixel = image.pixelColor(x, y);
                // Each comparison adds 0 or 1, so these are pixel counts.
                skinPixels += pixel == SkinConfig().color;
                titlePixels += pixel == QColor(255, 255, 255);
            }
        }
        // More than half of the area must be the plain skin colour. The title needs over 20 pure
        // white pixels; smoothed glyph edges blend with the background and do not count.
        QVERIFY2(skinPixels > image.width() * image.height() / 2, qPrintable(QString::number(skinPixels)));
        QVERIFY2(titlePixels > 20, qPrintable(QString::number(titlePixels)));
    }

    void previewWidgetPainting()
    {
        ColorPreviewWidget widget;
        // The widget is never shown, since grab renders it at this size. The point 100, 30 is then
        // its centre.
        widget.resize(200, 60);
        SkinConfig solid;
        solid.color = QColor(0, 0, 200);
        widget.setConfig(solid);
        QImage image = widget.grab().toImage();
        QCOMPARE(image.pixelColor(100, 30), QColor(0, 0, 200));
        // A picture that no longer loads shows only the checkerboard.
        SkinConfig gone = withType(2);
        gone.imagePath = QStringLiteral("/nowhere/gone.png");
        widget.setConfig(gone);
        image = widget.grab().toImage();
        // The two points lie in neighbouring squares of the checkerboard, one grey and one white,
        // so the pattern itself is checked and not just an empty background.
        QCOMPARE(image.pixelColor(3, 3), QColor(200, 200, 200));
        QCOMPARE(image.pixelColor(11, 3), QColor(255, 255, 255));
    }

private:
    // A member, so that the folder lasts as long as the test object; the redirected store lives in
    // it through all tests.
    QTemporaryDir m_settingsFolder;
    // Borrowed, not owned: it points at the prompts installed by the latest init.
    ShellTestPrompts *m_prompts = nullptr;
};

QTEST_MAIN(TestSkins)
#include "tst_skins.moc"
