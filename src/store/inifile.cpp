#include "store/inifile.h"

#include <QCoreApplication>
#include <QStringDecoder>
#include <QStringList>

namespace quillet {

namespace {

bool NeedsQuotes(const QString& value) {
    if (value.isEmpty()) {
        return false;
    }
    if (value.front().isSpace() || value.back().isSpace() || value.front() == u'"') {
        return true;
    }
    for (QChar c : value) {
        if (c == u'\\' || c.unicode() < 0x20 || c.unicode() == 0x7f) {
            return true;
        }
    }
    return false;
}

// Returns the decoded value of a quoted text starting after the opening quote, or nothing when
// the closing quote is missing or an escape is unknown.
std::optional<QString> DecodeQuoted(QStringView text) {
    QString out;
    qsizetype i = 0;
    while (i < text.size()) {
        const QChar c = text[i];
        if (c == u'"') {
            // Only blanks may follow the closing quote.
            if (!text.mid(i + 1).trimmed().isEmpty()) {
                return std::nullopt;
            }
            return out;
        }
        if (c != u'\\') {
            out += c;
            ++i;
            continue;
        }
        if (i + 1 >= text.size()) {
            return std::nullopt;
        }
        const QChar e = text[i + 1];
        i += 2;
        switch (e.unicode()) {
        case u'n':
            out += u'\n';
            break;
        case u'r':
            out += u'\r';
            break;
        case u't':
            out += u'\t';
            break;
        case u'\\':
            out += u'\\';
            break;
        case u'"':
            out += u'"';
            break;
        case u'x': {
            if (i + 2 > text.size()) {
                return std::nullopt;
            }
            bool ok = false;
            const uint code = text.mid(i, 2).toUInt(&ok, 16);
            if (!ok) {
                return std::nullopt;
            }
            out += QChar(char16_t(code));
            i += 2;
            break;
        }
        default:
            return std::nullopt;
        }
    }
    return std::nullopt;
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
    if (!NeedsQuotes(value)) {
        return value;
    }
    QString out = QStringLiteral("\"");
    for (QChar c : value) {
        switch (c.unicode()) {
        case u'\n':
            out += QLatin1String("\\n");
            break;
        case u'\r':
            out += QLatin1String("\\r");
            break;
        case u'\t':
            out += QLatin1String("\\t");
            break;
        case u'\\':
            out += QLatin1String("\\\\");
            break;
        case u'"':
            out += QLatin1String("\\\"");
            break;
        default:
            if (c.unicode() < 0x20 || c.unicode() == 0x7f) {
                out += QString::asprintf("\\x%02x", c.unicode());
            } else {
                out += c;
            }
        }
    }
    out += u'"';
    return out;
}

namespace {

// Walks the lines of a file, telling `onSection` each header and `onEntry` each key and value.
// Nothing when a line cannot be read; `error` then says which and why.
template <typename OnSection, typename OnEntry>
bool Walk(const QByteArray& bytes, IniParseError* error, OnSection onSection, OnEntry onEntry) {
    auto fail = [error](int line, const char* reason) {
        if (error) {
            *error = {line, QCoreApplication::translate("quillet::SettingsStore", reason)};
        }
        return false;
    };
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder.decode(bytes);
    if (decoder.hasError()) {
        return fail(0, QT_TRANSLATE_NOOP("quillet::SettingsStore", "the file is not UTF-8 text"));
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
        // Leading blanks after '=' are layout; a value that really starts with blanks is quoted.
        QStringView value = line.mid(eq + 1);
        while (!value.isEmpty() && (value.front() == u' ' || value.front() == u'\t')) {
            value = value.mid(1);
        }
        if (value.startsWith(u'"')) {
            const auto decoded = DecodeQuoted(value.mid(1));
            if (!decoded) {
                return fail(lineNo, QT_TRANSLATE_NOOP("quillet::SettingsStore",
                                                      "a quoted value is malformed"));
            }
            onEntry(section, key.toString(), *decoded, lineNo);
        } else {
            onEntry(section, key.toString(), value.trimmed().toString(), lineNo);
        }
    }
    return true;
}

} // namespace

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

QByteArray IniFile::Serialize(const IniData& data, IniKeyOrder* order) {
    QString out;
    QStringList sections = data.keys();
    sections.sort();
    for (const QString& name : sections) {
        const IniSection& section = data[name];
        if (section.isEmpty()) {
            continue;
        }
        out += u'[' + name + QLatin1String("]\n");
        const auto known = order ? order->constFind(name) : IniKeyOrder::const_iterator();
        QStringList keys;
        if (order && known != order->cend() && known->size() == section.size()) {
            keys = *known;
        } else {
            keys = section.keys();
            keys.sort();
            if (order) {
                order->insert(name, keys);
            }
        }
        for (const QString& key : keys) {
            // Piece by piece: a line built apart first would cost a copy of every line.
            out += key;
            out += u'=';
            out += EncodeValue(section.value(key));
            out += u'\n';
        }
        out += u'\n';
    }
    return out.toUtf8();
}

} // namespace quillet
