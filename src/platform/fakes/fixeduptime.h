// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/uptime.h"

namespace quillet {

// An uptime that stands still until the test writes to ms.
class FixedUptime final : public Uptime {
public:
    quint64 Milliseconds() const override { return ms; }
    quint64 ms = 0;
};

} // namespace quillet
