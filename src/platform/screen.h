// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QRect>
#include <QSize>

namespace quillet {

// Where the bar hangs and the program's windows are centred: the work area of the primary
// monitor (what panels and docks leave free), in twips on the virtual desktop, so its origin
// need not be 0, 0. Told again whenever monitors, their modes or the work area change.
class ScreenInfo : public QObject {
    Q_OBJECT
public:
    ~ScreenInfo() override = default;
    virtual QRect AreaTwips() const = 0;
    QSize SizeTwips() const { return AreaTwips().size(); }
    // The window's top-left corner (twips) that centres an outer size on the area.
    QPoint CentredTwips(QSize outerTwips) const;

signals:
    void changed();
};

// The primary monitor's work area in logical pixels; 1024 x 768 at the origin without a screen.
QRect PrimaryWorkArea();

class SystemScreen final : public ScreenInfo {
    Q_OBJECT
public:
    SystemScreen();
    QRect AreaTwips() const override;

private:
    void Watch();
    void Changed();
    bool pending_ = false;
};

} // namespace quillet
