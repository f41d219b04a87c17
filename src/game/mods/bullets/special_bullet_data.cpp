/*
 * Implements the special bullet as a stored, counted item: its texts, stock, loadout position and
 * pictures, along with the effects a match shows for it. The asset starts with authored values;
 * Overwrite lays the server's record over them, and Clear brings them back. Texts are looked up by
 * keys built from the raw title, while pictures, effects and the saved inventory mark use names
 * built from the unique id. The loadout position is not stored here but asked of the manager each
 * time.
 */
#include "game/mods/bullets/special_bullet_data.h"

#include <algorithm>

#include "base/log.h"
#include "engine/content/content_check.h"
#include "engine/device/preferences.h"
#include "engine/render/texture.h"
#include "engine/scene/scene_object.h"
#include "framework/localization/localization.h"
#include "framework/localization/numbers.h"
#include "game/app/holdings.h"
#include "game/bundles/bundles.h"
#include "game/compliance/parental_config.h"
#include "game/mods/bullets/special_bullet_manager.h"
#include "game/mods/bullets/special_bullets_service.h"

namespace karvex::mods {

KARVEX_ASSET(SpecialBulletData);
KARVEX_ASSET(SpecialBulletList);

using localization::Localization;

std::string SpecialBulletsBundleConstants::TextureName(std::string_view bulletId, SpecialBulletSpriteType type) {
    // The enum value's name is part of the asset name, so renaming the value changes which texture
    // is looked up: SecondaryOffer with the id "default" gives "SecondaryOfferTexture_default".
    return std::string(EnumName(type)) + "Texture_" + std::string(bulletId);
}

SpecialBulletData::SpecialBulletData() {
    ItemCategory = store::ItemCategory::SpecialBullet;
}

void SpecialBulletData::Describe(Fields& fields) {
    // The authored copies are absent from the fields below because Clear takes them while the game
    // runs.
    ConsumableItemData::Describe(fields);
    fields("bulletAttributes", _bulletAttributes);
    fields("hidden", _hidden);
    fields("iconSprite", _iconSprite);
    fields("iconColor", _iconColor);
    fields("iconOutlineColor1", _iconOutlineColor1);
    fields("iconOutlineColor2", _iconOutlineColor2);
    fields("frameColor1", _frameColor1);
    fields("frameColor2", _frameColor2);
    fields("storeColor", _storeColor);
    fields("hudSprite", _hudSprite);
    fields("storeSprite1", _storeSprite1);
    fields("inventorySprite", _inventorySprite);
    fields("descriptionOverride", _descriptionOverride);
    fields("customDamageCounter", _customDamageCounter);
    fields("amountColor", _amountColor);
    fields("fakeBulletSpeed", _fakeBulletSpeed);
}

void SpecialBulletData::CheckContent(ContentReport& report) {
    ConsumableItemData::CheckContent(report);
    // The raw title is itself a text key and the stem of the others: a title "Frost" needs the
    // texts "Frost" and "FrostShortTitle".
    report.RequireText(RawTitle());
    report.RequireText(RawTitle() + "ShortTitle");
}

void SpecialBulletData::Clear() {
    ConsumableItemData::Clear();
    // The asset outlives a restart: the server's configuration of the last player must not stay.
    if (_authoredTitle.empty()) {
        // An empty _authoredTitle marks the first call, which records the values instead of
        // restoring them. It therefore has to come before any Overwrite, or the server's values
        // would be kept as the authored ones.
        _authoredTitle = RawTitle();
        _authoredAttributes = _bulletAttributes;
        _authoredHidden = _hidden;
    } else {
        SetTitle(_authoredTitle);
        _bulletAttributes = _authoredAttributes;
        _hidden = _authoredHidden;
    }
    arenaSelected = false;
    OnBulletConsumed.Clear();
    IsEquippedChanged.Clear();
}

std::string SpecialBulletData::ShortTitle() const {
    return Localization::Get(RawTitle() + "ShortTitle");
}

std::string SpecialBulletData::Lore() const {
    return Localization::Get(RawTitle() + "Lore");
}

std::string SpecialBulletData::GetColoredTitle(const std::string& color, bool breakLine) const {
    // The second argument is a line break or nothing, so one text serves both the one-line and the
    // two-line form.
    return Localization::Format(RawTitle() + "ColoredTitle", color, breakLine ? "\n" : "");
}

std::string SpecialBulletData::RewardTitle(int amount) const {
    // Grouped, as the game writes every amount: a prize of bullets may pass 999.
    return Localization::Format(RawTitle() + "RewardTitle", localization::Number(amount));
}

std::string SpecialBulletData::GetLocalizedDescription(const std::string& overrideColor) const {
    // An override replaces the whole description, so the attributes' own lines are not added to
    // it.
    if (_descriptionOverride)
        return _descriptionOverride->GetAttributeDescriptionOverride(DescriptionOverrideKey(), _bulletAttributes,
                                                                     overrideColor);
    return _bulletAttributes.GetDescription(overrideColor);
}

bool SpecialBulletData::TryConsumeBullet() {
    if (Amount() < 1) return false;
    SetAmount(Amount() - 1);
    // The signal comes after the stock has changed and carries what is left: with 3 bullets,
    // listeners receive 2 and read the same from Amount().
    OnBulletConsumed(Amount());
    return true;
}

void SpecialBulletData::BuyApply(int quantity) {
    SetLongAmount(LongAmount() + quantity);
}

bool SpecialBulletData::InventoryInitiated() const {
    return Preferences::GetInt(std::string(INITIAL_INVENTORY_PREFS_KEY) + UniqueId()) == 1;
}

void SpecialBulletData::SetInventoryInitiated(bool initiated) {
    // A hidden bullet writes nothing, so its stored mark stays as it was and still applies if the
    // bullet is shown later.
    if (_hidden) return;
    Preferences::SetInt(std::string(INITIAL_INVENTORY_PREFS_KEY) + UniqueId(), initiated ? 1 : 0);
    Preferences::Save();
}

bool SpecialBulletData::IsEquipped() const {
    return LoadoutSlotIndex() >= 0;
}

int SpecialBulletData::LoadoutSlotIndex() const {
    const SpecialBulletManager* manager = app::Holdings::Find<SpecialBulletManager>();
    if (!manager) return -1;
    const SpecialBullets equipped = manager->GetEquippedSpecialBullets();
    // Bullets are matched by identity, not by id, and the index is the place in the manager's
    // list: the second equipped bullet gives 1. Without a manager, or when the bullet is not in
    // the list, it is -1, which IsEquipped reads as not equipped.
    const auto found = std::ranges::find_if(equipped, [&](const Ref<SpecialBulletData>& b) { return b.Get() == this; });
    return found == equipped.end() ? -1 : static_cast<int>(found - equipped.begin());
}

Sprite SpecialBulletData::GetSprite(SpecialBulletSpriteType type) const {
    try {
        bundles::Bundles* bundles = app::Holdings::Find<bundles::Bundles>();
        const bundles::IBundle* bundle =
            bundles ? bundles->GetBundle(SpecialBulletsBundleConstants::BundleName) : nullptr;
        // A missing bundle gives an empty sprite without a log entry; only an exception is logged
        // as a warning.
        if (!bundle) return {};
        const Ref<Texture> texture =
            bundles->LoadAsset<Texture>(SpecialBulletsBundleConstants::TextureName(UniqueId(), type), bundle);
        return texture ? Sprite(texture) : Sprite();
    } catch (const std::exception& error) {
        Log::Warning("The picture of the special bullet {} could not be loaded: {}", UniqueId(), error.what());
        return {};
    }
}

void SpecialBulletData::Overwrite(const SpecialBulletConfigHandlerData& data) {
    // The manager hands over only records that carry attributes; one without them leaves the bullet's own.
    if (data.attributes) _bulletAttributes.Overwrite(*data.attributes);
    // Every text key of the bullet starts from its title: an empty one would leave it without texts.
    if (!data.title.empty()) SetTitle(data.title);
    // Taken from every record, so the server can both hide and reveal a bullet. This does not
    // touch the loadout: the slots follow when SanitizeEquippedBullets runs, which keeps a hidden
    // bullet equipped while some of it is left.
    _hidden = data.hidden;
}

void SpecialBulletList::Describe(Fields& fields) {
    fields("specialBulletDataList", specialBulletDataList);
}

Ref<SpecialBulletData> SpecialBulletList::GetByID(std::string_view id) const {
    const auto found = std::ranges::find_if(specialBulletDataList, [&](const Ref<SpecialBulletData>& bullet) {
        // Empty entries are skipped, and if two bullets share an id the first in the list wins.
        return bullet && bullet->UniqueId() == id;
    });
    return found == specialBulletDataList.end() ? nullptr : *found;
}

std::string SpecialBulletsBundleConstants::TracingParticleAssetName(std::string_view bulletId) {
    return "TracingParticle_" + std::string(bulletId);
}

std::string SpecialBulletsBundleConstants::ImpactParticleAssetName(std::string_view bulletId) {
    return "ImpactParticle_" + std::string(bulletId);
}

std::string SpecialBulletsBundleConstants::BloodyParticleAssetName(std::string_view bulletId) {
    return "BloodyParticle_" + std::string(bulletId);
}

void SpecialBulletsArenaVFX::Describe(Fields& fields) {
    fields("bulletData", bulletData);
    fields("impactParticle", impactParticle);
    fields("tracingParticle", tracingParticle);
    fields("bloodyParticle", bloodyParticle);
}

void SpecialBulletsArenaVFX::SetValues(const Ref<SpecialBulletData>& bullet, const SpecialBulletsArenaVFX& vfx) {
    // The bullet comes from the argument; the one inside `vfx` is ignored.
    bulletData = bullet;
    impactParticle = vfx.impactParticle;
    tracingParticle = vfx.tracingParticle;
    bloodyParticle = vfx.bloodyParticle ? vfx.bloodyParticle : vfx.impactParticle;
}

// Dropping the bullet also makes FakeBulletSpeed answer 0.
void SpecialBulletsArenaVFX::Clear() {
    bulletData = nullptr;
    impactParticle = nullptr;
    tracingParticle = nullptr;
    bloodyParticle = nullptr;
}

KARVEX_ASSET(SpecialBulletsBundleData);

void SpecialBulletsBundleData::Describe(Fields& fields) {
    fields("specialBulletsArenaVFX", specialBulletsArenaVFX);
}

KARVEX_COMPONENT(SpecialBulletBloodVFXBehaviour);

void SpecialBulletBloodVFXBehaviour::Describe(Fields& fields) {
    fields("bloodEffects", _bloodEffects);
}

void SpecialBulletBloodVFXBehaviour::OnEnable() {
    // The setting is read each time the component is enabled, so a change made in between shows at
    // the next enabling. Effects are switched on as well as off, whatever state they were left in.
    const bool blood = compliance::ParentalConfig::BloodOn();
    for (const Ref<SceneObject>& effect : _bloodEffects) effect->SetActive(blood);
}

}  // namespace karvex::mods
