// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>

namespace quillet {

// Lookups dominate (start-up reads every note and record), so hashes hold the data; the file is
// written sorted, which keeps it stable between commits for hand inspection and diffs.
using IniSection = QHash<QString, QString>;
using IniData = QHash<QString, IniSection>;

// The keys of each section in the order the file lists them, kept by a writer of the same data
// over and over: sorting a large section is most of what writing it costs, and the minute count
// rewrites the file every minute while its keys stay the same.
using IniKeyOrder = QHash<QString, QStringList>;

struct IniParseError {
    int line = 0;
    QString reason;
};

// One "key=value" line of a file, where the file put it. A file may hold a key twice; the
// entries keep both, so nothing a reader would drop goes unseen.
struct IniEntry {
    QString section;
    QString key;
    QString value;
    int line = 0;
};
using IniEntries = QList<IniEntry>;

// The file format is a plain INI file that a user may open in an editor. Values are written
// quoted with C-like escapes when they need it (line breaks, surrounding blanks, quotes); an
// unquoted value is taken verbatim up to the end of the line, so "24.12.1999 18:30:00, 003" typed
// by hand stays one value instead of becoming a list.
class IniFile final {
public:
    static std::optional<IniData> Parse(const QByteArray& bytes, IniParseError* error = nullptr);
    // Every entry in file order, duplicates included.
    static std::optional<IniEntries> ParseEntries(const QByteArray& bytes,
                                                  IniParseError* error = nullptr);
    // A later entry of a key replaces an earlier one, as Parse reads a file.
    static IniData ToData(const IniEntries& entries);
    // Sections and keys in the order Serialize writes them.
    static IniEntries ToEntries(const IniData& data);
    // With `order`, each section's keys are taken from it when it holds them all, and put
    // there when it holds none; the writer mends or removes a section's entry when keys come
    // or go.
    static QByteArray Serialize(const IniData& data, IniKeyOrder* order = nullptr);
    static QString EncodeValue(const QString& value);
    // A value as a line holds it after "key=", as UTF-8: quoted with escapes when it must be.
    static QByteArray ValueBytes(QStringView value);
    static void AppendValue(QByteArray& out, QStringView value);
    // A section or key name as UTF-8, as it is (a valid name needs no escape).
    static void AppendName(QByteArray& out, QStringView name);
    // The value a line holds after "key=", read as the file's own lines are; nothing when it is
    // malformed.
    static std::optional<QString> DecodeValue(QStringView raw);
};

} // namespace quillet
