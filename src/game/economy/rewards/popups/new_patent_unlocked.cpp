#include "game/economy/rewards/popups/new_patent_unlocked.h"

#include <utility>

#include "base/format.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "framework/localization/localization.h"
#include "framework/ui/popups/popup_factory.h"
#include "game/app/app.h"
#include "game/economy/currency/currency_multiplier_manager.h"
#include "game/menus/widgets/patent_util.h"

namespace karvex::economy {

using localization::Localization;

KARVEX_COMPONENT(NewPatentUnlockedPopup);

void NewPatentUnlockedPopup::Describe(Fields& fields) {
    PopupView::Describe(fields);
    fields.Required("content", _content);
    fields.Required("patentStage", _patentStage);
    fields.Required("currencyStage", _currencyStage);
    fields.Required("tapToContinueBtn", _tapToContinueBtn);
    fields.Required("tapToContinueLabel", _tapToContinueLabel);
    fields.Required("title", _title);
    fields.Required("newPatentSentence", _newPatentSentence);
    fields.Required("oldPatentIcon", _oldPatentIcon);
    fields.Required("newPatentIcon", _newPatentIcon);
    fields.Required("diamondRow", _diamondRow);
    fields.Required("tokenRow", _tokenRow);
    fields.Required("diamondCurrencie", _diamondCurrencie);
    fields.Required("tokenCurrencie", _tokenCurrencie);
    fields("entranceTime", _entranceTime);
    fields.Method("Continue", &NewPatentUnlockedPopup::Continue);
}

void NewPatentUnlockedPopup::Init(pvp::Patent newPatent, pvp::Patent oldPatent,
                                  const Ref<ui::WindowView>& leaguePromotionPopup, float tokenMultiplier,
                                  float diamondMultiplier) {
    _newPatentIcon->SetSprite(menus::PatentUtil::GetNewPatentSprite(newPatent));
    _oldPatentIcon->SetSprite(menus::PatentUtil::GetNewPatentSprite(oldPatent));
    _title->SetKey("OutstandingPerfomance");
    _newPatentSentence->SetText(Localization::Format("UnlockedPatent", Localization::Get(EnumName(newPatent))));
    SetCurrencyMultiplierReward(tokenMultiplier, diamondMultiplier);
    _patentStage->SetActive(true);
    _currencyStage->SetActive(false);
    StartRoutine(ShowPopUp(leaguePromotionPopup));
}

void NewPatentUnlockedPopup::SetCurrencyMultiplierReward(float tokenMultiplier, float diamondMultiplier) {
    _diamondRow->SetActive(diamondMultiplier > 1);
    _tokenRow->SetActive(tokenMultiplier > 1);
    _diamondCurrencie->SetText(ToText(diamondMultiplier));
    _tokenCurrencie->SetText(ToText(tokenMultiplier));
    _hasMultiplierToShow = diamondMultiplier > 1 || tokenMultiplier > 1;
}

Routine NewPatentUnlockedPopup::ShowPopUp(Ref<ui::WindowView> leaguePromotionPopup) {
    _content->SetActive(false);
    SetTappable(false);
    co_await EndOfFrame();
    while (leaguePromotionPopup && leaguePromotionPopup->IsShowing()) co_await NextFrame();
    _content->SetActive(true);
    co_await RealSeconds(_entranceTime);
    SetTappable(true);
}

void NewPatentUnlockedPopup::SetTappable(bool isTappable) {
    _tapToContinueLabel->SetActive(isTappable);
    _tapToContinueBtn->SetInteractable(isTappable);
}

void NewPatentUnlockedPopup::Continue() {
    if (!std::exchange(_hasMultiplierToShow, false)) return Dismiss();
    _patentStage->SetActive(false);
    _currencyStage->SetActive(true);
    _title->SetKey("UnlockedPatentCurrencie");
}

NewPatentUnlockedController::NewPatentUnlockedController(ui::PopupFactory& popupFactory,
                                                         const Ref<ui::WindowView>& leaguePromotionPopup)
    : _popupFactory(&popupFactory), _leaguePromotionPopup(leaguePromotionPopup) {}

Ref<NewPatentUnlockedPopup> NewPatentUnlockedController::GetNewPatentUnlockedPopup() const {
    return _popupFactory->GetPreloaded<NewPatentUnlockedPopup>();
}

void NewPatentUnlockedController::Show(pvp::Patent newPatent, pvp::Patent oldPatent) {
    if (!CurrencyMultiplierRemoteConfig::Get().CelebratoryPatent) return;
    using Manager = CurrencyMultiplierManager;
    const auto multiplierOf = [](Manager::CurrencyType currency) {
        return App::CurrencyMultiplierManager().GetMultiplierBasedOnPatent(currency, Manager::MultiplierType::Reward);
    };
    const Ref<NewPatentUnlockedPopup> popup = GetNewPatentUnlockedPopup();
    popup->Show();
    popup->Init(newPatent, oldPatent, _leaguePromotionPopup, multiplierOf(Manager::CurrencyType::Token),
                multiplierOf(Manager::CurrencyType::Hard));
    CurrencyMultiplierAnalytics::LogNewPatentCelebratoryScreenShow();
}

}  // namespace karvex::economy
