#include "store/inifile.h"

#include <QStringDecoder>
#include <QStringList>
#include <QSysInfo>

#include <algorithm>
#include <cstring>

namespace quillet {

namespace {

// Returns the decoded value of a quoted text starting after the opening quote, or nothing when
// the closing quote is missing or an escape is unknown. The value is made at its final size: a
// note of megabytes must not leave half as much again in slack behind.
std::optional<QString> DecodeQuoted(QStringView text) {
    qsizetype length = 0;
    qsizetype close = -1;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'"') {
            close = i;
            break;
        }
        if (c == u'\\') {
            if (i + 1 >= text.size()) {
                return std::nullopt;
            }
            i += text[i + 1] == u'x' ? 3 : 1;
        }
        ++length;
    }
    // Only blanks may follow the closing quote.
    if (close < 0 || !text.mid(close + 1).trimmed().isEmpty()) {
        return std::nullopt;
    }
    QString out(length, Qt::Uninitialized);
    char16_t* o = reinterpret_cast<char16_t*>(out.data());
    qsizetype i = 0;
    while (i < close) {
        const char16_t c = text[i].unicode();
        if (c != u'\\') {
            *o++ = c;
            ++i;
            continue;
        }
        const QChar e = text[i + 1];
        i += 2;
        switch (e.unicode()) {
        case u'n':
            *o++ = u'\n';
            break;
        case u'r':
            *o++ = u'\r';
            break;
        case u't':
            *o++ = u'\t';
            break;
        case u'\\':
            *o++ = u'\\';
            break;
        case u'"':
            *o++ = u'"';
            break;
        case u'x': {
            if (i + 2 > close) {
                return std::nullopt;
            }
            bool ok = false;
            const uint code = text.mid(i, 2).toUInt(&ok, 16);
            if (!ok) {
                return std::nullopt;
            }
            *o++ = char16_t(code);
            i += 2;
            break;
        }
        default:
            return std::nullopt;
        }
    }
    return out;
}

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

// The file is written in two passes over the texts: one that counts the bytes each will take,
// one that writes them into a buffer of exactly that size. Nothing is built a character at a
// time in a growing string, no UTF-16 copy of the file is made, and a 10 MB store costs one
// buffer of its own size. Runs of plain ASCII, nearly all of any note, are taken four UTF-16
// units at a time.

constexpr quint64 kLanes = 0x0001000100010001ULL;
constexpr quint64 kLaneTops = 0x8000800080008000ULL;

// The lanes of `w` whose unit is zero, each marked by its top bit; `w` holds units below 0x80.
constexpr quint64 ZeroLanes(quint64 w) {
    return ~(w + kLanes * 0x7fff) & kLaneTops;
}

// True when the four UTF-16 units in `w` are printable ASCII that needs no escape: not a
// control character, DEL, a backslash or a quote.
constexpr bool PlainQuad(quint64 w) {
    if ((w & (kLanes * 0xff80)) != 0) {
        return false;
    }
    const quint64 delOrAbove = (w + kLanes * (0x8000 - 0x7f)) & kLaneTops;
    const quint64 controls = ~(w + kLanes * (0x8000 - 0x20)) & kLaneTops;
    return (delOrAbove | controls | ZeroLanes(w ^ (kLanes * '\\')) |
            ZeroLanes(w ^ (kLanes * '"'))) == 0;
}

quint64 LoadQuad(const char16_t* p) {
    quint64 w;
    std::memcpy(&w, p, sizeof w);
    if constexpr (QSysInfo::ByteOrder == QSysInfo::BigEndian) {
        w = ((w & 0xffff) << 48) | ((w & 0xffff0000) << 16) | ((w >> 16) & 0xffff0000) | (w >> 48);
    }
    return w;
}

bool IsHigh(char16_t c) {
    return c >= 0xd800 && c < 0xdc00;
}
bool IsLow(char16_t c) {
    return c >= 0xdc00 && c < 0xe000;
}

