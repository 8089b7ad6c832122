#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace quillet {

// Work factor of the password hash. The program uses Interactive; tests use Minimal so a case
// takes microseconds instead of a tenth of a second. Verifiers and sealed texts record the
// factor they were made with, so checking and opening always use the right one.
struct KdfCost {
    quint64 ops;
    size_t memBytes;
    static KdfCost Interactive();
    static KdfCost Minimal();
};

// The most characters a note's password has; the editor's and the prompt's fields hold no more.
inline constexpr int kPasswordLength = 8;

// A one-line printable verifier of the password (Argon2id with a fresh random salt).
QString MakeVerifier(const QString& password, KdfCost cost = KdfCost::Interactive());
bool CheckPassword(const QString& entered, const QString& verifier);

// A locked note's text, encrypted and authenticated under a key derived from its password, as one
// printable line that carries the salt, nonce and work factor. Nothing of the text can be read
// from it, and a changed byte makes OpenText fail instead of giving back a wrong text.
QString SealText(const QString& password, const QString& text,
                 KdfCost cost = KdfCost::Interactive());
std::optional<QString> OpenText(const QString& password, const QString& sealed);
bool IsSealed(const QString& value);

// Overwrites the bytes of a secret that is no longer needed.
void WipeSecret(QString& secret);
void WipeSecret(QByteArray& secret);

} // namespace quillet
