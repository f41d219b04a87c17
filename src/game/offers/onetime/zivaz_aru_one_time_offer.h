#pragma once

#include <optional>
#include <string>
#include <vector>

#include "framework/remoteconfig/typed_config.h"
#include "game/offers/onetime/one_time_offer_scheme.h"

namespace karvex::campaign {
class LevelData;
}

namespace karvex::offers {

/// The one-time weapon offer of the tournament's levels: a weapon that, unupgraded, suits the next difficulty above
/// the one that the player's best weapon suits.
class ZivazAruOneTimeOffer : public OneTimeOfferScheme {
public:
    struct ZivazAruOneTimeOffersConfig : OneTimeOfferSchemeConfig,
                                         remoteconfig::ClientConfig<ZivazAruOneTimeOffersConfig, "OneTimeOffer"> {
        ZivazAruOneTimeOffersConfig();
        void Describe(Fields& fields) { DescribeScheme(fields); }
    };

    explicit ZivazAruOneTimeOffer(std::unique_ptr<WeaponOffersSync> sync);

    static const ZivazAruOneTimeOffersConfig& Config() { return ZivazAruOneTimeOffersConfig::Get(); }

    bool CanShowOffer() const override;
    /// When a tournament level starts.
    void CacheWeaponOffer();
    void PrepareToShow();
    bool ShouldNotShow(const weapons::WeaponData& weapon) const override;
    static bool CheckWeaponUsability(const weapons::WeaponData& weapon);

    Ref<weapons::WeaponData> OverrideArsenalOffer;
    const std::optional<WeaponOfferCard>& CachedOffer() const override { return _cachedWeaponOffer; }

protected:
    const OneTimeOfferSchemeConfig& Scheme() const override { return Config(); }
    void OnLevelLoaded(const std::string& levelName, int levelNumber) override;
    std::optional<WeaponOfferCard>& CachedCard() override { return _cachedWeaponOffer; }

private:
    /// The tournament's difficulty levels, easiest first.
    static std::vector<Ref<campaign::LevelData>> TournamentLevels();
    /// The hardest of them whose weapon requirement that damage meets; none when it meets none.
    static std::optional<int> TierFor(float damage);

    int _currentZivazAruTier = 0;
    std::optional<WeaponOfferCard> _cachedWeaponOffer;
};

}  // namespace karvex::offers
