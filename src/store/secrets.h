// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <optional>

namespace quillet {

// Work factor of the password hash. The program uses Interactive; tests use Minimal so a case
// takes microseconds instead of a tenth of a second. Verifiers and sealed texts record the
// factor they were made with, so checking and opening always use the right one.
struct KdfCost {
    quint64 ops;
    size_t memBytes;
    // The most memory one hash may have. A step that needs more fails as it fails when the
    // system cannot give the memory; 0 leaves the limit to the system. Checking and opening
    // heed only this: their work factor is the stored one.
    size_t memAvailable = 0;
    static KdfCost Interactive();
    static KdfCost Minimal();
};

// The most characters a note's password has; the editor's and the prompt's fields hold no more.
inline constexpr int kPasswordLength = 8;

// Every step below needs the password hash, which needs memory (64 MiB at the program's work
// factor) and may not get it. A step that could not run says nothing about the password or the
// stored value, and may well work a moment later: callers must tell it from a wrong password
// and must never store what it did not make.

// A one-line printable verifier of the password (Argon2id with a fresh random salt); nothing
// when the hash could not run.
[[nodiscard]] std::optional<QString> MakeVerifier(const QString& password,
                                                  KdfCost cost = KdfCost::Interactive());

enum class PasswordCheck {
    Matches,
    // The wrong password, or a verifier no password matches (empty, damaged, or naming a work
    // factor beyond any this program makes).
    DoesNotMatch,
    CouldNotCheck,
};
[[nodiscard]] PasswordCheck CheckPassword(const QString& entered, const QString& verifier,
                                          KdfCost limits = KdfCost::Interactive());

// A locked note's text, encrypted and authenticated under a key derived from its password, as one
// printable line that carries the salt, nonce and work factor. Nothing of the text can be read
// from it, and a changed byte makes OpenText refuse it instead of giving back a wrong text.
// Nothing when the hash could not run.
[[nodiscard]] std::optional<QString> SealText(const QString& password, const QString& text,
                                              KdfCost cost = KdfCost::Interactive());

struct OpenedText {
    enum class Status {
        Opened,
        // It will not open with this password: damaged, changed by hand, sealed under another
        // password, or not a sealed text at all.
        WillNotOpen,
        CouldNotOpen,
    };
    Status status = Status::WillNotOpen;
    QString text; // when Opened
    bool Opened() const { return status == Status::Opened; }
};
[[nodiscard]] OpenedText OpenText(const QString& password, const QString& sealed,
                                  KdfCost limits = KdfCost::Interactive());
bool IsSealed(const QString& value);

// Whether a value from outside (an imported file) has the form of a verifier, or of a sealed
// text, that this program makes and can check or open, at a work factor it accepts. Nothing is
// computed: no password is needed and none is tried.
bool IsUsableVerifier(const QString& verifier);
bool IsUsableSeal(const QString& sealed);

// Overwrites the bytes of a secret that is no longer needed.
void WipeSecret(QString& secret);
void WipeSecret(QByteArray& secret);

} // namespace quillet
