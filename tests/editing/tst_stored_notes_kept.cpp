// SPDX-License-Identifier: GPL-3.0-or-later
// Whatever the store holds besides the notes, every stored note gets its panel, and a new note
// never takes the key of a note that is stored already.
#include "editing/commandrig.h"
#include "editing/editorrig.h"
#include "store/notekeys.h"

#include <QAction>
#include <QtTest>

using namespace quillet;
using namespace quillet::test;

namespace {

// Every note text in the store, by key, whatever the count says.
QStringList StoredTexts(SettingsStore& s) {
    QStringList texts;
    for (int n = 1; n <= 20; ++n) {
        if (s.HasKey(kNotes, NoteKey(n))) {
            texts << NoteKey(n) + u'=' + s.ReadValue(kNotes, NoteKey(n));
        }
    }
    return texts;
}

QStringList TextsOnly(const QStringList& stored) {
    QStringList texts;
    for (const QString& entry : stored) {
        texts << entry.mid(4);
    }
    texts.sort();
    return texts;
}

// "New", the text typed, "Ok".
void WriteNewNote(CommandRig& rig, const QString& text) {
    TextForm* form = Activated(rig.New());
    QVERIFY(form);
    QTest::keyClicks(form->txt, text);
    Press(form->cmdOk);
    FlushDeletes();
}

} // namespace

class TestStoredNotesKept final : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { FlushDeletes(); }

    // An option that cannot be read stands for its default: start-up builds every panel, and New
    // adds its note after them.
    void aBadOptionHidesNoNote_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::newRow("NBC abc") << "NBC"
                                 << "abc";
        QTest::newRow("NTC negative") << "NTC"
                                      << "-1";
        QTest::newRow("3DBorder yes") << "3DBorder"
                                      << "yes";
    }
    void aBadOptionHidesNoNote() {
        QFETCH(QString, key);
        QFETCH(QString, value);
        CommandRig rig;
        rig.store().WriteValue(kOptions, key, value);
        rig.store().WriteValue(kOptions, QStringLiteral("Visible"), QStringLiteral("True"));
        rig.Start({{QStringLiteral("first"), {}, {}, {}}, {QStringLiteral("second"), {}, {}, {}}});
        Main& bar = rig.bar();
        QCOMPARE(bar.PanelCount(), 3);
        QCOMPARE(bar.Panel(1)->toolTip(), QStringLiteral("first"));
        QCOMPARE(bar.Panel(2)->toolTip(), QStringLiteral("second"));
        QVERIFY(bar.isVisible());

        WriteNewNote(rig, QStringLiteral("third"));
        QCOMPARE(StoredTexts(rig.store()), QStringList({"001=first", "002=second", "003=third"}));
        QCOMPARE(bar.PanelCount(), 4);
        QCOMPARE(bar.Panel(3)->toolTip(), QStringLiteral("third"));
    }

    // Notes stored past what the count names (a hand-edited store, another program's writing):
    // New shows them first and takes the next free key, so no stored text is lost.
    void newNeverTakesAStoredKey_data() {
        QTest::addColumn<QStringList>("keys");
        QTest::newRow("a gap") << QStringList{"001", "003"};
        QTest::newRow("a gap before the last") << QStringList{"001", "002", "004"};
        QTest::newRow("two notes past the count") << QStringList{"001", "003", "004"};
        QTest::newRow("a locked note past the gap") << QStringList{"001", "003:locked"};
    }
    void newNeverTakesAStoredKey() {
        QFETCH(QStringList, keys);
        CommandRig rig;
        SettingsStore& s = rig.store();
        for (const QString& k : keys) {
            const QString key = k.left(3);
            s.WriteValue(kNotes, key, QStringLiteral("text of ") + key);
            if (k.endsWith(QLatin1String(":locked"))) {
                s.WriteValue(kOptions, key, QStringLiteral("a lock"));
            }
        }
        rig.Start({});
        const QStringList before = StoredTexts(s);

        WriteNewNote(rig, QStringLiteral("the new one"));
        QStringList expected = TextsOnly(before);
        expected << QStringLiteral("the new one");
        expected.sort();
        QCOMPARE(TextsOnly(StoredTexts(s)), expected);
        for (const QString& k : keys) {
            if (k.endsWith(QLatin1String(":locked"))) {
                QCOMPARE(s.ReadValue(kOptions, k.left(3)), QStringLiteral("a lock"));
            }
        }
    }

    // The key a new note was given holds a note by the time it is saved: the new note goes to
    // the end of the bar, and the note stored there stays.
    void aNewNoteSavesPastANoteStoredMeanwhile() {
        CommandRig rig;
        rig.Start({{QStringLiteral("first"), {}, {}, {}}});
        TextForm* form = Activated(rig.New());
        QCOMPARE(form->Note(), 2);
        rig.store().WriteValue(kNotes, NoteKey(2), QStringLiteral("written meanwhile"));
        QTest::keyClicks(form->txt, QStringLiteral("typed"));
        Press(form->cmdOk);
        FlushDeletes();
        QCOMPARE(StoredTexts(rig.store()),
                 QStringList({"001=first", "002=written meanwhile", "003=typed"}));
        QCOMPARE(rig.bar().PanelCount(), 4);
        QCOMPARE(rig.bar().Panel(2)->toolTip(), QStringLiteral("writte..."));
        QCOMPARE(rig.bar().Panel(3)->toolTip(), QStringLiteral("typed"));
        QVERIFY(rig.bar().mnuNew->isEnabled());
    }
};

QTEST_MAIN(TestStoredNotesKept)
#include "tst_stored_notes_kept.moc"
