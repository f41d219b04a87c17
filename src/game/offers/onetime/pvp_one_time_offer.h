#pragma once

#include <string>

#include "framework/remoteconfig/typed_config.h"
#include "game/offers/onetime/one_time_offer_scheme.h"

namespace karvex::offers {

/// The one-time weapon offer of the PvP arena: a weapon five tiers above the player's best rifle, shown once the
/// player has played enough PvP levels and is on a winning streak.
class PvpOneTimeOffer : public OneTimeOfferScheme {
public:
    struct PvpOneTimeOffersConfig : OneTimeOfferSchemeConfig,
                                    remoteconfig::ClientConfig<PvpOneTimeOffersConfig, "OneTimeOffer"> {
        PvpOneTimeOffersConfig();
        void Describe(Fields& fields) { DescribeScheme(fields); }
    };

    explicit PvpOneTimeOffer(std::unique_ptr<WeaponOffersSync> sync);

    static const PvpOneTimeOffersConfig& Config() { return PvpOneTimeOffersConfig::Get(); }

    bool CanShowOffer() const override;
    /// When a PvP level starts.
    void CacheWeaponOffer();
    bool ShouldNotShow(const weapons::WeaponData& weapon) const override;

    /// Where the arsenal opens next; this offer neither sets nor reads it.
    Ref<weapons::WeaponData> OverrideArsenalOffer;
    const std::optional<WeaponOfferCard>& CachedOffer() const override { return _cachedWeaponOffer; }

protected:
    const OneTimeOfferSchemeConfig& Scheme() const override { return Config(); }
    void OnLevelLoaded(const std::string& levelName, int levelNumber) override;
    std::vector<Ref<weapons::WeaponData>> Candidates() const override;
    std::optional<WeaponOfferCard>& CachedCard() override { return _cachedWeaponOffer; }

private:
    int TargetTier() const;

    int _currentWeaponTier = 0;
    std::optional<WeaponOfferCard> _cachedWeaponOffer;
};

}  // namespace karvex::offers
