// SPDX-License-Identifier: GPL-3.0-or-later
#include "reminders/remindertimer.h"

#include "bar/main.h"
#include "editing/textform.h"
#include "platform/clock.h"
#include "platform/eventpump.h"
#include "store/notekeys.h"
#include "store/settingsstore.h"

#include <QElapsedTimer>

#include <algorithm>

namespace quillet {

namespace {

// " hh:mm:ss, nnn": what follows the date in a record.
constexpr qsizetype kTimeAndKey = 14;
constexpr qsizetype kTimeLength = 8;
constexpr qint64 kDayMs = 24 * 3600 * 1000;
// More different time texts than a day has seconds.
constexpr qsizetype kTimesKept = 1 << 17;

// A moment of the wall clock as one number, in the order the clock shows them. It is not a
// point in time: 02:30 of the night the clocks go back is one number, as the record means it.
qint64 WallKey(const QDate& date, qint64 msIntoDay) {
    return date.toJulianDay() * kDayMs + msIntoDay;
}

// Where the wall clock shows that moment; a moment the clocks skip (02:30 on a spring-forward
// night) is taken to mean the gap later, when the clock shows a later time anyway.
QDateTime AtWallKey(qint64 key) {
    const QDate date = QDate::fromJulianDay(key / kDayMs);
    const QTime time = QTime::fromMSecsSinceStartOfDay(int(key % kDayMs));
    const QDateTime exact(date, time);
    return exact.isValid() ? exact : date.startOfDay().addMSecs(key % kDayMs);
}

int Digit(QChar c) {
    return c >= u'0' && c <= u'9' ? c.unicode() - u'0' : -1;
}

// The time slot as the editor writes it, "hh:mm:ss", read without asking the date rules.
std::optional<int> Hhmmss(QStringView t) {
    if (t.size() != kTimeLength || t[2] != u':' || t[5] != u':') {
        return std::nullopt;
    }
    int parts[3] = {};
    for (int i = 0; i < 3; ++i) {
        const int tens = Digit(t[i * 3]);
        const int ones = Digit(t[i * 3 + 1]);
        if (tens < 0 || ones < 0) {
            return std::nullopt;
        }
        parts[i] = tens * 10 + ones;
    }
    if (parts[0] > 23 || parts[1] > 59 || parts[2] > 59) {
        return std::nullopt;
    }
    return ((parts[0] * 60 + parts[1]) * 60 + parts[2]) * 1000;
}

} // namespace

ReminderTimer::ReminderTimer(Main& main)
    : ReminderTimer(main, [&main](int, const QString& text) {
          // The window closes and destroys itself; the bar takes any still open with it.
          (new TextForm(main))->SetUpReminderView(text);
      }) {}

ReminderTimer::ReminderTimer(Main& main, ShowReminder show)
    : QObject(&main), main_(main), services_(main.services()), show_(std::move(show)),
      dates_(*services_.dates) {
    // A coarse timer may come up to 5 % late: 50 ms of a second, hours of a day.
    main_.tmr.setTimerType(Qt::PreciseTimer);
    connect(&main_.tmr, &QTimer::timeout, this, &ReminderTimer::tmr_Timer);
    connect(services_.store, &SettingsStore::changed, this, &ReminderTimer::StoreChanged);
    connect(services_.clock, &Clock::jumped, this, &ReminderTimer::ClockJumped);
    ownWrite_ = true;
    AdoptLocale(*services_.store, *services_.dates);
    ownWrite_ = false;
}

void ReminderTimer::StoreChanged() {
    // The timer's own removals are taken into its records as it makes them.
    if (ownWrite_) {
        return;
    }
    SettingsStore& store = *services_.store;
    // A store read anew may come from a run under another locale.
    ownWrite_ = true;
    AdoptLocale(store, *services_.dates);
    ownWrite_ = false;
    const bool records = store.Revision(kTimes) != seenTimes_;
    const bool notes = held_ > 0 && store.Revision(kNotes) != seenNotes_;
    if ((records || notes) && store.CountKeys(kTimes).value_or(0) > 1) {
        WakeSoon();
    }
}

void ReminderTimer::ClockJumped() {
    if (main_.tmr.isActive()) {
        WakeSoon();
    }
}

void ReminderTimer::WakeSoon() {
    // A command writes many values: the tick comes once it is done.
    main_.tmr.start(0);
}

void ReminderTimer::tmr_Timer() {
    // The yield below may deliver anything, a call of this very handler included; that call
    // finds a tick already running and leaves the pass to it.
    if (ticking_) {
        return;
    }
    ticking_ = true;
    PumpEvents();
    const Outcome outcome = Pass();
    if (main_.tmr.isActive()) {
        ArmNextTick(outcome);
    }
    ticking_ = false;
}

bool ReminderTimer::InStep() const {
    return !stale_ && services_.store->Revision(kTimes) == seenTimes_;
}

ReminderTimer::Plan ReminderTimer::Sync() {
    SettingsStore& store = *services_.store;
    const int count = store.CountKeys(kTimes).value_or(0);
    if (count <= 1) {
        Resize(0);
        readingFrom_ = 0;
        seenTimes_ = store.Revision(kTimes);
        stale_ = false;
        return Plan::Empty;
    }
    const size_t last = size_t(count - 1);
    if (readingFrom_ == 0 && !InStep()) {
        const std::optional<QStringList> changed =
            stale_ ? std::nullopt : store.ChangedSince(kTimes, seenTimes_);
        if (changed) {
            // A command changed a few records: those are read again, and no other.
            Resize(last);
            for (const QString& key : *changed) {
                const std::optional<int> k = NoteNumber(key);
                if (k && *k >= 1 && size_t(*k) <= last) {
                    Take(size_t(*k), store.ReadValue(kTimes, key));
                }
            }
            seenTimes_ = store.Revision(kTimes);
        } else {
            readingFrom_ = 1;
            readingSince_ = store.Revision(kTimes);
        }
    }
    if (readingFrom_ > 0 && !ReadSlice(last)) {
        return Plan::Reading;
    }
    // A note that had no text when its reminder fell due may have one now.
    if (held_ > 0 && store.Revision(kNotes) != seenNotes_) {
        for (size_t i = 0; i < entries_.size(); ++i) {
            if (entries_[i].held) {
                entries_[i].held = false;
                events_[i] = EventOf(entries_[i]);
            }
        }
        held_ = 0;
    }
    seenNotes_ = store.Revision(kNotes);
    return Plan::Ready;
}

bool ReminderTimer::ReadSlice(size_t last) {
    // Short enough that a tick never holds the bar up noticeably.
    constexpr qint64 kSliceNs = 1'500'000;
    SettingsStore& store = *services_.store;
    QElapsedTimer slice;
    slice.start();
    if (entries_.capacity() < last) {
        // Room to grow by as many records as a day's saves add, without moving them all again.
        entries_.reserve(last + last / 8);
        events_.reserve(last + last / 8);
    }
    if (entries_.size() > last) {
        Resize(last);
    }
    size_t k = readingFrom_;
    for (; k <= last; ++k) {
        // New places are made as they are reached: making a hundred thousand at once would be
        // a slice of its own.
        if (k > entries_.size()) {
            entries_.emplace_back();
            events_.push_back(kAtOnce);
        }
        Take(k, store.ReadValue(kTimes, NoteKey(int(k))));
        if (k % 16 == 0 && slice.nsecsElapsed() > kSliceNs) {
            readingFrom_ = k + 1;
            return false;
        }
    }
    readingFrom_ = 0;
    // What changed while the slices were read, in places already passed.
    const std::optional<QStringList> changed = store.ChangedSince(kTimes, readingSince_);
    if (!changed) {
        readingFrom_ = 1;
        readingSince_ = store.Revision(kTimes);
        return false;
    }
    for (const QString& key : *changed) {
        const std::optional<int> n = NoteNumber(key);
        if (n && *n >= 1 && size_t(*n) <= last) {
            Take(size_t(*n), store.ReadValue(kTimes, key));
        }
    }
    seenTimes_ = store.Revision(kTimes);
    stale_ = false;
    return true;
}

void ReminderTimer::Resize(size_t last) {
    SettingsStore& store = *services_.store;
    while (entries_.size() > last) {
        Count(entries_.back(), -1);
        held_ -= entries_.back().held ? 1 : 0;
        entries_.pop_back();
        events_.pop_back();
    }
    const size_t known = entries_.size();
    entries_.resize(last);
    events_.resize(last, kAtOnce);
    // New places are read at once, whether or not the store says it wrote them.
    if (readingFrom_ == 0) {
        for (size_t k = known + 1; k <= last; ++k) {
            Take(k, store.ReadValue(kTimes, NoteKey(int(k))));
        }
    }
}

void ReminderTimer::Take(size_t k, const QString& text) {
    Entry& entry = entries_[k - 1];
    if (entry.known && entry.text == text) {
        return;
    }
    Count(entry, -1);
    held_ -= entry.held ? 1 : 0;
    entry = Read(text);
    Count(entry, +1);
    events_[k - 1] = EventOf(entry);
}

void ReminderTimer::Count(const Entry& entry, int by) {
    if (!entry.known) {
        return;
    }
    const std::optional<int> n = NoteNumber(QStringView(entry.text).right(3));
    if (entry.text.size() >= 3 && n && size_t(*n) < perNote_.size()) {
        perNote_[size_t(*n)] += by;
    }
}

ReminderTimer::Entry ReminderTimer::Read(const QString& text) {
    Entry entry;
    entry.text = text;
    entry.known = true;
    if (text.size() < kTimeAndKey) {
        return entry;
    }
    const QStringView record(text);
    const RecordDate date = dates_.Read(record.left(record.size() - kTimeAndKey));
    switch (date.kind) {
    case RecordDate::Kind::NoDate:
        return entry;
    case RecordDate::Kind::Unsure:
        entry.kind = Entry::Kind::Unsure;
        return entry;
    case RecordDate::Kind::Day:
        entry.kind = Entry::Kind::Dated;
        entry.date = date.day;
        break;
    }
    entry.timeMs = TimeOf(record.mid(record.size() - kTimeAndKey + 1, kTimeLength)).value_or(-1);
    return entry;
}

std::optional<int> ReminderTimer::TimeOf(QStringView text) {
    if (const auto ms = Hhmmss(text)) {
        return ms;
    }
    const QString t = text.toString();
    if (const auto known = timesRead_.constFind(t); known != timesRead_.cend()) {
        return *known;
    }
    if (timesRead_.size() >= kTimesKept) {
        timesRead_.clear();
    }
    const std::optional<QTime> time = services_.dates->ParseTime(t);
    const std::optional<int> ms =
        time ? std::optional<int>(time->msecsSinceStartOfDay()) : std::nullopt;
    timesRead_.insert(t, ms);
    return ms;
}

qint64 ReminderTimer::EventOf(const Entry& entry) {
    switch (entry.kind) {
    case Entry::Kind::Unreadable:
        return kAtOnce;
    case Entry::Kind::Unsure:
        return kNever;
    case Entry::Kind::Dated:
        break;
    }
    if (entry.timeMs >= 0 && !entry.held) {
        return WallKey(entry.date, entry.timeMs);
    }
    // Nothing more can happen to it before its day is over, when it expires.
    return WallKey(entry.date.addDays(1), 0);
}

ReminderTimer::Verdict ReminderTimer::Examine(const Entry& entry, const Now& now) {
    switch (entry.kind) {
    case Entry::Kind::Unreadable:
        return Verdict::Expired;
    case Entry::Kind::Unsure:
        return Verdict::Waiting;
    case Entry::Kind::Dated:
        break;
    }
    if (DateTimeTexts::DaysBetween(now.today, entry.date) < 0) {
        return Verdict::Expired;
    }
    if (entry.date != now.today || entry.held) {
        return Verdict::Waiting;
    }
    // A moment that has come fires at the first tick that sees it, not only within its second:
    // a busy machine or a blocking dialog would otherwise lose it.
    return entry.timeMs >= 0 && entry.timeMs <= now.ms ? Verdict::Due : Verdict::Waiting;
}

ReminderTimer::Now ReminderTimer::NowKey() const {
    const QDateTime now = services_.clock->Now();
    const int ms = now.time().msecsSinceStartOfDay();
    return {WallKey(now.date(), ms), now.date(), ms};
}

ReminderTimer::Outcome ReminderTimer::Pass() {
    switch (Sync()) {
    case Plan::Empty:
        main_.tmr.stop();
        // Whoever switches it on again with a plain start() gets a prompt first tick.
        main_.tmr.setInterval(kLookAgainMs);
        return Outcome::Slept;
    case Plan::Reading:
        return Outcome::Reading;
    case Plan::Ready:
        break;
    }
    const Now now = NowKey();
    std::vector<int> due;
    for (size_t i = 0; i < events_.size(); ++i) {
        if (events_[i] <= now.key) {
            due.push_back(int(i) + 1);
        }
    }
    bool removed = false;
    size_t end = due.size();
    for (size_t c = 0; c < end && !stale_; ++c) {
        const int k = due[c];
        const int last = int(entries_.size());
        bool gone = false;
        switch (Examine(entries_[size_t(k - 1)], now)) {
        case Verdict::Expired:
            gone = Remove(k);
            break;
        case Verdict::Due:
            gone = Fire(k);
            break;
        case Verdict::Waiting:
            break;
        }
        removed = removed || gone;
        // The last record took number k, which this pass has passed: the next tick looks at it.
        if (gone && end > c + 1 && due[end - 1] == last) {
            --end;
        }
    }
    return removed || stale_ ? Outcome::Removed : Outcome::Slept;
}

bool ReminderTimer::Remove(int k) {
    SettingsStore& store = *services_.store;
    const size_t i = size_t(k - 1);
    const bool inStep = InStep();
    // A removal goes by position: it must be the record this entry was read from.
    if (store.ReadValue(kTimes, NoteKey(k)) != entries_[i].text) {
        stale_ = true;
        return false;
    }
    ownWrite_ = true;
    RemoveReminderRecord(store, k);
    ownWrite_ = false;
    held_ -= entries_[i].held ? 1 : 0;
    Count(entries_[i], -1);
    const size_t last = entries_.size() - 1;
    if (i != last) {
        entries_[i] = std::move(entries_[last]);
        events_[i] = events_[last];
    }
    entries_.pop_back();
    events_.pop_back();
    // Taken in as made; when others wrote too, the next look reads what they wrote, this
    // removal again among it.
    if (inStep) {
        seenTimes_ = store.Revision(kTimes);
    }
    return true;
}

bool ReminderTimer::Fire(int k) {
    SettingsStore& store = *services_.store;
    const QString key = ReminderRecord::NoteKeyOf(entries_[size_t(k - 1)].text);
    const QString text = store.ReadValue(kNotes, key);
    // Nothing to show: the record waits for its day to pass, and the others still get their turn.
    if (text.isEmpty()) {
        Hold(k);
        return false;
    }
    bool isNumber = false;
    const int n = key.toInt(&isNumber);
    // A reminder pops up by itself, with nobody there to give a password: a locked note shows
    // that it is locked, never its text nor its sealed form.
    const bool locked = !store.ReadValue(kOptions, key).isEmpty();
    show_(isNumber ? n : 0,
          locked ? tr("This note is locked. Read it from the bar with its password.") : text);
    const bool removed = Remove(k);
    if (isNumber) {
        // The panel shows the reminder style while another record still names its note.
        RemindedNotes reminded;
        for (size_t i = 0; i < perNote_.size(); ++i) {
            if (perNote_[i] > 0) {
                reminded.Add(int(i));
            }
        }
        main_.RepaintPanel(n, InStep() ? &reminded : nullptr);
    }
    return removed;
}

void ReminderTimer::Hold(int k) {
    Entry& entry = entries_[size_t(k - 1)];
    if (!entry.held) {
        entry.held = true;
        ++held_;
    }
    events_[size_t(k - 1)] = EventOf(entry);
}

void ReminderTimer::ArmNextTick(Outcome outcome) {
    if (outcome == Outcome::Reading) {
        main_.tmr.start(0);
        return;
    }
    if (outcome == Outcome::Removed || !InStep()) {
        main_.tmr.start(kLookAgainMs);
        return;
    }
    const QDateTime now = services_.clock->Now();
    const qint64 next =
        events_.empty() ? kNever : *std::min_element(events_.begin(), events_.end());
    qint64 wait = kLongestSleepMs;
    if (next != kNever) {
        wait =
            next <= NowKey().key ? kLookAgainMs : now.msecsTo(AtWallKey(next)) + kPastTheSecondMs;
    }
    main_.tmr.start(int(std::clamp<qint64>(wait, kPastTheSecondMs, kLongestSleepMs)));
}

} // namespace quillet
