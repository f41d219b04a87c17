#pragma once

#include "engine/widgets/sprite.h"
#include "framework/ui/popups/popup_view.h"
#include "game/pvp/arena_rank.h"

namespace karvex {
class Button;
class CanvasGroup;
class ClipPlayer;
class Image;
class Label;
}  // namespace karvex

namespace karvex::pvp {
class LeaguePromotionPresenter;
}  // namespace karvex::pvp

namespace karvex::ui {
class PopupFactory;
}

namespace karvex::economy {

/// Tells the new-patent popup that its entrance animation has ended; the animation calls `Finish` at its end.
class AnimationNewPatent : public Component {
public:
    Signal<> OnFinish;

    void Describe(Fields& fields) override;
    void Finish() { OnFinish(); }
};

/// Announces a new patent and then, if it raises any, the reward multipliers.
class NewPatentUnlockedPopup : public ui::PopupView {
public:
    void Describe(Fields& fields) override;

    /// Once it is showing. It stays empty while the league promotion, if there is one, is up.
    void Init(pvp::Patent newPatent, pvp::Patent oldPatent, const Ref<ui::WindowView>& leaguePromotionPopup,
              float currencyMultiplierRewardToken, float currencyMultiplierRewardDiamond);
    void SetSentences(pvp::Patent patent);
    void SetCurrencyMultiplierReward(float currencyMultiplierRewardToken, float currencyMultiplierRewardDiamond);
    /// The first stage's tap: it dismisses, or moves on to the multipliers, whose tap dismisses.
    void Continue(bool dismiss);
    /// Makes the popup seen and usable.
    void ActiveCanvas();
    void SetNewPatentIcon(const Sprite& icon);
    void SetOldPatentIcon(const Sprite& icon);
    /// The show routine that `Init` starts: it waits for the league promotion to close, then fills and shows.
    Routine ShowPopUp(pvp::Patent newPatent, pvp::Patent oldPatent, Ref<ui::WindowView> leaguePromotionPopup,
                      float currencyMultiplierRewardToken, float currencyMultiplierRewardDiamond);

private:
    void OnEntranceFinished();

    Ref<Button> _tapToContinueBtn;
    Ref<ClipPlayer> _containerAnimator;
    Ref<ClipPlayer> _backgroundAnimator;
    Ref<CanvasGroup> _canvasGroup;
    Ref<AnimationNewPatent> _animationNewPatent;
    Ref<Label> _newPatentSentence;
    Ref<Label> _title;
    Ref<Label> _diamondCurrencie;
    Ref<Label> _tokenCurrencie;
    Ref<Label> _multiplierDiamondSentence;
    Ref<Label> _multiplierTokenSentence;
    Ref<Label> _tapToContinueLabel;
    Ref<Label> _space;
    Ref<Image> _oldPatentIcon;
    Ref<Image> _newPatentIcon;
};

/// Shows the celebration of a new patent, if the server has switched that on. The popup is the one the popup factory
/// keeps preloaded; the arena tab hands in its league-promotion presenter, whose popup the celebration waits behind.
class NewPatentUnlockedController {
public:
    explicit NewPatentUnlockedController(ui::PopupFactory& popupFactory,
                                         const pvp::LeaguePromotionPresenter* leaguePromotionPresenter = nullptr);

    /// Makes the popup ahead of its first showing, and keeps it hidden.
    void Setup();
    void Show(pvp::Patent newPatent, pvp::Patent oldPatent);
    Ref<NewPatentUnlockedPopup> GetNewPatentUnlockedPopup();

private:
    Ref<ui::PopupFactory> _popupFactory;
    Ref<NewPatentUnlockedPopup> _newPatentUnlockedPopup;
    /// Absent where no arena tab made the controller.
    const pvp::LeaguePromotionPresenter* _leaguePromotionPresenter;
};

}  // namespace karvex::economy
