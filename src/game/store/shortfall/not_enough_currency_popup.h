#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/widgets/sprite.h"
#include "framework/core/logging/tag_logger.h"
#include "framework/ui/popups/popup_view.h"
#include "game/store/currency.h"
#include "game/store/not_enough_currency_info.h"

namespace karvex {
class Image;
class Label;
}  // namespace karvex

namespace karvex::store {

class StoreItemPackData;

/// One pack of the not-enough-currency popup. Its template binds the buy button to `OnBuyClicked`, and the
/// rectangle that holds it is found among its parents, in place of fields for either.
class OptionPanel : public Component, public ui::IRectBoundsRetriever {
public:
    struct Info {
        std::string Title;
        std::int64_t Amount = 0;
        /// Shown struck through, when it differs.
        std::int64_t PreviousAmount = 0;
        Sprite CurrencyIcon;
        Sprite CurrencyTexture;
        std::string Price;
        float Scale = 1;
        std::function<void()> ClickedAction;
    };

    void Describe(Fields& fields) override;

    /// Hides it when there is nothing.
    void SetAndShow(const std::optional<Info>& info);
    /// Hides it and forgets its action.
    void Dismiss();
    /// The nearest rectangle that holds the panel: its offer's impression waits for it to be wholly on screen.
    Ref<RectTransform> GetBoundingRect() const override;

private:
    void OnBuyClicked();

    Ref<Label> _titleText;
    Ref<Label> _amountText;
    Ref<SceneObject> _promotionSection;
    Ref<Label> _promotionAmountText;
    Ref<Label> _promotionPreviousAmountText;
    Ref<Image> _currencyIcon;
    Ref<Image> _currencyImage;
    Ref<Label> _priceText;
    std::function<void()> _clicked;
};

/// Offers up to three currency packs to a player who could not afford something.
class NotEnoughCurrencyPopup : public ui::PopupView {
public:
    static constexpr std::string_view TemplateName = "NotEnoughCurrency/NotEnoughCurrencyPopup";

    using PanelInfo = std::optional<OptionPanel::Info>;
    using PopupView::Show;

    void Describe(Fields& fields) override;

    /// A slot without an info is hidden.
    void Show(const ShowNotEnoughCurrencyInfo& info, const PanelInfo& centerPanelInfo, const PanelInfo& leftPanelInfo,
              const PanelInfo& rightPanelInfo);
    /// Throws ArgumentError for real money and generic currencies.
    static std::string GetTitleLocalization(Currency currency);
    void Dismiss(bool instant = false) override;
    /// Tagged "NotEnoughCurrency".
    static const core::TagLogger& Logger();
    /// Each logs the panel's offer impression once the panel has been wholly in sight, at positions 1, 2 and 3.
    void SchedulleLeftOffer(const StoreItemPackData& buyable, const OptionPanel::Info& panelInfo,
                            const std::string& trigged);
    void SchedulleCenterOffer(const StoreItemPackData& buyable, const OptionPanel::Info& panelInfo,
                              const std::string& trigged);
    void SchedulleRightOffer(const StoreItemPackData& buyable, const OptionPanel::Info& panelInfo,
                             const std::string& trigged);

private:
    void OnCloseClicked();
    static void SchedulleOffer(const StoreItemPackData& buyable, OptionPanel& panel, const OptionPanel::Info& panelInfo,
                               const std::string& trigged, int position);

    Ref<Label> _titleText;
    Ref<OptionPanel> _leftPanel;
    Ref<OptionPanel> _centerPanel;
    Ref<OptionPanel> _rightPanel;

public:
    /// The close button was pressed; not raised by the back key. Every dismissal drops its handlers.
    Signal<> CloseButtonClicked;
};

}  // namespace karvex::store
