#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/date_time.h"
#include "framework/core/save/saveable.h"
#include "framework/remoteconfig/typed_config.h"
#include "game/offers/offer.h"
#include "game/offers/sync/offers_sync.h"

namespace karvex::offers {

/// A weapon, at its own price, proposed from a lost mission once enough levels were loaded: the one that the player
/// is nearest to paying.
class WeaponInGameOffer : public IOffer, public core::ISimpleSavable, public core::ISimpleLoadable {
public:
    KARVEX_ENUM(SaveTag, LastOfferedItems, PlayCount, CanShowOffer, CurrentMaxPlayCount);

    struct OneTimeOffersConfig : remoteconfig::ClientConfig<OneTimeOffersConfig, "WeaponInGameOffer"> {
        bool Enabled = true;
        /// Category names or weapon ids.
        std::vector<std::string> Ignored;
        std::int32_t LastItemIgnoreCount = 2;
        /// The index of the first city's mission that must be completed before levels count.
        std::int32_t LevelNumberToStartCount = 4;
        std::int32_t PlayCountStart = 0;
        std::int32_t MaxOffersPerSession = 5;
        std::vector<std::int32_t> MaxPlayCounts = {10, 10, 10, 15};
        float SessionThresholdMinutes = 5;
        /// Carried in the configuration; nothing reads it.
        std::int32_t MaxOffersToReset = 3;

        void Describe(Fields& fields);
    };

    explicit WeaponInGameOffer(std::unique_ptr<WeaponOffersSync> sync);
    ~WeaponInGameOffer() override;

    static const OneTimeOffersConfig& Config() { return OneTimeOffersConfig::Get(); }

    void Init() override;
    void DeInit() override;
    void OnStartSession() override;
    void OnEndSession() override;
    /// A new session: its offers are counted from 0.
    void NewSession();
    bool CanShowOffer() const override;

    /// At the start of every level, before the offers of its kind.
    void CacheWeaponOffer();
    /// Takes the ready offer: it becomes the current one.
    Ref<weapons::WeaponData> CurrentWeaponOffer();
    Ref<weapons::WeaponData> CurrentOffer() const { return _currentOffer; }
    void ClearOffer() { _currentOffer = nullptr; }

    int PlayCount() const { return _playCount; }
    void SetPlayCount(int count);
    int MaxPlayCount() const;
    int CurrentPlayCountIndex() const { return _currentMaxPlayCountIndex; }
    void SetCurrentPlayCountIndex(int index);
    int OfferShowCount() const { return _offerShowCount; }
    void SetOfferShowCount(int count) { _offerShowCount = count; }
    /// The card that the server last confirmed; nothing in the game reads it, the tests watch the exchange through it.
    const std::optional<WeaponOfferCard>& CachedOffer() const { return _cachedWeaponOffer; }

    static bool CheckWeaponUsability(const weapons::WeaponData& weapon);
    std::optional<WeaponOfferCard> GetWeaponOffer(float softAmount, float hardAmount) const;
    void UpdateHistory(const weapons::WeaponData& weapon);

    core::SaveValue Save() const override;
    void Load(const core::SaveValue& value) override;

private:
    void OnLevelLoaded(const std::string& levelName, int levelNumber);

    std::unique_ptr<WeaponOffersSync> _offersSync;
    std::optional<WeaponOfferCard> _cachedWeaponOffer;
    std::vector<std::string> _lastOfferedItemIDs;
    int _playCount = -1;
    bool _canShowOffer = false;
    Ref<weapons::WeaponData> _currentOffer;
    int _currentMaxPlayCountIndex = 0;
    /// Zero ticks until the application first goes to the background.
    DateTime _lastSessionTime;
    int _offerShowCount = 0;
    std::shared_ptr<WeaponInGameOffer*> _self = std::make_shared<WeaponInGameOffer*>(this);
};

}  // namespace karvex::offers
