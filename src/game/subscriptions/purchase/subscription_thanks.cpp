/*
 * Hands the caller's `done` to whichever popup it shows, or runs it here when there is no popup to
 * show.
 */
#include "game/subscriptions/purchase/subscription_thanks.h"

#include "framework/localization/localization.h"
#include "framework/ui/popups/popup_factory.h"
#include "game/store/popups/buy_thanks.h"
#include "game/subscriptions/purchase/acquisition_popup.h"
#include "game/subscriptions/state/subscription_configs.h"
#include "game/subscriptions/state/subscription_packs.h"

namespace karvex::subscriptions {

void ThankForSubscription(const SubscriptionStoreItemPackData& pack, ui::PopupFactory& popups, store::BuyThanks* thanks,
                          std::function<void()> done, const std::string& note) {
    if (SubscriptionPerksRemoteConfig::Get().NewPerksEnabled()) {
        // This path ignores `pack`, `thanks` and `note`, and its return keeps the moved-from
        // `done` from being used again below.
        SubscriptionAcquisitionViewController(popups).ShowSubscriptionAcquisitionPopup(
            std::move(done), "SubscriptionPerksAcquisitionTitle", "SubscriptionPerksAcquisitionSubTitle", "NewCityTap");
        return;
    }
    if (!thanks) thanks = popups.GetPreloaded<store::BuyThanks>().Get();
    if (!thanks) {
        // With no popup for the player to close, `done` runs at once so the caller still moves on;
        // an empty one is skipped, since calling it would throw.
        if (done) done();
        return;
    }
    thanks->Show(localization::Localization::Get(pack.BuyThanksContent()), note, std::move(done),
                 pack.BuyThanksTitle());
}

}  // namespace karvex::subscriptions
