#pragma once

#include <functional>
#include <string>

namespace karvex::store {
class BuyThanks;
}
namespace karvex::ui {
class PopupFactory;
}

namespace karvex::subscriptions {

class SubscriptionStoreItemPackData;

/// After a subscription pack is bought: its acquisition popup with the new perks on, else the thank-you popup with the
/// pack's own texts and `note` under them; that popup is `thanks`, the buyer's own, or the preloaded one when it is
/// null. `done` runs once the player has closed it.
void ThankForSubscription(const SubscriptionStoreItemPackData& pack, ui::PopupFactory& popups, store::BuyThanks* thanks,
                          std::function<void()> done, const std::string& note = "");

}  // namespace karvex::subscriptions
