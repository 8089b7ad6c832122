#pragma once

#include "fuzzcheck.h"

namespace quillet::fuzz {

// The store file: parsing, writing back, and a load + commit + load round trip.
int StoreFile(const uint8_t* data, size_t size);
// Date and time texts under several locales: what is read is written back and read the same.
int DateTimeText(const uint8_t* data, size_t size);
// Reminder records: their pieces, and removal keeping "Times" dense.
int ReminderRecords(const uint8_t* data, size_t size);
// Sealed note texts and password verifiers from a hostile store.
int SealedText(const uint8_t* data, size_t size);
// A tick of the reminder timer over hostile records at moments around them.
int ReminderTick(const uint8_t* data, size_t size);
// Any bytes as the wallpaper picture file.
int WallpaperFile(const uint8_t* data, size_t size);

struct Target {
    const char* name;
    Entry entry;
};
inline constexpr Target kTargets[] = {
    {"store", StoreFile},   {"datetime", DateTimeText},  {"records", ReminderRecords},
    {"sealed", SealedText}, {"reminders", ReminderTick}, {"wallpaper", WallpaperFile},
};

} // namespace quillet::fuzz
