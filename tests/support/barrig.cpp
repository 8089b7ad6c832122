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
