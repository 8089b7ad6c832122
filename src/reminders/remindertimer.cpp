#include "reminders/remindertimer.h"

#include "bar/main.h"
#include "editing/textform.h"
#include "platform/clock.h"
#include "platform/eventpump.h"
#include "store/notekeys.h"
#include "store/settingsstore.h"

namespace quillet {

namespace {

// " hh:mm:ss, nnn": what follows the date in a record.
constexpr int kTimeAndKey = 14;
constexpr int kTimeLength = 8;
// More different texts than a full store of records can hold.
constexpr qsizetype kTextsKept = 4096;

QDateTime WholeSecond(const QDateTime& moment) {
    QTime t = moment.time();
    return QDateTime(moment.date(), QTime(t.hour(), t.minute(), t.second()));
}

} // namespace

ReminderTimer::ReminderTimer(Main& main)
    : ReminderTimer(main, [&main](int, const QString& text) {
          // The window closes and destroys itself; the bar takes any still open with it.
          (new TextForm(main))->SetUpReminderView(text);
      }) {}

ReminderTimer::ReminderTimer(Main& main, ShowReminder show)
    : QObject(&main), main_(main), services_(main.services()), show_(std::move(show)) {
    // A coarse timer may come up to 5 % late: 50 ms of a second.
    main_.tmr.setTimerType(Qt::PreciseTimer);
    connect(&main_.tmr, &QTimer::timeout, this, &ReminderTimer::tmr_Timer);
}

void ReminderTimer::tmr_Timer() {
    // The yield below may deliver anything, a call of this very handler included; that call
    // finds a tick already running and leaves the pass to it.
    if (ticking_) {
        return;
    }
    ticking_ = true;
    PumpEvents();
    const bool removed = Pass();
    if (main_.tmr.isActive()) {
        ArmNextTick(removed);
    }
    ticking_ = false;
}

void ReminderTimer::ArmNextTick(bool soon) {
    const int intoSecond = services_.clock->Now().time().msec();
    main_.tmr.start(soon ? kLookAgainMs : 1000 - intoSecond + kPastTheSecondMs);
}

bool ReminderTimer::Pass() {
    SettingsStore& store = *services_.store;
    const QString times = kTimes;
    const auto count = store.CountKeys(times);
    if (!count || *count <= 1) {
        main_.tmr.stop();
        return false;
    }
    const QDateTime second = WholeSecond(services_.clock->Now());
    const Moment now{second, services_.dates->ShortDate(second.date())};
    bool removed = false;
    int last = *count - 1;
    for (int k = 1; k <= last; ++k) {
        // A removal moves the last record into number k; it is looked at by the next tick.
        const QString record = store.ReadValue(times, NoteKey(k));
        switch (Examine(record, now)) {
        case Verdict::Expired:
            RemoveReminderRecord(store, k);
            removed = true;
            --last;
            break;
        case Verdict::Due:
            if (Fire(k, record)) {
                removed = true;
                --last;
            }
            break;
        case Verdict::Waiting:
            break;
        }
    }
    return removed;
}

namespace {

template <typename T, typename Read>
std::optional<T> ReadOnce(QHash<QString, std::optional<T>>& read, const QString& text, Read how) {
    if (const auto known = read.constFind(text); known != read.cend()) {
        return *known;
    }
    if (read.size() >= kTextsKept) {
        read.clear();
    }
    const std::optional<T> value = how(text);
    read.insert(text, value);
    return value;
}

} // namespace

std::optional<QDate> ReminderTimer::DateOf(const QString& text) {
    return ReadOnce(datesRead_, text,
                    [this](const QString& t) { return services_.dates->ParseDate(t); });
}

std::optional<QTime> ReminderTimer::TimeOf(const QString& text) {
    return ReadOnce(timesRead_, text,
                    [this](const QString& t) { return services_.dates->ParseTime(t); });
}

ReminderTimer::Verdict ReminderTimer::Examine(const QString& record, const Moment& now) {
    if (record.size() < kTimeAndKey) {
        return Verdict::Expired;
    }
    const QDate today = now.second.date();
    const QString dateText = ReminderRecord::DatePartOf(record);
    // The editor writes the date in today's own spelling, which needs no reading; any other
    // spelling the date rules accepted is read by those rules and names the same day.
    const std::optional<QDate> date = dateText == now.todayText ? today : DateOf(dateText);
    if (!date || DateTimeTexts::DaysBetween(today, *date) < 0) {
        return Verdict::Expired;
    }
    if (*date != today) {
        return Verdict::Waiting;
    }
    const QString timeText = record.mid(record.size() - kTimeAndKey + 1, kTimeLength);
    const std::optional<QTime> time = TimeOf(timeText);
    // A moment that has come fires at the first tick that sees it, not only within its second:
    // a busy machine or a blocking dialog would otherwise lose it.
    return time && *time <= now.second.time() ? Verdict::Due : Verdict::Waiting;
}

bool ReminderTimer::Fire(int k, const QString& record) {
    SettingsStore& store = *services_.store;
    const QString key = ReminderRecord::NoteKeyOf(record);
    const QString text = store.ReadValue(kNotes, key);
    // Nothing to show: the record waits for its day to pass, and the others still get their turn.
    if (text.isEmpty()) {
        return false;
    }
    bool isNumber = false;
    const int n = key.toInt(&isNumber);
    // A reminder pops up by itself, with nobody there to give a password: a locked note shows
    // that it is locked, never its text nor its sealed form.
    const bool locked = !store.ReadValue(kOptions, key).isEmpty();
    show_(isNumber ? n : 0,
          locked ? tr("This note is locked. Read it from the bar with its password.") : text);
    RemoveReminderRecord(store, k);
    if (isNumber) {
        main_.RepaintPanel(n);
    }
    return true;
}

} // namespace quillet
