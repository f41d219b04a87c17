#pragma once

#include "base/ref.h"
#include "engine/scene/component.h"

namespace karvex {
class Image;
}
namespace karvex::bundles {
class BundleDownloadStatusView;
}
namespace karvex::store {
class StoreItemPack;
}

namespace karvex::mods {

class StoreModPackData;

/// Shows a mod box's icon on its store card, asking for the mods' content first when it is not on the device yet.
class ModPackLoader final : public Component {
public:
    void Describe(Fields& fields) override;

protected:
    void OnCreate() override;

private:
    Ref<bundles::BundleDownloadStatusView> _modDownloader;
    Ref<store::StoreItemPack> _modPack;
    Ref<Image> _modPackUiIcon;
    bool _hasRequested = false;
};

/// Shows the icon of a mod box that a subscription gives, asking for the mods' content first when need be.
class ModSubscriptionRewardUiLoader final : public Component {
public:
    void Describe(Fields& fields) override;

    void SetUpUi(const Ref<StoreModPackData>& modData);

private:
    Ref<bundles::BundleDownloadStatusView> _modDownloader;
    Ref<Image> _modPackUiIcon;
    Ref<StoreModPackData> _modData;
    bool _hasRequested = false;
};

/// Hides its object where mods are not offered.
class ModPackABTest final : public Component {
protected:
    void OnEnable() override;
};

}  // namespace karvex::mods
