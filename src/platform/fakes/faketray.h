// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/trayicon.h"

namespace quillet {

// A notification area the test switches on and off, counting what is put into it.
class FakeTray final : public TrayIcon {
    Q_OBJECT
public:
    bool IsAvailable() const override { return available; }
    void Add(const QIcon& icon, const QString& tip) override;
    bool IsAdded() const override { return adds > 0; }
    // What a mouse button on the icon would report.
    void Press(Button button, QPoint global) { emit pressed(button, global); }
    // A notification area coming or going, as the desktop reports it.
    void SetAvailable(bool now) {
        available = now;
        emit availabilityChanged(now);
    }

    bool available = true;
    int adds = 0;
    QIcon icon;
    QString tip = QStringLiteral("unset");
};

} // namespace quillet
