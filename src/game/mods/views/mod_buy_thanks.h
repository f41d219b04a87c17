#pragma once

#include <functional>
#include <vector>

#include "game/mods/model/mod_item.h"
#include "game/mods/views/mod_box_opening.h"
#include "game/store/popups/buy_thanks.h"

namespace karvex {
class Label;
class Transform;
}  // namespace karvex

namespace karvex::mods {

class ModStore;
class OpenGatchaBoxUi;

/// Thanks for mods that a purchase gave: the box opens, then the mods are shown.
class ModBuyThanks : public store::BuyThanks {
public:
    using BuyThanks::Show;

    void Describe(Fields& fields) override;
    virtual void Init(const std::vector<ModItemPtr>& mods);
    /// `dismissed` runs once, when the popup starts to close.
    void ShowModBuyThanks(std::function<void()> dismissed);
    virtual void UpdateState(GatchaBoxAnim state);
    virtual void SkipAnimation();

protected:
    void OnWillDismiss() override;

    std::vector<ModItemPtr> _mods;
    std::function<void()> _dismissedCallback;
};

/// The reveal of one new mod: its texts beside its icon; over the mod store it flies to its tile.
class NewSingleModUi final : public Component {
public:
    void Describe(Fields& fields) override;

    void SetBuyThanks(ModBuyThanks* thanks) { _modBuyThanks = thanks; }
    void SetUpInfo(const ModItemPtr& mod);
    void Show();
    void Dismiss();
    void OnPressedConfirm();
    void OnPressedGoToMods();

private:
    void OnEnable() override;
    Routine AnimateModel();

    ModItemPtr _modObj;
    ModBuyThanks* _modBuyThanks = nullptr;
    Ref<SceneObject> _contentGO;
    Ref<Label> _modNameLbl;
    Ref<Label> _modTypeLbl;
    Ref<Label> _modDescLbl;
    Ref<Label> _modLvlLbl;
    Ref<Label> _tempModDuration;
    Ref<SceneObject> _btnConfirmSingle;
    Ref<SceneObject> _multipleBtnsContainer;
    Ref<Transform> _modModelTransform;
    Ref<GatchaAudioPlayer> _audio;
    float _modelMoveDuration = 0.6F;
    bool _flying = false;
};

/// The reveal of a box of several mods: their names and levels in a row.
class NewMultipleModUi final : public Component {
public:
    void Describe(Fields& fields) override;

    void SetUpInfo(const std::vector<ModItemPtr>& mods, bool skippedAnim);
    void Show();
    void Dismiss();

private:
    Ref<SceneObject> _contentGO;
    std::vector<Ref<Label>> _modNames;
    std::vector<Ref<Label>> _modLvls;
    bool _skippedAnim = false;
};

/// Thanks for one mod bought in the mod store.
class ModStoreBuyThanks final : public ModBuyThanks {
public:
    void Describe(Fields& fields) override;
    void Init(const std::vector<ModItemPtr>& mods) override;
    void UpdateState(GatchaBoxAnim state) override;
    void SkipAnimation() override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    ModItemPtr _modObj;
    Ref<OpenGatchaBoxUi> _boxOpenUi;
    Ref<NewSingleModUi> _newModInfoUi;
};

/// Thanks for a box of several mods; it stays until the player closes it or goes to the mod store.
class ModPackStoreBuyThanks final : public ModBuyThanks {
public:
    void Describe(Fields& fields) override;
    void Init(const std::vector<ModItemPtr>& mods) override;
    void UpdateState(GatchaBoxAnim state) override;
    void SkipAnimation() override;
    void GoToStore();
    void Close();

protected:
    void OnEnable() override;

private:
    Ref<OpenGatchaBoxUi> _boxOpenUi;
    Ref<NewMultipleModUi> _newModInfoUi;
    bool _skippedAnim = false;
};

}  // namespace karvex::mods
