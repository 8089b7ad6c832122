// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/links.h"

#include <QList>

namespace quillet {

// Opens nothing: each target joins a list, so a test can check order and repeats.
class RecordingLinks final : public LinkOpener {
public:
    void Open(const QUrl& target) override { opened.append(target); }
    QList<QUrl> opened;
};

} // namespace quillet
