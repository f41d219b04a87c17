#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "framework/core/items/item_data.h"
#include "framework/ui/popups/popup_view.h"

namespace karvex {
class Label;
}

namespace karvex::menus {

/// Shows what a rewarded video has paid.
class GiftConfirmationPopup : public ui::PopupView {
public:
    using PopupView::Show;

    void Describe(Fields& fields) override;

    /// The message follows from the item and the amount, which is given as it is stored, so no message key is taken.
    /// The gifts are the two currencies, whose thanks hide the power-up line, so the popup carries none.
    void Show(const core::LongItemData& itemData, const std::string& titleKey, std::int64_t amount);

private:
    struct GiftItem {
        void Describe(Fields& fields);

        Ref<SceneObject> Icon;
        Ref<core::LongItemData> Data;
    };

    void ShowCurrency(bool isHard, std::int64_t shownAmount);

    std::vector<GiftItem> _items;
    Ref<Label> _title;
    Ref<Label> _content;
    Ref<Label> _count;
};

}  // namespace karvex::menus
