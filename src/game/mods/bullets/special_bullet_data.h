#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/signal.h"
#include "engine/math/color.h"
#include "engine/scene/component.h"
#include "engine/widgets/sprite.h"
#include "game/mods/bullets/special_bullet_attributes.h"
#include "game/store/items/consumable_item_data.h"

namespace karvex {
class SceneObject;
}

namespace karvex::mods {

struct SpecialBulletConfigHandlerData;

KARVEX_ENUM(SpecialBulletSpriteType, MainOffer, SecondaryOffer);

/// Names of the special bullets' content.
struct SpecialBulletsBundleConstants {
    static constexpr std::string_view BundleName = "SpecialBulletsBundle";
    /// "MainOfferTexture_<id>".
    static std::string TextureName(std::string_view bulletId, SpecialBulletSpriteType type);
    static std::string TracingParticleAssetName(std::string_view bulletId);
    static std::string ImpactParticleAssetName(std::string_view bulletId);
    static std::string BloodyParticleAssetName(std::string_view bulletId);
};

/// What every special bullet has.
class ISpecialBulletData {
public:
    virtual ~ISpecialBulletData() = default;
    virtual const SpecialBulletAttributes& Attributes() const = 0;
};

/// One kind of PvP ammunition: a counted stack, its attributes and its looks. Its raw title is the base of all its
/// text keys.
class SpecialBulletData final : public store::ConsumableItemData, public ISpecialBulletData {
public:
    static constexpr const char* DEFAULT_BULLET_ID = "default";
    static constexpr const char* INITIAL_INVENTORY_PREFS_KEY = "InitialInventoryPrefsKey";

    /// The amount left.
    Signal<int> OnBulletConsumed;
    Signal<> IsEquippedChanged;
    /// Selected in the drawer for the next shots of the current match.
    bool arenaSelected = false;

    SpecialBulletData();
    void Describe(Fields& fields) override;
    void CheckContent(ContentReport& report) override;
    void Clear() override;

    SpecialBulletAttributes& Attributes() { return _bulletAttributes; }
    const SpecialBulletAttributes& Attributes() const override { return _bulletAttributes; }
    bool Hidden() const { return _hidden; }
    const Sprite& IconSprite() const { return _iconSprite; }
    Color IconColor() const { return _iconColor; }
    Color IconOutlineColor1() const { return _iconOutlineColor1; }
    Color IconOutlineColor2() const { return _iconOutlineColor2; }
    Color FrameColor1() const { return _frameColor1; }
    Color FrameColor2() const { return _frameColor2; }
    Color StoreColor() const { return _storeColor; }
    const Sprite& HudSprite() const { return _hudSprite; }
    const Sprite& StoreSprite1() const { return _storeSprite1; }
    const Sprite& InventorySprite() const { return _inventorySprite; }
    const Ref<SceneObject>& CustomDamageCounter() const { return _customDamageCounter; }
    Color AmountColor() const { return _amountColor; }
    float FakeBulletSpeed() const { return _fakeBulletSpeed; }

    std::string ShortTitle() const;
    std::string Lore() const;
    std::string GetColoredTitle(const std::string& color, bool breakLine) const;
    std::string RewardTitle(int amount) const;
    std::string DescriptionOverrideKey() const { return RawTitle() + "DescriptionOverride"; }
    std::string AnalyticsID() const { return RawTitle() + "_" + UniqueId(); }
    std::string GetLocalizedDescription(const std::string& overrideColor = {}) const;

    /// False at 0; otherwise one fewer, and `OnBulletConsumed`.
    bool TryConsumeBullet();
    /// No cap.
    void BuyApply(int quantity) override;
    bool InventoryInitiated() const;
    void SetInventoryInitiated(bool initiated);
    bool IsEquipped() const;
    int LoadoutSlotIndex() const;
    /// From the bullets bundle; empty on any failure.
    Sprite GetSprite(SpecialBulletSpriteType type) const;
    /// A record of the server's configuration: attributes, title and whether it is hidden.
    void Overwrite(const SpecialBulletConfigHandlerData& data);
    void TriggerIsEquippedChanged() { IsEquippedChanged(); }

private:
    std::string _authoredTitle;
    SpecialBulletAttributes _bulletAttributes;
    SpecialBulletAttributes _authoredAttributes;
    bool _hidden = false;
    bool _authoredHidden = false;
    Sprite _iconSprite;
    Color _iconColor;
    Color _iconOutlineColor1;
    Color _iconOutlineColor2;
    Color _frameColor1;
    Color _frameColor2;
    Color _storeColor;
    Sprite _hudSprite;
    Sprite _storeSprite1;
    Sprite _inventorySprite;
    Ref<BaseAttributeDescriptionOverride> _descriptionOverride;
    Ref<SceneObject> _customDamageCounter;
    Color _amountColor;
    float _fakeBulletSpeed = 400;
};

/// The catalogue of special bullets, in the order of every list of them.
class SpecialBulletList final : public Asset {
public:
    std::vector<Ref<SpecialBulletData>> specialBulletDataList;

    void Describe(Fields& fields) override;
    Ref<SpecialBulletData> GetByID(std::string_view id) const;
};

/// So many of one bullet, in a pack.
struct SpecialBulletStoreData {
    int amount = 0;
    Ref<SpecialBulletData> data;

    SpecialBulletStoreData() = default;
    SpecialBulletStoreData(Ref<SpecialBulletData> bullet, int count) : amount(count), data(std::move(bullet)) {}
};

/// What a match shows of a fired special bullet.
struct SpecialBulletsArenaVFX {
    Ref<SpecialBulletData> bulletData;
    Ref<SceneObject> impactParticle;
    Ref<SceneObject> tracingParticle;
    Ref<SceneObject> bloodyParticle;

    void Describe(Fields& fields);
    float FakeBulletSpeed() const { return bulletData ? bulletData->FakeBulletSpeed() : 0; }
    /// Takes `vfx`'s templates for `bullet`; without a bloody one, the impact serves for it too.
    void SetValues(const Ref<SpecialBulletData>& bullet, const SpecialBulletsArenaVFX& vfx);
    void Clear();
};

/// The effects of every bullet of the bullets' bundle, in one list. A match takes them by their asset names instead
/// (`SpecialBulletManager::GetBundleData`), one bullet at a time.
class SpecialBulletsBundleData final : public Asset {
public:
    std::vector<SpecialBulletsArenaVFX> specialBulletsArenaVFX;

    void Describe(Fields& fields) override;
};

/// Shows its bloody effects only while blood is on.
class SpecialBulletBloodVFXBehaviour final : public Component {
public:
    void Describe(Fields& fields) override;

private:
    void OnEnable() override;

    std::vector<Ref<SceneObject>> _bloodEffects;
};

}  // namespace karvex::mods
