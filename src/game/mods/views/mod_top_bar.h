#pragma once

#include <vector>

#include "engine/scene/component.h"
#include "game/mods/model/mod_item.h"

namespace karvex {
class Image;
class Grid;
}  // namespace karvex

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
    void OnEnable() override;
    void OnDisable() override;

    Ref<SceneObject> _modTopBarItemTemplate;
    Ref<SceneObject> _highlight;
    Ref<Grid> _modItemGrid;
    std::vector<Ref<ModTopBarUIItem>> _modUiList;
};

}  // namespace karvex::mods
