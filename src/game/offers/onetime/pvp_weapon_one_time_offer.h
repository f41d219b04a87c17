#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "base/date_time.h"
#include "base/ordered_map.h"
#include "framework/core/save/saveable.h"
#include "framework/remoteconfig/typed_config.h"
#include "game/offers/offer.h"
#include "game/offers/sync/offers_sync.h"

namespace karvex::offers {

/// At most once a day, a weapon sold for PvP currency that suits the player's gear rating, at the largest listed
/// discount that still leaves the player short. Only the last show's time spaces the offers.
class PvpWeaponOneTimeOffer : public IOffer, public core::ISimpleSavable, public core::ISimpleLoadable {
public:
    KARVEX_ENUM(SaveTag, LastShow);

    struct PvpWeaponOfferConfig : remoteconfig::ClientConfig<PvpWeaponOfferConfig, "PvpWeaponOneTimeOfferConfig"> {
        bool Enabled = false;
        std::vector<std::int32_t> Discounts = {10, 20, 30, 40, 50, 60, 70};
        /// The lowest gear rating, and the highest tier of the weapon to offer from it. The ratings are the keys of a
        /// JSON object, so they are read as text, in the object's order, and parsed when walked.
        OrderedMap<std::string, std::int32_t> GearToTier = {{"280", 3},    {"4000", 6},   {"7000", 10},
                                                            {"10000", 13}, {"13000", 16}, {"16000", 19}};

        void Describe(Fields& fields);
    };

    explicit PvpWeaponOneTimeOffer(std::unique_ptr<WeaponOffersSync> sync);

    static const PvpWeaponOfferConfig& Config() { return PvpWeaponOfferConfig::Get(); }

    bool CanShowOffer() const override { return IsTimeToShowOffer(); }
    bool IsTimeToShowOffer() const;
    /// When a PvP match starts.
    void CacheWeaponOneTimeOffer();
    Ref<weapons::WeaponData> WeaponOneTimeOffer();
    Ref<weapons::WeaponData> CurrentOffer() const;
    void ClearOffer() { _currentOffer.reset(); }
    void ResetCanShow();

    std::optional<WeaponOfferCard> GenerateOffer() const;
    static std::vector<Ref<weapons::WeaponData>> GetPvpCurrencyWeapons();
    static int GetPlayerMaxWeaponTier();
    /// The gear rating that picks the weapon.
    static int GetPlayerCurrentGearVal();
    /// The largest listed discount at which the player still cannot pay the weapon in PvP currency, or 0; 0 for none.
    static int GetWeaponPvpDiscount(const Ref<weapons::WeaponData>& weapon);
    /// The same in hard currency: a weapon without a hard price gets 0.
    static int GetWeaponHardDiscount(const Ref<weapons::WeaponData>& weapon);

    core::SaveValue Save() const override;
    void Load(const core::SaveValue& value) override;

private:
    Ref<weapons::WeaponData> SelectWeaponForGearRate(int rating) const;

    /// Kept beside the last show's time; nothing reads or counts them.
    int _totalShowedOfferCount = 0;
    /// Unset (the earliest time) until the first show.
    DateTime _lastShowTime = DateTime::MinValue();
    int _sessionOfferShowCount = 0;
    std::optional<WeaponOfferCard> _currentOffer;
    std::unique_ptr<WeaponOffersSync> _offersSync;
    std::optional<WeaponOfferCard> _cachedWeaponOffer;
    std::shared_ptr<PvpWeaponOneTimeOffer*> _self = std::make_shared<PvpWeaponOneTimeOffer*>(this);
};

}  // namespace karvex::offers
