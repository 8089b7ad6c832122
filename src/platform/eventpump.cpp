// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/eventpump.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QList>

namespace quillet {

namespace {
QList<QEventLoop*>& Loops() {
    static QList<QEventLoop*> loops;
    return loops;
}
int pumping = 0;
} // namespace

void PumpEvents() {
    ++pumping;
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    --pumping;
}

bool InsideEventWait() {
    return pumping > 0 || !Loops().isEmpty();
}

LocalWait::LocalWait(std::function<bool()> done) : done_(std::move(done)) {}

void LocalWait::Run() {
    while (!done_()) {
        QEventLoop loop;
        Loops().append(&loop);
        // Every wake ends the inner loop so the condition is looked at again; waits nested
        // inside this one are woken too and re-check their own conditions.
        loop.exec(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        Loops().removeOne(&loop);
    }
}

void LocalWait::WakeAll() {
    for (QEventLoop* loop : Loops()) {
        loop->quit();
    }
}

} // namespace quillet
