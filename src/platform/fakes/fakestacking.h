// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/stacking.h"

#include <QList>
#include <QPointer>
#include <QSet>
#include <QWidget>

namespace quillet {

// Remembers which windows are kept on top and the order of the requests.
class FakeStacking final : public WindowStacking {
public:
    struct Call {
        QPointer<QWidget> window;
        bool topmost;
    };
    void SetTopmost(QWidget* window, bool topmost) override;
    bool IsTopmost(const QWidget* window) const override;

    QList<Call> calls;

private:
    QSet<const QWidget*> topmost_;
};

} // namespace quillet
