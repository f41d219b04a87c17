#pragma once

#include <vector>

#include "engine/scene/component.h"
#include "engine/widgets/sprite.h"
#include "framework/core/audio/audio_clip_info.h"
#include "game/menus/menus_screen.h"
#include "game/mods/model/mod_item.h"

namespace karvex {
class Image;
class Grid;
class RectTransform;
}  // namespace karvex
namespace karvex::menus {
class MenusUiControl;
}

namespace karvex::mods {

/// One icon of the strip of equipped mods, with the time used of a timed one as a fill.
class ModTopBarUIItem final : public Component {
public:
    void Describe(Fields& fields) override;
    void UpdateUI(const ModItemPtr& mod);

private:
    void OnUpdate() override;

    ModItemPtr _modItem;
    Ref<Image> _modBG;
    Ref<Image> _modIcon;
    Ref<Image> _cooldown;
    /// Shown faintly in an open slot that holds nothing.
    Sprite _emptyIcon;
};

/// The strip of the mods in the open slots; a tap opens the mod store.
class ModTopBarUI final : public Component {
public:
    void Describe(Fields& fields) override;

    void UpdateModUiList();
    void OnPressedModList();
    bool ShowHighlight() const;
    void SetShowHighlight(bool shown);

private:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnScreenChanged(menus::MenusScreen screen);
    /// The two widgets end where the grid's items end, however many there are.
    void HookResize(const Ref<RectTransform>& widget);
    void UnhookResize(const Ref<RectTransform>& widget);

    Ref<menus::MenusUiControl> _control;
    Ref<SceneObject> _modTopBarItemTemplate;
    core::AudioClipInfo _btnSound;
    Ref<SceneObject> _highlight;
    Ref<Grid> _modItemGrid;
    Ref<RectTransform> _bgResize;
    Ref<RectTransform> _highlightResize;
    std::vector<Ref<ModTopBarUIItem>> _modUiList;
};

}  // namespace karvex::mods
