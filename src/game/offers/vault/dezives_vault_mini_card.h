#pragma once

#include <memory>

#include "framework/ui/windows/window_view.h"
#include "game/menus/screens/container_mini_card_view.h"

namespace karvex {
class Button;
class Label;
class LayoutGroup;
class ProgressBar;
class RectTransform;
}  // namespace karvex

namespace karvex::core {
class SceneObjectPool;
}

namespace karvex::menus {
class MenusUiControl;
}

namespace karvex::offers {

class DezivesVaultInteractor;
class DezivesVaultPopup;
class MiniCardHider;
class PiggyBankGlow;
class VaultRewardEffect;

/// The vault's small side card: how full it is, its time left once full, and sparks as points arrive or are lost to
/// a full vault. It slides in when something happens to the vault; a tap opens the vault's popup.
class DezivesVaultMiniCard : public menus::ContainerMiniCardView {
public:
    DezivesVaultMiniCard();
    ~DezivesVaultMiniCard() override;
    void Describe(Fields& fields) override;

    bool ShouldShowMiniCardUi() const override;
    /// Also keeps a full vault's card on the screen, or not.
    void SetupMiniCard(float height, bool keepShowingWhenFull) override;
    void SetKeepShowingWhenFull(bool keepShowing);

    void OnClick();
    void UpdateUi();

protected:
    void OnCreate() override;
    void OnWillShow() override;
    void OnWillDismiss() override;
    void OnLateEnable() override;
    void OnDisable() override;
    void OnUpdate() override;

private:
    DezivesVaultInteractor& Interactor() const;
    MiniCardHider* Hider();
    /// The vault's popup that the card opens, found once.
    Ref<DezivesVaultPopup> PiggyBankPopup();
    void UpdateExpireTimeCount();
    void Subscribe();
    void Unsubscribe();
    void OnFillPointsChanged(float oldFill, float newFill);
    void OnAttemptedDepositAlreadyFull();
    void ShowPopupAfterStackClear();
    Routine PointsReceivedEffect(float oldFill, float newFill);
    Ref<VaultRewardEffect> SpawnEffect(core::SceneObjectPool& pool, const Ref<VaultRewardEffect>& original);

    Ref<SceneObject> _emptyPiggyBgContainer;
    Ref<SceneObject> _halfPiggyBgContainer;
    Ref<SceneObject> _fullPiggyBgContainer;
    Ref<LayoutGroup> _labelsGrid;
    Ref<Label> _expiresLabel;
    Ref<Label> _timeLeftLabel;
    Ref<Button> _miniCardButton;
    Ref<ProgressBar> _progressBarSprite;
    Ref<SceneObject> _progressBarContainer;
    Ref<Label> _progressBarPercentageLabel;
    float _speed = 4;
    Ref<PiggyBankGlow> _glow;
    /// The effects' originals, placed under the icon; the two pools below are made from them when the card is made, as
    /// this engine's pools are objects of the code rather than components of the layout.
    Ref<VaultRewardEffect> _rewardReceiveEffect;
    Ref<VaultRewardEffect> _rewardExplodingEffect;
    Ref<RectTransform> _vaultIcon;
    Ref<DezivesVaultPopup> _piggyBankPopup;
    /// The menus' screens, whose current one names where the card was pressed; found on first use.
    Ref<menus::MenusUiControl> _screenManager;
    Ref<MiniCardHider> _cachedMiniCardHider;
    mutable Ref<DezivesVaultInteractor> _cachedInteractor;
    /// Made when the card is created; a card destroyed without ever being created (its object never active) has none.
    std::unique_ptr<core::SceneObjectPool> _rewardReceiveParticlePool;
    std::unique_ptr<core::SceneObjectPool> _rewardExplodingParticlePool;
    bool _hideMiniCard = false;
    bool _subscribed = false;
};

}  // namespace karvex::offers
