// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QPointer>

namespace quillet {

class Main;
class TextForm;

// Creating notes and saving what the editor holds; the owner of the shared editor window.
// The bar's "New" item is wired to mnuNew_Click; every editor's "Ok"/"Save"/"Close" button to
// cmdOk_Click.
class NoteCommands final : public QObject {
    Q_OBJECT
public:
    explicit NoteCommands(Main& bar, QObject* parent = nullptr);
    ~NoteCommands() override;

    // Adds an empty panel at the bottom of the stack and opens the editor for it.
    void mnuNew_Click();
    // Checks the reminder and password rows, stores the note, paints its panel and closes the
    // editor; or refuses with a message and leaves everything as it was. "Close" only closes.
    static void cmdOk_Click(TextForm& form);

    // The shared window of the new-note, edit and read views, in its designed state, ready for
    // one of their set-ups. A shared window still open is cancelled first (what it held is given
    // up, as "Cancel" does), so no view inherits another's leftovers.
    TextForm& SharedEditor();
    // The shared window while it is open; null otherwise.
    TextForm* OpenEditor() const;
    // True when the shared window is open for writing (a new note or an edit) and was brought to
    // the front instead: commands that would replace it wait until the user saved or cancelled,
    // so nothing typed is thrown away by a click elsewhere on the bar.
    bool RaiseWritingEditor() const;

    Main& bar() const { return bar_; }

private:
    Main& bar_;
    QPointer<TextForm> shared_;
};

} // namespace quillet
