#include <QtTest>
class TestDateTime : public QObject { Q_OBJECT };
QTEST_GUILESS_MAIN(TestDateTime)
#include "tst_datetime.moc"
