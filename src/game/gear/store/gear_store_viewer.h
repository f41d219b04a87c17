#pragma once

#include "framework/ui/controls/buttons.h"
#include "framework/ui/windows/window_view.h"
#include "game/gear/gear_types.h"

namespace karvex {
class Image;
class RenderTexture;
}  // namespace karvex

namespace karvex::gear {

class GearItemUi;
class GearStoreEquipScreen;
class GearView;

/// Keeps the stage in step with what is worn, with the card picked on the equip screen and with the character, and
/// shows what the stage's camera sees. The viewer is a window that the window factory makes from its template, and a
/// template can point neither into the scene nor at another window: the stage is taken as the scene's one gear view,
/// and the equip screen as the one the same factory holds.
class GearStoreViewer : public ui::WindowView {
public:
    void Describe(Fields& fields) override;

    void UpdateCharacterType();
    void UpdateGearView(GearSlot slot, const Ref<GearData>& equippedGear, bool mustGlow);
    GearView& Stage() const;

private:
    void OnWillShow() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnLateUpdate() override;
    void OnEquippedGearChanged(GearSlot gearSlot, Ref<GearData> gearData);
    void OnSelectedGearItemUiChanged(GearItemUi& gearItemUi);

    Ref<Image> _picture;
    /// Hands presses on the picture to the stage's turn table.
    Ref<ui::ColliderPressDispatcher> _touchArea;
    Ref<GearView> _gearView;
    Ref<RenderTexture> _texture;
};

}  // namespace karvex::gear
