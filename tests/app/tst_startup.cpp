#include <QtTest>
class TestStartup final : public QObject { Q_OBJECT };
QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
