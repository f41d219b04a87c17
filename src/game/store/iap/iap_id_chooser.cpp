#include "game/store/iap/iap_id_chooser.h"

#include "game/store/buyable_info.h"

namespace karvex::store {

const IapId& DefaultIapIdChooser::FindBestFitIap(const BuyableInfo& info) const {
    return *info.AllIapIds().front();
}

std::shared_ptr<const IapIdChooser> IapIdChooserFactory::CreateDefault() const {
    return std::make_shared<DefaultIapIdChooser>();
}

}  // namespace karvex::store
