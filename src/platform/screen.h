#pragma once

#include <QSize>

namespace quillet {

// The size of the screen the bar hangs from, in twips.
class ScreenInfo {
public:
    virtual ~ScreenInfo() = default;
    virtual QSize SizeTwips() const = 0;
};

class SystemScreen final : public ScreenInfo {
public:
    QSize SizeTwips() const override;
};

} // namespace quillet
