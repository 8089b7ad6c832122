// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/secrets.h"

#include <QList>

#include <sodium.h>

namespace quillet {

namespace {

// The first field of a sealed text. IsSealed recognises a text by it and it is part of the
// authenticated header, so changing it would leave texts sealed earlier unopenable.
constexpr auto kSealTag = "qs1";

// sodium_init() returns 0 the first time, 1 when already done and a negative number on failure.
// The static keeps the first answer, so a failure lasts as long as the process.
bool InitSodium() {
    static const bool ok = sodium_init() >= 0;
    return ok;
}

QByteArray Utf8(const QString& s) {
    return s.toUtf8();
}

// Asked before a hash is started, so a request above the caller's limit fails without trying to
// allocate the memory.
bool Affordable(size_t mem, const KdfCost& cost) {
    return cost.memAvailable == 0 || mem <= cost.memAvailable;
}

// Holds the derived key in one place: it cannot be copied, and the destructor wipes it on every
// way out, early returns included. The bytes are not set until DeriveKey has returned true.
struct Key {
    unsigned char bytes[crypto_aead_xchacha20poly1305_ietf_KEYBYTES];
    Key() = default;
    Key(const Key&) = delete;
    Key& operator=(const Key&) = delete;
    ~Key() { sodium_memzero(bytes, sizeof bytes); }
};

// False when the hash could not run: no memory for it (or more than `cost` allows).
bool DeriveKey(Key& key, const QString& password, const QByteArray& salt, quint64 ops, size_t mem,
               const KdfCost& cost) {
    if (!Affordable(mem, cost)) {
        return false;
    }
    QByteArray pw = Utf8(password);
    // The library takes the salt as a bare pointer and reads crypto_pwhash_SALTBYTES from it, so
    // the salt must have that length: SealText makes it so, and OpenText checks it before calling.
    const int rc = crypto_pwhash(key.bytes, sizeof key.bytes, pw.constData(), quint64(pw.size()),
                                 reinterpret_cast<const unsigned char*>(salt.constData()), ops, mem,
                                 crypto_pwhash_ALG_ARGON2ID13);
    // Wiped before the result is looked at, so the password's bytes go on failure too.
    WipeSecret(pw);
    return rc == 0;
}

// The URL-safe alphabet has no '$', so the encoded fields can be joined with '$' and split again
// without escaping.
QByteArray B64(const QByteArray& b) {
    return b.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
}

// Strict on purpose: by default Qt skips characters outside the alphabet, and a damaged field
// would decode to other bytes instead of being refused.
std::optional<QByteArray> FromB64(const QString& s) {
    auto r = QByteArray::fromBase64Encoding(
        s.toLatin1(), QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals |
                          QByteArray::AbortOnBase64DecodingErrors);
    if (!r) {
        return std::nullopt;
    }
    return r.decoded;
}

// What a verifier holds, read from its text.
struct VerifierParts {
    int alg = 0;
    quint64 passes = 0;
    size_t memBytes = 0;
    QByteArray salt;
    QByteArray hash;
};

// A verifier names its own work factor, and the store is a file anyone with the user's rights
// can edit: one claiming gigabytes or billions of passes would freeze or kill the program at the
// password prompt. Nothing this program writes asks for more than these bounds; anything else
// is no verifier, and no password matches it.
std::optional<VerifierParts> ReadVerifier(const QByteArray& verifier) {
    // A verifier looks like "$argon2id$v=19$m=65536,t=2,p=1$salt$hash". The leading '$' makes the
    // first of the six fields empty.
    const QList<QByteArray> fields = verifier.split('$');
    if (fields.size() != 6 || !fields[0].isEmpty() || fields[2] != "v=19") {
        return std::nullopt;
    }
    VerifierParts parts;
    quint64 opsMin = 0;
    if (fields[1] == "argon2id") {
        parts.alg = crypto_pwhash_ALG_ARGON2ID13;
        opsMin = crypto_pwhash_argon2id_OPSLIMIT_MIN;
    } else if (fields[1] == "argon2i") {
        parts.alg = crypto_pwhash_ALG_ARGON2I13;
        opsMin = crypto_pwhash_argon2i_OPSLIMIT_MIN;
    } else {
        return std::nullopt;
    }
    quint64 memKiB = 0;
    quint64 lanes = 0;
    // The parameters may come in any order, and the last of a repeated one counts. For "m=65536"
    // the value is what follows the first two characters. One that is left out stays 0, which the
    // bounds below refuse.
    for (const QByteArray& param : fields[3].split(',')) {
        bool ok = false;
        const quint64 value = param.mid(2).toULongLong(&ok);
        if (!ok || param.size() < 3 || param[1] != '=') {
            return std::nullopt;
        }
        switch (param[0]) {
        case 'm':
            memKiB = value;
            break;
        case 't':
            parts.passes = value;
            break;
        case 'p':
            lanes = value;
            break;
        default:
            return std::nullopt;
        }
    }
    // crypto_pwhash() computes with a single lane, so a hash made with more could not be made
    // again here. The memory bounds are compared in KiB, before the multiplication below, so a
    // huge number is refused and cannot overflow it: 65536 KiB becomes 67108864 bytes.
    if (lanes != 1 || parts.passes < opsMin || parts.passes > crypto_pwhash_OPSLIMIT_SENSITIVE ||
        memKiB < crypto_pwhash_MEMLIMIT_MIN / 1024 ||
        memKiB > crypto_pwhash_MEMLIMIT_MODERATE / 1024) {
        return std::nullopt;
    }
    parts.memBytes = size_t(memKiB) * 1024;
    // Argon2 strings use the standard base64 alphabet without padding, not the URL-safe one of
    // sealed texts, so FromB64 does not fit here.
    const auto options = QByteArray::Base64Encoding | QByteArray::OmitTrailingEquals |
                         QByteArray::AbortOnBase64DecodingErrors;
    auto salt = QByteArray::fromBase64Encoding(fields[4], options);
    auto hash = QByteArray::fromBase64Encoding(fields[5], options);
    // The salt's length must be exact because crypto_pwhash() is not told it. The hash's length is
    // free within bounds, as CheckPassword asks for an output of the same size.
    if (!salt || !hash || salt.decoded.size() != crypto_pwhash_SALTBYTES ||
        hash.decoded.size() < qsizetype(crypto_pwhash_BYTES_MIN) || hash.decoded.size() > 64) {
        return std::nullopt;
    }
    parts.salt = std::move(salt.decoded);
    parts.hash = std::move(hash.decoded);
    return parts;
}

} // namespace

KdfCost KdfCost::Interactive() {
    return {crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE};
}

KdfCost KdfCost::Minimal() {
    return {crypto_pwhash_OPSLIMIT_MIN, crypto_pwhash_MEMLIMIT_MIN};
}

std::optional<QString> MakeVerifier(const QString& password, KdfCost cost) {
    if (!InitSodium() || !Affordable(cost.memBytes, cost)) {
        return std::nullopt;
    }
    // The size counts the terminating zero, which is why CheckPassword and IsUsableVerifier take
    // only texts shorter than this.
    char out[crypto_pwhash_STRBYTES];
    QByteArray pw = Utf8(password);
    // The library draws the salt itself and writes algorithm, cost, salt and hash into one string,
    // so two verifiers of the same password differ.
    const int rc = crypto_pwhash_str_alg(out, pw.constData(), quint64(pw.size()), cost.ops,
                                         cost.memBytes, crypto_pwhash_ALG_ARGON2ID13);
    WipeSecret(pw);
    if (rc != 0) {
        return std::nullopt;
    }
    return QString::fromLatin1(out);
}

// The verifier's form is judged before anything that can fail for want of memory, so a damaged one
// is reported as DoesNotMatch and not as a passing trouble. Of the limits only memAvailable is
// used.
PasswordCheck CheckPassword(const QString& entered, const QString& verifier, KdfCost limits) {
    if (verifier.isEmpty() || verifier.size() >= qsizetype(crypto_pwhash_STRBYTES)) {
        return PasswordCheck::DoesNotMatch;
    }
    const auto parts = ReadVerifier(verifier.toLatin1());
    if (!parts) {
        return PasswordCheck::DoesNotMatch;
    }
    if (!InitSodium() || !Affordable(parts->memBytes, limits)) {
        return PasswordCheck::CouldNotCheck;
    }
    // The hash is made again from the verifier's own salt and work factor and compared here,
    // rather than by the library's verify call, whose one failure value cannot tell a wrong
    // password from a hash that found no memory.
    QByteArray pw = Utf8(entered);
    QByteArray made(parts->hash.size(), Qt::Uninitialized);
    const int rc = crypto_pwhash(reinterpret_cast<unsigned char*>(made.data()),
                                 quint64(made.size()), pw.constData(), quint64(pw.size()),
                                 reinterpret_cast<const unsigned char*>(parts->salt.constData()),
                                 parts->passes, parts->memBytes, parts->alg);
    WipeSecret(pw);
    // The hash is compared only when it was made, since the buffer starts uninitialised.
    // sodium_memcmp() takes the same time wherever the first difference lies. The answer is kept
    // in a variable so the buffer can be wiped before returning.
    const bool same = rc == 0 && sodium_memcmp(made.constData(), parts->hash.constData(),
                                               size_t(made.size())) == 0;
    WipeSecret(made);
    if (rc != 0) {
        return PasswordCheck::CouldNotCheck;
    }
    return same ? PasswordCheck::Matches : PasswordCheck::DoesNotMatch;
}

// The cost must lie within the bounds OpenText accepts, because they are not checked here and
// OpenText refuses a text that names anything beyond them.
std::optional<QString> SealText(const QString& password, const QString& text, KdfCost cost) {
    if (!InitSodium()) {
        return std::nullopt;
    }
    QByteArray salt(crypto_pwhash_SALTBYTES, Qt::Uninitialized);
    QByteArray nonce(crypto_aead_xchacha20poly1305_ietf_NPUBBYTES, Qt::Uninitialized);
    // Salt and nonce are drawn anew for each call, so sealing the same text twice under one
    // password gives different lines and no nonce is reused on purpose with the same key.
    randombytes_buf(salt.data(), size_t(salt.size()));
    randombytes_buf(nonce.data(), size_t(nonce.size()));
    Key key;
    if (!DeriveKey(key, password, salt, cost.ops, cost.memBytes, cost)) {
        return std::nullopt;
    }
    QByteArray plain = Utf8(text);
    // At the Interactive cost this is "qs1$2$67108864". OpenText has to present exactly these
    // bytes again, or authentication fails.
    const QByteArray header = QByteArray(kSealTag) + '$' + QByteArray::number(cost.ops) + '$' +
                              QByteArray::number(quint64(cost.memBytes));
    // The cipher text is as long as the plain text plus the authentication tag. An empty text
    // therefore gives the tag alone, which is the shortest cipher OpenText takes.
    QByteArray cipher(plain.size() + crypto_aead_xchacha20poly1305_ietf_ABYTES, Qt::Uninitialized);
    unsigned long long cipherLen = 0;
    // The header is authenticated too, so nobody can lower the work factor unnoticed.
    crypto_aead_xchacha20poly1305_ietf_encrypt(
        reinterpret_cast<unsigned char*>(cipher.data()), &cipherLen,
        reinterpret_cast<const unsigned char*>(plain.constData()), quint64(plain.size()),
        reinterpret_cast<const unsigned char*>(header.constData()), quint64(header.size()), nullptr,
        reinterpret_cast<const unsigned char*>(nonce.constData()), key.bytes);
    WipeSecret(plain);
    cipher.resize(qsizetype(cipherLen));
    return QString::fromLatin1(header + '$' + B64(salt) + '$' + B64(nonce) + '$' + B64(cipher));
}

// Looks at the prefix only: "qs1$" with nothing behind it counts as sealed, and the fields are
// left to OpenText and IsUsableSeal.
bool IsSealed(const QString& value) {
    return value.startsWith(QLatin1String(kSealTag) + u'$');
}

OpenedText OpenText(const QString& password, const QString& sealed, KdfCost limits) {
    using Status = OpenedText::Status;
    if (!IsSealed(sealed)) {
        return {Status::WillNotOpen, {}};
    }
    const QStringList parts = sealed.split(u'$');
    if (parts.size() != 6) {
        return {Status::WillNotOpen, {}};
    }
    bool okOps = false;
    bool okMem = false;
    const quint64 ops = parts[1].toULongLong(&okOps);
    const quint64 mem = parts[2].toULongLong(&okMem);
    // The work factor comes from the stored text and is bounded before it is used, so a text
    // claiming far too much memory is refused as WillNotOpen without a hash being tried.
    if (!okOps || !okMem || ops < crypto_pwhash_OPSLIMIT_MIN ||
        ops > crypto_pwhash_OPSLIMIT_SENSITIVE || mem < crypto_pwhash_MEMLIMIT_MIN ||
        mem > crypto_pwhash_MEMLIMIT_MODERATE) {
        return {Status::WillNotOpen, {}};
    }
    const auto salt = FromB64(parts[3]);
    const auto nonce = FromB64(parts[4]);
    const auto cipher = FromB64(parts[5]);
    // Salt and nonce reach the library without their lengths, so a short one would be read past
    // its end. The minimum for the cipher keeps the plain text's size below from becoming
    // negative.
    if (!salt || !nonce || !cipher || salt->size() != crypto_pwhash_SALTBYTES ||
        nonce->size() != crypto_aead_xchacha20poly1305_ietf_NPUBBYTES ||
        cipher->size() < crypto_aead_xchacha20poly1305_ietf_ABYTES) {
        return {Status::WillNotOpen, {}};
    }
    Key key;
    // No password has been tried yet at this point, hence CouldNotOpen: the same call may succeed
    // once there is memory.
    if (!InitSodium() || !DeriveKey(key, password, *salt, ops, size_t(mem), limits)) {
        return {Status::CouldNotOpen, {}};
    }
    // Put together from the fields as stored, not from the parsed numbers: a cost rewritten from
    // "2" to "02" has the same value but other bytes, and fails authentication.
    const QByteArray header = (parts[0] + u'$' + parts[1] + u'$' + parts[2]).toLatin1();
    QByteArray plain(cipher->size() - crypto_aead_xchacha20poly1305_ietf_ABYTES, Qt::Uninitialized);
    unsigned long long plainLen = 0;
    // The tag is verified as part of decryption. A wrong password, a changed header and a damaged
    // cipher all fail in the same way, so they share one status.
    const int rc = crypto_aead_xchacha20poly1305_ietf_decrypt(
        reinterpret_cast<unsigned char*>(plain.data()), &plainLen, nullptr,
        reinterpret_cast<const unsigned char*>(cipher->constData()), quint64(cipher->size()),
        reinterpret_cast<const unsigned char*>(header.constData()), quint64(header.size()),
        reinterpret_cast<const unsigned char*>(nonce->constData()), key.bytes);
    if (rc != 0) {
        WipeSecret(plain);
        return {Status::WillNotOpen, {}};
    }
    plain.resize(qsizetype(plainLen));
    // The text is converted into its own string before the buffer is wiped; from here on the
    // caller holds the secret.
    OpenedText opened{Status::Opened, QString::fromUtf8(plain)};
    WipeSecret(plain);
    return opened;
}

// Only a text held here alone is wiped: one shared with another holder is still that holder's
// (a note's text is also the store's), and making a copy of it just to wipe the copy would cost
// a note's size in time and memory and leave the original as it was. The last holder's release
// of it goes through the wiping free().
void WipeSecret(QString& secret) {
    if (!secret.isEmpty() && secret.isDetached()) {
        // The size counts UTF-16 units of two bytes: a password of eight units takes 16 bytes.
        sodium_memzero(secret.data(), size_t(secret.size()) * sizeof(QChar));
    }
    secret.clear();
}

void WipeSecret(QByteArray& secret) {
    if (!secret.isEmpty() && secret.isDetached()) {
        sodium_memzero(secret.data(), size_t(secret.size()));
    }
    secret.clear();
}

bool IsUsableVerifier(const QString& verifier) {
    // Tested before the conversion to Latin-1, which would replace characters it cannot hold. Only
    // 0x21 to 0x7e pass, so blanks, line breaks and control characters are refused.
    for (const QChar c : verifier) {
        if (c.unicode() <= 0x20 || c.unicode() >= 0x7f) {
            return false;
        }
    }
    const QByteArray v = verifier.toLatin1();
    return !v.isEmpty() && v.size() < qsizetype(crypto_pwhash_STRBYTES) &&
           ReadVerifier(v).has_value();
}

// Repeats the checks OpenText makes before it derives the key, and the two must stay in step, or a
// text accepted here could be refused there for its form. Passing says nothing about the tag: a
// text with a changed cipher byte still has the right form.
bool IsUsableSeal(const QString& sealed) {
    if (!IsSealed(sealed)) {
        return false;
    }
    const QStringList parts = sealed.split(u'$');
    if (parts.size() != 6) {
        return false;
    }
    bool okOps = false;
    bool okMem = false;
    const quint64 ops = parts[1].toULongLong(&okOps);
    const quint64 mem = parts[2].toULongLong(&okMem);
    if (!okOps || !okMem || ops < crypto_pwhash_OPSLIMIT_MIN ||
        ops > crypto_pwhash_OPSLIMIT_SENSITIVE || mem < crypto_pwhash_MEMLIMIT_MIN ||
        mem > crypto_pwhash_MEMLIMIT_MODERATE) {
        return false;
    }
    const auto salt = FromB64(parts[3]);
    const auto nonce = FromB64(parts[4]);
    const auto cipher = FromB64(parts[5]);
    // Each field is tested for having decoded before its size is read.
    return salt && nonce && cipher && salt->size() == crypto_pwhash_SALTBYTES &&
           nonce->size() == crypto_aead_xchacha20poly1305_ietf_NPUBBYTES &&
           cipher->size() >= crypto_aead_xchacha20poly1305_ietf_ABYTES;
}

} // namespace quillet
