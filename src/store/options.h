// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <array>
#include <optional>
#include <string_view>

namespace quillet {

class SettingsStore;

// Every option the program keeps. All of them live in section "Options" (kOptions), beside the
// password verifiers of locked notes, which are keyed by note key instead.
enum class Option {
    StartCount,    // "SCount": program starts, counted at every start
    FirstUse,      // "Datum": the date of first use, in the short date form
    MinutesUsed,   // "Timer": minutes the program has run in total
    AlwaysOnTop,   // "AOT": the bar stays above other windows
    BarColour,     // "BC": the bar's background colour, instead of a wallpaper
    Wallpaper,     // "BG": the path of the picture tiled over the bar, instead of a colour
    NoteBack,      // "NBC": the background colour of plain note panels
    NoteText,      // "NTC": the text colour of plain note panels
    Border3D,      // "3DBorder": panels have a sunken border
    Descend,       // "Descend": the bar slides and rolls (menu "Movable")
    Visible,       // "Visible": the bar was on screen rather than hidden in the tray
    Autorun,       // "Run": the program starts when the user logs on
    AutorunBefore, // "RunStr": the autorun entry's command before autorun changed it
    DateLocale,    // "DateLocale": the locale whose short date form the records in "Times" use
    SyncFolder,    // "SyncFolder": the folder this machine syncs its notes through; none: no sync
};

// How an option's text is read and written.
enum class OptionKind {
    Text,      // taken as it is
    Number,    // a whole decimal number; blanks around it are ignored
    Colour,    // a Number from 0 to 0xffffff: red in the low byte, blue in the high one
    TrueFalse, // the words "True" and "False", exactly as the program writes them
    OneZero,   // "1" for on, "0" for off; blanks around it are ignored
};

struct OptionRow {
    Option option;
    std::string_view key;
    OptionKind kind;
    // What a missing value (and for colours and switches an unreadable one) stands for: the
    // number, or 1 for on and 0 for off. Nothing where a missing value means "not set".
    std::optional<qint64> fallback;
};

// The one table of options: key, kind and default of each, in the order of Option.
inline constexpr std::array<OptionRow, 15> kOptionTable{{
    {Option::StartCount, "SCount", OptionKind::Number, 0},
    {Option::FirstUse, "Datum", OptionKind::Text, std::nullopt},
    {Option::MinutesUsed, "Timer", OptionKind::Number, 0},
    {Option::AlwaysOnTop, "AOT", OptionKind::TrueFalse, 0},
    {Option::BarColour, "BC", OptionKind::Colour, std::nullopt},
    {Option::Wallpaper, "BG", OptionKind::Text, std::nullopt},
    {Option::NoteBack, "NBC", OptionKind::Colour, 10485760}, // red 0, green 0, blue 160
    {Option::NoteText, "NTC", OptionKind::Colour, 16776960}, // red 0, green 255, blue 255
    {Option::Border3D, "3DBorder", OptionKind::OneZero, 1},
    {Option::Descend, "Descend", OptionKind::TrueFalse, 1},
    {Option::Visible, "Visible", OptionKind::TrueFalse, std::nullopt},
    {Option::Autorun, "Run", OptionKind::Number, std::nullopt},
    {Option::AutorunBefore, "RunStr", OptionKind::Text, std::nullopt},
    {Option::DateLocale, "DateLocale", OptionKind::Text, std::nullopt},
    {Option::SyncFolder, "SyncFolder", OptionKind::Text, std::nullopt},
}};

constexpr const OptionRow& RowOf(Option option) {
    return kOptionTable[static_cast<std::size_t>(option)];
}

// The key of `option` in section "Options", made once.
const QString& OptionKey(Option option);

// The stored text; empty when missing.
QString ReadOption(const SettingsStore& store, Option option);
// A Number: the stored whole number, the default when missing; nothing when it is no number
// (or missing without a default).
std::optional<qint64> ReadOptionNumber(const SettingsStore& store, Option option);
// A Colour as its 24-bit number. A value that is no colour counts as missing: the default, or
// nothing for an option without one.
std::optional<qint64> ReadOptionColour(const SettingsStore& store, Option option);
// A TrueFalse or OneZero option: on or off as stored, else its default (off without one).
bool ReadOptionSwitch(const SettingsStore& store, Option option);
// A TrueFalse option read with letter case ignored; nothing when missing or another text.
std::optional<bool> ReadOptionYesNo(const SettingsStore& store, Option option);

void WriteOption(SettingsStore& store, Option option, const QString& text);
void WriteOptionNumber(SettingsStore& store, Option option, qint64 number);
// Writes a switch in its kind's words: "True"/"False" or "1"/"0".
void WriteOptionSwitch(SettingsStore& store, Option option, bool on);
void DeleteOption(SettingsStore& store, Option option);

} // namespace quillet
