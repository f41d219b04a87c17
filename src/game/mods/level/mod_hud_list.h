#pragma once

#include <vector>

#include "engine/scene/component.h"
#include "game/mods/model/mod_item.h"

namespace karvex {
class Grid;
class Image;
}  // namespace karvex

namespace karvex::mods {

class ModData;

/// One icon of the HUD's mods, which flashes when its mod acts.
class ModHudUIItem final : public Component {
public:
    void Describe(Fields& fields) override;
    void InitUi(const ModItemPtr& mod);
    void ShowFlash(ModData& data, bool mustFlash);
    void UnregisterEvents();

private:
    void OnDisable() override { UnregisterEvents(); }
    void OnDestroy() override { UnregisterEvents(); }

    Ref<Image> _modBG;
    Ref<Image> _modIcon;
    Ref<SceneObject> _flash;
    // None for an icon that has only shown empty slots, which has no feedback to let go of.
    ModItemPtr _modObj;
};

/// The row of the equipped mods on a tournament mission's HUD, with the feedback objects of the mods that act.
class ModHudUIList final : public Component {
public:
    struct ModFeedbackGroup {
        Ref<SceneObject> Feedback;
        Ref<ModData> ModData;

        void Describe(Fields& fields);
    };

    void Describe(Fields& fields) override;
    void CreateModHudList();
    void CreateModHudItem(const ModItemPtr& mod);
    void ShowFeedback(ModData& modInfo, bool mustFlash);
    void DismissFeedback(ModData& modInfo, bool mustFlash);

private:
    void OnEnable() override;
    void OnDisable() override;

    Ref<ModHudUIItem> _modHudItemTemplate;
    Ref<Grid> _modHudGrid;
    std::vector<ModFeedbackGroup> _feedbacks;
    std::vector<Ref<ModHudUIItem>> _modHudUiList;
};

}  // namespace karvex::mods
