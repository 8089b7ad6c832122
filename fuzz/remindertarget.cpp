// SPDX-License-Identifier: GPL-3.0-or-later
#include "fuzztargets.h"
#include "scratch.h"

#include "bar/main.h"
#include "reminders/remindertimer.h"
#include "shared/fakes/fakeservices.h"
#include "store/notekeys.h"
#include "store/settingsstore.h"

#include <QStringList>

#include <algorithm>
#include <memory>

namespace quillet::fuzz {

namespace {

// One bar for every input: building windows per input would measure Qt, not the timer.
struct Bench : FakeServices {
    std::unique_ptr<SettingsStore> store;
    std::unique_ptr<Main> bar;
    std::unique_ptr<ReminderTimer> timer;
    QList<int> shown;

    Bench() {
        store = std::make_unique<SettingsStore>(FreshScratchFolder() + QLatin1String("/r.ini"));
        bar = std::make_unique<Main>(For(*store));
        bar->endProcess = [] {};
        timer = std::make_unique<ReminderTimer>(
            *bar, [this](int note, const QString&) { shown.append(note); });
    }
};

QStringList Records(const SettingsStore& store) {
    QStringList records;
    const int count = store.CountKeys(kTimes).value_or(0);
    for (int k = 1; k < count; ++k) {
        records.append(store.ReadValue(kTimes, NoteKey(k)));
    }
    return records;
}

bool Dense(const SettingsStore& store) {
    const int count = store.CountKeys(kTimes).value_or(0);
    for (int k = 0; k < count; ++k) {
        if (store.ReadValue(kTimes, NoteKey(k), QStringLiteral("\x01gap")) == u"\x01gap") {
            return false;
        }
    }
    return true;
}

bool IsSubset(QStringList part, QStringList whole) {
    std::sort(part.begin(), part.end());
    std::sort(whole.begin(), whole.end());
    return std::includes(whole.begin(), whole.end(), part.begin(), part.end());
}

} // namespace

// Bytes 0-1 move the fake clock from noon of 22 December 2026 by up to a day and a half either
// way; byte 2 says which of notes 1 to 8 have a text; the rest are records, one a line.
int ReminderTick(const uint8_t* data, size_t size) {
    // Never destroyed: its windows must not outlive the application object at exit.
    static Bench& bench = *new Bench;
    if (size < 3) {
        return 0;
    }
    SettingsStore& store = *bench.store;
    store.DeleteSection(kNotes);
    store.DeleteSection(kTimes);
    const int offset = (int(data[0]) << 8 | data[1]) - 32768;
    bench.clock.Set(QDateTime(QDate(2026, 12, 22), QTime(12, 0, 0)).addSecs(offset * 4));
    for (int n = 1; n <= 8; ++n) {
        if (data[2] & (1 << (n - 1))) {
            store.WriteValue(kNotes, NoteKey(n), QStringLiteral("note %1").arg(n));
        }
    }
    store.WriteValue(kTimes, NoteKey(0), QString());
    const QStringList lines =
        QString::fromUtf8(reinterpret_cast<const char*>(data + 3), qsizetype(size - 3))
            .split(u'\n')
            .mid(0, kMaxNotes);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        store.WriteValue(kTimes, NoteKey(int(i) + 1), lines[i]);
    }
    const QStringList before = Records(store);
    bench.shown.clear();
    bench.bar->tmr.start();
    bench.timer->tmr_Timer();
    bench.timer->tmr_Timer();
    const QStringList after = Records(store);
    Check(store.ReadValue(kTimes, NoteKey(0), QStringLiteral("gone")).isEmpty(),
          "the placeholder record stays");
    Check(Dense(store), "record keys run without a gap after a tick");
    Check(IsSubset(after, before), "a tick only removes records");
    Check(bench.shown.size() <= before.size() - after.size(),
          "every reminder shown took its record away: none is shown twice");
    for (int note : bench.shown) {
        Check(note >= 1 && note <= 8 && !store.ReadValue(kNotes, NoteKey(note)).isEmpty(),
              "only a note with a text pops up");
    }
    store.Commit();
    return 0;
}

} // namespace quillet::fuzz
