#include "game/economy/energy/popups/energy_buy_popup.h"

#include <exception>

#include "base/log.h"
#include "base/strings.h"
#include "engine/sdk/monitoring.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "framework/core/logging/debuglytics.h"
#include "framework/core/utils/big_numbers.h"
#include "framework/core/utils/color_utils.h"
#include "framework/core/utils/component_extensions.h"
#include "framework/localization/localization.h"
#include "framework/ui/text/widget_utils.h"
#include "game/economy/currency/currency_bundle_provider.h"
#include "game/economy/currency/currency_config.h"
#include "game/economy/energy/energy.h"
#include "game/economy/energy/popups/buy_energy_cards.h"
#include "game/metagame/records/energy_types.h"
#include "game/store/multipliers.h"
#include "game/store/panel/buy_panel.h"
#include "game/support/cross_reward.h"

namespace karvex::economy {
namespace {

using core::SetActive;
using localization::Localization;

struct ShownPrice {
    const char* currencyName;
    std::int64_t amount;
};

/// In the first currency that it costs any of.
std::optional<ShownPrice> PriceOf(const store::IBuyable& item) {
    const std::int64_t hard = item.HardCurrencyCost().value_or(0);
    const ShownPrice prices[] = {
        {CurrenciesConstants::SoftCurrencyCoinName, item.SoftCurrencyCost().value_or(0)},
        {CurrenciesConstants::HardCurrencyCoinName, store::UiHardCurrencyMultiplier::GetDisplayValue(hard)},
        {CurrenciesConstants::PvpCurrencyCoinName, item.PVPCurrencyCost().value_or(0)}};
    for (const ShownPrice& price : prices) {
        if (price.amount > 0) return price;
    }
    return std::nullopt;
}

}  // namespace

KARVEX_COMPONENT(EnergyBuyPopupWatchVideo);
KARVEX_COMPONENT(EnergyBuyPopupSubscribe);
KARVEX_COMPONENT(EnergyBuyPopup);
KARVEX_COMPONENT(EnergyBuyPopupRevamped);

void EnergyBuyPopupWatchVideo::Describe(Fields& fields) {
    fields.Required("button", _button);
    fields.Required("amountText", _amountText);
    fields.Required("rewardIcon", _rewardIcon);
    fields.Method("OnWatchVideoClicked", &EnergyBuyPopupWatchVideo::OnClicked);
}

void EnergyBuyPopupWatchVideo::Setup(const SetupInfo& info) {
    _info = info;
    GetSceneObject().SetActive(info.Enabled);
    if (!info.Enabled) return;
    const bool paysDiamonds = info.HardCurrency > 0;
    const std::int64_t diamonds = store::UiHardCurrencyMultiplier::GetDisplayValue(std::int64_t{info.HardCurrency});
    const Sprite icon = paysDiamonds ? "diamond" : "energy";
    _amountText->SetText("+" + std::to_string(paysDiamonds ? diamonds : 1));
    _rewardIcon->SetSprite(icon);
    _rewardIcon->SetColor(paysDiamonds ? icon.Resolve().color : info.EnergyColor);
    SetVideoAvailable(info.VideoAvailable);
}

void EnergyBuyPopupWatchVideo::SetVideoAvailable(bool isAvailable) {
    _button->SetInteractable(isAvailable);
}

void EnergyBuyPopupSubscribe::Describe(Fields& fields) {
    fields.Required("multiplayerEnergyIcon", _multiplayerEnergyIcon);
    fields.Method("OnSubscribeClicked", &EnergyBuyPopupSubscribe::OnClicked);
}

void EnergyBuyPopupSubscribe::Setup(const SetupInfo& info) {
    _info = info;
    _multiplayerEnergyIcon->SetColor(info.EnergyColor);
    GetSceneObject().SetActive(info.Enabled);
}

void EnergyBuyPopup::Describe(Fields& fields) {
    PopupView::Describe(fields);
    fields.Required("title", _title);
    fields.Required("refillAmountText", _refillAmountText);
    fields.Required("refillCurrencyIcon", _refillCurrencyIcon);
    fields.Required("multiplayerEnergyIcon", _multiplayerEnergyIcon);
    fields.Required("freeRefillsText", _freeRefillsText);
    fields.Required("buyPanel", _buyPanel);
    fields.Required("subscribeCard", _subscribeCard);
    fields.Required("watchVideoCard", _watchVideoCard);
    fields.Method("OnRefillClicked", &EnergyBuyPopup::OnRefillClicked);
}

void EnergyBuyPopup::Setup(IEnergy& energy, bool notEnoughEnergy) {
    _energy = &energy;
    Attempt("Setup", [&] {
        _title->SetText(StyledTitle(Localization::Get(notEnoughEnergy ? "NoEnergyTitle" : "BuyEnergyTitle")));
    });
    Refresh();
}

void EnergyBuyPopup::Refresh() {
    if (!_energy) return;
    Attempt("UpdateUI", [&] { UpdatePrice(); });
    Attempt("UpdateUITimer", [&] { UpdateFreeRefills(); });
}

void EnergyBuyPopup::UpdatePrice() {
    _multiplayerEnergyIcon->SetColor(_energy->Config().Color());
    const std::optional<ShownPrice> price = PriceOf(_energy->StoreItem());
    _refillAmountText->SetText(price ? core::FormattedString(price->amount) : Localization::Get("BuyPriceFree"));
    SetActive(_refillCurrencyIcon, price.has_value());
    if (price) _refillCurrencyIcon->SetSprite(CurrencyBundleProvider::GetIconSprite(price->currencyName));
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
    fields.Required("freeRefillsTimerText", _freeRefillsTimerText);
    fields("crossRewardCard", _crossRewardCard);
}

std::string EnergyBuyPopupRevamped::StyledTitle(const std::string& title) const {
    return core::KarvexUtils::ColorizeWordsAfterFirst(title, Color::White);
}

void EnergyBuyPopupRevamped::UpdateFreeRefills() {
    if (_crossRewardCard) {
        _crossRewardCard->SetActive(_energy->EnergyType() == metagame::EnergyTypes::SinglePlayer &&
                                    support::CrossRewardAdvertiserView::HasPendentReward());
    }
    const IEnergyFreeRefills& refills = _energy->FreeRefills();
    _refillRoot->SetActive(refills.MaxFreeRefills() > 0);
    if (refills.MaxFreeRefills() == 0) return;
    _freeRefillsText->SetText(ToUpper(FreeRefillsRemainingText(refills.FreeRefills())));
    _freeRefillsTimerText->SetText(ui::WidgetUtils::FormatTimeSpanByTwoBiggestUnitOrSecondsOnly(refills.NextRenewal()));
}

void EnergyBuyPopupRevamped::Attempt(std::string_view stepName, FunctionRef<void()> step) {
    try {
        step();
    } catch (const std::exception& error) {
        const std::string source = fmt::format("EnergyBuyPopupRevamped:{}", stepName);
        const std::string text = fmt::format("Message exception: {}\nString: {}\nLanguage: {}", error.what(),
                                             _title->Text(), Localization::Language());
        Log::Error("{}", text);
        core::Debuglytics::LogMessage(source, text);
        sdk::Get<sdk::Monitoring>().LogMessage(fmt::format("[{}] -> {}", source, text), sdk::Severity::Error);
    }
}

}  // namespace karvex::economy