struct TextSize {
    qsizetype bytes = 0;  // as UTF-8, unquoted
    qsizetype extra = 0;  // what the escapes of a quoted value add
    bool escapes = false; // holds what only a quoted value can carry
};

TextSize Measure(QStringView text) {
    TextSize m;
    const char16_t* p = text.utf16();
    const char16_t* const end = p + text.size();
    while (p < end) {
        if (end - p >= 4 && PlainQuad(LoadQuad(p))) {
            m.bytes += 4;
            p += 4;
            continue;
        }
        const char16_t c = *p++;
        if (c >= 0x20 && c < 0x7f) {
            m.bytes += 1;
            if (c == u'\\') {
                m.extra += 1;
                m.escapes = true;
            } else if (c == u'"') {
                m.extra += 1;
            }
        } else if (c < 0x80) {
            m.bytes += 1;
            m.extra += c == u'\n' || c == u'\r' || c == u'\t' ? 1 : 3;
            m.escapes = true;
        } else if (c < 0x800) {
            m.bytes += 2;
        } else if (IsHigh(c) && p < end && IsLow(*p)) {
            m.bytes += 4;
            ++p;
        } else {
            // Also a lone surrogate, written as the replacement character.
            m.bytes += 3;
        }
    }
    return m;
}

bool NeedsQuotes(QStringView value, const TextSize& m) {
    if (value.isEmpty()) {
        return false;
    }
    return m.escapes || value.front().isSpace() || value.back().isSpace() || value.front() == u'"';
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
            c = 0xfffd;
        }
        *o++ = char(0xe0 | (c >> 12));
        *o++ = char(0x80 | ((c >> 6) & 0x3f));
        *o++ = char(0x80 | (c & 0x3f));
    }
    return o;
}

// Writes `text` as UTF-8, with the escapes of a quoted value when `quoted`.
char* Write(QStringView text, bool quoted, char* o) {
    static constexpr char kHex[] = "0123456789abcdef";
    const char16_t* p = text.utf16();
    const char16_t* const end = p + text.size();
    while (p < end) {
        if (end - p >= 4) {
            const quint64 w = LoadQuad(p);
            if (PlainQuad(w)) {
                o[0] = char(w);
                o[1] = char(w >> 16);
                o[2] = char(w >> 32);
                o[3] = char(w >> 48);
                o += 4;
                p += 4;
                continue;
            }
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
            break;
        case u'\r':
            *o++ = '\\';
            *o++ = 'r';
            break;
        case u'\t':
            *o++ = '\\';
            *o++ = 't';
            break;
        case u'\\':
        case u'"':
            *o++ = '\\';
            *o++ = char(c);
            break;
        default:
            if (c < 0x20 || c == 0x7f) {
                *o++ = '\\';
                *o++ = 'x';
                *o++ = kHex[c >> 4];
                *o++ = kHex[c & 0xf];
            } else {
                *o++ = char(c);
            }
        }
    }
    return o;
}

// The size of a value as written, and whether it is quoted.
qsizetype ValueSize(QStringView value, bool* quoted) {
    const TextSize m = Measure(value);
    *quoted = NeedsQuotes(value, m);
    return *quoted ? m.bytes + m.extra + 2 : m.bytes;
}

char* WriteValueAt(QStringView value, bool quoted, char* o) {
    if (!quoted) {
        return Write(value, false, o);
    }
    *o++ = '"';
    o = Write(value, true, o);
    *o++ = '"';
    return o;
}

struct Line {
    const QString* key;
    const QString* value;
    qsizetype keyBytes;
    qsizetype valueBytes;
    bool quoted;
};

struct Block {
    const QString* name;
    qsizetype nameBytes;
    QList<Line> lines;
};

bool ByText(const QString* a, const QString* b) {
    return *a < *b;
}

} // namespace

