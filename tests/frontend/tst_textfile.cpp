/*
 * Checks how the bytes of a source file become text, and which files may be read at all. The
 * decoding rows feed bytes straight to TextFile::decode and compare the text and the list of
 * problems. The reading test sets up a regular file, a FIFO and several links in a temporary
 * directory, reads them through TextFile::read, and then tries the size limit with readBytes. It
 * uses mkfifo and /dev/zero, so it needs a Unix-like system.
 */
#include "TextFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>
#include <sys/types.h>

class TestTextFile : public QObject
{
    Q_OBJECT

private slots:
    // Bytes in, text and problems out. The whole buffer is decoded and each kind of fault is
    // reported once, at the line where it first occurs; a lone carriage return ends a line.
    void decode_data()
    {
        // A null QString in the text column means that the decoded text is not compared for that
        // row, just its problems.
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("problems");
        const QString nul = QStringLiteral("文件含有空字符（NUL），源代码中不能出现该字符");
        const QString invalid = QStringLiteral("文件含有无效的 UTF-8 字节，请以 UTF-8 编码保存");
        QTest::newRow("plain") << QByteArray("a\n中") << QStringLiteral("a\n中") << QStringList();
        // The literal is split because a hex escape takes in all hex digits that follow, and "a"
        // is one. The same holds for the "c" after \xFF below.
        QTest::newRow("byte-order mark dropped") << QByteArray("\xEF\xBB\xBF" "a") << QStringLiteral("a") << QStringList();
        QTest::newRow("NUL keeps what follows")
            << QByteArray("a\nb\0c\nd\0", 8) << QStringLiteral("a\nb") + QChar(0) + QStringLiteral("c\nd") + QChar(0)
            << QStringList{QStringLiteral("第 2 行：") + nul};
        QTest::newRow("invalid byte") << QByteArray("a\r\nb\xFF" "c") << QStringLiteral("a\r\nb\uFFFDc")
                                      << QStringList{QStringLiteral("第 2 行：") + invalid};
        QTest::newRow("lone carriage returns count") << QByteArray("a\rb\r\xC0\x80") << QStringLiteral("a\rb\r\uFFFD\uFFFD")
                                                     << QStringList{QStringLiteral("第 3 行：") + invalid};
        QTest::newRow("surrogate encoded") << QByteArray("\xED\xA0\x80") << QString()
                                           << QStringList{QStringLiteral("第 1 行：") + invalid};
        // E4 B8 begins a three-byte character whose last byte is absent.
        QTest::newRow("cut sequence at end") << QByteArray("a\n\xE4\xB8") << QString()
                                             << QStringList{QStringLiteral("第 2 行：") + invalid};
        QTest::newRow("both, each once") << QByteArray("\0\0\n\xFF\xFF", 5) << QString()
                                         << QStringList{QStringLiteral("第 1 行：") + nul, QStringLiteral("第 2 行：") + invalid};
        // Long texts are searched in blocks: a fault inside a whole block, and one in the rest after
        // the last whole block.
        const QByteArray hundredLines = QByteArray("x\n").repeated(100);
        QTest::newRow("NUL inside a block") << hundredLines + QByteArray("\0", 1) + hundredLines << QString()
                                            << QStringList{QStringLiteral("第 101 行：") + nul};
        QTest::newRow("invalid byte after the last block") << hundredLines + QByteArray("\xFF") << QString()
                                                           << QStringList{QStringLiteral("第 101 行：") + invalid};
        // The mark FF FE selects UTF-16, and the text is still decoded. The encoding is the sole
        // problem reported: neither the mark nor the zero byte of "a" adds another.
        QTest::newRow("UTF-16") << QByteArray("\xFF\xFE" "a\0", 4) << QStringLiteral("a")
                                << QStringList{QStringLiteral("第 1 行：文件是 UTF-16 编码，请以 UTF-8 编码保存")};
    }
    void decode()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        QFETCH(QStringList, problems);
        DiagnosticList found;
        const QString decoded = TextFile::decode(bytes, &found);
        QCOMPARE(diagnosticTexts(found), problems);
        // Each record carries the line its text names.
        for (const Diagnostic &problem : qAsConst(found))
            QVERIFY(problem.text.startsWith(QStringLiteral("第 %1 行：").arg(problem.line)));
        // Tests for null rather than empty, so a row could still demand an empty text.
        if (!text.isNull())
            QCOMPARE(decoded, text);
    }

    // Only a regular file is read, after its links are resolved, and only up to the limit: a FIFO
    // would block the reader forever and a device could feed it without end.
    void readsRegularFilesOnly()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString regular = dir.filePath(QStringLiteral("a.nc"));
        QFile file(regular);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("函数 主函数() {}\n");
        // Closing writes out the buffered bytes, which the reads below depend on.
        file.close();
        const QString fifo = dir.filePath(QStringLiteral("fifo"));
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        // The links end in .nc like ordinary sources, so the refusal must come from what they
        // point to and not from the name.
        QVERIFY(QFile::link(fifo, dir.filePath(QStringLiteral("fifo.nc"))));
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), dir.filePath(QStringLiteral("zero.nc"))));
        QVERIFY(QFile::link(regular, dir.filePath(QStringLiteral("link.nc"))));

        QString text;
        QString error;
        QVERIFY(TextFile::read(dir.filePath(QStringLiteral("link.nc")), &text, &error));
        QCOMPARE(text, QStringLiteral("函数 主函数() {}\n"));
        // The text still holds the content of the successful read when the loop starts, so the
        // last check shows that a refused read clears it.
        for (const char *name : {"fifo", "fifo.nc", "zero.nc"}) {
            QVERIFY2(!TextFile::read(dir.filePath(QString::fromLatin1(name)), &text, &error), name);
            QCOMPARE(error, QStringLiteral("不是普通文件"));
            QVERIFY(text.isEmpty());
        }
        QVERIFY(!TextFile::read(dir.filePath(QStringLiteral("missing.nc")), &text, &error));
        QVERIFY(!error.isEmpty());

        QByteArray bytes;
        // The limit is inclusive. The file has 22 bytes, so a limit of 22 reads it and 21 refuses
        // it, naming the limit in the message and emptying the bytes left from the first call.
        QVERIFY(TextFile::readBytes(regular, &bytes, &error, QFileInfo(regular).size()));
        QVERIFY(!TextFile::readBytes(regular, &bytes, &error, QFileInfo(regular).size() - 1));
        QCOMPARE(error, QStringLiteral("文件过大（超过 %1 字节）").arg(QFileInfo(regular).size() - 1));
        QVERIFY(bytes.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestTextFile)
#include "tst_textfile.moc"
