// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/screen.h"

namespace quillet {

// A work area the test sets; a change is told as the real screen tells it.
class FixedScreen final : public ScreenInfo {
    Q_OBJECT
public:
    // 1024 x 768 pixels at the origin unless told otherwise.
    explicit FixedScreen(QSize twips = {15360, 11520}) : area_(QPoint(0, 0), twips) {}
    QRect AreaTwips() const override { return area_; }
    void Set(QSize twips) { SetArea(QRect(area_.topLeft(), twips)); }
    void SetArea(const QRect& twips) {
        area_ = twips;
        emit changed();
    }

private:
    QRect area_;
};

} // namespace quillet
