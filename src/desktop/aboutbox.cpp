// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/aboutbox.h"

namespace quillet {

AboutBox::AboutBox(const Services& services, LinkOpener& links)
    : services_(services), links_(links) {}

AboutBox::~AboutBox() {
    // The dialog has no parent to delete it; one already gone leaves the pointer null.
    delete about_.data();
}

About* AboutBox::Loaded() const {
    // A closed dialog counts as unloaded even while its object exists, so Load replaces it.
    return about_ && !about_->IsClosed() ? about_.data() : nullptr;
}

About& AboutBox::Load() {
    if (!Loaded()) {
        about_ = new About(services_, links_);
    }
    return *about_;
}

void AboutBox::Show() {
    About& a = Load();
    a.show();
    a.raise();
    a.activateWindow();
}

} // namespace quillet
