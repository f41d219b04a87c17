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

    /// The amount is given as it is stored. `contentKey` is taken and not read: the message follows from the item and
    /// the amount.
    void Show(const core::LongItemData& itemData, const std::string& titleKey, const std::string& contentKey,
              std::int64_t amount);
    /// The popup's own button.
    void OnClose();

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
    /// Hidden for a currency; another gift keeps what was last shown.
    Ref<Label> _powerupDescription;
    Ref<Label> _count;
};

}  // namespace karvex::menus
