#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "game/menus/screens/menu_screen_view_controller.h"
#include "game/offers/special/special_offer_pack_binder.h"
#include "game/store/packstore/screens/pack_store_screen.h"

namespace karvex::ui {
class PopupFactory;
class WindowFactory;
class WindowView;
}  // namespace karvex::ui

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

/// What both forms of the pack store's screen share: the panels' controllers, the loot boxes' controller, and the
/// events of purchases and fetches after which the store is rebuilt, at the next frame. The two forms present, follow
/// and rebuild the store by the same steps, told once here rather than twice. Like every menu screen it is a screen
/// controller of the menus, which adds their mini cards to the screen's windows.
class PackStoreScreenBase : public menus::MenuScreenViewController, public IPackStoreScreenViewController {
public:
    ~PackStoreScreenBase() override;

    bool HasChooseCurrencyScreenBefore() const override { return false; }
    virtual void RefreshStore() = 0;

    /// A card bought, and an offer ended or no longer available: each rebuilds the store.
    void OnItemBought();
    void OnItemExpired();

protected:
    using MenuScreenViewController::MenuScreenViewController;

    /// Whether a panel gets a view: one with a title or cards, and the daily deals, which fetch their own.
    static bool HasSomethingToShow(const Panel& panel);
    /// Starts the store's interaction and follows its window's showing, the events that rebuild the store and the loot
    /// box service; the store is ticked at each `eachFrame` of its window.
    /// `followMore` subscribes what a form of the store follows besides, before the loot box service.
    void FollowTheStore(ui::WindowView& storeView, std::function<void()>& eachFrame,
                        const std::function<void()>& followMore = {});
    /// Takes the screen off its window's showing, and stops its ticks. The window is none when the scene has already
    /// destroyed it.
    void StopFollowingTheWindow(ui::WindowView* storeView, std::function<void()>* eachFrame);
    /// Takes the screen off the other events and the loot boxes' controller off the loot box service; drops the panels.
    void StopFollowingTheEvents();
    /// Loot boxes became available: the controller that shows their purchases is made, or the one kept from an earlier
    /// visit follows the loot box service again.
    void FollowLootBoxes();
    /// What a panel is handed for one of those handlers: it reaches the screen for as long as the screen lives.
    std::function<void()> PanelHandler(void (PackStoreScreenBase::*handler)());
    /// Loot boxes became available: their purchases are shown from now on, and their panels built.
    virtual void InitLootBoxStoreController() = 0;
    virtual void OnStoreViewShown(ui::WindowView& view) = 0;

    // Each rebuilds the store, at the next frame rather than at once: they come inside the callbacks of a purchase or a
    // fetch, run by the very card, panel or popup that a rebuild destroys.
    void OnBoughtSpecialOffer(const offers::SpecialOfferBuyer::BoughtSpecialOfferInfo& info);
    void OnBrokePiggyBank(int amount);
    void OnBrokeDezivesVault(const offers::DezivesVaultRewardToDeliver& reward);
    void OnDezivesVaultBecameFull();
    void OnChangedSubscription();

    /// The panels' controllers of the last build. The screen owns them: nothing else holds them while their cards show
    /// (the events they follow keep no hold on them), and each frame's tick reaches them from here.
    std::vector<std::shared_ptr<PanelViewController>> _panelControllers;
    bool _refreshRequested = false;

private:
    void Tick();

    /// Made when loot boxes become available; none before.
    std::unique_ptr<economy::LootBoxStoreController> _lootBoxStoreController;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

/// The tabbed pack store: rebuilt whole after each purchase, on the same tab.
class PackStoreWithTabsViewController final : public PackStoreScreenBase {
public:
    explicit PackStoreWithTabsViewController(const ui::ScreenViewControllerInput& input);

    void OnPresent() override;
    void OnDismiss() override;
    void SetTab(Category initialTab) { SelectSubCategory(initialTab); }
    void SelectSubCategory(Category category) override;

    void RefreshStore() override;
    bool IsInitialized() const { return _isInitialized; }
    /// How many cards the last rebuild took back unchanged.
    int ReusedCards() const { return _reusedCards; }

private:
    void OnLoginRewardsFetched();
    void OnStoreViewShown(ui::WindowView& view) override;
    void Init(bool updateTabScroll, CardReusePool* reusableCards = nullptr);
    void SetupPanel(const std::shared_ptr<Panel>& panel, CardReusePool* reusableCards);
    void InitLootBoxStoreController() override;

    Ref<PackStoreWithTabsView> _storeView;
    /// The popups and windows of the screen's input, handed to every panel.
    Ref<ui::PopupFactory> _popupFactory;
    Ref<ui::WindowFactory> _windowFactory;
    /// From the first build after the window was shown until dismissal. It also stands for the window's showing when
    /// presenting, for the reason told at the single-scroll store's `_presented`.
    bool _isInitialized = false;
    int _reusedCards = 0;
};

/// The single-scroll pack store: the fixed offer spot, then every panel in one row.
class PackStoreScreenViewController final : public PackStoreScreenBase {
public:
    explicit PackStoreScreenViewController(const ui::ScreenViewControllerInput& input);

    void OnPresent() override;
    void OnDismiss() override;
    void SelectSubCategory(Category category) override;
    void RefreshStore() override;

private:
    void OnStoreViewShown(ui::WindowView& view) override;
    void Init();
    /// A panel of the list, under the panels' area.
    void SetupPanel(const std::shared_ptr<Panel>& panel);
    /// The fixed offer spot's panel, under the special offers' area; its offer's end rebuilds the store too.
    void SetupFixedOfferPanel(const std::shared_ptr<Panel>& panel);
    void InitPanelController(PanelView& view, const std::shared_ptr<Panel>& panel, bool fixedOffer);
    void InitLootBoxStoreController() override;

    Ref<PackStoreView> _storeView;
    /// The popups of the screen's input, handed to every panel.
    Ref<ui::PopupFactory> _popupFactory;
    /// Whether the window has been shown and the store built since the screen was presented: what tells a store
    /// already showing, so that presenting it again neither resets it nor marks the offers seen. The window itself
    /// cannot tell: it counts as showing from the moment the base step of presenting has shown it, before this screen's
    /// own step asks, so it is asked before that step only to learn that the store must be taken over at once.
    bool _presented = false;
};

}  // namespace karvex::store
