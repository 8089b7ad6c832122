// SPDX-License-Identifier: GPL-3.0-or-later
// The bar stays usable while the editor is open: whatever other panels are clicked, deleted or
// renumbered meanwhile, a save writes to the note the editor was opened for and to no other.
#include "editing/editorrig.h"
#include "shared/appstate.h"
#include "store/notekeys.h"

#include <QAction>

using namespace quillet;
using quillet::test::EditorRig;
using quillet::test::FlushDeletes;
using quillet::test::Press;
using quillet::test::Tick;
using quillet::test::TypeInto;

namespace {

// What deleting note c does to note numbers, the store and the bar: the last note L (the last
// panel) moves into number c, with its reminder records, and the last panel goes.
void DeleteNote(EditorRig& rig, int c) {
    Main& bar = rig.bar();
    SettingsStore& s = rig.store();
    const int last = bar.PanelCount() - 1;
    emit bar.noteDeleted(c);
    s.WriteValue(kNotes, NoteKey(c), s.ReadValue(kNotes, NoteKey(last)));
    for (int k = s.CountKeys(kTimes).value_or(1) - 1; k >= 1; --k) {
        if (ReminderRecord::Names(s.ReadValue(kTimes, NoteKey(k)), c)) {
            RemoveReminderRecord(s, k);
        }
    }
    for (int k = 1; k < s.CountKeys(kTimes).value_or(0); ++k) {
        const QString record = s.ReadValue(kTimes, NoteKey(k));
        if (ReminderRecord::Names(record, last)) {
            s.WriteValue(kTimes, NoteKey(k),
                         ReminderRecord::DateTimePartOf(record) + QStringLiteral(", ") +
                             NoteKey(c));
        }
    }
    s.DeleteKey(kNotes, NoteKey(last));
    bar.RemoveLastPanel();
    if (last != c) {
        emit bar.noteMoved(last, c);
        bar.RepaintPanel(c);
    }
}

// The same delete where the empty panel of a note being written is not a note: the last stored
// note moves into number c, and the empty panel stays last, one number up.
void DeleteNoteBesideTheNewOne(EditorRig& rig, int c) {
    Main& bar = rig.bar();
    SettingsStore& s = rig.store();
    const int last = bar.PanelCount() - 2;
    s.WriteValue(kNotes, NoteKey(c), s.ReadValue(kNotes, NoteKey(last)));
    s.DeleteKey(kNotes, NoteKey(last));
    bar.RepaintPanel(c);
    bar.RemoveLastPanel();
    bar.Panel(last)->SetBackColor(QColor(0, 0, 160));
    bar.Panel(last)->setToolTip(QString());
    emit bar.noteDeleted(c);
    if (last != c) {
        emit bar.noteMoved(last, c);
    }
    emit bar.noteMoved(last + 1, last);
}

void DeleteAll(EditorRig& rig) {
    Main& bar = rig.bar();
    SettingsStore& s = rig.store();
    s.DeleteSection(kNotes);
    s.DeleteSection(kTimes);
    s.WriteValue(kTimes, NoteKey(0), QString());
    while (bar.PanelCount() > 1) {
        bar.RemoveLastPanel();
    }
    bar.mnuDelAll->setEnabled(false);
    emit bar.allNotesDeleted();
}

QStringList Notes(EditorRig& rig) {
    QStringList all;
    const int count = rig.store().CountKeys(kNotes).value_or(0);
    for (int n = 1; n <= count + 1; ++n) {
        all << rig.Stored("Notes", NoteKey(n));
    }
    return all;
}

QString Tooltip(EditorRig& rig, int n) {
    return rig.bar().Panel(n)->toolTip();
}

} // namespace

