/*
 * Picks which of an item's several product ids it is sold under. The default choice is the first
 * id listed; the subscription choosers come from the subscriptions code, and each factory call
 * makes a new one behind the shared interface.
 */
#include "game/store/iap/iap_id_chooser.h"

#include "game/store/buyable_info.h"
#include "game/subscriptions/state/subscription_packs.h"

namespace karvex::store {

const IapId& DefaultIapIdChooser::FindBestFitIap(const BuyableInfo& info) const {
    // The item must have at least one id, and the first must not be null: neither is checked here.
    return *info.AllIapIds().front();
}

std::shared_ptr<const IapIdChooser> IapIdChooserFactory::CreateDefault() const {
    return std::make_shared<DefaultIapIdChooser>();
}

std::shared_ptr<const IapIdChooser> IapIdChooserFactory::CreatePremiumSubscriptionIdChooser() const {
    return std::make_shared<subscriptions::PremiumSubscriptionIapIdChooser>();
}

std::shared_ptr<const IapIdChooser> IapIdChooserFactory::CreateMultiplayerSubscriptionIdChooser() const {
    return std::make_shared<subscriptions::MultiplayerSubscriptionIapIdChooser>();
}

std::shared_ptr<const IapIdChooser> IapIdChooserFactory::CreateWeeklySubscriptionIdChooser() const {
    return std::make_shared<subscriptions::WeeklySubscriptionIapIdChooser>();
}

}  // namespace karvex::store
