// The property editor widgets, driven through their child widgets as a user drives them, with the
// dialogs answered by a replacement.

#include "AnsweringDialogs.h"
#include "PropertyEditorWidget.h"
#include "Typing.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>
#include <memory>

namespace {

// Fills in just the fields the factory needs from a caller; tests that need a minimum or a list of
// options set them on the returned copy before calling make(). Without a value argument the
// descriptor carries an invalid QVariant, so the editor shows whatever it starts with by itself.
PropertyDescriptor descriptor(int type, const QString &name = QStringLiteral("prop"), const QVariant &value = QVariant())
{
    PropertyDescriptor d;
    d.name = name;
    d.type = type;
    d.value = value;
    return d;
}

// The factory hands back a raw pointer to an editor without a parent, so the unique_ptr is its
// owner and deletes it at the end of the test. A spy declared after the editor goes first, as
// locals are destroyed in reverse order.
std::unique_ptr<PropertyEditorWidget> make(const PropertyDescriptor &d)
{
    return std::unique_ptr<PropertyEditorWidget>(createPropertyEditor(d));
}

// Tells the buttons of one editor apart by exact tooltip, since the colour and file editors hold
// two each. It returns null when no tooltip matches, so a changed tooltip text shows up here
// first.
QPushButton *buttonWithTip(QWidget *editor, const QString &tooltip)
{
    for (QPushButton *button : editor->findChildren<QPushButton *>()) {
        if (button->toolTip() == tooltip)
            return button;
    }
    return nullptr;
}

using Typing::retype;

// valueChanged carries the property name at index 0 and the value at index 1. An empty spy gives
// an invalid QVariant instead of reaching last() on an empty list, so a test that expects an
// invalid value has to check the count as well.
QVariant lastValue(const QSignalSpy &spy)
{
    return spy.isEmpty() ? QVariant() : spy.last().at(1);
}

} // namespace

