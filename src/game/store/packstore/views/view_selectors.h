#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/ref.h"
#include "engine/content/asset.h"
#include "engine/math/color.h"
#include "engine/widgets/sprite.h"
#include "game/store/packstore/pack_store_types.h"

namespace karvex::store {

class CardView;
class PackStoreTabView;
class PanelView;

/// Which card template shows a card of each type and size. Each look-up takes the first entry of its key and answers
/// its template; none means no template, and the card is left out.
class CardViewSelector final : public Asset {
public:
    static constexpr std::string_view Path = "store/packstore/CardViewSelector";

    struct ListElem {
        CardType type = CardType::HardCurrency;
        Ref<CardView> smallCard;
        Ref<CardView> largeCard;

        void Describe(Fields& fields);
    };

    void Describe(Fields& fields) override;
    /// Only the first entry of the type counts, even when it has no template of that size.
    Ref<CardView> Select(CardType type, CardSize size) const;

    std::vector<ListElem> cardViews;
};

/// Which template shows a panel of each type.
class PanelViewSelector final : public Asset {
public:
    struct ListElem {
        PanelType type = PanelType::Regular;
        Ref<PanelView> view;

        void Describe(Fields& fields);
    };

    void Describe(Fields& fields) override;
    Ref<PanelView> Select(PanelType type) const;

    std::vector<ListElem> panelViews;
};

/// Which tab template the tabbed store shows for each category.
class TabsViewSelector final : public Asset {
public:
    struct Item {
        Category category = Category::Packages;
        Ref<PackStoreTabView> view;

        void Describe(Fields& fields);
    };

    void Describe(Fields& fields) override;
    Ref<PackStoreTabView> Select(Category category) const;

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
