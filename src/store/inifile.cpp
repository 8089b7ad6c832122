// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/inifile.h"

#include "store/largepages.h"

#include <QCoreApplication>
#include <QStringDecoder>
#include <QStringList>
#include <QSysInfo>

#include <algorithm>
#include <cstring>

#include <sys/mman.h>

namespace quillet {

namespace {

bool IsValidName(QStringView name) {
    if (name.isEmpty()) {
        return false;
    }
    for (QChar c : name) {
        if (c.unicode() < 0x20 || c == u'[' || c == u']' || c == u'=') {
            return false;
        }
    }
    return true;
}

} // namespace

QString IniFile::EncodeValue(const QString& value) {
    const QByteArray bytes = ValueBytes(value);
    return QString::fromUtf8(bytes);
}

namespace {

// The file is written in one pass over the texts, into one buffer made at the most they can take
// (four bytes a UTF-16 unit, a control character written in hex) and cut to what they took.
// Nothing is built a character at a time in a growing string, no UTF-16 copy of the file is
// made, and the pages of the buffer beyond what was written are never touched, so a 10 MB store
// costs 10 MB of memory for a moment. Runs of plain ASCII, nearly all of any note, are taken
// eight UTF-16 units at a time in the vector registers every target of the compiler has.
using Units = quint16 __attribute__((vector_size(16)));
using Flags = qint8 __attribute__((vector_size(8)));
using Bytes = quint8 __attribute__((vector_size(8)));
constexpr qsizetype kBlock = 8;

// One byte per unit of the eight at `p`, all ones where the unit is no printable ASCII that
// goes out as it is (a control character, DEL, a backslash, a quote or beyond ASCII).
quint64 Special(const char16_t* p, Units* units) {
    std::memcpy(units, p, sizeof *units);
    const Units u = *units;
    const auto special = (u < 0x20) | (u > 0x7e) | (u == u'\\') | (u == u'"');
    const Flags flags = __builtin_convertvector(special, Flags);
    quint64 mask;
    std::memcpy(&mask, &flags, sizeof mask);
    return mask;
}

// How many units at the front of a block are not special.
qsizetype Plain(quint64 mask) {
    if constexpr (QSysInfo::ByteOrder == QSysInfo::LittleEndian) {
        return qsizetype(__builtin_ctzll(mask) / 8);
    } else {
        return qsizetype(__builtin_clzll(mask) / 8);
    }
}

// Where the next quote or backslash is in p[from, to): `to` when there is none. A note's
// text is scanned eight units at a time: most of it needs no escape.
qsizetype NextQuoteOrEscape(const char16_t* p, qsizetype from, qsizetype to) {
    qsizetype i = from;
    while (to - i >= kBlock) {
        Units u;
        std::memcpy(&u, p + i, sizeof u);
        const Flags flags = __builtin_convertvector((u == u'"') | (u == u'\\'), Flags);
        quint64 mask;
        std::memcpy(&mask, &flags, sizeof mask);
        if (mask != 0) {
            return i + Plain(mask);
        }
        i += kBlock;
    }
    while (i < to && p[i] != u'"' && p[i] != u'\\') {
        ++i;
    }
    return i;
}

// The length of the value a quoted text holds (`text` starts after the opening quote), where its
// closing quote is, or nothing when the quote is missing, or more than blanks follow it.
std::optional<std::pair<qsizetype, qsizetype>> MeasureQuoted(QStringView text) {
    const char16_t* const p = text.utf16();
    const qsizetype n = text.size();
    qsizetype length = 0;
    qsizetype close = -1;
    for (qsizetype i = 0; i < n;) {
        const qsizetype at = NextQuoteOrEscape(p, i, n);
        length += at - i;
        if (at >= n) {
            break;
        }
        if (p[at] == u'"') {
            close = at;
            break;
        }
        if (at + 1 >= n) {
            return std::nullopt;
        }
        i = at + (p[at + 1] == u'x' ? 4 : 2);
        ++length;
    }
    // Only blanks may follow the closing quote.
    if (close < 0 || !text.mid(close + 1).trimmed().isEmpty()) {
        return std::nullopt;
    }
    return std::pair{length, close};
}

// Undoes the escape at p[i] (a backslash) of a text that ends at `end`, writing its character
// at `o`; both move past it. False when the escape is unknown or cut off.
bool UndoEscape(const char16_t* p, qsizetype& i, qsizetype end, char16_t*& o) {
    if (i + 1 >= end) {
        return false;
    }
    const char16_t e = p[i + 1];
    i += 2;
    switch (e) {
    case u'n':
        *o++ = u'\n';
        return true;
    case u'r':
        *o++ = u'\r';
        return true;
    case u't':
        *o++ = u'\t';
        return true;
    case u'\\':
        *o++ = u'\\';
        return true;
    case u'"':
        *o++ = u'"';
        return true;
    case u'x': {
        if (i + 2 > end) {
            return false;
        }
        bool ok = false;
        const uint code = QStringView(p + i, 2).toUInt(&ok, 16);
        if (!ok) {
            return false;
        }
        *o++ = char16_t(code);
        i += 2;
        return true;
    }
    default:
        return false;
    }
}

// Writes the value of p[0, close) with its escapes undone into `o`. False when an escape is
// unknown.
bool Unquote(const char16_t* p, qsizetype close, char16_t* o) {
    qsizetype i = 0;
    while (i < close) {
        const qsizetype at = NextQuoteOrEscape(p, i, close);
        std::memcpy(o, p + i, size_t(at - i) * sizeof *p);
        o += at - i;
        i = at;
        if (i < close && !UndoEscape(p, i, close, o)) {
            return false;
        }
    }
    return true;
}

// Returns the decoded value of a quoted text starting after the opening quote, or nothing when
// the closing quote is missing or an escape is unknown. The value is made at its final size: a
// note of megabytes must not leave half as much again in slack behind. The runs between
// escapes are counted and copied whole.
std::optional<QString> DecodeQuoted(QStringView text) {
    const auto measured = MeasureQuoted(text);
    if (!measured) {
        return std::nullopt;
    }
    QString out(measured->first, Qt::Uninitialized);
    if (!Unquote(text.utf16(), measured->second, reinterpret_cast<char16_t*>(out.data()))) {
        return std::nullopt;
    }
    return out;
}

// A value is kept for the whole run: one decoded with room to spare (a text of letters beyond
// ASCII takes fewer units than its bytes) is copied at its size instead.
QString Fitted(QString text) {
    if (text.capacity() - text.size() > text.size() / 8 + 64) {
        return QString(text.constData(), text.size());
    }
    return text;
}

// The same, undone in the text's own buffer: a long value read from the file is decoded once
// and not copied again.
// One pass over it, which a note of megabytes is worth: no value is longer than its quoted text,
// so the value is written over it as the escapes are undone.
std::optional<QString> DecodeQuotedInPlace(QString text) {
    char16_t* const data = reinterpret_cast<char16_t*>(text.data());
    const qsizetype n = text.size();
    char16_t* o = data;
    qsizetype i = 0;
    for (;;) {
        const qsizetype at = NextQuoteOrEscape(data, i, n);
        std::memmove(o, data + i, size_t(at - i) * sizeof *data);
        o += at - i;
        i = at;
        if (i >= n) {
            return std::nullopt; // no closing quote
        }
        if (data[i] == u'"') {
            break;
        }
        if (!UndoEscape(data, i, n, o)) {
            return std::nullopt;
        }
    }
    // Only blanks may follow the closing quote.
    if (!QStringView(text).mid(i + 1).trimmed().isEmpty()) {
        return std::nullopt;
    }
    text.truncate(o - data);
    return Fitted(std::move(text));
}

bool IsHigh(char16_t c) {
    return c >= 0xd800 && c < 0xdc00;
}
bool IsLow(char16_t c) {
    return c >= 0xdc00 && c < 0xe000;
}

// The most bytes a text can take as written, quotes included.
qsizetype Bound(QStringView text) {
    return 4 * text.size() + 2;
}

char* WriteUtf8(char16_t c, const char16_t*& p, const char16_t* end, char* o) {
    if (c < 0x800) {
        *o++ = char(0xc0 | (c >> 6));
        *o++ = char(0x80 | (c & 0x3f));
    } else if (IsHigh(c) && p < end && IsLow(*p)) {
        const char32_t u = 0x10000 + ((char32_t(c) - 0xd800) << 10) + (char32_t(*p++) - 0xdc00);
        *o++ = char(0xf0 | (u >> 18));
        *o++ = char(0x80 | ((u >> 12) & 0x3f));
        *o++ = char(0x80 | ((u >> 6) & 0x3f));
        *o++ = char(0x80 | (u & 0x3f));
    } else {
        if (c >= 0xd800 && c < 0xe000) {
            // A lone surrogate is no character: it is written as the replacement character.
            c = 0xfffd;
        }
        *o++ = char(0xe0 | (c >> 12));
        *o++ = char(0x80 | ((c >> 6) & 0x3f));
        *o++ = char(0x80 | (c & 0x3f));
    }
    return o;
}

// What writing a text in its quoted form met: something only a quoted value can carry (a
// control character or a backslash), and quotes, which the quoted form escapes and the bare
// form writes as they are.
struct Seen {
    bool escapes = false;
    bool quotes = false;
};

// Writes `text` as UTF-8, with the escapes of a quoted value when `quoted` (telling `seen`).
char* Write(QStringView text, bool quoted, char* o, Seen* seen = nullptr) {
    static constexpr char kHex[] = "0123456789abcdef";
    Seen ignored;
    Seen& met = seen ? *seen : ignored;
    const char16_t* p = text.utf16();
    const char16_t* const end = p + text.size();
    while (p < end) {
        if (end - p >= kBlock) {
            // The buffer holds the most the rest can take, so all eight bytes fit.
            Units units;
            const quint64 special = Special(p, &units);
            const Bytes bytes = __builtin_convertvector(units, Bytes);
            std::memcpy(o, &bytes, sizeof bytes);
            if (special == 0) {
                o += kBlock;
                p += kBlock;
                continue;
            }
            const qsizetype plain = Plain(special);
            o += plain;
            p += plain;
        }
        const char16_t c = *p++;
        if (c >= 0x80) {
            o = WriteUtf8(c, p, end, o);
            continue;
        }
        if (!quoted) {
            *o++ = char(c);
            continue;
        }
        switch (c) {
        case u'\n':
            *o++ = '\\';
            *o++ = 'n';
            met.escapes = true;
            break;
        case u'\r':
            *o++ = '\\';
            *o++ = 'r';
            met.escapes = true;
            // The line break of a note is CR LF: both at once, one trip out of the fast path.
            if (p < end && *p == u'\n') {
                *o++ = '\\';
                *o++ = 'n';
                ++p;
            }
            break;
        case u'\t':
            *o++ = '\\';
            *o++ = 't';
            met.escapes = true;
            break;
        case u'\\':
            *o++ = '\\';
            *o++ = '\\';
            met.escapes = true;
            break;
        case u'"':
            *o++ = '\\';
            *o++ = '"';
            met.quotes = true;
            break;
        default:
            if (c < 0x20 || c == 0x7f) {
                *o++ = '\\';
                *o++ = 'x';
                *o++ = kHex[c >> 4];
                *o++ = kHex[c & 0xf];
                met.escapes = true;
            } else {
                *o++ = char(c);
            }
        }
    }
    return o;
}

// Writes a value as a line holds it after "key=", into room for Bound(value). It is written
// quoted first, since nearly every long value holds line breaks; one that needs no quotes is
// moved back over the opening quote, or written again bare when it held quotes.
char* WriteValueAt(QStringView value, char* o) {
    if (value.isEmpty()) {
        return o;
    }
    Seen seen;
    char* end = Write(value, true, o + 1, &seen);
    const bool quoted =
        seen.escapes || value.front().isSpace() || value.back().isSpace() || value.front() == u'"';
    if (quoted) {
        *o = '"';
        *end++ = '"';
        return end;
    }
    if (!seen.quotes) {
        std::memmove(o, o + 1, size_t(end - o - 1));
        return end - 1;
    }
    return Write(value, false, o);
}

bool ByText(const QString* a, const QString* b) {
    return *a < *b;
}

// A buffer of megabytes, written once from its start, costs a fault per page of 4 kB, a fourth
// of the time to write a 10 MB store. The pages the text will surely take (a byte at least per
// UTF-16 unit) are made in one call instead, where the system can; the rest fault as written.
void Prefault(char* buffer, qsizetype surely) {
    constexpr quintptr kPage = 4096;
    if (surely < qsizetype(64 * kPage)) {
        return;
    }
    const quintptr from = (quintptr(buffer) + kPage - 1) & ~(kPage - 1);
    const quintptr to = (quintptr(buffer) + quintptr(surely)) & ~(kPage - 1);
    if (to > from) {
        AskLargePages(reinterpret_cast<void*>(from), qsizetype(to - from));
        madvise(reinterpret_cast<void*>(from), to - from, MADV_POPULATE_WRITE);
    }
}

struct Block {
    const QString* name;
    const IniSection* section;
    QList<const QString*> keys;
};

} // namespace

void IniFile::AppendValue(QByteArray& out, QStringView value) {
    const qsizetype at = out.size();
    out.resize(at + Bound(value));
    char* const o = out.data() + at;
    out.truncate(at + (WriteValueAt(value, o) - o));
}

void IniFile::AppendName(QByteArray& out, QStringView name) {
    const qsizetype at = out.size();
    out.resize(at + Bound(name));
    char* const o = out.data() + at;
    out.truncate(at + (Write(name, false, o) - o));
}

QByteArray IniFile::ValueBytes(QStringView value) {
    QByteArray out;
    AppendValue(out, value);
    return out;
}

QByteArray IniFile::Serialize(const IniData& data, IniKeyOrder* order) {
    QList<const QString*> names;
    names.reserve(data.size());
    for (auto s = data.cbegin(); s != data.cend(); ++s) {
        if (!s->isEmpty()) {
            names.append(&s.key());
        }
    }
    std::sort(names.begin(), names.end(), ByText);
    QList<Block> blocks;
    blocks.reserve(names.size());
    qsizetype bound = 0;
    qsizetype units = 0;
    for (const QString* name : names) {
        const IniSection& section = *data.constFind(*name);
        Block block{name, &section, {}};
        block.keys.reserve(section.size());
        // "[name]\n", each "key=value\n", and a blank line.
        bound += Bound(*name) + 3 + 1;
        for (auto k = section.cbegin(); k != section.cend(); ++k) {
            bound += Bound(k.key()) + 1 + Bound(k.value()) + 1;
            units += k.key().size() + k.value().size();
        }
        // Sorting a large section is most of what laying it out costs, and the minute count
        // writes the same keys over and over: a writer keeps the order it found while the keys
        // stay the same.
        const auto known = order ? order->constFind(*name) : IniKeyOrder::const_iterator();
        bool reused = order && known != order->cend() && known->size() == section.size();
        if (reused) {
            // Only an order of exactly these keys: the buffer is sized for them.
            for (const QString& key : *known) {
                if (!section.contains(key)) {
                    reused = false;
                    block.keys.clear();
                    break;
                }
                block.keys.append(&key);
            }
        }
        if (!reused) {
            for (auto k = section.cbegin(); k != section.cend(); ++k) {
                block.keys.append(&k.key());
            }
            std::sort(block.keys.begin(), block.keys.end(), ByText);
            if (order) {
                QStringList sorted;
                sorted.reserve(block.keys.size());
                for (const QString* key : block.keys) {
                    sorted.append(*key);
                }
                order->insert(*name, sorted);
            }
        }
        blocks.append(std::move(block));
    }
    QByteArray out(bound, Qt::Uninitialized);
    char* o = out.data();
    Prefault(o, units);
    for (const Block& block : blocks) {
        *o++ = '[';
        o = Write(*block.name, false, o);
        *o++ = ']';
        *o++ = '\n';
        for (const QString* key : block.keys) {
            o = Write(*key, false, o);
            *o++ = '=';
            o = WriteValueAt(*block.section->constFind(*key), o);
            *o++ = '\n';
        }
        *o++ = '\n';
    }
    Q_ASSERT(o <= out.data() + out.size());
    out.truncate(o - out.data());
    return out;
}

namespace {

// The text of a long run of the file's bytes, made in a buffer of its own.
QString DecodeLong(QStringDecoder& decoder, QByteArrayView bytes) {
    QString text(decoder.requiredSpace(bytes.size()), Qt::Uninitialized);
    AskLargePages(text.data(), text.size() * qsizetype(sizeof(QChar)));
    const QChar* end = decoder.appendToBuffer(text.data(), bytes);
    text.truncate(end - text.constData());
    return text;
}

// Walks the lines of a file, telling `onSection` each header and `onEntry` each key and value.
// Nothing when a line cannot be read; `error` then says which and why.
// Lines from this long are read as a key and a long value.
constexpr qsizetype kLongLine = 4096;

template <typename OnSection, typename OnEntry>
bool Walk(const QByteArray& bytes, IniParseError* error, OnSection onSection, OnEntry onEntry) {
    auto fail = [error](int line, const char* reason) {
        if (error) {
            *error = {line, QCoreApplication::translate("quillet::SettingsStore", reason)};
        }
        return false;
    };
    QByteArrayView all(bytes);
    if (!all.isValidUtf8()) {
        return fail(0, QT_TRANSLATE_NOOP("quillet::SettingsStore", "the file is not UTF-8 text"));
    }
    // A mark of UTF-8 at the start of the file is no text of it.
    if (all.startsWith("\xef\xbb\xbf")) {
        all = all.sliced(3);
    }
    // Line by line from the file's bytes: the file is never held again as UTF-16 beside them.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringConverter::Flag::Stateless |
                                                     QStringConverter::Flag::ConvertInitialBom);
    QString section;
    bool inSection = false;
    int lineNo = 0;
    for (qsizetype at = 0; at <= all.size();) {
        const qsizetype nl = all.indexOf('\n', at);
        QByteArrayView raw = all.sliced(at, (nl < 0 ? all.size() : nl) - at);
        at = nl < 0 ? all.size() + 1 : nl + 1;
        ++lineNo;
        if (raw.endsWith('\r')) {
            raw.chop(1);
        }
        // A long line is a long value: only its key is decoded apart, and the value from the
        // bytes straight into its own text, so that a note of megabytes is not made twice.
        const qsizetype eqByte =
            raw.size() >= kLongLine ? raw.first(kLongLine).indexOf('=') : qsizetype(-1);
        if (eqByte >= 0) {
            const QString head = QString(decoder.decode(raw.first(eqByte)));
            const QStringView key = QStringView(head).trimmed();
            if (!key.startsWith(u';') && !key.startsWith(u'#') && !key.startsWith(u'[')) {
                if (!inSection) {
                    return fail(lineNo, QT_TRANSLATE_NOOP("quillet::SettingsStore",
                                                          "a line is neither a section nor a key"));
                }
                if (!IsValidName(key)) {
                    return fail(lineNo, QT_TRANSLATE_NOOP("quillet::SettingsStore",
                                                          "a key name is malformed"));
                }
                // As DecodeValue reads it.
                QByteArrayView rest = raw.sliced(eqByte + 1);
                while (!rest.isEmpty() && (rest.front() == ' ' || rest.front() == '\t')) {
                    rest = rest.sliced(1);
                }
                std::optional<QString> value =
                    rest.startsWith('"')
                        ? DecodeQuotedInPlace(DecodeLong(decoder, rest.sliced(1)))
                        : std::optional<QString>(Fitted(DecodeLong(decoder, rest).trimmed()));
                if (!value) {
                    return fail(lineNo, QT_TRANSLATE_NOOP("quillet::SettingsStore",
                                                          "a quoted value is malformed"));
                }
                onEntry(section, key.toString(), std::move(*value), lineNo);
                continue;
            }
        }
        const QString text = QString(decoder.decode(raw));
        const QStringView line(text);
        const QStringView trimmed = line.trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith(u';') || trimmed.startsWith(u'#')) {
            continue;
        }
        if (trimmed.startsWith(u'[')) {
            if (!trimmed.endsWith(u']') || !IsValidName(trimmed.mid(1, trimmed.size() - 2))) {
                return fail(lineNo, QT_TRANSLATE_NOOP("quillet::SettingsStore",
                                                      "a section header is malformed"));
            }
            section = trimmed.mid(1, trimmed.size() - 2).toString();
            onSection(section);
            inSection = true;
            continue;
        }
        const qsizetype eq = line.indexOf(u'=');
        if (eq < 0 || !inSection) {
            return fail(lineNo, QT_TRANSLATE_NOOP("quillet::SettingsStore",
                                                  "a line is neither a section nor a key"));
        }
        const QStringView key = line.left(eq).trimmed();
        if (!IsValidName(key)) {
            return fail(lineNo,
                        QT_TRANSLATE_NOOP("quillet::SettingsStore", "a key name is malformed"));
        }
        auto decoded = IniFile::DecodeValue(line.mid(eq + 1));
        if (!decoded) {
            return fail(lineNo,
                        QT_TRANSLATE_NOOP("quillet::SettingsStore", "a quoted value is malformed"));
        }
        onEntry(section, key.toString(), std::move(*decoded), lineNo);
    }
    return true;
}

} // namespace

