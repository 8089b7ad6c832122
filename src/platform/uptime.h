// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>

namespace quillet {

// How long the operating system has been running, suspended time included.
class Uptime {
public:
    virtual ~Uptime() = default;
    virtual quint64 Milliseconds() const = 0;
};

class SystemUptime final : public Uptime {
public:
    // 64 bits of milliseconds: no wrap after 49 days, no negative values after 24.
    quint64 Milliseconds() const override;
};

} // namespace quillet
