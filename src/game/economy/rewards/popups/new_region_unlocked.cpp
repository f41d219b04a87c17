#include "game/economy/rewards/popups/new_region_unlocked.h"

#include <string>

#include "base/format.h"
#include "engine/animation/clip_player.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/label.h"
#include "framework/localization/localization.h"
#include "framework/ui/popups/popup_factory.h"
#include "game/app/app.h"
#include "game/campaign/model/region_data.h"
#include "game/economy/currency/currency_multiplier_manager.h"
#include "game/menus/menus_screen.h"

namespace karvex::economy {

using localization::Localization;

KARVEX_COMPONENT(AnimationNewRegion);
KARVEX_COMPONENT(NewRegionUnlockedPopup);

void AnimationNewRegion::Describe(Fields& fields) {
    fields.Method("Finish", &AnimationNewRegion::Finish);
}

void NewRegionUnlockedPopup::Describe(Fields& fields) {
    PopupView::Describe(fields);
    fields.Required("continueBtn", _continueBtn);
    fields.Required("sentenceNewRegion", _sentenceNewRegion);
    fields.Required("newRegionName", _newRegionName);
    fields.Required("title", _title);
    fields.Required("newCurrencieSentence", _newCurrencieSentence);
    fields.Required("newCurrencieValue", _newCurrencieValue);
    fields.Required("tapToContinueLabel", _tapToContinueLabel);
    fields.Required("animator", _animator);
    fields.Required("animationNewRegion", _animationNewRegion);
}

void NewRegionUnlockedPopup::Init(const campaign::RegionData& region) {
    // A popup set up again for a later region drops the earlier set-up's handler, so that one end is heard once.
    _animationNewRegion->OnFinish.UnsubscribeAll(this);
    _animationNewRegion->OnFinish.Subscribe(this, &NewRegionUnlockedPopup::OnEntranceFinished);
    _title->SetText(Localization::Get("GoodJobNewRegion"));
    _tapToContinueLabel->SetText(Localization::Get("NewCityTap"));
    SetRegion(region);
}

void NewRegionUnlockedPopup::OnEntranceFinished() {
    _tapToContinueLabel->GetSceneObject().SetActive(true);
    _continueBtn->SetInteractable(true);
}

void NewRegionUnlockedPopup::SetRegion(const campaign::RegionData& region) {
    const int number = region.Number() + 1;
    _sentenceNewRegion->SetText(Localization::Format("UnlockedRegion", number));
    _newRegionName->SetText("<color=#EA6D00>" + Localization::Get(Format("RegionCity{0}Name", number)) + "</color>");
}

void NewRegionUnlockedPopup::SetCurrencyMultiplier(float currencyMultiplierReward) {
    const bool showCurrencie = currencyMultiplierReward > 1;
    // One handler at a time: a second showing must not leave the first one's behind, or one tap would continue twice.
    _continueBtn->Clicked.Clear();
    _continueBtn->Clicked.Subscribe(this, [this, showCurrencie] { Continue(showCurrencie); });
    _newCurrencieValue->SetText(ToText(currencyMultiplierReward));
}

void NewRegionUnlockedPopup::Continue(bool showCurrencie) {
    if (!showCurrencie) return App::GotoMenus(menus::MenusScreen::Hub);
    _continueBtn->Clicked.Clear();
    ShowCurrencie();
    _continueBtn->Clicked.Subscribe(this, [] { App::GotoMenus(menus::MenusScreen::Hub); });
}

void NewRegionUnlockedPopup::ShowCurrencie() {
    _newCurrencieSentence->GetTransform().Parent()->GetSceneObject().SetActive(true);
    // The translations mark the value's place, which is a label of its own here; a text without the mark is shown as
    // it stands.
    std::string sentence = Localization::Format("CoinsMultiplier");
    if (const std::size_t mark = sentence.find('#'); mark != std::string::npos) sentence.erase(mark, 1);
    _newCurrencieSentence->SetText(std::move(sentence));
    _animator->Play("MultiplierSentenceClip");
}

NewRegionUnlockedController::NewRegionUnlockedController(ui::PopupFactory& popupFactory)
    : _popupFactory(&popupFactory) {}

void NewRegionUnlockedController::Setup(const campaign::RegionData& region) {
    // The factory creates the popup by its template name ("NewRegionUnlockedPopup"), or hands out the one made before.
    _newRegionUnlockedPopup = _popupFactory->Get<NewRegionUnlockedPopup>();
    _newRegionUnlockedPopup->Dismiss();
    _newRegionUnlockedPopup->Init(region);
}

void NewRegionUnlockedController::Show() {
    constexpr auto reward = CurrencyMultiplierManager::MultiplierType::Reward;
    _newRegionUnlockedPopup->SetCurrencyMultiplier(App::CurrencyMultiplierManager().GetMultiplierBasedOnRegion(reward));
    _newRegionUnlockedPopup->Show();
    CurrencyMultiplierAnalytics::LogNewRegionCelebratoryScreenShow();
}

}  // namespace karvex::economy
