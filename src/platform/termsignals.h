// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

#include <csignal>

class QSocketNotifier;

namespace quillet {

// SIGTERM (logout, shutdown, `kill`), SIGHUP (the terminal went away) and SIGINT (Ctrl+C) as a
// signal of the event loop instead of the end of the process. The handler only writes the
// signal's number into a pipe, which is all a handler may safely do; the rest happens when the
// event loop reads it. One at a time; the handlers before it come back when it goes.
class TerminationSignals final : public QObject {
    Q_OBJECT
public:
    explicit TerminationSignals(QObject* parent = nullptr);
    ~TerminationSignals() override;
    TerminationSignals(const TerminationSignals&) = delete;
    TerminationSignals& operator=(const TerminationSignals&) = delete;

    // False when the pipe or the handlers could not be set up: the signals then end the
    // process as they always do.
    bool IsListening() const { return notifier_ != nullptr; }

signals:
    void received(int signalNumber);

private:
    void Drain();

    int pipe_[2] = {-1, -1};
    QSocketNotifier* notifier_ = nullptr;
    struct sigaction previous_[3] = {};
    bool installed_[3] = {};
};

} // namespace quillet
