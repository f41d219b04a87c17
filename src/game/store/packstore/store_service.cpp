#include "game/store/packstore/store_service.h"

#include <algorithm>

namespace karvex::store {

StoreService::StoreService(app::IRoutineRunner& routineRunner) : _routineRunner(&routineRunner) {}

void StoreService::SetOffers(std::vector<SpecialOfferData> offers) {
    _offers = std::move(offers);
    OnFetchSucceeded();
}

void StoreService::LoadOffers() {
    // TODO(store): load the server's store offers through the store handler, with retries.
}

bool StoreService::HasValidOffer() const {
    return std::ranges::any_of(_offers, IsShowable);
}

std::vector<SpecialOfferData> StoreService::ShowableOffers() const {
    std::vector<SpecialOfferData> showable;
    std::ranges::copy_if(_offers, std::back_inserter(showable), IsShowable);
    return showable;
}

const SpecialOfferData* StoreService::GetOfferCloserToExpire() const {
    const SpecialOfferData* chosen = nullptr;
    for (const SpecialOfferData& offer : _offers) {
        if (!IsShowable(offer)) continue;
        if (!chosen || offer.ExpiresAt() > chosen->ExpiresAt()) chosen = &offer;
    }
    return chosen;
}

}  // namespace karvex::store