std::optional<QString> IniFile::DecodeValue(QStringView raw) {
    // Leading blanks after '=' are layout; a value that really starts with blanks is quoted.
    QStringView value = raw;
    while (!value.isEmpty() && (value.front() == u' ' || value.front() == u'\t')) {
        value = value.mid(1);
    }
    if (value.startsWith(u'"')) {
        return DecodeQuoted(value.mid(1));
    }
    return value.trimmed().toString();
}

std::optional<IniData> IniFile::Parse(const QByteArray& bytes, IniParseError* error) {
    IniData data;
    const bool ok = Walk(
        bytes, error, [&data](const QString& section) { data[section]; },
        [&data](const QString& section, QString key, QString value, int) {
            data[section][std::move(key)] = std::move(value);
        });
    if (!ok) {
        return std::nullopt;
    }
    return data;
}

std::optional<IniEntries> IniFile::ParseEntries(const QByteArray& bytes, IniParseError* error) {
    IniEntries entries;
    const bool ok = Walk(
        bytes, error, [](const QString&) {},
        [&entries](const QString& section, QString key, QString value, int line) {
            entries.append({section, std::move(key), std::move(value), line});
        });
    if (!ok) {
        return std::nullopt;
    }
    return entries;
}

IniData IniFile::ToData(const IniEntries& entries) {
    IniData data;
    for (const IniEntry& e : entries) {
        data[e.section][e.key] = e.value;
    }
    return data;
}

IniEntries IniFile::ToEntries(const IniData& data) {
    IniEntries entries;
    QStringList sections = data.keys();
    sections.sort();
    for (const QString& name : sections) {
        const IniSection& section = data[name];
        QStringList keys = section.keys();
        keys.sort();
        for (const QString& key : keys) {
            entries.append({name, key, section[key], 0});
        }
    }
    return entries;
}

} // namespace quillet
