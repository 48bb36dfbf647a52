// Reading and writing skin files: skins/NAME.xml loaded and saved must give skins/NAME.saved, and
// saving that again must not change a byte; then escaping, window sizes, the new project's skin,
// and the failures that must leave the open document and the file on disk alone.

#include "DuilibFixture.h"
#include "GoldenCases.h"

#include <QRegularExpression>
#include <QSignalSpy>

#include <csignal>
#include <sys/resource.h>

using namespace DuilibFixture;

namespace {

// Collects the warnings of its lifetime instead of printing them.
class WarningCatcher
{
public:
    // Takes over Qt's process-wide message handler, so Qt Test's own handler sees nothing while a
    // catcher lives. A QTest::ignoreMessage() expectation must therefore be met outside that
    // lifetime.
    WarningCatcher() { m_previous = qInstallMessageHandler(&WarningCatcher::handle); }
    ~WarningCatcher() { qInstallMessageHandler(m_previous); }
    static QStringList &warnings()
    {
        // The handler is a plain function pointer without an object, so the list is static and
        // shared by all catchers. Nothing empties it between tests: readFailures() compares it
        // with an empty list and is the first slot in declaration order to make a catcher.
        static QStringList list;
        return list;
    }

private:
    // Only warnings are kept; messages of other types are swallowed and not passed on to the
    // previous handler.
    static void handle(QtMsgType type, const QMessageLogContext &, const QString &message)
    {
        if (type == QtWarningMsg)
            warnings().append(message);
    }
    QtMessageHandler m_previous;
};

// Saves into the test's folder and returns the file decoded as UTF-8. A failed save gives a marker
// text instead, so the caller's comparison fails and shows the reason. The default name matters:
// cases() and textEscaping() load "out.xml" again afterwards.
QString savedText(DuilibDesignCanvas &canvas, const QTemporaryDir &dir, const QString &name = QStringLiteral("out.xml"))
{
    const QString path = dir.filePath(name);
    if (!canvas.saveToFile(path))
        return QStringLiteral("<save failed>");
    return QString::fromUtf8(readFile(path));
}

} // namespace

// Qt Test finds the private slots through the meta-object and runs them in declaration order. A
// slot NAME_data() fills the table for NAME(), which then runs once per row, so the two must be
// renamed together.
class TestDuilibSkinFile : public QObject
{
    Q_OBJECT

private slots:
    void cases_data();
    void cases();
    void textEscaping();
    void windowSize_data();
    void windowSize();
    void newProjectSkin();
    void malformedInsideRootKeepsDocument();
    void readFailures();
    void refusedFiles_data();
    void refusedFiles();
    void nestingDepth_data();
    void nestingDepth();
    void editedSkinKeepsWhatTheFileHeld();
    void unreadFileIsNotOverwrittenUnasked();
    void failedWriteKeepsFile();
};

void TestDuilibSkinFile::cases_data()
{
    // The rows have to supply the columns "input" and "expected" that cases() fetches; the input
    // is the path of the skin itself.
    GoldenCases::addRows(QStringLiteral(CASES_DIR "/skins"), QStringLiteral("xml"), QStringLiteral("saved"));
}

void TestDuilibSkinFile::cases()
{
    QFETCH(QString, input);
    QFETCH(QString, expected);
    QTemporaryDir dir;
    DuilibDesignCanvas canvas;
    QVERIFY(canvas.loadFromFile(input));
    QVERIFY(!canvas.isModified());
    QCOMPARE(canvas.currentFile(), input);
    const QString first = savedText(canvas, dir);
    COMPARE_GOLDEN(first, expected);

    // A fresh canvas reads the saved text, so nothing the first canvas still holds in memory can
    // make up for something lost in the file.
    DuilibDesignCanvas again;
    QVERIFY(again.loadFromFile(dir.filePath(QStringLiteral("out.xml"))));
    QCOMPARE(savedText(again, dir, QStringLiteral("again.xml")), first);
}

