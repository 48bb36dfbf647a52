// empty for now
#include <QtTest>
class TestProjectExplorer : public QObject { Q_OBJECT };
QTEST_MAIN(TestProjectExplorer)
#include "tst_projectexplorer.moc"
