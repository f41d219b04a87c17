#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "framework/ui/popups/popup_view.h"

namespace karvex {
class Label;
}

namespace karvex::store {

class StoreItemPackData;
struct IapReward;

/// Names what was bought. `dismissed` runs once, when it has closed; `title` is a text key, the rest are texts.
/// The collect-rewards popup is the popup factory's own player, found when the thanks go through it: it is made
/// outside this popup's template, which can refer only to what is inside it.
class BuyThanks : public ui::PopupView {
public:
    using PopupView::Show;

    void Describe(Fields& fields) override;

    void Show(const std::string& content, const std::string& note, std::function<void()> dismissed = {},
              const std::optional<std::string>& title = {});
    /// The collect-rewards popup presents the pack's currencies and weapons instead, if a pack is given.
    void ShowNew(const std::string& content, const std::string& note, std::function<void()> dismissed,
                 const std::optional<std::string>& title, const StoreItemPackData* data);

protected:
    void OnDisable() override;

private:
    void ShowReward(const std::string& content, const std::string& note, std::function<void()> dismissed,
                    const std::optional<std::string>& title, const IapReward& reward);
    void KeepUntilDismissed(std::function<void()> dismissed);
    void CollectRewardsFinished();

    Ref<Label> _popupTitleLabel;
    Ref<Label> _itemTitleLabel;
    Ref<Label> _itemNoteLabel;
    std::string _defaultTitleKey = "BuyThanksTitle";
    std::function<void()> _dismissed;
    bool _isPresentingRewards = false;
};

/// Says where soft currency comes from, with a way to the shop.
class SoftCurrencyExplanationPopUp : public ui::PopupView {
public:
    static constexpr std::string_view TemplateName = "CoinsExplanationPopup";

    Signal<> ShopClick;

    void Describe(Fields& fields) override;
    void OnShopClick();
    /// The way to the shop is offered only where there is a shop to open.
    void SetShopShown(bool shown);

private:
    /// The row that holds the shop button.
    Ref<SceneObject> _shopRow;
};

}  // namespace karvex::store
