#include "game/menus/popups/gift_confirmation_popup.h"

#include <string>

#include "engine/widgets/label.h"
#include "framework/localization/localization.h"
#include "framework/localization/numbers.h"
#include "game/app/app.h"
#include "game/profile/profile.h"
#include "game/store/items/currency_item_data.h"
#include "game/store/multipliers.h"

namespace karvex::menus {
namespace {

using localization::Localization;

constexpr std::int64_t LargestCount = 99;

}  // namespace

KARVEX_COMPONENT(GiftConfirmationPopup);

void GiftConfirmationPopup::GiftItem::Describe(Fields& fields) {
    fields.Required("Icon", Icon);
    fields.Required("Data", Data);
}

void GiftConfirmationPopup::Describe(Fields& fields) {
    PopupView::Describe(fields);
    fields("_items", _items);
    fields.Required("_title", _title);
    fields.Required("_content", _content);
    fields.Required("_powerupDescription", _powerupDescription);
    fields.Required("_count", _count);
    fields.Method("OnClose", &GiftConfirmationPopup::OnClose);
}

void GiftConfirmationPopup::Show(const core::LongItemData& itemData, const std::string& titleKey,
                                 const std::string& /*contentKey*/, std::int64_t amount) {
    for (const GiftItem& item : _items) item.Icon->SetActive(&*item.Data == &itemData);
    _count->GetSceneObject().SetActive(true);
    if (const auto* currency = dynamic_cast<const store::CurrencyItemData*>(&itemData)) {
        const bool isPlayersHardCurrency = currency == &App::User().HardCurrencyData();
        ShowCurrency(currency->Name().find("Hard") != std::string::npos,
                     isPlayersHardCurrency ? App::UiHardCurrencyMultiplier().GetDisplayValue(amount) : amount);
    }
    _title->SetKey(titleKey);
    Show();
}

void GiftConfirmationPopup::OnClose() {
    Dismiss();
}

void GiftConfirmationPopup::ShowCurrency(bool isHard, std::int64_t shownAmount) {
    const char* hardKey = shownAmount > 1 ? "VideoCurrencyContents" : "VideoCurrencyContent";
    // Formatted at any amount: the coins' text names its amount even for one coin, and would otherwise show its
    // placeholder. The one-diamond text has none, so formatting leaves it as it is. The amount is grouped, as every
    // amount on screen follows the language's grouping (see docs/localization.md), not written in plain digits.
    _content->SetText(Localization::Format(isHard ? hardKey : "VideoCurrencySoft", shownAmount));
    _powerupDescription->GetSceneObject().SetActive(false);
    _count->GetSceneObject().SetActive(shownAmount <= LargestCount);
    _count->SetText("x " + localization::Number(shownAmount));
}

}  // namespace karvex::menus
