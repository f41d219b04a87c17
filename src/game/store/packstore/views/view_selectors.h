#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/content/asset.h"
#include "engine/math/color.h"
#include "engine/widgets/sprite.h"
#include "game/store/packstore/pack_store_types.h"

namespace karvex::store {

/// Which card template shows a card of each type and size. Templates are named by their resource, which the panels
/// load and cache, so each selector answers the name. Each look-up takes the first entry of its key; an empty answer
/// means no template, and the card is left out.
class CardViewSelector final : public Asset {
public:
    static constexpr std::string_view Path = "store/packstore/CardViewSelector";

    struct ListElem {
        CardType type = CardType::HardCurrency;
        std::string smallCard;
        std::string largeCard;

        void Describe(Fields& fields);
    };

    void Describe(Fields& fields) override;
    /// Only the first entry of the type counts, even when it has no template of that size.
    std::string Select(CardType type, CardSize size) const;

    std::vector<ListElem> cardViews;
};

/// Which template shows a panel of each type.
class PanelViewSelector final : public Asset {
public:
    struct ListElem {
        PanelType type = PanelType::Regular;
        std::string view;

        void Describe(Fields& fields);
    };

    void Describe(Fields& fields) override;
    std::string Select(PanelType type) const;

    std::vector<ListElem> panelViews;
};

/// Which tab template the tabbed store shows for each category.
class TabsViewSelector final : public Asset {
public:
    struct Item {
        Category category = Category::Packages;
        std::string view;

        void Describe(Fields& fields);
    };

    void Describe(Fields& fields) override;
    std::string Select(Category category) const;

    std::vector<Item> items;
};

/// The colour and icon of a titled panel's top bar.
class PanelColoring final : public Asset {
public:
    struct PanelColoringInfo {
        TopBarColor type = TopBarColor::Gray;
        Color color{0, 0, 0, 0};
        Sprite icon;

        void Describe(Fields& fields);
    };

    void Describe(Fields& fields) override;
    /// The empty entry (clear, no icon) when the colour has none.
    PanelColoringInfo Select(TopBarColor type) const;

    std::vector<PanelColoringInfo> panelColoringInfos;
};

}  // namespace karvex::store
