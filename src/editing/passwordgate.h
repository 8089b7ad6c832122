// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "bar/notenumbers.h"
#include "shared/appstate.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <vector>

namespace quillet {

class Main;
class PasswordPrompt;
struct Services;

// Sets the prompt's state word and wakes every command waiting on it.
void SetPromptState(PromptStateValue state);

// What the password gate gives a command that may go on: the note it may act on and, for a
// locked note, the password that was accepted for it (the key to its sealed text). The
// password lives as long as the command holds the grant and is wiped with it.
class NoteGrant final {
public:
    NoteGrant() = default;
    NoteGrant(int note, bool locked, const QString& password);
    ~NoteGrant();
    NoteGrant(NoteGrant&& other) noexcept;
    NoteGrant& operator=(NoteGrant&& other) noexcept;
    NoteGrant(const NoteGrant&) = delete;
    NoteGrant& operator=(const NoteGrant&) = delete;

    // False when the command must stop: cancelled, or the note it was for is gone.
    explicit operator bool() const { return note_ > 0; }
    int Note() const { return note_; }
    bool Locked() const { return locked_; }
    const QString& Password() const { return password_; }

private:
    int note_ = 0;
    bool locked_ = false;
    QString password_;
};

// The gate Read, Edit and Delete pass before they touch a note: it opens the one password
// prompt when the note is locked and waits, delivering events, until the prompt is answered.
// Commands started inside the wait run nested and share the prompt. A command is let through
// only for the note it was started for, while that note is still the current one, and for a
// locked note only with a password accepted for that very lock.
class PasswordGate final : public QObject {
    Q_OBJECT
public:
    explicit PasswordGate(Main& bar, QObject* parent = nullptr);
    ~PasswordGate() override;

    NoteGrant AskNotePassword();

    Main& bar() const { return bar_; }
    const Services& services() const;
    // The prompt now open, if any.
    PasswordPrompt* Prompt() const;
    // The password verifier of note n; empty when the note is not locked.
    QString Verifier(int n) const;

    // Told by the prompt's "Ok" when `password` matched `verifier`, note n's lock at the click.
    void Accepted(int n, const QString& verifier, const QString& password);
    // Told by the prompt when it closes itself.
    void PromptClosed(PasswordPrompt* prompt);

signals:
    // A prompt was opened, or the open one was handed to another waiting command.
    void promptShown(PasswordPrompt* prompt);

private:
    struct Waiter {
        int note;
    };
    class WaiterScope;
    enum class Verdict { Proceed, Abandon, AskAgain, Wait };

    void OpenPrompt();
    void ClosePrompt();
    bool StillCurrent(const Waiter& w) const;
    Verdict Judge(const Waiter& w) const;
    void ForgetAccepted();
    // Waiting commands and the accepted password follow their notes through a delete.
    void Renumber(const Renumbering& renumber);

    Main& bar_;
    QPointer<PasswordPrompt> prompt_;
    std::vector<Waiter*> waiters_;
    // The last password the prompt accepted, with the note and the lock it was accepted for.
    int acceptedNote_ = 0;
    QString acceptedVerifier_;
    QString acceptedPassword_;
};

} // namespace quillet
