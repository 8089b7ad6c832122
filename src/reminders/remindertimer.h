#pragma once

#include "shared/services.h"

#include <QDateTime>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

namespace quillet {

class Main;

// The tick of the bar's timer `tmr`: watches the reminder records and pops up every note whose
// moment has come, in a window of its own above all others. Expired and unreadable records are
// removed unseen; when only the placeholder record is left the timer switches itself off.
class ReminderTimer final : public QObject {
    Q_OBJECT
public:
    // Opens a new reminder window for note n showing `text`.
    using ShowReminder = std::function<void(int note, const QString& text)>;

    ReminderTimer(Main& main, ShowReminder show);

    void tmr_Timer();

private:
    // The moment of a pass, to the second, and today's date as the editor writes it.
    struct Moment {
        QDateTime second;
        QString todayText;
    };
    // What a record says at that moment: gone by, still to come, or due.
    enum class Verdict { Expired, Waiting, Due };

    void Pass();
    Verdict Examine(const QString& record, const Moment& now) const;
    bool NothingChangedSinceQuietPass(const QDateTime& second) const;
    bool Fire(int k, const QString& record);

    Main& main_;
    Services services_;
    ShowReminder show_;
    bool ticking_ = false;

    // A pass that changed nothing leaves its second and the store's revision here: a pass in the
    // same second over the same store would decide exactly the same, so it is not run again.
    struct QuietPass {
        QDateTime second;
        quint64 revision = 0;
    };
    std::optional<QuietPass> quiet_;
};

} // namespace quillet
