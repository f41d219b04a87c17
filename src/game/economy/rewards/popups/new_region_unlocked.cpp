#include "game/economy/rewards/popups/new_region_unlocked.h"

#include <utility>

#include "base/format.h"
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

KARVEX_COMPONENT(NewRegionUnlockedPopup);

void NewRegionUnlockedPopup::Describe(Fields& fields) {
    PopupView::Describe(fields);
    fields.Required("continueBtn", _continueBtn);
    fields.Required("sentenceNewRegion", _sentenceNewRegion);
    fields.Required("newRegionName", _newRegionName);
    fields.Required("newCurrencieSentence", _newCurrencieSentence);
    fields.Required("newCurrencieValue", _newCurrencieValue);
    fields.Required("tapToContinueLabel", _tapToContinueLabel);
    fields.Method("Finish", &NewRegionUnlockedPopup::Finish);
    fields.Method("Continue", &NewRegionUnlockedPopup::Continue);
}

void NewRegionUnlockedPopup::Init(const campaign::RegionData& region) {
    const int number = region.Number() + 1;
    _sentenceNewRegion->SetText(Localization::Format("UnlockedRegion", number));
    _newRegionName->SetText("<color=#EA6D00>" + Localization::Get(Format("RegionCity{0}Name", number)) + "</color>");
}

void NewRegionUnlockedPopup::SetCurrencyMultiplier(float currencyMultiplierReward) {
    _hasMultiplierToShow = currencyMultiplierReward > 1;
    _newCurrencieValue->SetText(ToText(currencyMultiplierReward));
}

void NewRegionUnlockedPopup::Finish() {
    _tapToContinueLabel->SetActive(true);
    _continueBtn->SetInteractable(true);
}

void NewRegionUnlockedPopup::Continue() {
    if (std::exchange(_hasMultiplierToShow, false)) return ShowCurrencie();
    App::GotoMenus(menus::MenusScreen::Hub);
}

void NewRegionUnlockedPopup::ShowCurrencie() {
    // The translations mark the value's place, which is a label of its own here.
    std::string sentence = Localization::Get("CoinsMultiplier");
    if (const std::size_t mark = sentence.find('#'); mark != std::string::npos) sentence.erase(mark, 1);
    _newCurrencieSentence->SetText(std::move(sentence));
    _newCurrencieSentence->GetTransform().Parent()->GetSceneObject().SetActive(true);
}

NewRegionUnlockedController::NewRegionUnlockedController(ui::PopupFactory& popupFactory)
    : _popupFactory(&popupFactory) {}

void NewRegionUnlockedController::Setup(const campaign::RegionData& region) {
    _popup = _popupFactory->Get<NewRegionUnlockedPopup>();
    _popup->Init(region);
}

void NewRegionUnlockedController::Show() {
    constexpr auto reward = CurrencyMultiplierManager::MultiplierType::Reward;
    _popup->SetCurrencyMultiplier(App::CurrencyMultiplierManager().GetMultiplierBasedOnRegion(reward));
    _popup->Show();
    CurrencyMultiplierAnalytics::LogNewRegionCelebratoryScreenShow();
}

}  // namespace karvex::economy