void TestDuilibSkinFile::textEscaping()
{
    QTemporaryDir dir;
    DuilibDesignCanvas canvas;
    QVERIFY(loadText(canvas, dir, "<Window><Button /></Window>"));
    const QString value = QStringLiteral("a<b & \"c\" > d'e");
    // Element 0 is the Window and element 1 the Button, as elements() lists the root first. The
    // value mixes the characters that need escaping with an apostrophe, which may stay as it is
    // inside double quotes.
    canvas.elements().at(1)->setAttribute(QStringLiteral("text"), value);
    const QString saved = savedText(canvas, dir);
    QVERIFY2(saved.contains(QStringLiteral("  <Button text=\"a&lt;b &amp; &quot;c&quot; &gt; d'e\" />\n")),
             qPrintable(saved));
    DuilibDesignCanvas reread;
    QVERIFY(reread.loadFromFile(dir.filePath(QStringLiteral("out.xml"))));
    // The escapes must also be undone on reading: the text has to come back exactly as it was set,
    // not as its entities.
    QCOMPARE(reread.elements().at(1)->elementText(), value);
}

void TestDuilibSkinFile::windowSize_data()
{
    QTest::addColumn<QString>("size");
    QTest::addColumn<QSize>("window");
    // A size counts only as two positive numbers, with spaces around them allowed. The rows that
    // break this expect 640x480, the size the test loads beforehand.
    QTest::newRow("zeros") << "0,0" << QSize(640, 480);
    QTest::newRow("one number") << "800" << QSize(640, 480);
    QTest::newRow("three numbers") << "800,600,1" << QSize(640, 480);
    QTest::newRow("negative") << "-800,600" << QSize(640, 480);
    QTest::newRow("spaces") << " 800 , 600 " << QSize(800, 600);
}

void TestDuilibSkinFile::windowSize()
{
    QFETCH(QString, size);
    QFETCH(QSize, window);
    QTemporaryDir dir;
    DuilibDesignCanvas canvas;
    // Gives the canvas a known size first. The second load goes into the same canvas, so an
    // unusable size must end at 640x480 and not at zero or a negative extent.
    QVERIFY(loadText(canvas, dir, "<Window size=\"640,480\" />"));
    QVERIFY(loadText(canvas, dir, QStringLiteral("<Window size=\"%1\"><VerticalLayout /></Window>").arg(size).toUtf8()));
    QCOMPARE(QSize(canvas.windowWidth(), canvas.windowHeight()), window);
    // The scene is 60 larger than the window in both directions: 640x480 gives 700x540, and
    // 800x600 gives 860x660.
    QCOMPARE(canvas.scene()->sceneRect(), QRectF(0, 0, window.width() + 60, window.height() + 60));
    if (size == QLatin1String(" 800 , 600 "))
        QCOMPARE(canvas.rootElement()->size(), QSizeF(800, 600));
    // The stored value is kept as written.
    QCOMPARE(canvas.rootElement()->attribute(QStringLiteral("size")), size);
}

void TestDuilibSkinFile::newProjectSkin()
{
    QTemporaryDir dir;
    DuilibDesignCanvas canvas;
    // The project name contains angle brackets, so the generated skin parses only if the name was
    // escaped when it was put in. The file name is outside ASCII to cover such paths too.
    QVERIFY(loadText(canvas, dir, DuilibFixture::newProjectSkin(QStringLiteral("演示 <工程>")), QStringLiteral("主窗口.xml")));
    // The list is flat and in document order, and the checks below rely on its positions: 2 is the
    // title bar, 3 the label, 7 the third button and 9, the last, the client area.
    QCOMPARE(tags(canvas.elements()),
             (QStringList{"Window", "VerticalLayout", "HorizontalLayout", "Label", "Control", "Button", "Button", "Button",
                          "Button", "VerticalLayout"}));
    DuilibComponentWidget *client = canvas.elements().last();
    QCOMPARE(client->attribute(QStringLiteral("height")), QStringLiteral("-1"));
    QCOMPARE(canvas.elements().at(3)->elementText(), QStringLiteral("演示 <工程>"));
    // Laid out: the title bar 38 high across the window, the client below it filling the rest.
    QCOMPARE(sceneRect(canvas.elements().at(2)), QRectF(0, 0, 960, 38));
    // The title bar ends at 38 and 38 + 602 = 640, so the two parts meet without a gap or an
    // overlap.
    QCOMPARE(sceneRect(client), QRectF(0, 38, 960, 602));
    // A hidden element still has its place in elements(), so it counts in the positions used here.
    QVERIFY(!canvas.elements().at(7)->isVisible());
    COMPARE_GOLDEN(savedText(canvas, dir), QStringLiteral(CASES_DIR "/skins/new_project.golden"));
}

