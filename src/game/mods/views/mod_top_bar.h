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

    ModItemPtr modItem;
    Ref<Image> modBG;
    Ref<Image> modIcon;
    Ref<Image> cooldown;
    /// Shown faintly in an open slot that holds nothing.
    Sprite emptyIcon;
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

    Ref<menus::MenusUiControl> control;
    Ref<SceneObject> modTopBarItemTemplate;
    core::AudioClipInfo btnSound;
    Ref<SceneObject> highlight;
    Ref<Grid> modItemGrid;
    Ref<RectTransform> bgResize;
    Ref<RectTransform> highlightResize;
    std::vector<Ref<ModTopBarUIItem>> modUiList;
};

}  // namespace karvex::mods
