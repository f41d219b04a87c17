#include "game/economy/energy/popups/energy_buy_popup.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "base/log.h"
#include "base/strings.h"
#include "engine/sdk/monitoring.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "engine/widgets/widget_system.h"
#include "framework/core/logging/debuglytics.h"
#include "framework/core/utils/big_numbers.h"
#include "framework/core/utils/color_utils.h"
#include "framework/core/utils/component_extensions.h"
#include "framework/localization/localization.h"
#include "framework/localization/numbers.h"
#include "framework/ui/text/widget_utils.h"
#include "framework/ui/views/view_scale_animation.h"
#include "game/app/app.h"
#include "game/bundles/item_lookups.h"
#include "game/economy/energy/energy.h"
#include "game/economy/energy/popups/buy_energy_cards.h"
#include "game/metagame/records/energy_types.h"
#include "game/store/buyable.h"
#include "game/store/multipliers.h"
#include "game/store/packstore/price_formatter.h"
#include "game/store/panel/buy_panel.h"
#include "game/support/cross_reward.h"

namespace karvex::economy {
namespace {

using core::SetActive;
using localization::Localization;
using store::CurrencyType;

/// Where a report of a failed refresh sends the reader.
constexpr std::string_view TrackingIssue = "Tracked as: energy popup texts";

/// The amount in the currency that the refill costs, as the player sees it; the icon beside it names the currency.
std::int64_t ShownPrice(const store::IBuyable& item, CurrencyType currency) {
    switch (currency) {
        case CurrencyType::SoftCurrency: return item.SoftCurrencyCost().value_or(0);
        case CurrencyType::HardCurrency:
            return App::UiHardCurrencyMultiplier().GetDisplayValue(std::int64_t{item.HardCurrencyCost().value_or(0)});
        case CurrencyType::PVPCurrency: return item.PVPCurrencyCost().value_or(0);
        default: return 0;
    }
}

}  // namespace

KARVEX_COMPONENT(EnergyBuyPopupWatchVideo);
KARVEX_COMPONENT(EnergyBuyPopupSubscribe);
KARVEX_COMPONENT(EnergyBuyPopup);
KARVEX_COMPONENT(EnergyBuyPopupRevamped);

void EnergyBuyPopupWatchVideo::Describe(Fields& fields) {
    fields.Required("button", _button);
    fields.Required("buttonText", _buttonText);
    fields("disabledButtonTextColor", _disabledButtonTextColor);
    fields.Required("onObject", _onObject);
    fields.Required("offObject", _offObject);
    fields.Required("onAmountText", _onAmountText);
    fields.Required("offAmountText", _offAmountText);
    fields.Required("rewardIconOn", _rewardIconOn);
    fields.Required("rewardIconOff", _rewardIconOff);
    fields("diamondIcon", _diamondIcon);
    fields("energyIcon", _energyIcon);
}

void EnergyBuyPopupWatchVideo::OnCreate() {
    _button->Clicked.Subscribe(this, &EnergyBuyPopupWatchVideo::OnClicked);
}

void EnergyBuyPopupWatchVideo::Setup(const SetupInfo& info) {
    _info = info;
    GetSceneObject().SetActive(info.Enabled);
    if (!info.Enabled) return;
    const bool paysDiamonds = info.HardCurrency > 0;
    const std::int64_t diamonds = App::UiHardCurrencyMultiplier().GetDisplayValue(std::int64_t{info.HardCurrency});
    const std::string amount = "+" + localization::Number(paysDiamonds ? diamonds : 1);
    const Sprite& icon = paysDiamonds ? _diamondIcon : _energyIcon;
    // The energy takes the colour of the energy that it refills; without one it is drawn plain.
    const Color tint = paysDiamonds || !info.RefillEnergy ? Color::White : info.RefillEnergy->Config().Color();
    for (Label* text : {&*_onAmountText, &*_offAmountText}) text->SetText(amount);
    for (Image* reward : {&*_rewardIconOn, &*_rewardIconOff}) {
        reward->SetSprite(icon);
        reward->SetColor(tint);
    }
    SetVideoAvailable(info.VideoAvailable);
}

void EnergyBuyPopupWatchVideo::SetVideoAvailable(bool isAvailable) {
    _button->SetInteractable(isAvailable);
    _buttonText->SetColor(isAvailable ? Color::White : _disabledButtonTextColor);
    _onObject->SetActive(isAvailable);
    _offObject->SetActive(!isAvailable);
}

void EnergyBuyPopupSubscribe::Describe(Fields& fields) {
    fields.Required("multiplayerEnergyIcon", _multiplayerEnergyIcon);
}

void EnergyBuyPopupSubscribe::OnCreate() {
    if (Ref<Button> button = GetSceneObject().GetComponentInChildren<Button>(true)) {
        button->Clicked.Subscribe(this, &EnergyBuyPopupSubscribe::OnClicked);
    }
}

void EnergyBuyPopupSubscribe::Setup(const SetupInfo& info) {
    _info = info;
    if (info.Enabled) _multiplayerEnergyIcon->SetColor(info.Energy->Config().Color());
    GetSceneObject().SetActive(info.Enabled);
}

void EnergyBuyPopup::Describe(Fields& fields) {
    PopupView::Describe(fields);
    fields.Required("title", _title);
    fields.Required("closeButton", _closeButton);
    fields.Required("refillButton", _refillButton);
    fields.Required("refillAmountText", _refillAmountText);
    // The revamped look may go without the placeholder, and has no free-refills text of its own: it shares these
    // fields.
    fields("refillPlaceholderIcon", _refillPlaceholderIcon);
    fields.Required("refillSoftCurrencyIcon", _refillSoftCurrencyIcon);
    fields.Required("refillHardCurrencyIcon", _refillHardCurrencyIcon);
    fields.Required("refillPvpCurrencyIcon", _refillPvpCurrencyIcon);
    fields.Required("multiplayerEnergyIcon", _multiplayerEnergyIcon);
    fields("freeRefillsText", _freeRefillsText);
    fields.Required("buyPanel", _buyPanel);
    fields.Required("subscribeCard", _subscribeCard);
    fields.Required("watchVideoCard", _watchVideoCard);
}

void EnergyBuyPopup::OnCreate() {
    PopupView::OnCreate();
    _closeButton->Clicked.Subscribe(this, &EnergyBuyPopup::OnCloseClicked);
    _refillButton->Clicked.Subscribe(this, [this] { RefillClick(); });
}

void EnergyBuyPopup::Setup(const SetupInfo& info) {
    _energy = info.Energy;
    _buyable = info.Buyable;
    Attempt("Setup", [&] {
        _title->SetText(StyledTitle(Localization::Get(info.NotEnoughEnergy ? "NoEnergyTitle" : "BuyEnergyTitle")));
    });
    Refresh();
}

/// A refill that turns free or paid is drawn anew the frame after; in between only its free refills are. The popup
/// base watches the back key in a routine, which resumes after the frame's updates: a popup that the key closes has
/// been refreshed once more on its way out, which shows nothing.
void EnergyBuyPopup::OnUpdate() {
    if (!_energy || !_buyable) return;
    if (const bool isFree = bundles::IBuyableExtensions::IsFree(*_buyable); isFree != _isFree) {
        _isFree = isFree;
        Attempt("UpdateUITimer", [&] { UpdateFreeRefills(); });
        return;
    }
    Refresh();
}

void EnergyBuyPopup::Refresh() {
    // Before its first set-up the popup has no energy and no refill to show.
    if (!_energy || !_buyable) return;
    Attempt("UpdateUI", [&] { UpdatePrice(); });
    Attempt("UpdateUITimer", [&] { UpdateFreeRefills(); });
}

void EnergyBuyPopup::UpdatePrice() {
    _multiplayerEnergyIcon->SetColor(_energy->Config().Color());
    const CurrencyType currency = bundles::IBuyableExtensions::Currency(*_buyable);
    const bool isFree = currency == CurrencyType::Invalid;
    // The store's price label of a paid refill carries its own currency mark in our texts, while this popup shows the
    // currency's icon beside the amount: a paid price is written as the bare amount, so the mark is not drawn twice.
    _refillAmountText->SetText(isFree ? store::PriceFormatter::GetPriceLabel(*_buyable, 1)
                                      : core::FormattedString(ShownPrice(*_buyable, currency)));
    if (_refillPlaceholderIcon) SetActive(_refillPlaceholderIcon, !isFree);
    SetActive(_refillSoftCurrencyIcon, currency == CurrencyType::SoftCurrency);
    SetActive(_refillHardCurrencyIcon, currency == CurrencyType::HardCurrency);
    SetActive(_refillPvpCurrencyIcon, currency == CurrencyType::PVPCurrency);
}

void EnergyBuyPopup::UpdateFreeRefills() {
    const IEnergyFreeRefills& refills = _energy->FreeRefills();
    SetActive(_freeRefillsText, refills.MaxFreeRefills() > 0);
    if (refills.MaxFreeRefills() == 0) return;
    _freeRefillsText->SetText(FreeRefillsRemainingText(refills.FreeRefills()) + "\n" + NextFreeRefillsText(refills));
}

void EnergyBuyPopupRevamped::Describe(Fields& fields) {
    EnergyBuyPopup::Describe(fields);
    fields.Required("refillRoot", _refillRoot);
    fields.Required("freeRefillsCounterText", _freeRefillsCounterText);
    fields.Required("freeRefillsTimerText", _freeRefillsTimerText);
    fields.Required("crossRewardCardRevamped", _crossRewardCardRevamped);
    fields.Required("showAnimation", _showAnimation);
    fields.Required("hideAnimation", _hideAnimation);
}

void EnergyBuyPopupRevamped::Show() {
    // Shown again while it scales out, it must not be closed by the end of that animation.
    _hideAnimation->Stop();
    // Switched before the window shows, so that the card looks for an offer only where it is shown.
    _crossRewardCardRevamped->GetSceneObject().SetActive(_energy &&
                                                         _energy->EnergyType() == metagame::EnergyTypes::SinglePlayer);
    PopupView::Show();
    _closeButton->SetInteractable(true);
    // The layout of the whole widget tree is settled at once, the popup's among it: our widget system lays out only
    // whole trees, so the template names no layout of the popup's own to rebuild.
    WidgetSystem::UpdateNow();
    _showAnimation->Play();
}

void EnergyBuyPopupRevamped::Dismiss(bool instant) {
    _closeButton->SetInteractable(false);
    if (instant) return PopupView::Dismiss(true);
    _showAnimation->Stop();
    // Both refill popups are dismissed together; the one that is not up has nothing to scale out.
    if (!IsShowing()) return;
    _hideAnimation->OnComplete.Clear();
    _hideAnimation->OnComplete.Subscribe(this, [this] { PopupView::Dismiss(true); });
    _hideAnimation->Play();
}

std::string EnergyBuyPopupRevamped::StyledTitle(const std::string& title) const {
    return core::KarvexUtils::ColorizeWordsAfterFirst(title, Color::White);
}

void EnergyBuyPopupRevamped::UpdateFreeRefills() {
    const IEnergyFreeRefills& refills = _energy->FreeRefills();
    const bool hasPool = refills.MaxFreeRefills() > 0;
    _refillRoot->SetActive(hasPool);
    SetActive(_freeRefillsCounterText, hasPool);
    // The count that is left, as the classic popup says it: a fixed three would promise refills that are not there.
    if (hasPool) _freeRefillsCounterText->SetText(ToUpper(FreeRefillsRemainingText(refills.FreeRefills())));
    _freeRefillsTimerText->SetText(ui::WidgetUtils::FormatTimeSpanByTwoBiggestUnitOrSecondsOnly(refills.NextRenewal()));
}

void EnergyBuyPopupRevamped::Attempt(std::string_view stepName, FunctionRef<void()> step) {
    static constexpr std::pair<std::string_view, std::string_view> Reports[] = {
        {"EnergyBuyPopupRevamped:Setup", "[EnergyBuyPopupRevamped:Setup] -> "},
        {"EnergyBuyPopupRevamped:UpdateUI", "[EnergyBuyPopupRevamped:UpdateUI] -> "},
        {"EnergyBuyPopupRevamped:UpdateUITimer", "[EnergyBuyPopupRevamped:UpdateUITimer] -> "}};
    try {
        step();
    } catch (const std::exception& error) {
        const auto& [event, prefix] =
            *std::ranges::find_if(Reports, [&](const auto& report) { return report.first.ends_with(stepName); });
        const std::string text = fmt::format("Message exception: {}\nString: {}\nLanguage: {}\n{}", error.what(),
                                             _title->Text(), Localization::Language(), TrackingIssue);
        Log::Error("{}", text);
        core::Debuglytics::LogMessage(std::string(event), text);
        sdk::Get<sdk::Monitoring>().LogMessage(std::string(prefix) + text, sdk::Severity::Error);
    }
}

}  // namespace karvex::economy
