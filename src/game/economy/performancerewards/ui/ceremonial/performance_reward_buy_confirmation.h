#pragma once

#include <functional>
#include <memory>
#include <string>

#include "framework/ui/popups/popup_view.h"

namespace karvex {
class Label;
}

namespace karvex::economy {

struct PerformanceRewardOffer;

/// Asks the player to confirm the purchase of an offer's weapon, with its price and the hard currency that comes back.
class PerformanceRewardBuyConfirmation : public ui::PopupView {
public:
    static constexpr std::string_view TemplateName = "PerformanceRewards/PerformanceRewardBuyConfirmation";

    using PopupView::Show;

    void Describe(Fields& fields) override;
    /// `result` hears true to buy.
    void Show(const std::string& title, const std::shared_ptr<PerformanceRewardOffer>& offer,
              std::function<void(bool)> result);
    void Show(const std::shared_ptr<PerformanceRewardOffer>& offer, std::function<void(bool)> result);

    // For its buttons.
    void OnConfirm() { Answer(true); }
    void OnCancel() { Answer(false); }

private:
    void Answer(bool buy);

    Ref<Label> _titleLabel;
    Ref<Label> _weaponLabel;
    Ref<Label> _hardCurrencyPrizeLabel;
    Ref<Label> _costLabel;
    std::function<void(bool)> _result;
};

}  // namespace karvex::economy