void IniFile::AppendValue(QByteArray& out, QStringView value) {
    bool quoted = false;
    const qsizetype size = ValueSize(value, &quoted);
    const qsizetype at = out.size();
    out.resize(at + size);
    WriteValueAt(value, quoted, out.data() + at);
}

void IniFile::AppendName(QByteArray& out, QStringView name) {
    const qsizetype size = Measure(name).bytes;
    const qsizetype at = out.size();
    out.resize(at + size);
    Write(name, false, out.data() + at);
}

QByteArray IniFile::ValueBytes(QStringView value) {
    QByteArray out;
    AppendValue(out, value);
    return out;
}

QByteArray IniFile::Serialize(const IniData& data) {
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
    qsizetype total = 0;
    for (const QString* name : names) {
        const IniSection& section = *data.constFind(*name);
        Block block{name, Measure(*name).bytes, {}};
        QList<const QString*> keys;
        keys.reserve(section.size());
        for (auto k = section.cbegin(); k != section.cend(); ++k) {
            keys.append(&k.key());
        }
        std::sort(keys.begin(), keys.end(), ByText);
        block.lines.reserve(keys.size());
        // "[name]\n", each "key=value\n", and a blank line.
        total += block.nameBytes + 3 + 1;
        for (const QString* key : keys) {
            const QString& value = *section.constFind(*key);
            Line line{key, &value, Measure(*key).bytes, 0, false};
            line.valueBytes = ValueSize(value, &line.quoted);
            total += line.keyBytes + 1 + line.valueBytes + 1;
            block.lines.append(line);
        }
        blocks.append(std::move(block));
    }
    QByteArray out(total, Qt::Uninitialized);
    char* o = out.data();
    for (const Block& block : blocks) {
        *o++ = '[';
        o = Write(*block.name, false, o);
        *o++ = ']';
        *o++ = '\n';
        for (const Line& line : block.lines) {
            o = Write(*line.key, false, o);
            *o++ = '=';
            o = WriteValueAt(*line.value, line.quoted, o);
            *o++ = '\n';
        }
        *o++ = '\n';
    }
    Q_ASSERT(o == out.data() + out.size());
    return out;
}

namespace {

// Walks the lines of a file, telling `onSection` each header and `onEntry` each key and value.
// Nothing when a line cannot be read; `error` then says which and why.
template <typename OnSection, typename OnEntry>
bool Walk(const QByteArray& bytes, IniParseError* error, OnSection onSection, OnEntry onEntry) {
    auto fail = [error](int line, const char* reason) {
        if (error) {
            *error = {line, QString::fromLatin1(reason)};
        }
        return false;
    };
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder.decode(bytes);
    if (decoder.hasError()) {
        return fail(0, "the file is not UTF-8 text");
    }
    QString section;
    bool inSection = false;
    int lineNo = 0;
    for (QStringView raw : QStringView(text).split(u'\n')) {
        ++lineNo;
        QStringView line = raw;
        if (line.endsWith(u'\r')) {
            line.chop(1);
        }
        const QStringView trimmed = line.trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith(u';') || trimmed.startsWith(u'#')) {
            continue;
        }
        if (trimmed.startsWith(u'[')) {
            if (!trimmed.endsWith(u']') || !IsValidName(trimmed.mid(1, trimmed.size() - 2))) {
                return fail(lineNo, "a section header is malformed");
            }
            section = trimmed.mid(1, trimmed.size() - 2).toString();
            onSection(section);
            inSection = true;
            continue;
        }
        const qsizetype eq = line.indexOf(u'=');
        if (eq < 0 || !inSection) {
            return fail(lineNo, "a line is neither a section nor a key");
        }
        const QStringView key = line.left(eq).trimmed();
        if (!IsValidName(key)) {
            return fail(lineNo, "a key name is malformed");
        }
        auto decoded = IniFile::DecodeValue(line.mid(eq + 1));
        if (!decoded) {
            return fail(lineNo, "a quoted value is malformed");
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
