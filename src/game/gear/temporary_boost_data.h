#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/vector.h"
#include "game/bundles/bundle_downloader.h"
#include "game/economy/currency/currency_multiplier_manager.h"
#include "game/gear/gear_interfaces.h"
#include "game/gear/gear_types.h"
#include "game/store/items/consumable_item_data.h"

namespace karvex::gear {

/// The PvP multipliers of a boost; 1 is no bonus.
struct PvpBonusParams {
    float damageBonusMult = 1;
    float spawnSpeedBonusMult = 1;
    float reloadSpeedBonusMult = 1;
    float gearRatingBonusMult = 1;
    float fireRateBonusMult = 1;
    float magazineBonusMult = 1;

    void Describe(Fields& fields);
    /// As the match server takes them, with the two speeds as factors of time.
    JsonValue ToJson() const;
};

/// The multipliers as the match server takes them: the two speeds become factors of time, 1.25 giving 0.8.
struct TemporaryBoostParams {
    float damageBonusMult = 1;
    float spawnSpeedPercent = 1;
    float reloadSpeedPercent = 1;
    float gearRatingBonusMult = 1;
    float fireRateSpeedMult = 1;

    TemporaryBoostParams() = default;
    explicit TemporaryBoostParams(const PvpBonusParams& pvpBonusParams);
};

/// The text keys that name the bonuses.
struct TemporaryBoostBonusLocalizationKeys {
    std::string damageBonusKey = "Damage";
    std::string rateKeyBonusKey = "FireRate";
    std::string respawnBonusKey = "Respawn";
    std::string gearRateBonusKey = "GearDefensePoints";

    void Describe(Fields& fields);
};

/// A skin that is worn over the gear for a limited time, and gives a bonus in PvP meanwhile.
/// A boost in an offer or a reward is `metagame::TemporaryBoostDataOffers`, the id and amount that the game server's
/// rewards share.
class TemporaryBoostData : public store::ConsumableItemData, public bundles::IBundledTexture, public ITemporaryBoost {
public:
    KARVEX_ENUM(BonusType, None, Damage, RespawnSpeed, ReloadSpeed, GearRating, FireRate, MagazineBoost);
    /// The key of the expiry in the boost's save record, followed there by the boost's id.
    KARVEX_ENUM(SaveTag, ExpiresAt);

    /// Units of this boost by special offer's id.
    std::map<std::string, int> OfferAmount;

    void Describe(Fields& fields) override;
    void Clear() override;

    const PvpBonusParams& BonusParams() const { return _skinParams; }
    /// The first bonus that it has.
    BonusType GetBonusType() const;
    // What the bonus adds.
    float GetBonusDamage(float baseDamage) const;
    float GetBonusGearRating(float baseGearRating) const;
    float GetBonusFireRatePercent() const;
    float GetBonusRespawnPercent() const;
    /// One bonus, or every bonus of a seasonal boost.
    std::string GetItemDescription(const TemporaryBoostBonusLocalizationKeys& keys = {},
                                   bool ifSeasonalUseMultiline = false) const;
    /// Every bonus of `data`, with " / " between them.
    static std::string GetSeasonalDescriptionOneLine(const TemporaryBoostData& data,
                                                     const TemporaryBoostBonusLocalizationKeys& keys);
    /// The same, a bonus a line.
    static std::string GetSeasonalDescriptionMultiLine(
        const TemporaryBoostData& data, const TemporaryBoostBonusLocalizationKeys& temporaryBoostBonusLocalizationKey);
    JsonValue ToJson() const;

    TimeSpan Duration() const { return _duration; }
    DateTime ExpiresAt() const override { return _expiresDate; }
    void SetExpiresAt(DateTime expiresAt) override { _expiresDate = expiresAt; }
    /// The store's time update.
    void UpdateTime(DateTime expiresAt) override { SetExpiresAt(expiresAt); }
    void SetEquipped() override;
    /// Whether it is the applied boost of its kind; a pattern and a decal each answer for themselves.
    virtual bool IsEquipped() const { return false; }
    bool Seasonal() const { return _seasonal; }
    void SetSeasonal(bool seasonal) { _seasonal = seasonal; }
    bool IsAvailable() const;

    const std::string& TextureName() const { return _textureName; }
    /// Also the boost's texture property, which goes by this name alone: a member named `Texture` would hide the
    /// texture class inside the boost's own.
    Ref<Texture> GetTexture() const;
    karvex::Color Color() const { return _color; }
    bool Iscolored() const { return _colored; }
    Vector2 Tiling() const { return _tiling; }
    /// From the given bundle. A caller that has no bundle at hand passes none, which reads the skins bundle, as
    /// `GetTexture` does, rather than failing.
    Ref<Texture> GetTextureFromBundle(bundles::IBundle* bundle) const override;
    bool HasThumbnail() const override { return true; }
    std::shared_ptr<bundles::CompositeBundleDownloader> Downloader() const override;

    std::optional<int> HardCurrencyCost() const override;
    std::optional<int> PVPCurrencyCost() const override;
    bool IsAffectedByMultiplier() const override;
    float SoftCostCurrencyMultiplier() const override;
    float HardCostCurrencyMultiplier() const override;
    float PvPCostCurrencyMultiplier() const override;
    std::optional<int> HardCurrencyCostWithoutCurrencyMultiplayer() const { return StoreInfo().HardCurrencyCost(); }
    std::optional<int> PVPCurrencyCostWithoutCurrencyMultiplayer() const { return StoreInfo().PVPCurrencyCost(); }
    float GetCostCurrencyMultiplierByCurrency(
        economy::CurrencyMultiplierManager::CurrencyType currencyMultiplierType) const;

private:
    void SaveTo(core::SaveObject& save, const core::SaveDocument& document) override;
    void LoadFrom(const core::SaveObject& save, const core::SaveDocument& document) override;

    std::string _textureName;
    karvex::Color _color = karvex::Color::White;
    bool _colored = false;
    PvpBonusParams _skinParams;
    TimeSpan _duration;
    Vector2 _tiling = Vector2::One;
    bool _seasonal = false;
    DateTime _expiresDate;
};

/// An emblem.
class DecalData final : public TemporaryBoostData, public IDecal {
public:
    DecalData() { ItemCategory = store::ItemCategory::Decal; }

    bool IsEquipped() const override;
};

/// A camouflage.
class PatternData final : public TemporaryBoostData, public IPattern {
public:
    void Describe(Fields& fields) override;
    bool IsEquipped() const override;

    float Blend() const { return _blendRation; }
    void SetBlend(float blend) { _blendRation = blend; }
    karvex::Color GreenMaskColor() const { return _greenMaskColor; }
    karvex::Color BlueMaskColor() const { return _blueMaskColor; }

private:
    float _blendRation = 0.5F;
    karvex::Color _greenMaskColor;
    karvex::Color _blueMaskColor;
};

/// What some boosts add to a value together. One that is applied counts until it expires, any other as a preview.
float GetBoostBonus(const std::vector<Ref<TemporaryBoostData>>& boosts, float PvpBonusParams::* multiplier, float base);

}  // namespace karvex::gear
