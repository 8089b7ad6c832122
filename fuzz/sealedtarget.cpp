// SPDX-License-Identifier: GPL-3.0-or-later
#include "fuzztargets.h"

#include "store/secrets.h"

namespace quillet::fuzz {

namespace {

// The seeds of this target are sealed with this password; what opens must be one of theirs.
const QString kPassword = QStringLiteral("Pa55w0rd");
const QString kSeedTextStart = QStringLiteral("seed note");

} // namespace

// The first byte picks the password tried; the rest is a sealed text or a verifier as a
// hostile store could hold it.
int SealedText(const uint8_t* data, size_t size) {
    if (size < 1) {
        return 0;
    }
    const QString value =
        QString::fromUtf8(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    const QString tried = (data[0] & 1) ? kPassword : QStringLiteral("pa55w0rd");
    const OpenedText opened = OpenText(tried, value);
    if (opened.Opened()) {
        Check(tried == kPassword && opened.text.startsWith(kSeedTextStart),
              "only the right password opens a sealed text, and it gives back the text sealed");
        Check(IsSealed(value), "only a sealed text opens");
    }
    // A verifier that is not one must not pass, and none may make the check run away.
    const bool passed = CheckPassword(tried, value) == PasswordCheck::Matches;
    Check(!passed || value.startsWith(QLatin1String("$argon2")), "only a verifier passes");
    return 0;
}

} // namespace quillet::fuzz
