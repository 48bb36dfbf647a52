// empty for now
#include <QtTest>
class TestFileCommands : public QObject { Q_OBJECT };
QTEST_MAIN(TestFileCommands)
#include "tst_filecommands.moc"
