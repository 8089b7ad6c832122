// SPDX-License-Identifier: GPL-3.0-or-later
#include "editing/editorrig.h"

#include "store/notekeys.h"

#include <QAction>

namespace quillet::test {

// Notes are stored as "note 1", "note 2" and so on before Load, so the bar starts with a panel for
// each. With a count of 0 it starts on no notes.
EditorRig::EditorRig(int count, KdfCost kdf) : BarRig({}, kdf) {
    for (int n = 1; n <= count; ++n) {
        store().WriteValue(QStringLiteral("Notes"), NoteKey(n), QStringLiteral("note %1").arg(n));
    }
    Load();
    QObject::connect(bar().mnuNew, &QAction::triggered, &notes, &NoteCommands::mnuNew_Click);
}

TextForm* EditorRig::New() {
    bar().mnuNew->trigger();
    return Activated(notes.OpenEditor());
}

// The stored value is handed to the editor as it is, without any password step.
TextForm* EditorRig::Edit(int n) {
    TextForm& editor = notes.SharedEditor();
    editor.SetUpEditView(n, store().ReadValue(QStringLiteral("Notes"), NoteKey(n)));
    return Activated(&editor);
}

QString EditorRig::Stored(const char* section, const QString& key) const {
    // The cast is needed because store() is not const; this only reads.
    return const_cast<EditorRig*>(this)->store().ReadValue(QString::fromLatin1(section), key);
}

QStringList EditorRig::Snapshot() const {
    QStringList all;
    auto& s = const_cast<EditorRig*>(this)->store();
    for (const char* section : {"Options", "Notes", "Times"}) {
        const QString name = QString::fromLatin1(section);
        const int count = s.CountKeys(name).value_or(0);
        all << QStringLiteral("%1:%2").arg(name).arg(count);
        // Reads one key past the count as well as key 0: for three notes that is "000" to "004". A
        // value left behind just after the last note therefore shows up as a difference.
        for (int k = 0; k <= count + 1; ++k) {
            all << s.ReadValue(name, NoteKey(k));
        }
    }
    return all;
}

TextForm* Activated(TextForm* form) {
    // The window system activates a shown window a moment later; focus moves by Tab only
    // within the active window.
    if (form) {
        QApplication::setActiveWindow(form);
    }
    return form;
}

void FlushDeletes() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void Tick(QCheckBox* box) {
    // A check box can be wider than the part that reacts to clicks, so its centre may miss. Six
    // pixels from the left at half height lands on the box.
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
}

void Press(QPushButton* button) {
    QTest::mouseClick(button, Qt::LeftButton);
}

void TypeInto(QLineEdit* field, const QString& text) {
    field->selectAll();
    // Typing an empty string sends no keys and would leave the selected text in place, so clearing
    // takes a Delete key.
    if (text.isEmpty()) {
        QTest::keyClick(field, Qt::Key_Delete);
    } else {
        QTest::keyClicks(field, text);
    }
}

} // namespace quillet::test