void TestDuilibSkinFile::malformedInsideRootKeepsDocument()
{
    QTemporaryDir dir;
    DuilibDesignCanvas canvas;
    QVERIFY(loadText(canvas, dir, "<Window size=\"400,300\"><VerticalLayout /></Window>", QStringLiteral("good.xml")));
    DuilibComponentWidget *root = canvas.rootElement();
    // The added element exists only in memory. Reading good.xml again could not bring it back, so
    // finding it later proves that the document was left alone.
    DuilibComponentWidget *added = canvas.addElement(7, QPointF(10, 10), canvas.elements().at(1));
    QVERIFY(canvas.isModified());
    const QList<DuilibComponentWidget *> elements = canvas.elements();

    // The expectation must be set before the load that warns; Qt Test fails the test if the
    // message never comes.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^DuilibDesignCanvas: XML parse error: .* line 1 col")));
    // The fault, a closing tag that meets the open Button, comes after the new size and the layout
    // have been read. A loader that applied values while parsing would already have changed the
    // window to 500 wide.
    QVERIFY(!loadText(canvas, dir, "<Window size=\"500,500\"><VerticalLayout><Button></VerticalLayout></Window>",
                      QStringLiteral("bad.xml")));
    // Pointers are compared, so the very same elements must survive; an equal tree built anew
    // would not pass.
    QCOMPARE(canvas.rootElement(), root);
    QCOMPARE(canvas.elements(), elements);
    QCOMPARE(added->scene(), canvas.scene());
    QCOMPARE(canvas.windowWidth(), 400);
    QVERIFY(canvas.isModified());
    // The current file must not move to bad.xml, or the next save without a path would go there.
    QCOMPARE(canvas.currentFile(), dir.filePath(QStringLiteral("good.xml")));
}

void TestDuilibSkinFile::readFailures()
{
    QTemporaryDir dir;
    DuilibDesignCanvas canvas;
    {
        // The block ends the catcher's life before the expectations below, which need Qt Test's
        // handler back in place.
        WarningCatcher catcher;
        // Nothing loaded or saved yet: nowhere to save, and nothing said about it.
        QVERIFY(!canvas.saveToFile(QString()));
        QCOMPARE(WarningCatcher::warnings(), QStringList());
    }
    QVERIFY(loadText(canvas, dir, "<Window><Label /></Window>"));
    DuilibComponentWidget *root = canvas.rootElement();
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^DuilibDesignCanvas: Failed to open .*missing.xml$")));
    QVERIFY(!canvas.loadFromFile(dir.filePath(QStringLiteral("missing.xml"))));
    QTest::ignoreMessage(QtWarningMsg, "DuilibDesignCanvas: XML parse error: no root element found");
    // A declaration and a comment are acceptable as far as they go, so this reaches the separate
    // failure of a text without any root element.
    QVERIFY(!loadText(canvas, dir, "<?xml version=\"1.0\"?>\n<!-- nothing -->\n", QStringLiteral("empty.xml")));
    QCOMPARE(canvas.rootElement(), root);
    QCOMPARE(canvas.currentFile(), dir.filePath(QStringLiteral("skin.xml")));
    QCOMPARE(canvas.elements().size(), 2);
}

// The build's reader refuses what a designer must not read, with the line of the fault.
void TestDuilibSkinFile::refusedFiles_data()
{
    QTest::addColumn<QByteArray>("skin");
    QTest::addColumn<QString>("reason");
    // The NUL is put in afterwards because a QByteArray made from a C string ends at the first
    // NUL, which would cut the skin off in the middle of the attribute.
    QTest::newRow("NUL") << QByteArray("<Window>\n  <Button text=\"a#b\" />\n</Window>\n").replace('#', '\0')
                         << QStringLiteral("第 2 行：文件含有空字符（NUL），源代码中不能出现该字符");
    QTest::newRow("no UTF-8") << QByteArray("<Window>\n\n  <Button text=\"\xff\" />\n</Window>\n")
                              << QStringLiteral("第 3 行：文件含有无效的 UTF-8 字节，请以 UTF-8 编码保存");
    QTest::newRow("malformed") << QByteArray("<Window>\n  <Button>\n</Window>\n")
                               << QStringLiteral("第 3 行：XML 格式错误：");
}

