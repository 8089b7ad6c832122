// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstddef>
#include <utility>

namespace quillet::test {

// A secret the test names without holding it: its bytes are kept xor-ed with a mask, so the
// search below never finds the test's own copy. Spelled out only where it is typed or sealed,
// and wiped again by the caller.
class MaskedSecret {
public:
    static constexpr unsigned char kMask = 0xA5;
    explicit MaskedSecret(QByteArray masked) : masked_(std::move(masked)) {}
    // The secret in the clear, for the one moment it is typed or sealed.
    QString Reveal() const;
    // How it sits in memory: as a QString holds it (UTF-16) and as UTF-8 bytes.
    QByteArray MaskedUtf16() const;
    QByteArray MaskedUtf8() const { return masked_; }
    // Characters [from, from + n) of the secret, still masked, in UTF-8.
    MaskedSecret Part(qsizetype from, qsizetype n) const {
        return MaskedSecret(masked_.mid(from, n));
    }

private:
    QByteArray masked_; // ASCII secrets only: one byte per character
};

// Masks an ASCII literal at compile time: only the masked bytes reach the binary.
template <std::size_t N> struct MaskedLiteral {
    unsigned char bytes[N - 1];
    consteval MaskedLiteral(const char (&clear)[N]) : bytes{} {
        for (std::size_t i = 0; i + 1 < N; ++i) {
            bytes[i] = static_cast<unsigned char>(clear[i] ^ MaskedSecret::kMask);
        }
    }
    MaskedSecret Secret() const {
        return MaskedSecret(QByteArray(reinterpret_cast<const char*>(bytes), N - 1));
    }
};

// Where the secret still stands in this process's writable memory (heap, stacks, anonymous
// maps): one line per copy, naming the region. The scan reads through /proc/self/mem, so it
// sees freed memory too without tripping the address sanitizer.
// Hits for each needle.
QList<QStringList> FindInMemory(const QList<QByteArray>& maskedNeedles);
// Both encodings of the secret; `name` says which secret in what is found.
QStringList FindSecret(const MaskedSecret& secret, const QString& name = QStringLiteral("secret"));
// Each of several named secrets, in one pass through memory.
QStringList FindSecrets(const QList<std::pair<QString, MaskedSecret>>& secrets);

// Overwrites a string's buffer in place, even while other strings share it, so the test's own
// copy of a revealed secret goes before the search.
void ScrubInPlace(QString& s);

} // namespace quillet::test
