/*
 * Picks the pack store's card, panel and tab templates and its top bar colouring by scanning lists
 * held in four data assets. Each asset's Describe passes its list to Fields, and each entry's
 * Describe passes that entry's members. The look-ups keep no index, so a changed list takes effect
 * at the next call.
 */
#include "game/store/packstore/views/view_selectors.h"

#include "base/fields.h"
#include "game/store/packstore/views/card_views.h"
#include "game/store/packstore/views/panel_views.h"

namespace karvex::store {

KARVEX_ASSET(CardViewSelector);
KARVEX_ASSET(PanelViewSelector);
KARVEX_ASSET(TabsViewSelector);
KARVEX_ASSET(PanelColoring);

void CardViewSelector::ListElem::Describe(Fields& fields) {
    fields("type", type);
    fields("smallCard", smallCard);
    fields("largeCard", largeCard);
}

void CardViewSelector::Describe(Fields& fields) {
    fields("cardViews", cardViews);
}

Ref<CardView> CardViewSelector::Select(CardType type, CardSize size) const {
    for (const ListElem& entry : cardViews) {
        // Any size other than Large takes the small template, with no fallback between the two.
        if (entry.type == type) return size == CardSize::Large ? entry.largeCard : entry.smallCard;
    }
    return {};
}

void PanelViewSelector::ListElem::Describe(Fields& fields) {
    fields("type", type);
    fields("view", view);
}

void PanelViewSelector::Describe(Fields& fields) {
    fields("panelViews", panelViews);
}

Ref<PanelView> PanelViewSelector::Select(PanelType type) const {
    for (const ListElem& entry : panelViews) {
        if (entry.type == type) return entry.view;
    }
    // A matching entry whose view is unset gives the same empty answer, so callers can't tell the
    // cases apart.
    return {};
}

void TabsViewSelector::Item::Describe(Fields& fields) {
    fields("category", category);
    fields("view", view);
}

void TabsViewSelector::Describe(Fields& fields) {
    fields("items", items);
}

Ref<PackStoreTabView> TabsViewSelector::Select(Category category) const {
    for (const Item& item : items) {
        if (item.category == category) return item.view;
    }
    return {};
}

void PanelColoring::PanelColoringInfo::Describe(Fields& fields) {
    fields("type", type);
    fields("color", color);
    fields("icon", icon);
}

void PanelColoring::Describe(Fields& fields) {
    fields("panelColoringInfos", panelColoringInfos);
}

// Returns a copy, which stays valid if the list later changes.
PanelColoring::PanelColoringInfo PanelColoring::Select(TopBarColor type) const {
    for (const PanelColoringInfo& info : panelColoringInfos) {
        if (info.type == type) return info;
    }
    // The type here is the default Gray, whatever colour was asked for.
    return {};
}

}  // namespace karvex::store
