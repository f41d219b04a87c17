/*
 * Opens the game's store page by putting the bundle id into the product settings' address pattern
 * and handing the result to the device.
 */
#include "game/support/store_presenter.h"

#include "base/format.h"
#include "engine/device/device.h"
#include "game/app/app_config.h"

namespace karvex::support {

void WebStorePresenter::Present() {
    const auto& product = app::ProductSettings::Get();
    Device::OpenUrl(Format(product.storePageUrl, product.bundleId));
}

std::shared_ptr<IStorePresenter> StorePresenterFactory::CreateStorePresenter() const {
    return std::make_shared<WebStorePresenter>();
}

}  // namespace karvex::support
