// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "reminders/recorddates.h"
#include "shared/services.h"

#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QString>

#include <functional>
#include <limits>
#include <optional>
#include <vector>

namespace quillet {

class Main;

// The tick of the bar's timer `tmr`: watches the reminder records and pops up every note whose
// moment has come, in a window of its own above all others. Expired and unreadable records are
// removed unseen; when only the placeholder record is left the timer switches itself off.
//
// The records are read once for every change of "Times", not at every tick, and the timer sleeps
// until the next moment at which something happens to one of them: a reminder's second, or the
// end of the day of one that can only expire. A waiting bar thus costs nothing however many
// records there are. A change of the store, a wall clock that was set and a machine that woke up
// make it plan again.
class ReminderTimer final : public QObject {
    Q_OBJECT
public:
    // Opens a new reminder window for note n showing `text`.
    using ShowReminder = std::function<void(int note, const QString& text)>;

    // Each fired reminder pops up in a new editor window of its own, in the reminder view.
    explicit ReminderTimer(Main& main);
    ReminderTimer(Main& main, ShowReminder show);

    void tmr_Timer();

    // How long after the start of a second the tick that looks at it runs.
    static constexpr int kPastTheSecondMs = 1;
    // How soon a pass that removed records looks again, at the record moved into a place it
    // had already passed.
    static constexpr int kLookAgainMs = 10;
    // The longest sleep: a change of time zone moves the wall clock and nothing announces it.
    static constexpr int kLongestSleepMs = 3600 * 1000;

private:
    // What is known of record k (entries_[k - 1]) since its text was last read.
    struct Entry {
        enum class Kind : quint8 { Dated, Unsure, Unreadable };
        QString text;
        QDate date;
        int timeMs = -1; // into its day; -1 when the time cannot be read
        Kind kind = Kind::Unreadable;
        // Due while its note had no text: waits for the note or the end of its day.
        bool held = false;
        // False for a place the store has not been read for yet.
        bool known = false;
    };
    // How far the entries are from the store.
    enum class Plan { Ready, Reading, Empty };
    // What a tick did: the next one comes at the next moment, soon, or at once.
    enum class Outcome { Slept, Removed, Reading };
    // What a record says at a moment: gone by, still to come, or due.
    enum class Verdict { Expired, Waiting, Due };
    struct Now {
        qint64 key;
        QDate today;
        int ms;
    };

    void StoreChanged();
    void ClockJumped();
    void WakeSoon();
    // Brings the entries up to the store. Reading every record takes a large store tens of
    // milliseconds, so that is done a slice at a time, between which the bar goes on working.
    Plan Sync();
    bool ReadSlice(size_t last);
    void Resize(size_t last);
    void Take(size_t k, const QString& text);
    void Count(const Entry& entry, int by);
    Entry Read(const QString& text);
    std::optional<int> TimeOf(QStringView text);
    static qint64 EventOf(const Entry& entry);
    static Verdict Examine(const Entry& entry, const Now& now);
    Now NowKey() const;
    Outcome Pass();
    bool Remove(int k);
    bool Fire(int k);
    void Hold(int k);
    void ArmNextTick(Outcome outcome);
    bool InStep() const;

    Main& main_;
    Services services_;
    ShowReminder show_;
    RecordDates dates_;
    QHash<QString, std::optional<int>> timesRead_;
    bool ticking_ = false;
    bool ownWrite_ = false;
    // The entries may no longer be the store's: read them again before the next look.
    bool stale_ = true;
    std::vector<Entry> entries_;
    // entries_' next moments, side by side so that finding the earliest reads little memory.
    std::vector<qint64> events_;
    // How many records name each note, for the style of a panel whose reminder fired.
    std::vector<int> perNote_ = std::vector<int>(1000, 0);
    // The next record a reading of all of them looks at; 0 while none is under way.
    size_t readingFrom_ = 0;
    quint64 readingSince_ = 0;
    quint64 seenTimes_ = 0;
    quint64 seenNotes_ = 0;
    int held_ = 0;
    static constexpr qint64 kNever = std::numeric_limits<qint64>::max();
    static constexpr qint64 kAtOnce = std::numeric_limits<qint64>::min();
};

} // namespace quillet
