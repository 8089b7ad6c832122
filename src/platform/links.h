// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QUrl>

namespace quillet {

// Hands a link to whatever the desktop opens such links with: a mail program for "mailto:",
// a viewer or editor for a file.
class LinkOpener {
public:
    virtual ~LinkOpener() = default;
    virtual void Open(const QUrl& target) = 0;
};

class SystemLinks final : public LinkOpener {
public:
    void Open(const QUrl& target) override;
};

} // namespace quillet