// Each slot builds its own editors and dialogs, so no state passes from one test to the next and
// the slots can run alone or in any order.
class TestPropertyEditors : public QObject
{
    Q_OBJECT

private slots:
    void factoryPicksKindByType_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("kind");
        // Types 11, 12 and 14 have no editor of their own and fall back to the string editor, as
        // do the numbers outside the range, 99 and -1. A new editor kind needs its row changed
        // here.
        const QList<QPair<int, const char *>> rows = {
            {0, "StringPropertyEditor"},    {1, "IntPropertyEditor"},      {2, "FloatPropertyEditor"},
            {3, "BoolPropertyEditor"},      {4, "ColorPropertyEditor"},    {5, "FontPropertyEditor"},
            {6, "FontNamePropertyEditor"},  {7, "FontSizePropertyEditor"}, {8, "EnumPropertyEditor"},
            {9, "SizePropertyEditor"},      {10, "PointPropertyEditor"},   {11, "StringPropertyEditor"},
            {12, "StringPropertyEditor"},   {13, "FilePropertyEditor"},    {14, "StringPropertyEditor"},
            {99, "StringPropertyEditor"},   {-1, "StringPropertyEditor"}};
        for (const auto &row : rows)
            QTest::newRow(qPrintable(QString::number(row.first))) << row.first << QString::fromLatin1(row.second);
    }
    // The kind is read from the meta object, so it names the most derived class that has Q_OBJECT.
    // An editor class without that macro would report the name of its base and fail here.
    void factoryPicksKindByType()
    {
        QFETCH(int, type);
        QFETCH(QString, kind);
        auto editor = make(descriptor(type, QStringLiteral("key")));
        QCOMPARE(QString::fromLatin1(editor->metaObject()->className()), kind);
        QVERIFY(editor->parent() == nullptr);
        QCOMPARE(editor->descriptor().name, QStringLiteral("key"));
    }

    // What a user can type into a number field, and what it reports: (minimum, maximum, typed,
    // text shown, last value reported).
    void numberFieldsBoundAndReport_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QVariant>("minimum");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QVariant>("reported");
        // With no minimum given the sign is refused and the digit still goes in: typing "-5"
        // leaves "5" in the field and reports 5.
        QTest::newRow("int no negatives") << 1 << QVariant() << "-5" << "5" << QVariant(5);
        // The sixth digit would make 123456, which is over 99999, so that key is dropped and the
        // field stays at 12345 instead of being cut back to the maximum.
        QTest::newRow("int at most 99999") << 1 << QVariant() << "123456" << "12345" << QVariant(12345);
        // A minimum below zero lets the sign in. After the first key the field holds a lone "-",
        // which is no number yet; the value counts once the 1 follows.
        QTest::newRow("int minimum -1") << 1 << QVariant(-1) << "-1" << "-1" << QVariant(-1);
        // An emptied field stays empty on screen but counts as 0, so the shown text and the
        // reported value differ on purpose in this row.
        QTest::newRow("int emptied") << 1 << QVariant() << "" << "" << QVariant(0);
        QTest::newRow("float") << 2 << QVariant() << "2.5" << "2.5" << QVariant(2.5);
        QTest::newRow("float emptied") << 2 << QVariant() << "" << "" << QVariant(0.0);
    }
    void numberFieldsBoundAndReport()
    {
        QFETCH(int, type);
        QFETCH(QVariant, minimum);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(QVariant, reported);
        // The field starts at 7, a text that no row ends with, so every row makes a real change
        // and has something to report.
        PropertyDescriptor d = descriptor(type, QStringLiteral("n"), 7);
        // An invalid QVariant here stands for a property that names no minimum; the editor then
        // applies its own lower bound.
        d.minimum = minimum;
        auto editor = make(d);
        auto *edit = editor->findChild<QLineEdit *>();
        QCOMPARE(edit->text(), QStringLiteral("7"));
        QSignalSpy spy(editor.get(), &PropertyEditorWidget::valueChanged);
        retype(edit, typed);
        QCOMPARE(edit->text(), shown);
        // last() must not be called on an empty list, so this check has to come before the lines
        // that read the last signal.
        QVERIFY(!spy.isEmpty());
        QCOMPARE(spy.last().at(0).toString(), QStringLiteral("n"));
        QCOMPARE(lastValue(spy), reported);
        // value() has to agree with the last signal, because a caller may use either one to learn
        // what the field holds.
        QCOMPARE(editor->value(), reported);
    }

    // Every kind but Font reports a value that setValue changed; the panel relies on blocking.
    void setValueReportsChanges()
    {
        // The enumeration needs its options before the editor is made: setValue picks among them,
        // and a text that is not in the list changes nothing.
        PropertyDescriptor e = descriptor(8, QStringLiteral("e"));
        e.options = QStringList{QStringLiteral("甲"), QStringLiteral("乙")};
        // Each value has to differ from what the new editor starts with, or there would be no
        // change to report. The enumeration starts on its first option, so the row asks for the
        // second; the font size starts at 9, so the row asks for 12.
        const QList<QPair<PropertyDescriptor, QVariant>> rows = {
            {descriptor(0, QStringLiteral("s")), QStringLiteral("文字")},
            {descriptor(1, QStringLiteral("i")), 42},
            {descriptor(3, QStringLiteral("b")), true},
            {e, QStringLiteral("乙")},
            {descriptor(4, QStringLiteral("c")), QColor(Qt::red)},
            {descriptor(6, QStringLiteral("f")), QStringLiteral("黑体")},
            {descriptor(7, QStringLiteral("z")), 12},
            {descriptor(9, QStringLiteral("w")), QSize(3, 4)},
            {descriptor(10, QStringLiteral("p")), QPoint(-3, 4)},
            {descriptor(13, QStringLiteral("l")), QStringLiteral("a.png")},
        };
        for (const auto &row : rows) {
            auto editor = make(row.first);
            QSignalSpy spy(editor.get(), &PropertyEditorWidget::valueChanged);
            editor->setValue(row.second);
            // At least one signal is required, not exactly one, since an editor with two fields
            // may report after each of them. The last signal must carry the complete value. The
            // property name is the failure message, which tells the rows apart.
            QVERIFY2(!spy.isEmpty(), qPrintable(row.first.name));
            QCOMPARE(lastValue(spy), row.second);
            QCOMPARE(editor->value(), row.second);
        }
        // The font editor is the exception: setValue updates its label, family and point size,
        // without a signal. Only a choice in its dialog reports, as fontDialogs() shows.
        auto font = make(descriptor(5, QStringLiteral("font")));
        QSignalSpy spy(font.get(), &PropertyEditorWidget::valueChanged);
        font->setValue(QFont(QStringLiteral("Serif"), 15));
        QCOMPARE(spy.count(), 0);
        QCOMPARE(font->findChild<QLabel *>()->text(), QStringLiteral("Serif, 15pt"));
    }

    void enumKeepsSelectionForUnknownText()
    {
        PropertyDescriptor d = descriptor(8, QStringLiteral("e"), QStringLiteral("乙"));
        d.options = QStringList{QStringLiteral("甲"), QStringLiteral("乙"), QStringLiteral("丙")};
        auto editor = make(d);
        QCOMPARE(editor->value().toString(), QStringLiteral("甲"));  // the default is not used
        editor->setValue(QStringLiteral("丙"));
        // The spy starts after the valid setValue, so it sees only what the unknown text causes.
        QSignalSpy spy(editor.get(), &PropertyEditorWidget::valueChanged);
        editor->setValue(QStringLiteral("丁"));
        QCOMPARE(editor->value().toString(), QStringLiteral("丙"));
        QCOMPARE(spy.count(), 0);
        auto *combo = editor->findChild<QComboBox *>();
        combo->setFocus();
        // Up moves from the third option to the second. That result also proves that the unknown
        // text left the index at the third option, and that a change by key still reports.
        QTest::keyClick(combo, Qt::Key_Up);
        QCOMPARE(lastValue(spy).toString(), QStringLiteral("乙"));
    }

    void colorTextAndSwatch()
    {
        AnsweringDialogs dialogs;
        auto editor = make(descriptor(4, QStringLiteral("foreColor")));
        auto *edit = editor->findChild<QLineEdit *>();
        QPushButton *swatch = buttonWithTip(editor.get(), QStringLiteral("选择颜色"));
        QPushButton *clear = buttonWithTip(editor.get(), QStringLiteral("清除颜色"));
        QVERIFY(swatch && clear);
        QCOMPARE(swatch->width(), 24);
        QCOMPARE(clear->text(), QStringLiteral("×"));
        QCOMPARE(edit->text(), QString());
        // An editor that was never given a colour has a white swatch, while one that was cleared
        // turns #f0f0f0 further down; the text field is empty in both states.
        QCOMPARE(swatch->styleSheet(), QStringLiteral("background-color: #ffffff;"));

        QSignalSpy spy(editor.get(), &PropertyEditorWidget::valueChanged);
        // "#12" is no complete colour name, so neither of its steps reports anything and the
        // swatch has no new colour to show.
        retype(edit, QStringLiteral("#12"));
        QCOMPARE(spy.count(), 0);
        // On the way to six digits the text passes "#123", which QColor accepts as the short form
        // of #112233. The test therefore looks at the last report and does not count them.
        QTest::keyClicks(edit, QStringLiteral("3456"));
        QCOMPARE(lastValue(spy).value<QColor>(), QColor(0x12, 0x34, 0x56));
        QCOMPARE(swatch->styleSheet(), QStringLiteral("background-color: #123456;"));

        spy.clear();
        QTest::mouseClick(clear, Qt::LeftButton);
        // Clearing changes the text, the swatch and the value, yet must report once. The count
        // also gives the next check its meaning, as an empty spy would yield an invalid colour
        // too.
        QCOMPARE(spy.count(), 1);
        QVERIFY(!lastValue(spy).value<QColor>().isValid());
        QCOMPARE(edit->text(), QString());
        QCOMPARE(swatch->styleSheet(), QStringLiteral("background-color: #f0f0f0;"));
    }

    void colorDialog()
    {
        AnsweringDialogs dialogs;
        auto editor = make(descriptor(4, QStringLiteral("backColor")));
        // Puts the editor into the state without a colour before the spy exists, so this call is
        // not counted.
        editor->setValue(QColor());
        QPushButton *swatch = buttonWithTip(editor.get(), QStringLiteral("选择颜色"));
        QSignalSpy spy(editor.get(), &PropertyEditorWidget::valueChanged);
        // No colour answer is set yet, so the dialog counts as cancelled and the value must stay
        // unreported.
        QTest::mouseClick(swatch, Qt::LeftButton);  // cancelled
        QCOMPARE(spy.count(), 0);
        dialogs.colorAnswer = QColor(0, 128, 255);
        QTest::mouseClick(swatch, Qt::LeftButton);
        // Both clicks asked, the cancelled one included. With no valid colour to begin from, the
        // dialog starts at white each time.
        QCOMPARE(dialogs.questions.size(), 2);
        for (const AnsweringDialogs::Question &q : dialogs.questions) {
            QCOMPARE(q.title, QStringLiteral("选择颜色"));
            QCOMPARE(q.start.value<QColor>(), QColor(Qt::white));
        }
        QVERIFY(!spy.isEmpty());
        QCOMPARE(lastValue(spy).value<QColor>(), QColor(0, 128, 255));
        // The chosen colour is written back as lower-case hex with two digits a channel: 0, 128,
        // 255 becomes #0080ff.
        QCOMPARE(editor->findChild<QLineEdit *>()->text(), QStringLiteral("#0080ff"));
        // The third click shows that the dialog now starts from the colour chosen before, not from
        // white again.
        QTest::mouseClick(swatch, Qt::LeftButton);
        QCOMPARE(dialogs.questions.last().start.value<QColor>(), QColor(0, 128, 255));
    }

    // Two editors share the font dialog but use it differently: the name editor keeps the family
    // alone, the font editor the whole QFont. The answer set for the first one stays in force for
    // the second.
    void fontDialogs()
    {
        AnsweringDialogs dialogs;
        auto name = make(descriptor(6, QStringLiteral("fontName")));
        QCOMPARE(name->value().toString(), QStringLiteral("宋体"));
        QSignalSpy nameSpy(name.get(), &PropertyEditorWidget::valueChanged);
        QPushButton *pick = buttonWithTip(name.get(), QStringLiteral("选择字体"));
        QTest::mouseClick(pick, Qt::LeftButton);  // cancelled
        QCOMPARE(nameSpy.count(), 0);
        dialogs.fontAccepted = true;
        dialogs.fontAnswer = QFont(QStringLiteral("Monospace"), 20);
        QTest::mouseClick(pick, Qt::LeftButton);
        QCOMPARE(dialogs.questions.last().title, QStringLiteral("选择字体"));
        // The expected family goes through a QFont as well, so both sides have been treated alike
        // by Qt before they are compared.
        QCOMPARE(dialogs.questions.last().start.value<QFont>().family(), QFont(QStringLiteral("宋体")).family());
        // The name editor asks for Qt's own dialog, while the font editor further down passes no
        // options. The two expectations differ and should not be merged.
        QCOMPARE(dialogs.questions.last().options, int(QFontDialog::DontUseNativeDialog));
        // The answer has size 20, but only its family arrives in the value and in the text field.
        QCOMPARE(lastValue(nameSpy).toString(), dialogs.fontAnswer.family());
        QCOMPARE(name->findChild<QLineEdit *>()->text(), dialogs.fontAnswer.family());

        auto font = make(descriptor(5, QStringLiteral("font")));
        QSignalSpy fontSpy(font.get(), &PropertyEditorWidget::valueChanged);
        QTest::mouseClick(font->findChild<QPushButton *>(), Qt::LeftButton);
        QCOMPARE(dialogs.questions.last().options, 0);
        QCOMPARE(dialogs.questions.last().title, QStringLiteral("选择字体"));
        // One accepted dialog gives one report, in contrast to setValue, which this editor takes
        // silently.
        QCOMPARE(fontSpy.count(), 1);
        QCOMPARE(lastValue(fontSpy).value<QFont>(), dialogs.fontAnswer);
        QCOMPARE(font->findChild<QLabel *>()->text(), QStringLiteral("%1, 20pt").arg(dialogs.fontAnswer.family()));
    }

    void fontSizeReportsPositiveWholeSizes()
    {
        auto editor = make(descriptor(7, QStringLiteral("fontSize")));
        auto *combo = editor->findChild<QComboBox *>();
        QCOMPARE(combo->currentText(), QStringLiteral("9"));
        QCOMPARE(combo->count(), 19);
        // The temporary editor lives until the end of the whole comparison, so its combo box is
        // still there when the text is read. Keeping the combo pointer beyond this statement would
        // leave it dangling.
        QCOMPARE(make(descriptor(7, QStringLiteral("fontSize"), 14))->findChild<QComboBox *>()->currentText(),
                 QStringLiteral("14"));

        QSignalSpy spy(editor.get(), &PropertyEditorWidget::valueChanged);
        combo->setFocus();
        QTest::keyClick(combo, Qt::Key_Home);
        // Each Down selects the next entry. The loop ends only when it meets "10.5", so that entry
        // must stay in the list below the starting point. The step before it is "10", which is why
        // 10 remains the last value reported.
        while (combo->currentText() != QStringLiteral("10.5"))
            QTest::keyClick(combo, Qt::Key_Down);
        QCOMPARE(combo->currentIndex(), 5);
        QCOMPARE(lastValue(spy).toInt(), 10);  // "10.5" reported nothing

        spy.clear();
        // Zero is accepted as text but is no usable size, so the field shows it and nothing is
        // reported.
        retype(combo->lineEdit(), QStringLiteral("0"));
        QCOMPARE(combo->currentText(), QStringLiteral("0"));
        QCOMPARE(spy.count(), 0);
        QTest::keyClicks(combo->lineEdit(), QStringLiteral("."));  // the validator takes whole sizes only
        // As the dot was refused, the field still holds "0" and this removes it. The keys that
        // follow then make "16"; the value is read from the last signal because "1" is a size on
        // the way.
        QTest::keyClick(combo->lineEdit(), Qt::Key_Backspace);
        QTest::keyClicks(combo->lineEdit(), QStringLiteral("16"));
        QCOMPARE(lastValue(spy).toInt(), 16);
    }

    void fileBrowseAndClear()
    {
        AnsweringDialogs dialogs;
        auto editor = make(descriptor(13, QStringLiteral("icon"), QStringLiteral("/tmp/a.ico")));
        QPushButton *browse = buttonWithTip(editor.get(), QStringLiteral("浏览选择文件"));
        QPushButton *clear = buttonWithTip(editor.get(), QStringLiteral("清除"));
        QVERIFY(browse && clear);
        QSignalSpy spy(editor.get(), &PropertyEditorWidget::valueChanged);
        QTest::mouseClick(browse, Qt::LeftButton);  // cancelled
        QCOMPARE(spy.count(), 0);
        QCOMPARE(dialogs.questions.size(), 1);
        QCOMPARE(dialogs.questions.first().title, QStringLiteral("选择文件"));
        // The dialog opens at the path the editor holds, taken from the descriptor's value. The
        // path is plain text here and no such file is needed.
        QCOMPARE(dialogs.questions.first().start.toString(), QStringLiteral("/tmp/a.ico"));
        QCOMPARE(dialogs.questions.first().text, QStringLiteral("图标文件 (*.ico *.png *.jpg *.bmp);;所有文件 (*.*)"));
        dialogs.fileAnswer = QStringLiteral("/tmp/b.png");
        QTest::mouseClick(browse, Qt::LeftButton);
        // The cancelled click added nothing and the accepted one reports the path once, not once
        // for the text and again for the dialog.
        QCOMPARE(spy.count(), 1);
        QCOMPARE(lastValue(spy).toString(), dialogs.fileAnswer);

        spy.clear();
        QTest::mouseClick(clear, Qt::LeftButton);
        QCOMPARE(spy.count(), 1);
        // Clearing reports an empty string as the new value, and value() agrees with it.
        QCOMPARE(lastValue(spy), QVariant(QString()));
        QCOMPARE(editor->value().toString(), QString());
    }

    void readOnlyShowsButCannotChange()
    {
        AnsweringDialogs dialogs;
        auto color = make(descriptor(4, QStringLiteral("c")));
        // The colour is set while the editor is still writable, so there is a text whose survival
        // can be checked after the attempts to change it.
        color->setValue(QColor(0x11, 0x22, 0x33));
        color->setReadOnly(true);
        auto file = make(descriptor(13, QStringLiteral("f"), QStringLiteral("x.ico")));
        file->setReadOnly(true);
        // The list borrows plain pointers; color and file remain the owners and outlive the loop.
        for (PropertyEditorWidget *editor : {color.get(), file.get()}) {
            auto *edit = editor->findChild<QLineEdit *>();
            QVERIFY(edit->isReadOnly());
            QVERIFY(!edit->text().isEmpty());
            const QList<QPushButton *> buttons = editor->findChildren<QPushButton *>();
            // Without this count a missing button would go unnoticed, as the loop below would
            // simply have less to check.
            QCOMPARE(buttons.size(), 2);
            for (QPushButton *button : buttons) {
                QVERIFY(!button->isEnabled());
                QTest::mouseClick(button, Qt::LeftButton);
            }
            QSignalSpy spy(editor, &PropertyEditorWidget::valueChanged);
            // The keys spell a complete colour, which would be reported if the field took them.
            // The check after the loop finds the old text in place, and no dialog was asked for by
            // the clicks.
            QTest::keyClicks(edit, QStringLiteral("#ff0000"));
            QCOMPARE(spy.count(), 0);
        }
        QCOMPARE(color->findChild<QLineEdit *>()->text(), QStringLiteral("#112233"));
        QVERIFY(dialogs.questions.isEmpty());

        auto check = make(descriptor(3, QStringLiteral("b")));
        check->setReadOnly(true);
        QSignalSpy spy(check.get(), &PropertyEditorWidget::valueChanged);
        // QCheckBox has no read-only mode of its own as QLineEdit has, so the editor must stop the
        // click in some other way. Nothing may be reported.
        QTest::mouseClick(check->findChild<QCheckBox *>(), Qt::LeftButton);
        QCOMPARE(spy.count(), 0);
    }

    void pairsReportBothFields()
    {
        auto size = make(descriptor(9, QStringLiteral("size")));
        // The fields come in the order in which they were added as children: width before height,
        // and x before y for the point. The test relies on that order.
        QList<QLineEdit *> fields = size->findChildren<QLineEdit *>();
        QCOMPARE(fields.size(), 2);
        QSignalSpy spy(size.get(), &PropertyEditorWidget::valueChanged);
        // A size refuses the sign, so "-30" leaves 30, whereas the same keys in the point editor
        // below give -30.
        retype(fields.at(0), QStringLiteral("-30"));
        retype(fields.at(1), QStringLiteral("40"));
        // Each report carries both fields together, so the last one holds the first field's value
        // along with the one just typed.
        QCOMPARE(lastValue(spy).toSize(), QSize(30, 40));

        auto point = make(descriptor(10, QStringLiteral("pos")));
        fields = point->findChildren<QLineEdit *>();
        QSignalSpy pointSpy(point.get(), &PropertyEditorWidget::valueChanged);
        retype(fields.at(0), QStringLiteral("-30"));
        retype(fields.at(1), QStringLiteral("40"));
        QCOMPARE(lastValue(pointSpy).toPoint(), QPoint(-30, 40));
    }

    // The name row's mode: reported once, when editing finishes, and only when the text changed.
    void stringReportsOnEditingFinished()
    {
        auto editor = make(descriptor(0, QStringLiteral("name"), QStringLiteral("按钮1")));
        // The switch for this mode belongs to the string editor alone, so the pointer from the
        // factory has to be cast. The unique_ptr keeps ownership.
        auto *string = qobject_cast<StringPropertyEditor *>(editor.get());
        string->setReportOnEditingFinished(true);
        auto *edit = editor->findChild<QLineEdit *>();
        QSignalSpy spy(editor.get(), &PropertyEditorWidget::valueChanged);
        retype(edit, QStringLiteral("按钮12"));
        QCOMPARE(spy.count(), 0);
        // Return finishes the edit, and only now is the text compared with the last known value
        // and reported. The second Return finds them equal and stays silent.
        QTest::keyClick(edit, Qt::Key_Return);
        QCOMPARE(spy.count(), 1);
        QCOMPARE(lastValue(spy).toString(), QStringLiteral("按钮12"));
        QTest::keyClick(edit, Qt::Key_Return);
        QCOMPARE(spy.count(), 1);
        // In this mode setValue reports nothing and also becomes the text to compare with. If it
        // did not, the Return after it would report a name the user never typed.
        editor->setValue(QStringLiteral("按钮3"));
        QTest::keyClick(edit, Qt::Key_Return);
        QCOMPARE(spy.count(), 1);
    }
};

// Makes a main() with a QApplication, which the widgets need. The moc file is included below
// because the class with Q_OBJECT is declared in this source file.
QTEST_MAIN(TestPropertyEditors)
#include "tst_propertyeditors.moc"
