// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/options.h"

#include "store/notekeys.h"
#include "store/settingsstore.h"

namespace quillet {

namespace {

// Compares each row's option number with its index at compile time, so a row added out of place
// stops the build. If the row of BarColour (4) stood at index 3, the loop would return false
// there, where RowOf() would otherwise hand out another option's key, kind and fallback.
constexpr bool RowsInOrder() {
    for (std::size_t i = 0; i < kOptionTable.size(); ++i) {
        if (static_cast<std::size_t>(kOptionTable[i].option) != i) {
            return false;
        }
    }
    return true;
}
static_assert(RowsInOrder(), "RowOf() finds an option's row by its number");

constexpr qint64 kMaxColour = 0xffffff;

// WriteOptionSwitch writes these words and ReadOptionSwitch compares against them exactly, so a
// changed spelling would turn switches already stored into their defaults.
const QString kTrue = QStringLiteral("True");
const QString kFalse = QStringLiteral("False");
const QString kOne = QStringLiteral("1");
const QString kZero = QStringLiteral("0");

// Reads base ten with blanks trimmed: " 42 " gives 42, while empty text, "12a" and a number too
// large for 64 bits give nothing.
std::optional<qint64> WholeNumber(const QString& text) {
    bool ok = false;
    const qint64 v = text.trimmed().toLongLong(&ok);
    return ok ? std::optional<qint64>(v) : std::nullopt;
}

} // namespace

// The reference points into a static array, so it stays valid after the call.
const QString& OptionKey(Option option) {
    // Keys are looked up in loops over all notes: made once, handed out as shared copies.
    static const std::array<QString, kOptionTable.size()> keys = [] {
        std::array<QString, kOptionTable.size()> k;
        for (std::size_t i = 0; i < kOptionTable.size(); ++i) {
            const std::string_view key = kOptionTable[i].key;
            // A string_view promises no terminating zero, so the length is passed along.
            k[i] = QString::fromLatin1(key.data(), qsizetype(key.size()));
        }
        return k;
    }();
    return keys[static_cast<std::size_t>(option)];
}

QString ReadOption(const SettingsStore& store, Option option) {
    return store.ReadValue(kOptions, OptionKey(option));
}

std::optional<qint64> ReadOptionNumber(const SettingsStore& store, Option option) {
    const QString& key = OptionKey(option);
    // Asked first because ReadValue returns empty text for a missing key. A missing "SCount" reads
    // as 0, but a stored "abc" reads as nothing.
    if (!store.HasKey(kOptions, key)) {
        return RowOf(option).fallback;
    }
    return WholeNumber(store.ReadValue(kOptions, key));
}

std::optional<qint64> ReadOptionColour(const SettingsStore& store, Option option) {
    const auto v = WholeNumber(ReadOption(store, option));
    // Missing, unreadable and out-of-range values all end at the fallback: "NBC" stored as
    // 16777216, one past the limit, reads as 10485760.
    if (v && *v >= 0 && *v <= kMaxColour) {
        return v;
    }
    return RowOf(option).fallback;
}

bool ReadOptionSwitch(const SettingsStore& store, Option option) {
    const OptionRow& row = RowOf(option);
    const bool words = row.kind == OptionKind::TrueFalse;
    // Only the digits are trimmed: " 1 " is on, but " True" matches neither word and takes the
    // fallback.
    const QString text = words ? ReadOption(store, option) : ReadOption(store, option).trimmed();
    if (text == (words ? kTrue : kOne)) {
        return true;
    }
    if (text == (words ? kFalse : kZero)) {
        return false;
    }
    return row.fallback.value_or(0) != 0;
}

// Leaves the row's fallback out, so a caller can tell "not set" from "off". Blanks are not
// trimmed.
std::optional<bool> ReadOptionYesNo(const SettingsStore& store, Option option) {
    const QString text = ReadOption(store, option);
    if (text.compare(kTrue, Qt::CaseInsensitive) == 0) {
        return true;
    }
    if (text.compare(kFalse, Qt::CaseInsensitive) == 0) {
        return false;
    }
    return std::nullopt;
}

void WriteOption(SettingsStore& store, Option option, const QString& text) {
    store.WriteValue(kOptions, OptionKey(option), text);
}

void WriteOptionNumber(SettingsStore& store, Option option, qint64 number) {
    WriteOption(store, option, QString::number(number));
}

void WriteOptionSwitch(SettingsStore& store, Option option, bool on) {
    const bool words = RowOf(option).kind == OptionKind::TrueFalse;
    // Chooses by kind just as ReadOptionSwitch does, so what is written here reads back as the
    // same state.
    WriteOption(store, option, words ? (on ? kTrue : kFalse) : (on ? kOne : kZero));
}

void DeleteOption(SettingsStore& store, Option option) {
    store.DeleteKey(kOptions, OptionKey(option));
}

} // namespace quillet
