#pragma once

#include <vector>

#include "base/signal.h"
#include "framework/core/services/service_list.h"
#include "game/app/services/routine_runner.h"
#include "game/app/services/service_listeners.h"
#include "game/store/special_offer_data.h"

namespace karvex::store {

/// The special offers that the game server places in the pack store: the last list loaded, and which of them the
/// store may show.
class StoreService final : public core::IService,
                           public app::IServiceMetagameListener,
                           public app::IServiceSceneChangeListener {
public:
    explicit StoreService(app::IRoutineRunner& routineRunner);

    /// Raised after each load that succeeded, once the list has been replaced.
    Signal<> OnFetchSucceeded;

    /// In the order received; empty before the first load.
    const std::vector<SpecialOfferData>& GetOffers() const { return _offers; }
    /// Replaces the list, as a load does.
    void SetOffers(std::vector<SpecialOfferData> offers);
    void LoadOffers();

    /// Whether an offer is switched on by the server and has not ended: only such offers are shown or sold.
    static bool IsShowable(const SpecialOfferData& offer) { return offer.IsEnabled && !offer.IsExpired(); }
    bool HasValidOffer() const;
    /// The showable offers, in the order received.
    std::vector<SpecialOfferData> ShowableOffers() const;
    /// The showable offer that ends last; null when there is none.
    const SpecialOfferData* GetOfferCloserToExpire() const;

    void OnMetagameConnectOnce() override { LoadOffers(); }
    void OnSceneChangedToMenus() override { LoadOffers(); }

private:
    [[maybe_unused]] app::IRoutineRunner* _routineRunner;
    std::vector<SpecialOfferData> _offers;
};

}  // namespace karvex::store
