/*
 * Runs the celebration of a new patent, from the switch that allows it to the tap that closes it.
 * The controller reads the reward multipliers, shows the preloaded popup and calls its `Init`,
 * which hides and locks the contents and starts a routine. That routine waits behind the league
 * promotion, fills in the icons and texts, and plays the entrance. The end of the entrance reaches
 * the popup through a signal and unlocks the tap. One tap then closes the popup, or leads to a
 * second stage with the multipliers, where the next tap closes it.
 */
#include "game/economy/rewards/popups/new_patent_unlocked.h"

#include "base/format.h"
#include "base/strings.h"
#include "engine/animation/clip_player.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "framework/localization/localization.h"
#include "framework/ui/popups/popup_factory.h"
#include "game/app/app.h"
#include "game/economy/currency/currency_multiplier_manager.h"
#include "game/menus/widgets/patent_util.h"
#include "game/pvp/leagues/ui/league_promotion.h"

namespace karvex::economy {

using localization::Localization;

KARVEX_COMPONENT(AnimationNewPatent);
KARVEX_COMPONENT(NewPatentUnlockedPopup);

// The method is registered under a text name, so a rename of `Finish` in C++ leaves that name as
// it is unless both are changed.
void AnimationNewPatent::Describe(Fields& fields) {
    fields.Method("Finish", &AnimationNewPatent::Finish);
}

// The keys are plain strings that differ from the member names by the leading underscore, and
// `diamondCurrencie` and `tokenCurrencie` are spelled this way in both.
void NewPatentUnlockedPopup::Describe(Fields& fields) {
    PopupView::Describe(fields);
    fields.Required("tapToContinueBtn", _tapToContinueBtn);
    fields.Required("containerAnimator", _containerAnimator);
    fields.Required("backgroundAnimator", _backgroundAnimator);
    fields.Required("canvasGroup", _canvasGroup);
    fields.Required("animationNewPatent", _animationNewPatent);
    fields.Required("newPatentSentence", _newPatentSentence);
    fields.Required("title", _title);
    fields.Required("diamondCurrencie", _diamondCurrencie);
    fields.Required("tokenCurrencie", _tokenCurrencie);
    fields.Required("multiplierDiamondSentence", _multiplierDiamondSentence);
    fields.Required("multiplierTokenSentence", _multiplierTokenSentence);
    fields.Required("tapToContinueLabel", _tapToContinueLabel);
    fields.Required("space", _space);
    fields.Required("oldPatentIcon", _oldPatentIcon);
    fields.Required("newPatentIcon", _newPatentIcon);
}

void NewPatentUnlockedPopup::Init(pvp::Patent newPatent, pvp::Patent oldPatent,
                                  const Ref<ui::WindowView>& leaguePromotionPopup, float currencyMultiplierRewardToken,
                                  float currencyMultiplierRewardDiamond) {
    // The one popup serves every new patent: an earlier showing's handler goes, so that one end is heard once.
    _animationNewPatent->OnFinish.UnsubscribeAll(this);
    // Subscribed before the routine starts, so the handler is in place by the time the entrance
    // can play.
    _animationNewPatent->OnFinish.Subscribe(this, &NewPatentUnlockedPopup::OnEntranceFinished);
    // The template starts hidden, transparent and with the tap off; a later showing finds the last one's end state,
    // so the start is set again: until the entrance has ended the player cannot tap on.
    _tapToContinueLabel->GetSceneObject().SetActive(false);
    _tapToContinueBtn->SetInteractable(false);
    _canvasGroup->SetAlpha(0);
    _canvasGroup->SetInteractable(false);
    _canvasGroup->SetBlocksRaycasts(false);
    StartRoutine(ShowPopUp(newPatent, oldPatent, leaguePromotionPopup, currencyMultiplierRewardToken,
                           currencyMultiplierRewardDiamond));
}

// The hint and the tap come on together, so the player is not told to tap while the button is
// still locked.
void NewPatentUnlockedPopup::OnEntranceFinished() {
    _tapToContinueLabel->GetSceneObject().SetActive(true);
    _tapToContinueBtn->SetInteractable(true);
}

// The promotion popup is taken by value, unlike in `Init`: the routine goes on after `Init` has
// returned, and a reference to the caller's `Ref` could dangle by then.
Routine NewPatentUnlockedPopup::ShowPopUp(pvp::Patent newPatent, pvp::Patent oldPatent,
                                          Ref<ui::WindowView> leaguePromotionPopup, float currencyMultiplierRewardToken,
                                          float currencyMultiplierRewardDiamond) {
    co_await EndOfFrame();
    while (leaguePromotionPopup && leaguePromotionPopup->IsShowing()) co_await NextFrame();
    // From here the contents are seen, but the button itself stays locked until
    // `OnEntranceFinished`.
    ActiveCanvas();
    SetNewPatentIcon(menus::PatentUtil::GetNewPatentSprite(newPatent));
    SetOldPatentIcon(menus::PatentUtil::GetNewPatentSprite(oldPatent));
    SetSentences(newPatent);
    SetCurrencyMultiplierReward(currencyMultiplierRewardToken, currencyMultiplierRewardDiamond);
    _containerAnimator->SetEnabled(true);
    _backgroundAnimator->SetEnabled(true);
    _containerAnimator->Rewind();  // a later showing plays the entrance again from its start
    _containerAnimator->Play("NewPatent");
    _backgroundAnimator->Play("BackgroundEffectAnimation");
    // Decides how many stages there are. With token 1 and diamond 1 the first tap dismisses; with
    // token 1.5 and diamond 1 this is false, and the first tap moves on to the multipliers.
    const bool dismissOnTap = currencyMultiplierRewardToken <= 1 && currencyMultiplierRewardDiamond <= 1;
    // One handler at a time: a second showing that ended in the first stage must not leave its handler behind, or one
    // tap would continue twice.
    _tapToContinueBtn->Clicked.Clear();
    // The flag is captured by value because the tap comes after this routine has ended and its
    // locals are gone.
    _tapToContinueBtn->Clicked.Subscribe(this, [this, dismissOnTap] { Continue(dismissOnTap); });
}

void NewPatentUnlockedPopup::ActiveCanvas() {
    _canvasGroup->SetAlpha(1);
    _canvasGroup->SetInteractable(true);
    _canvasGroup->SetBlocksRaycasts(true);
}

void NewPatentUnlockedPopup::SetNewPatentIcon(const Sprite& icon) {
    _newPatentIcon->SetSprite(icon);
}

void NewPatentUnlockedPopup::SetOldPatentIcon(const Sprite& icon) {
    _oldPatentIcon->SetSprite(icon);
}

// The enumerator's own name serves as the localization key of the patent, so renaming an
// enumerator changes which text is looked up.
void NewPatentUnlockedPopup::SetSentences(pvp::Patent patent) {
    _tapToContinueLabel->SetText(Localization::Get("NewCityTap"));
    _title->SetText(ToUpper(Localization::Get("OutstandingPerfomance")));
    _newPatentSentence->SetText(
        ToUpper(Localization::Format("UnlockedPatent", ToUpper(Localization::Get(EnumName(patent))))));
}

// Each currency's parts show only for a multiplier above 1, and the spacer goes with the diamond.
// With token 1.5 and diamond 1, the token sentence and its number show, while the diamond's and
// the spacer are hidden. Hidden labels still get their texts.
void NewPatentUnlockedPopup::SetCurrencyMultiplierReward(float currencyMultiplierRewardToken,
                                                         float currencyMultiplierRewardDiamond) {
    // The one popup serves every new patent: the parts that an earlier showing hid come back when their multiplier
    // is raised this time.
    const bool diamondRaised = currencyMultiplierRewardDiamond > 1;
    // Strictly above 1, the counterpart of the `<= 1` test in `ShowPopUp`. The two limits must
    // change together, or the second stage could open with no multiplier to show.
    const bool tokenRaised = currencyMultiplierRewardToken > 1;
    for (Label* part : {_multiplierDiamondSentence.Get(), _diamondCurrencie.Get(), _space.Get()}) {
        part->GetSceneObject().SetActive(diamondRaised);
    }
    for (Label* part : {_multiplierTokenSentence.Get(), _tokenCurrencie.Get()}) {
        part->GetSceneObject().SetActive(tokenRaised);
    }
    _multiplierDiamondSentence->SetText(ToUpper(Localization::Get("DiamondBy")));
    _multiplierTokenSentence->SetText(ToUpper(Localization::Get("TokenBy")));
    _diamondCurrencie->SetText(ToText(currencyMultiplierRewardDiamond));
    _tokenCurrencie->SetText(ToText(currencyMultiplierRewardToken));
}

// In the two-stage case the tap's handler is replaced, so the next tap closes the popup instead of
// coming back here.
void NewPatentUnlockedPopup::Continue(bool dismiss) {
    if (dismiss) return Dismiss(false);
    _tapToContinueBtn->Clicked.Clear();
    _tapToContinueBtn->Clicked.Subscribe(this, [this] { Dismiss(false); });
    _containerAnimator->Play("NewCurrency");
    _title->SetText(ToUpper(Localization::Get("UnlockedPatentCurrencie")));
}

NewPatentUnlockedController::NewPatentUnlockedController(ui::PopupFactory& popupFactory,
                                                         const pvp::LeaguePromotionPresenter* leaguePromotionPresenter)
    : _popupFactory(&popupFactory), _leaguePromotionPresenter(leaguePromotionPresenter) {}

Ref<NewPatentUnlockedPopup> NewPatentUnlockedController::GetNewPatentUnlockedPopup() {
    // A show that comes before `Setup` takes the popup then.
    if (!_newPatentUnlockedPopup) _newPatentUnlockedPopup = _popupFactory->GetPreloaded<NewPatentUnlockedPopup>();
    return _newPatentUnlockedPopup;
}

// Fetches the popup even if one is already held, whereas the getter fetches only when it holds
// none.
void NewPatentUnlockedController::Setup() {
    _newPatentUnlockedPopup = _popupFactory->GetPreloaded<NewPatentUnlockedPopup>();
    _newPatentUnlockedPopup->Dismiss();
}

void NewPatentUnlockedController::Show(pvp::Patent newPatent, pvp::Patent oldPatent) {
    if (!CurrencyMultiplierRemoteConfig::Get().CelebratoryPatent) return;
    using Manager = CurrencyMultiplierManager;
    // Neither patent given to `Show` is passed on here, so the result depends on what the manager
    // holds at the time of the call.
    const auto multiplierOf = [](Manager::CurrencyType currency) {
        return App::CurrencyMultiplierManager().GetMultiplierBasedOnPatent(currency, Manager::MultiplierType::Reward);
    };
    // Without a presenter the reference is empty, and the wait in `ShowPopUp` is passed over.
    const Ref<ui::WindowView> leaguePromotionPopup =
        _leaguePromotionPresenter ? Ref<ui::WindowView>(_leaguePromotionPresenter->GetPopUpView().Get()) : nullptr;
    const Ref<NewPatentUnlockedPopup> popup = GetNewPatentUnlockedPopup();
    popup->Show();
    // Token goes before hard currency. Both are floats, so swapping them would compile and show
    // each multiplier under the other's sentence.
    popup->Init(newPatent, oldPatent, leaguePromotionPopup, multiplierOf(Manager::CurrencyType::Token),
                multiplierOf(Manager::CurrencyType::Hard));
    // Logged once the routine has been started, which can be before the player sees anything if
    // the league promotion is still up. Nothing is logged when the switch is off.
    CurrencyMultiplierAnalytics::LogNewPatentCelebratoryScreenShow();
}

}  // namespace karvex::economy
