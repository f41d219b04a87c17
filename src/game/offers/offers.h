#pragma once

#include <array>
#include <memory>

#include "engine/scene/component.h"
#include "framework/core/save/saveable.h"
#include "game/offers/sync/offers_sync.h"

namespace karvex::ads {
class VideoBonus;
}

namespace karvex::offers {

class IOffer;
class OneTimeOffer;
class PvpOneTimeOffer;
class PvpWeaponOneTimeOffer;
class WeaponInGameOffer;
class WeaponSale;
class ZivazAruOneTimeOffer;

/// The weapon offers that the game proposes between missions: it makes each on first use, starts and ends their
/// sessions with the application's resumes and pauses, and saves those that keep state.
class Offers : public Component, public core::ISaveable {
public:
    /// A card of any product; the offers here offer weapons (`WeaponOfferCard`).
    template <class T>
    using OfferCard = offers::OfferCard<T>;
    KARVEX_ENUM(SaveTag, OneTimeOffer, ZivazAruOneTimeOffer, WeaponSale, WeaponInGameOffer, PvpOneTimeOffer,
                PvpWeaponOffer);

    Offers();
    ~Offers() override;

    offers::OneTimeOffer& OneTimeOffer();
    offers::ZivazAruOneTimeOffer& ZivazAruOneTimeOffer();
    offers::PvpOneTimeOffer& PvpOneTimeOffer();
    offers::WeaponInGameOffer& WeaponInGameOffer();
    offers::WeaponSale& WeaponSale();
    ads::VideoBonus& VideoBonus();
    PvpWeaponOneTimeOffer& PvpWeaponOffer();
    /// All seven, in a fixed order.
    const std::array<IOffer*, 7>& CurrentOffers();

    /// The first weapon among the current offers of the one-time offers and the PvP weapon offer.
    Ref<weapons::WeaponData> GetCurrentActiveOffer();
    /// What each one-time offer would show now; reading one records the show.
    Ref<weapons::WeaponData> WeaponOneTimeOffer();
    Ref<weapons::WeaponData> ZivazAruWeaponOneTimeOffer();
    Ref<weapons::WeaponData> PvpWeaponOneTimeOffer();
    /// When the arsenal leaves an offered weapon.
    void ClearOneTimeOffers();

    /// Bound to the one handler that all offers share.
    std::unique_ptr<WeaponOffersSync> NewOffersSync();

    core::SaveValue Save(const core::SaveDocument& document) override;
    void Load(const core::SaveValue& value, const core::SaveDocument& document) override;

protected:
    void OnStart() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;

private:
    std::unique_ptr<offers::OneTimeOffer> _oneTimeOffer;
    std::unique_ptr<offers::ZivazAruOneTimeOffer> _zivazAruOneTimeOffer;
    std::unique_ptr<offers::PvpOneTimeOffer> _pvpOneTimeOffer;
    std::unique_ptr<offers::WeaponInGameOffer> _weaponInGameOffer;
    std::unique_ptr<offers::WeaponSale> _weaponSale;
    std::unique_ptr<ads::VideoBonus> _videoBonus;
    std::unique_ptr<offers::PvpWeaponOneTimeOffer> _pvpWeaponOffer;
    std::array<IOffer*, 7> _currentOffers{};
    /// Made by the first offer sync asked for; every sync of the hub sends through it.
    std::shared_ptr<OneTimeOfferHandler> _handler;
    /// A pause, a resume or a tear-down that comes before the hub started would end or start sessions of offers never
    /// set up, so they wait for the start.
    bool _started = false;
};

}  // namespace karvex::offers
