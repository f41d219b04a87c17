#include "game/mods/packs/mod_pack_loaders.h"

#include "base/errors.h"
#include "engine/routines/waits.h"
#include "engine/scene/scene_object.h"
#include "engine/widgets/image.h"
#include "game/app/app.h"
#include "game/bundles/views/bundle_download_status_view.h"
#include "game/mods/model/mod_manager.h"
#include "game/mods/packs/store_mod_pack_data.h"
#include "game/store/legacy/store_item_pack.h"

namespace karvex::mods {

KARVEX_COMPONENT(ModPackLoader);
KARVEX_COMPONENT(ModSubscriptionRewardUiLoader);
KARVEX_COMPONENT(ModPackABTest);

namespace {

/// Asks for the mods' content every few seconds until it is on the device.
Routine RequestModsBundle() {
    while (!app::App::ModManager().IsCached()) {
        app::App::ModManager().Cache();
        co_await Seconds(3);
    }
}

/// What both loaders do once they know their box: the content, the download's progress and the icon.
void SetUp(bool& hasRequested, const Ref<bundles::BundleDownloadStatusView>& downloader, const Ref<Image>& icon,
           const StoreModPackData& pack) {
    ModManager& manager = app::App::ModManager();
    if (!manager.IsCached() && !hasRequested) {
        hasRequested = true;
        // On the manager, which stays active, since a loader may be set up while its popup is hidden.
        manager.StartRoutine(RequestModsBundle());
    }
    manager.InjectDownloader(*downloader);
    pack.SetModPackUiIcon(icon);
}

}  // namespace

void ModPackLoader::Describe(Fields& fields) {
    fields.Required("_modDownloader", _modDownloader);
    fields("_modPack", _modPack);
    fields("_modPackUiIcon", _modPackUiIcon);
}

void ModPackLoader::OnCreate() {
    const auto* pack = _modPack && _modPack->Data() ? _modPack->Data().As<StoreModPackData>() : nullptr;
    if (!pack) throw InvalidOperationError("ModPaclLoader: Error! StoreItem is no a ModPack!");
    SetUp(_hasRequested, _modDownloader, _modPackUiIcon, *pack);
}

void ModSubscriptionRewardUiLoader::Describe(Fields& fields) {
    fields.Required("_modDownloader", _modDownloader);
    fields("_modPackUiIcon", _modPackUiIcon);
}

void ModSubscriptionRewardUiLoader::SetUpUi(const Ref<StoreModPackData>& modData) {
    _modData = modData;
    // A reward line whose box the configuration lacks keeps its place without an icon.
    if (_modData) SetUp(_hasRequested, _modDownloader, _modPackUiIcon, *_modData);
}

void ModPackABTest::OnEnable() {
    if (!app::App::AllowMods()) GetSceneObject().SetActive(false);
}

}  // namespace karvex::mods
