// SPDX-License-Identifier: GPL-3.0-or-later
#include "editing/passwordgate.h"

#include "bar/main.h"
#include "bar/notenumbers.h"
#include "editing/passwordprompt.h"
#include "platform/eventpump.h"
#include "store/notekeys.h"
#include "store/secrets.h"
#include "store/settingsstore.h"

#include <QLineEdit>

#include <algorithm>

namespace quillet {

namespace {

// A copy with a buffer of its own, so wiping one holder never leaves another's bytes behind.
QString OwnCopy(const QString& s) {
    return QString(s.constData(), s.size());
}

} // namespace

void SetPromptState(PromptStateValue state) {
    // The state is stored before the wake, so a waiting command that tests its condition again
    // reads the new value.
    PromptState = state;
    LocalWait::WakeAll();
}

// The password gets its own buffer because the gate wipes its copy as soon as the last waiter
// leaves, which happens while AskNotePassword returns this very grant.
NoteGrant::NoteGrant(int note, bool locked, const QString& password)
    : note_(note), locked_(locked), password_(OwnCopy(password)) {}

NoteGrant::~NoteGrant() {
    WipeSecret(password_);
}

// The source is left with note 0, so it tests false and can no longer let a command through.
NoteGrant::NoteGrant(NoteGrant&& other) noexcept
    : note_(std::exchange(other.note_, 0)), locked_(std::exchange(other.locked_, false)),
      password_(std::move(other.password_)) {}

NoteGrant& NoteGrant::operator=(NoteGrant&& other) noexcept {
    // Without this test, a self-assignment would wipe the password it is meant to keep.
    if (this != &other) {
        WipeSecret(password_);
        note_ = std::exchange(other.note_, 0);
        locked_ = std::exchange(other.locked_, false);
        password_ = std::move(other.password_);
    }
    return *this;
}

// Registers a waiting command for as long as it waits; when the last one leaves, the prompt
// nobody waits for any more is closed and the accepted password forgotten.
class PasswordGate::WaiterScope final {
public:
    // The list holds the waiter's address, so Renumber can change its note during the wait; the
    // waiter must outlive this scope.
    WaiterScope(PasswordGate& gate, Waiter& w) : gate_(gate), w_(w) {
        gate_.waiters_.push_back(&w_);
    }
    ~WaiterScope() {
        auto& list = gate_.waiters_;
        // Removed by address, not by note number: nested commands may wait for the same note. With
        // two waiting, the inner one leaving keeps the prompt open for the outer.
        list.erase(std::remove(list.begin(), list.end(), &w_), list.end());
        if (list.empty()) {
            gate_.ClosePrompt();
            gate_.ForgetAccepted();
        }
    }
    WaiterScope(const WaiterScope&) = delete;
    WaiterScope& operator=(const WaiterScope&) = delete;

private:
    PasswordGate& gate_;
    Waiter& w_;
};

PasswordGate::PasswordGate(Main& bar, QObject* parent) : QObject(parent), bar_(bar) {
    FollowNoteNumbers(bar_, this, [this](const Renumbering& renumber) { Renumber(renumber); });
}

PasswordGate::~PasswordGate() {
    // The gate creates the prompt without a parent, so nothing else would delete it, and the
    // prompt holds a reference to this gate.
    delete prompt_.data();
    ForgetAccepted();
}

const Services& PasswordGate::services() const {
    return bar_.services();
}

PasswordPrompt* PasswordGate::Prompt() const {
    return prompt_;
}

QString PasswordGate::Verifier(int n) const {
    return services().store->ReadValue(kOptions, NoteKey(n));
}

NoteGrant PasswordGate::AskNotePassword() {
    Waiter self{CurrentNote};
    WaiterScope scope(*this, self);
    for (;;) {
        if (!StillCurrent(self)) {
            return {};
        }
        // Reset on each round: a Rejected left from the last answer would otherwise make Judge ask
        // again before the user could type.
        SetPromptState(PromptStateValue::Waiting);
        if (Verifier(self.note).isEmpty()) {
            SetPromptState(PromptStateValue::NotLocked);
        } else {
            OpenPrompt();
        }
        Verdict verdict = Verdict::Wait;
        // The condition keeps its verdict outside the lambda, so the code below acts on the same
        // judgement that ended the wait. AskAgain matches neither branch and starts another round.
        LocalWait([&] {
            verdict = Judge(self);
            return verdict != Verdict::Wait;
        }).Run();
        if (verdict == Verdict::Abandon) {
            return {};
        }
        if (verdict == Verdict::Proceed) {
            const bool locked = !Verifier(self.note).isEmpty();
            return NoteGrant(self.note, locked, locked ? acceptedPassword_ : QString());
        }
    }
}

bool PasswordGate::StillCurrent(const Waiter& w) const {
    // Number 0 means the note is gone, and the panel count is an exclusive limit: with 4 panels,
    // notes 1 to 3 pass.
    return w.note > 0 && w.note < bar_.PanelCount() && CurrentNote == w.note;
}

PasswordGate::Verdict PasswordGate::Judge(const Waiter& w) const {
    if (!StillCurrent(w)) {
        return Verdict::Abandon;
    }
    switch (PromptState) {
    case PromptStateValue::Waiting:
        return Verdict::Wait;
    case PromptStateValue::Cancelled:
        return Verdict::Abandon;
    case PromptStateValue::Rejected:
        return Verdict::AskAgain;
    case PromptStateValue::NotLocked:
    case PromptStateValue::Accepted:
        break;
    }
    // Whatever nested commands did, the lock that counts is the one the note has now.
    const QString lock = Verifier(w.note);
    if (lock.isEmpty()) {
        return Verdict::Proceed;
    }
    // The state word is shared by nested commands, so Accepted alone proves nothing about this
    // note. If note 2 got a new password after the old one was accepted, the verifiers differ and
    // the user is asked again.
    if (PromptState == PromptStateValue::Accepted && acceptedNote_ == w.note &&
        acceptedVerifier_ == lock) {
        return Verdict::Proceed;
    }
    return Verdict::AskAgain;
}

void PasswordGate::OpenPrompt() {
    if (!prompt_) {
        prompt_ = new PasswordPrompt(*this);
        prompt_->show();
    } else {
        // Whatever was typed for the earlier command is dropped before the prompt serves this one.
        prompt_->txtKey->clear();
        prompt_->raise();
    }
    prompt_->activateWindow();
    prompt_->txtKey->setFocus();
    emit promptShown(prompt_);
}

void PasswordGate::ClosePrompt() {
    if (PasswordPrompt* p = prompt_) {
        // Cleared first, so the gate no longer counts the prompt as open. It is hidden rather than
        // closed, since closeEvent would treat a close as "Cancel" and set the state to Cancelled.
        prompt_ = nullptr;
        p->hide();
        p->deleteLater();
    }
}

void PasswordGate::PromptClosed(PasswordPrompt* prompt) {
    // A prompt that is no longer the current one must not clear the pointer to its successor.
    if (prompt_ == prompt) {
        prompt_ = nullptr;
    }
}

void PasswordGate::Accepted(int n, const QString& verifier, const QString& password) {
    // Wipes the previous password before its holder is overwritten. The new one is copied because
    // the prompt wipes its own string right after this call.
    ForgetAccepted();
    acceptedNote_ = n;
    acceptedVerifier_ = verifier;
    acceptedPassword_ = OwnCopy(password);
}

void PasswordGate::ForgetAccepted() {
    acceptedNote_ = 0;
    acceptedVerifier_.clear();
    WipeSecret(acceptedPassword_);
}

void PasswordGate::Renumber(const Renumbering& renumber) {
    for (Waiter* w : waiters_) {
        w->note = renumber(w->note);
    }
    // A password is only ever good for the note it was accepted for.
    if (const int accepted = renumber(acceptedNote_); accepted == 0) {
        ForgetAccepted();
    } else {
        acceptedNote_ = accepted;
    }
    // A waiter whose note became 0 must wake to be abandoned, even though the prompt was not
    // answered.
    LocalWait::WakeAll();
}

} // namespace quillet
