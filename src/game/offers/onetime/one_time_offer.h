#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/remoteconfig/typed_config.h"
#include "game/offers/onetime/one_time_offer_scheme.h"

namespace karvex::offers {

/// Proposes one weapon at a discount after single-player missions, once enough of them were played, and another
/// after a mission that opens a new region. Both cards are prepared at each mission start and shown only as the
/// game server confirmed them.
class OneTimeOffer : public OneTimeOfferScheme {
public:
    struct OneTimeOffersConfig : OneTimeOfferSchemeConfig,
                                 remoteconfig::ClientConfig<OneTimeOffersConfig, "OneTimeOffer"> {
        /// Weapon ids by region index.
        std::vector<std::vector<std::string>> NewRegionOffers = {
            {"afd59563", "d1f1caf7"}, {"9e030dd4", "f2edccf8"}, {"bfdc0020", "cc6578cf"}, {"2d72e420", "47a258af"}};

        OneTimeOffersConfig();
        void Describe(Fields& fields);
    };

    /// The factory makes one sync for each card kind.
    explicit OneTimeOffer(const std::function<std::unique_ptr<WeaponOffersSync>()>& newSync);

    static const OneTimeOffersConfig& Config() { return OneTimeOffersConfig::Get(); }

    bool CanShowOffer() const override;

    /// Where the arsenal opens next; it clears it.
    Ref<weapons::WeaponData> OverrideArsenalOffer;

    Ref<weapons::WeaponData> WeaponNewRegionOffer();

    /// At the start of a single-player mission.
    void CacheOffers();
    void PrepareToShow();
    void CacheOneTimeOffer();
    void CacheNewRegionWeaponOffer();

    std::optional<WeaponOfferCard> GenerateOffer() override;
    std::optional<WeaponOfferCard> GetNewRegionWeaponOffer(float softAmount, int hardAmount) const;
    bool ShouldNotShow(const weapons::WeaponData& weapon) const override;
    static bool CheckWeaponUsability(const weapons::WeaponData& weapon);

    const std::optional<WeaponOfferCard>& CachedOffer() const override { return _cachedOneTimeOffer; }

protected:
    const OneTimeOfferSchemeConfig& Scheme() const override { return Config(); }
    void OnLevelLoaded(const std::string& levelName, int levelNumber) override;
    std::optional<WeaponOfferCard>& CachedCard() override { return _cachedOneTimeOffer; }

private:
    std::unique_ptr<WeaponOffersSync> _newRegionOffersSync;
    std::optional<WeaponOfferCard> _cachedOneTimeOffer;
    std::optional<WeaponOfferCard> _cachedNewRegionOffer;
};

}  // namespace karvex::offers
