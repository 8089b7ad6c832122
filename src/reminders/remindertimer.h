#pragma once

#include "shared/services.h"

#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

namespace quillet {

class Main;

// The tick of the bar's timer `tmr`: watches the reminder records and pops up every note whose
// moment has come, in a window of its own above all others. Expired and unreadable records are
// removed unseen; when only the placeholder record is left the timer switches itself off.
//
// Every decision is made to the second, so between seconds the timer sleeps until just past the
// next one instead of waking every 10 ms: a window still opens within milliseconds of its second,
// and a waiting bar costs next to nothing.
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

private:
    // The moment of a pass, to the second, and today's date as the editor writes it.
    struct Moment {
        QDateTime second;
        QString todayText;
    };
    // What a record says at that moment: gone by, still to come, or due.
    enum class Verdict { Expired, Waiting, Due };

    // True when it removed a record.
    bool Pass();
    Verdict Examine(const QString& record, const Moment& now);
    // A record's date and time texts as the date rules read them. The same texts come back
    // every second, and reading them is most of what a pass costs, so each is read once: what
    // a text means never changes, so nothing of the store is kept. Emptied when they grow.
    std::optional<QDate> DateOf(const QString& text);
    std::optional<QTime> TimeOf(const QString& text);
    bool Fire(int k, const QString& record);
    void ArmNextTick(bool soon);

    Main& main_;
    Services services_;
    ShowReminder show_;
    bool ticking_ = false;
    QHash<QString, std::optional<QDate>> datesRead_;
    QHash<QString, std::optional<QTime>> timesRead_;
};

} // namespace quillet