void TestDuilibSkinFile::refusedFiles()
{
    QFETCH(QByteArray, skin);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    DuilibDesignCanvas canvas;
    WarningCatcher catcher;
    QVERIFY(!loadText(canvas, dir, skin));
    QVERIFY2(canvas.loadError().startsWith(reason), qPrintable(canvas.loadError()));
    QVERIFY(!canvas.rootElement());
    // The link to a device and the FIFO the reader refuses too are made in the window's test of
    // hostile files.
    QVERIFY(loadText(canvas, dir, "<Window><Button /></Window>", QStringLiteral("good.xml")));
    // A load that succeeds must clear the error of the one before it.
    QVERIFY(canvas.loadError().isEmpty());
}

// At most MaxDepth elements nest; a deeper skin is refused with the line of the element that goes
// too deep, read without recursion however deep it is.
void TestDuilibSkinFile::nestingDepth_data()
{
    QTest::addColumn<int>("levels");
    QTest::addColumn<bool>("loads");
    QTest::newRow("the limit") << DuilibDesignCanvas::MaxDepth << true;
    QTest::newRow("one more") << DuilibDesignCanvas::MaxDepth + 1 << false;
    QTest::newRow("100000") << 100000 << false;
}

void TestDuilibSkinFile::nestingDepth()
{
    QFETCH(int, levels);
    QFETCH(bool, loads);
    QByteArray skin = "<Window>\n";
    for (int level = 1; level < levels; ++level)
        skin += "<VerticalLayout>\n";
    skin += QByteArray("</VerticalLayout>").repeated(levels - 1) + "</Window>\n";
    QTemporaryDir dir;
    DuilibDesignCanvas canvas;
    WarningCatcher catcher;
    QCOMPARE(loadText(canvas, dir, skin), loads);
    if (loads) {
        QCOMPARE(canvas.elements().size(), levels);
        return;
    }
    // The line is MaxDepth + 1 for the 100000 row as well, so reading stops at the first element
    // that is too deep. The 256 is written out in the text and has to follow any change of
    // MaxDepth.
    QCOMPARE(canvas.loadError(), QStringLiteral("第 %1 行：XML 格式错误：元素嵌套超过 256 层，设计器不打开这样的皮肤")
                                     .arg(DuilibDesignCanvas::MaxDepth + 1));
    QVERIFY(!canvas.rootElement());
}

// A skin as a user writes it: comments, attributes in the user's order, roundcorner, a tag the
// designer does not know, caption buttons. Opened, the window resized by its handle, saved with
// Ctrl+S: everything stays as written, and only the window's size changes its value.
void TestDuilibSkinFile::editedSkinKeepsWhatTheFileHeld()
{
    // The text already has the layout the designer writes, with two spaces of indent and " />", so
    // the saved file can be compared byte for byte.
    const QByteArray skin = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                            "<!-- 主窗口的皮肤 -->\n"
                            "<Window size=\"400,300\" roundcorner=\"4,4\" caption=\"0,0,0,36\">\n"
                            "  <Font id=\"1\" name=\"微软雅黑\" size=\"12\" />\n"
                            "  <VerticalLayout>\n"
                            "    <!-- title bar -->\n"
                            "    <HorizontalLayout height=\"36\">\n"
                            "      <Control />\n"
                            "      <Button name=\"minbtn\" width=\"30\" text=\"_\" />\n"
                            "      <Button name=\"closebtn\" width=\"30\" text=\"X\" roundcorner=\"2,2\" />\n"
                            "    </HorizontalLayout>\n"
                            "    <VerticalLayout>\n"
                            "      <Include source=\"body.xml\" count=\"1\" />\n"
                            "      <!-- the end of the client area -->\n"
                            "    </VerticalLayout>\n"
                            "  </VerticalLayout>\n"
                            "</Window>\n"
                            "<!-- after the window -->\n";
    QTemporaryDir dir;
    DuilibDesignCanvas canvas;
    showCanvas(canvas);
    QVERIFY(loadText(canvas, dir, skin));
    // The caption buttons show as the designer draws them, without that reaching the file.
    const DuilibComponentWidget *close = canvas.elements().at(6);
    // attribute() gives the sign that is drawn, attributes() the value from the file. Index 6
    // counts the Font element too: Window, Font, two layouts, Control, minbtn, closebtn.
    QCOMPARE(close->attribute(QStringLiteral("text")), QString(QChar(0x2715)));
    QCOMPARE(close->attributes().value(QStringLiteral("text")), QStringLiteral("X"));

    click(canvas, QPointF(200, 150));
    // The drag starts 3 inside the corner at 400,300 and moves by 100,50, so the window becomes
    // 500x350; the distance to the corner does not enter the result.
    drag(canvas, QPointF(397, 297), QPointF(497, 347));
    QVERIFY(canvas.isModified());
    key(canvas, Qt::Key_S, Qt::ControlModifier);
    QVERIFY(!canvas.isModified());
    QByteArray expected = skin;
    expected.replace("size=\"400,300\"", "size=\"500,350\"");
    QCOMPARE(readFile(dir.filePath(QStringLiteral("skin.xml"))), expected);
}