class TestEditorKeepsNote final : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { FlushDeletes(); }

    void saveGoesToItsNoteWhateverWasClicked() {
        EditorRig rig(3);
        CurrentNote = 2;
        TextForm* form = rig.Edit(2);
        CurrentNote = 3; // another panel pressed meanwhile
        QTest::keyClicks(form->txt, QStringLiteral(" edited"));
        Press(form->cmdOk);
        QCOMPARE(Notes(rig), (QStringList{"note 1", "note 2 edited", "note 3", ""}));
        QCOMPARE(Tooltip(rig, 3), QStringLiteral("note 3"));
    }

    void followsItsNoteWhenADeleteMovesIt() {
        EditorRig rig(3);
        rig.store().WriteValue(kTimes, NoteKey(1), QStringLiteral("12/24/2026 18:30:00, 003"));
        TextForm* form = rig.Edit(3);
        DeleteNote(rig, 1); // note 3 is now note 1
        QCOMPARE(form->Note(), 1);
        QTest::keyClicks(form->txt, QStringLiteral(" edited"));
        Tick(form->chkTime);
        TypeInto(form->txtDate, QStringLiteral("12/25/2026"));
        Press(form->cmdOk);
        QCOMPARE(Notes(rig), (QStringList{"note 3 edited", "note 2", ""}));
        QCOMPARE(rig.bar().PanelCount(), 3);
        QCOMPARE(Tooltip(rig, 1), QStringLiteral("note 3..."));
        // Its old reminder went with it and was replaced; nothing names the old number.
        QCOMPARE(rig.Stored("Times", NoteKey(1)), QString());
        QCOMPARE(rig.Stored("Times", NoteKey(2)), QStringLiteral("12/25/2026 12:00:00, 001"));
    }

    void otherMovesLeaveItsNote() {
        EditorRig rig(3);
        TextForm* form = rig.Edit(2);
        DeleteNote(rig, 1); // note 3 moves into number 1; note 2 keeps its number
        QCOMPARE(form->Note(), 2);
        QVERIFY(!form->NoteGone());
        QTest::keyClicks(form->txt, QStringLiteral(" edited"));
        Press(form->cmdOk);
        QCOMPARE(Notes(rig), (QStringList{"note 3", "note 2 edited", ""}));
        QCOMPARE(Tooltip(rig, 1), QStringLiteral("note 3"));
    }

    // The note itself was deleted: the save keeps what was typed as a new note at the end and
    // overwrites none of the others.
    void deletedNoteSavesAsANewNote_data() {
        QTest::addColumn<bool>("newNote");
        QTest::addColumn<bool>("all");
        QTest::addColumn<QStringList>("notes");
        QTest::newRow("edited, deleted")
            << false << false << QStringList{"note 1", "note 3", "kept", ""};
        QTest::newRow("edited, all deleted") << false << true << QStringList{"kept", ""};
        QTest::newRow("new, its panel deleted")
            << true << false << QStringList{"note 1", "note 2", "kept", ""};
        QTest::newRow("new, all deleted") << true << true << QStringList{"kept", ""};
    }
    void deletedNoteSavesAsANewNote() {
        QFETCH(bool, newNote);
        QFETCH(bool, all);
        QFETCH(QStringList, notes);
        EditorRig rig(newNote ? 2 : 3);
        TextForm* form = newNote ? rig.New() : rig.Edit(2);
        all ? DeleteAll(rig) : DeleteNote(rig, newNote ? 3 : 2);
        QVERIFY(form->NoteGone());
        form->txt->SetText(QStringLiteral("kept"));
        Press(form->cmdOk);
        QVERIFY(form->IsClosing());
        QCOMPARE(Notes(rig), notes);
        QCOMPARE(rig.bar().PanelCount(), notes.size());
        const int k = int(notes.size()) - 1;
        QCOMPARE(Tooltip(rig, k), QStringLiteral("kept"));
        QCOMPARE(rig.bar().Panel(k)->GeometryTwips().y(), 305 * k);
        QCOMPARE(rig.bar().StripHeight(), 300 + 305 * k);
        QVERIFY(rig.bar().mnuDelAll->isEnabled());
        QVERIFY(rig.bar().mnuNew->isEnabled());
    }

    // A new note whose empty panel a delete moved into a freed number is saved there.
    void newNoteFollowsWhenADeleteMovesIt() {
        EditorRig rig(2);
        TextForm* form = rig.New();
        DeleteNote(rig, 1); // the empty new panel was the last one: it is number 1 now
        QCOMPARE(form->Note(), 1);
        QVERIFY(!form->NoteGone());
        form->txt->SetText(QStringLiteral("fresh"));
        Press(form->cmdOk);
        QCOMPARE(Notes(rig), (QStringList{"fresh", "note 2", ""}));
        QCOMPARE(Tooltip(rig, 1), QStringLiteral("fresh"));
        QCOMPARE(rig.bar().PanelCount(), 3);
    }

    // Whichever way a delete renumbers the new note's empty panel, a save stores the note under
    // the number of that panel, and Cancel takes the panel away again.
    void newNoteMovedUpByADelete_data() {
        QTest::addColumn<bool>("save");
        QTest::newRow("saved") << true;
        QTest::newRow("cancelled") << false;
    }
    void newNoteMovedUpByADelete() {
        QFETCH(bool, save);
        EditorRig rig(3);
        TextForm* form = rig.New();
        DeleteNoteBesideTheNewOne(rig, 1); // note 3 into number 1, the empty panel to number 3
        QCOMPARE(form->Note(), 3);
        QCOMPARE(form->PendingPanel(), rig.bar().Panel(3));
        form->txt->SetText(QStringLiteral("fresh"));
        Press(save ? form->cmdOk : form->cmdCan);
        QCOMPARE(Notes(rig), save ? (QStringList{"note 3", "note 2", "fresh", ""})
                                  : (QStringList{"note 3", "note 2", ""}));
        QCOMPARE(rig.bar().PanelCount(), save ? 4 : 3);
        QCOMPARE(rig.bar().StripHeight(), 300 + 305 * (save ? 3 : 2));
        if (save) {
            QCOMPARE(Tooltip(rig, 3), QStringLiteral("fresh"));
        }
    }

    // Cancel takes away only the empty panel New made, never a panel that shows a stored note.
    void cancelRemovesOnlyTheEmptyPanelNewMade_data() {
        QTest::addColumn<int>("deleted"); // 0: none, -1: all
        QTest::addColumn<int>("panelsAfter");
        // The number of the empty note left where a delete moved the new panel, which Cancel
        // hands to the delete commands (not part of this rig); 0: none.
        QTest::addColumn<int>("withdrawn");
        QTest::newRow("nothing deleted") << 0 << 2 << 0;
        QTest::newRow("another note deleted") << 1 << 2 << 1;
        QTest::newRow("the new panel deleted") << 3 << 2 << 0;
        QTest::newRow("all deleted") << -1 << 0 << 0;
    }
    void cancelRemovesOnlyTheEmptyPanelNewMade() {
        QFETCH(int, deleted);
        QFETCH(int, panelsAfter);
        QFETCH(int, withdrawn);
        EditorRig rig(2);
        TextForm* form = rig.New();
        if (deleted < 0) {
            DeleteAll(rig);
        } else if (deleted > 0) {
            DeleteNote(rig, deleted);
        }
        const QStringList before = Notes(rig);
        QSignalSpy withdrawals(&rig.bar(), &Main::newNoteWithdrawn);
        Press(form->cmdCan);
        QCOMPARE(rig.bar().PanelCount() - 1, panelsAfter);
        QCOMPARE(Notes(rig), before);
        QVERIFY(rig.bar().mnuNew->isEnabled());
        QCOMPARE(withdrawals.size(), withdrawn ? 1 : 0);
        if (withdrawn) {
            QCOMPARE(withdrawals[0][0].toInt(), withdrawn);
        }
    }

    // While a refusal's message is open the reminder timer and the window system keep going;
    // what they do is found as it is when the message is dismissed.
    void duringARefusal_data() {
        QTest::addColumn<bool>("closeMeanwhile");
        QTest::newRow("its note moves meanwhile") << false;
        QTest::newRow("the window is closed meanwhile") << true;
    }
    void duringARefusal() {
        QFETCH(bool, closeMeanwhile);
        EditorRig rig(3);
        QPointer<TextForm> form = rig.Edit(3);
        Tick(form->chkTime);
        TypeInto(form->txtDate, QStringLiteral("12/21/2026"));
        rig.dialogs.duringMessage = [&] {
            if (closeMeanwhile) {
                rig.notes.SharedEditor().SetUpReadView(QStringLiteral("note 1"));
                FlushDeletes(); // the window must outlive its own message
                QVERIFY(form);
            } else {
                DeleteNote(rig, 1);
            }
        };
        Press(form->cmdOk);
        rig.dialogs.duringMessage = nullptr;
        QCOMPARE(rig.dialogs.messages.size(), 1);
        FlushDeletes();
        if (closeMeanwhile) {
            QVERIFY(!form);
            QCOMPARE(rig.stacking.IsTopmost(rig.notes.OpenEditor()), false);
            return;
        }
        QCOMPARE(form->Note(), 1);
        TypeInto(form->txtDate, QStringLiteral("12/23/2026"));
        Press(form->cmdOk);
        QCOMPARE(Notes(rig), (QStringList{"note 3", "note 2", ""}));
        QCOMPARE(rig.Stored("Times", NoteKey(1)), QStringLiteral("12/23/2026 12:00:00, 001"));
    }
};

QTEST_MAIN(TestEditorKeepsNote)
#include "tst_editor_keeps_note.moc"
