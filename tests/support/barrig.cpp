// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/barrig.h"

namespace quillet::test {

BarRig::BarRig(const QString& storePath, KdfCost kdf) : path_(storePath), kdf_(kdf) {
    Make();
}

BarRig::~BarRig() {
    main_.reset();
    store_.reset();
}

void BarRig::Make() {
    main_.reset();
    if (store_) {
        store_->Commit();
        // The program that ended is gone before the next one reads the store: its end (which
        // folds a journal into the file) must not look like another writer to the next.
        store_.reset();
    }
    store_ = std::make_unique<SettingsStore>(StorePath());
    services_ = For(*store_);
    services_.kdf = kdf_;
    main_ = std::make_unique<Main>(services_);
    main_->endProcess = [this] { ++exits; };
    auto instant = std::make_unique<InstantPlayer>();
    player = instant.get();
    main_->SetMotionPlayer(std::move(instant));
}

Main& BarRig::Restart() {
    Make();
    return *main_;
}

Main::StartEnd BarRig::Load() {
    return main_->Form_Load();
}

} // namespace quillet::test
