#pragma once

#include <memory>
#include <optional>

#include "base/tracked.h"
#include "game/store/packstore/daily_deals.h"
#include "game/store/packstore/pack_store_types.h"

namespace karvex::store {

class CardFactory;
class CurrenciesPanelProvider;
class DailyDealsPanelProvider;
class FixedOfferCardProvider;
class FixedOfferPanelProvider;
class LootBoxPanelProvider;
class MultipleSpecialOffersCardProvider;
class MultipleSpecialOffersPanelProvider;
class PackStorePanelProvider;
class PacksPanelProvider;
class PanelFactory;
class SpecialBulletsProvider;
class SpecialPanelProvider;

/// Assembles the pack store: its offer spot, daily deals, factories and one panel provider for each area. The module
/// itself lives as long as the application; each load of the menus builds its parts anew.
class PackStoreModule : public Tracked {
public:
    /// The store's two forms: one scroll under a fixed offer spot, or a section per category behind vertical tabs.
    KARVEX_ENUM(Mode, Normal = 0, WithTabs = 1);

    explicit PackStoreModule(DailyDealsRepository& repository);
    ~PackStoreModule() override;

    void Init(DailyDealsRepository& repository);
    /// Every area's panels, in the store's order for the current mode.
    PackStorePanelProvider& PanelsProvider();
    store::DailyDeals& DailyDeals() { return *_dailyDeals; }
    /// Read from the configuration at each call.
    static Mode StoreMode();

private:
    /// The one that each load of the menus builds the parts on again.
    DailyDealsRepository* _repository;
    std::shared_ptr<PanelFactory> _panelFactory;
    std::shared_ptr<DailyDealsPanelProvider> _dailyDealsPanelProvider;
    std::shared_ptr<PacksPanelProvider> _packsPanelProvider;
    std::shared_ptr<SpecialPanelProvider> _limitedOfferPanelProvider;
    std::shared_ptr<CurrenciesPanelProvider> _currenciesPanelProvider;
    std::shared_ptr<FixedOfferPanelProvider> _specialAttentionOfferFixedOfferPanelProvider;
    std::shared_ptr<FixedOfferCardProvider> _fixedOfferCardProvider;
    std::shared_ptr<MultipleSpecialOffersPanelProvider> _multipleSpecialOffersPanelProvider;
    std::shared_ptr<MultipleSpecialOffersCardProvider> _multipleSpecialOffersCardProvider;
    std::shared_ptr<LootBoxPanelProvider> _lootBoxPanelProvider;
    std::optional<store::DailyDeals> _dailyDeals;
    std::shared_ptr<SpecialBulletsProvider> _specialBulletsProvider;
    std::unique_ptr<PackStorePanelProvider> _packStorePanelProvider;
};

}  // namespace karvex::store
