#pragma once

#include <string>
#include <vector>

#include "engine/math/color.h"
#include "engine/scene/component.h"
#include "framework/remoteconfig/typed_config.h"
#include "game/store/items/store_item_pack_data.h"
#include "game/store/popups/buy_thanks.h"

namespace karvex {
class Image;
class Label;
class Texture;
}  // namespace karvex

namespace karvex::menus {
class MenusUiControl;
}

namespace karvex::gear {

class GearData;
class GearListData;
class TemporaryBoostData;

/// Whether the gear store offers the choice between the man and the woman.
struct GearStoreConfig : remoteconfig::ClientConfig<GearStoreConfig, "GearStoreConfig"> {
    bool GenderSelectionEnabled = false;

    void Describe(Fields& fields);
};

/// A pack that gives one gear item that the player lacks, drawn by drop rate.
class StoreGearPackData final : public store::StoreItemPackData {
public:
    void Describe(Fields& fields) override;

    const std::string& Name() const override;
    bool CanBuyApply(int quantity) const override;
    void BuyApply(int quantity) override;
    /// The gear manager's draw.
    static Ref<GearData> PickRandomGear(const std::vector<Ref<GearData>>& gearList);
    Ref<GearData> AwardedGear() const { return _awardedGear; }
    void SetAwardedGear(const Ref<GearData>& gear) { _awardedGear = gear; }

private:
    Ref<GearListData> _gearListData;
    Ref<GearData> _awardedGear;
};

/// Thanks for a gear item, with its picture and defence points and a way to the gear store.
class GearGachaBuyThanks final : public store::BuyThanks {
public:
    void Describe(Fields& fields) override;

    void InitializeUi(const Ref<GearData>& gearData);
    void OnPressedConfirm();
    void OnPressedGoToStore();

private:
    Ref<Image> _gearIconTexture;
    Ref<Label> _gearRatingLabel;
    /// The popup is built from its own template, outside the menu scene, so unless the template names one it finds
    /// the scene's control when the way to the store is first taken; a store's buy panel may show it in a scene
    /// without one, and the popup then only closes.
    Ref<menus::MenusUiControl> _menusControl;
    Ref<GearData> _gearData;
};

/// The name, defence points and bullet-proof mark of a gear item.
class GearInfoUi final : public Component {
public:
    void Describe(Fields& fields) override;

    void UpdateGearInfo(const GearData& gearData);

private:
    Ref<Label> _gearNameLabel;
    Ref<Label> _gearRatingLabel;
    Ref<SceneObject> _gearBulletproofContainer;
    Ref<Label> _gearBulletproofLabel;
    Ref<Image> _gearBulletproofIcon;
    Color _subscriptionColor = Color::White;
    std::string _defensePointsKey = "GearInfoDefensePoints";
};

/// The small picture of an applied boost, whose clock fills in tenths as it runs out; it hides once it has.
class TemporaryBoostUiItem final : public Component {
public:
    void Describe(Fields& fields) override;

    const Ref<TemporaryBoostData>& BoostData() const { return _boostData; }
    void SetBoostData(const Ref<TemporaryBoostData>& boost) { _boostData = boost; }
    void SetTexture(const Ref<Texture>& texture, Color color);

private:
    void OnUpdate() override;

    Ref<Image> _boostIcon;
    Ref<Image> _cooldown;
    Ref<TemporaryBoostData> _boostData;
};

}  // namespace karvex::gear
