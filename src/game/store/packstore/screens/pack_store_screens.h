#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "game/menus/screens/menu_screen_view_controller.h"
#include "game/offers/special/special_offer_pack_binder.h"
#include "game/store/packstore/screens/pack_store_screen.h"

namespace karvex::ui {
class WindowView;
}

namespace karvex::economy {
class LootBoxStoreController;
}

namespace karvex::offers {
class DezivesVaultRewardToDeliver;
}

namespace karvex::store {

class CardReusePool;
class Panel;
class PanelView;
class PanelViewController;
class PackStoreView;
class PackStoreWithTabsView;

/// Opens the pack store, on a category's panels when one is given. Does nothing when the game has no pack store.
void PresentPackStore(ui::ScreenViewPresenter& presenter, std::optional<Category> category);

/// Chooses the form of the pack store's screen from the configuration, each time the screen is made.
namespace PackStoreScreenViewControllerFactory {
std::shared_ptr<ui::ScreenViewController> CreatePackStoreScreenViewController(
    const ui::ScreenViewControllerInput& input);
}  // namespace PackStoreScreenViewControllerFactory

/// The tabbed pack store: rebuilt whole after each purchase, on the same tab.
class PackStoreWithTabsViewController final : public menus::MenuScreenViewController,
                                              public IPackStoreScreenViewController {
public:
    explicit PackStoreWithTabsViewController(const ui::ScreenViewControllerInput& input);
    ~PackStoreWithTabsViewController() override;

    void OnPresent() override;
    void OnDismiss() override;
    void SetTab(Category initialTab) { SelectSubCategory(initialTab); }
    void SelectSubCategory(Category category) override;
    bool HasChooseCurrencyScreenBefore() const override { return false; }

    void RefreshStore();
    bool IsInitialized() const { return _isInitialized; }
    /// How many cards the last rebuild took back unchanged.
    int ReusedCards() const { return _reusedCards; }

private:
    // Each rebuilds the store, at the next frame: they come inside the callbacks of a purchase or a fetch.
    void OnBoughtSpecialOffer(const offers::SpecialOfferBuyer::BoughtSpecialOfferInfo& info);
    void OnBrokePiggyBank(int amount);
    void OnBrokeDezivesVault(const offers::DezivesVaultRewardToDeliver& reward);
    void OnDezivesVaultBecameFull();
    void OnChangedSubscription();
    void OnLoginRewardsFetched();
    void OnStoreViewShown(ui::WindowView& view);
    void Init(bool updateTabScroll, CardReusePool* reusableCards = nullptr);
    void SetupPanel(const std::shared_ptr<Panel>& panel, CardReusePool* reusableCards);
    void Tick();
    /// Loot boxes became available: their purchases are shown from now on, and their panels built.
    void InitLootBoxStoreController();

    Ref<PackStoreWithTabsView> _storeView;
    std::unique_ptr<economy::LootBoxStoreController> _lootBoxStoreController;
    std::vector<std::shared_ptr<PanelViewController>> _panelControllers;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
    bool _isInitialized = false;
    bool _refreshRequested = false;
    int _reusedCards = 0;
};

/// The single-scroll pack store: the fixed offer spot, then every panel in one row.
class PackStoreScreenViewController final : public menus::MenuScreenViewController,
                                            public IPackStoreScreenViewController {
public:
    explicit PackStoreScreenViewController(const ui::ScreenViewControllerInput& input);
    ~PackStoreScreenViewController() override;

    void OnPresent() override;
    void OnDismiss() override;
    void SelectSubCategory(Category category) override;
    bool HasChooseCurrencyScreenBefore() const override { return false; }
    void RefreshStore();

private:
    // Each rebuilds the store, at the next frame: they come inside the callbacks of a purchase or a fetch.
    void OnBoughtSpecialOffer(const offers::SpecialOfferBuyer::BoughtSpecialOfferInfo& info);
    void OnBrokePiggyBank(int amount);
    void OnBrokeDezivesVault(const offers::DezivesVaultRewardToDeliver& reward);
    void OnDezivesVaultBecameFull();
    void OnChangedSubscription();
    void OnStoreViewShown(ui::WindowView& view);
    void Init();
    /// A panel of the list, under the panels' area.
    void SetupPanel(const std::shared_ptr<Panel>& panel);
    /// The fixed offer spot's panel, under the special offers' area; its offer's end rebuilds the store too.
    void SetupFixedOfferPanel(const std::shared_ptr<Panel>& panel);
    void InitPanelController(PanelView& view, const std::shared_ptr<Panel>& panel, bool fixedOffer);
    void Tick();

    void InitLootBoxStoreController();

    Ref<PackStoreView> _storeView;
    std::unique_ptr<economy::LootBoxStoreController> _lootBoxStoreController;
    std::vector<std::shared_ptr<PanelViewController>> _panelControllers;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
    bool _presented = false;
    bool _refreshRequested = false;
};

}  // namespace karvex::store
