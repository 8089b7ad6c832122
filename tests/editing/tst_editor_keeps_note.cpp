#include <QtTest>
class T final : public QObject {
    Q_OBJECT
};
QTEST_MAIN(T)
#include "tst_editor_keeps_note.moc"
