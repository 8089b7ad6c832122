// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "desktop/about.h"

#include <QPointer>

namespace quillet {

// Keeps at most one About dialog: created when first wanted, gone after "Close", created
// afresh the next time.
class AboutBox final {
public:
    AboutBox(const Services& services, LinkOpener& links);
    ~AboutBox();
    AboutBox(const AboutBox&) = delete;
    AboutBox& operator=(const AboutBox&) = delete;

    // The dialog when it is loaded, else nullptr.
    About* Loaded() const;
    // The dialog, loaded (hidden) when it is not.
    About& Load();
    // Shows the dialog, modeless; whatever it shows (the statistics frame) stays.
    void Show();
    void mnuAbout_Click() { Show(); }

private:
    Services services_;
    LinkOpener& links_;
    QPointer<About> about_;
};

} // namespace quillet