// A file the designer could not read is not replaced by what it shows unless the user says so.
void TestDuilibSkinFile::unreadFileIsNotOverwrittenUnasked()
{
    QTemporaryDir dir;
    DuilibDesignCanvas canvas;
    WarningCatcher catcher;
    const QByteArray broken = "<Window size=\"300,200\">\n  <Button>\n</Window>\n";
    QVERIFY(!loadText(canvas, dir, broken));
    QVERIFY(loadText(canvas, dir, "<Window><Label /></Window>", QStringLiteral("other.xml")));
    const QString unread = dir.filePath(QStringLiteral("skin.xml"));
    // The file fails again while other.xml is open, so the canvas now has a document that a save
    // could write over the unread file.
    QVERIFY(!loadText(canvas, dir, broken));
    QStringList asked;
    bool answer = false;
    // The answer is captured by reference, so changing the variable later changes the reply
    // without setting the callback again.
    canvas.unreadGuard().setConfirm([&](const QString &path, const QString &) {
        asked.append(path);
        return answer;
    });
    QVERIFY(!canvas.saveToFile(unread));
    QCOMPARE(readFile(unread), broken);
    answer = true;
    QVERIFY(canvas.saveToFile(unread));
    // One question for each save, with the path concerned: the refusal is not remembered, and the
    // second save asks again.
    QCOMPARE(asked, (QStringList{unread, unread}));
    QVERIFY(readFile(unread).contains("<Label />"));
}

void TestDuilibSkinFile::failedWriteKeepsFile()
{
    QTemporaryDir dir;
    DuilibDesignCanvas canvas;
    const QByteArray original = "<Window size=\"300,200\"><VerticalLayout><Label text=\"keep me\" /></VerticalLayout></Window>";
    QVERIFY(loadText(canvas, dir, original));
    canvas.addElement(7, QPointF(5, 5), nullptr);
    QVERIFY(canvas.isModified());

    // A file-size limit stands for a full disk: the write fails part of the way.
    rlimit saved{};
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // By default SIGXFSZ ends the process. Ignored, it lets the write return an error that the
    // canvas can handle.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // Only the soft limit is lowered, since a process may raise it again up to the hard limit
    // without privileges. The original skin alone takes 89 bytes, so a save cannot fit into 64.
    small.rlim_cur = 64;
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^DuilibDesignCanvas: Failed to save to .*skin.xml")));
    // The result is kept and checked later: a failing QVERIFY returns at once and would leave the
    // limit and the ignored signal in force for the rest of the process. The empty path means the
    // current file.
    const bool written = canvas.saveToFile(QString());
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);

    QVERIFY(!written);
    QCOMPARE(readFile(dir.filePath(QStringLiteral("skin.xml"))), original);
    QVERIFY(canvas.isModified());
    QCOMPARE(canvas.currentFile(), dir.filePath(QStringLiteral("skin.xml")));
    // No partly written or temporary file may stay beside the skin.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("skin.xml")});
    // Once there is room again the same save goes through.
    QVERIFY(canvas.saveToFile(QString()));
    // Only the successful save clears the modified flag; after the failed one it had to stay set,
    // so that the change still counted as unsaved.
    QVERIFY(!canvas.isModified());
}

// The class with Q_OBJECT is defined in this source file, so the moc output has to be included
// after it for the test to link.
QTEST_MAIN(TestDuilibSkinFile)
#include "tst_duilibskinfile.moc"
