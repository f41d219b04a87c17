#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/date_time.h"
#include "base/ref.h"
#include "base/signal.h"
#include "game/offers/special/special_offer_pack_binder.h"
#include "game/store/packstore/helpers.h"
#include "game/store/packstore/pack_store_types.h"

namespace karvex::ui {
class PopupFactory;
class WindowFactory;
}  // namespace karvex::ui

namespace karvex {
class SceneObject;
}  // namespace karvex

namespace karvex::store {

class Card;
class CardView;
class CardViewController;
struct CardInfo;
class Panel;
class PanelView;
class TimedElementView;
struct PanelInfo;

/// The cards of a store being rebuilt, kept aside with their controllers so that the rebuild can take back those
/// whose data has not changed instead of making them again. What is not taken back is destroyed with the pool.
class CardReusePool {
public:
    CardReusePool();
    ~CardReusePool();
    CardReusePool(const CardReusePool&) = delete;
    CardReusePool& operator=(const CardReusePool&) = delete;

    /// Keeps the card, moved out of its panel so that the panel can go.
    void Add(std::string key, const Ref<CardView>& view, std::shared_ptr<CardViewController> controller);
    /// A kept card made from the same data, or none.
    std::optional<std::pair<Ref<CardView>, std::shared_ptr<CardViewController>>> Take(const std::string& key);
    int Taken() const { return _taken; }
    std::size_t Left() const { return _entries.size(); }

private:
    struct Entry {
        std::string key;
        Ref<CardView> view;
        std::shared_ptr<CardViewController> controller;
    };
    std::vector<Entry> _entries;
    Ref<SceneObject> _holder;
    int _taken = 0;
};

/// What a store screen hands every panel controller.
struct PanelInjectedElems {
    ui::PopupFactory* PopupFactory = nullptr;
    ui::WindowFactory* WindowFactory = nullptr;
    std::function<void()> OnItemBought;
    std::function<void()> OnItemExpired;
    /// While the store is rebuilt: the last build's cards, which the panel takes back where their data is unchanged.
    CardReusePool* ReusableCards = nullptr;
};

/// Turns a panel model into a panel on screen: it lets the model make its cards, gives each a view and a
/// controller, and rebuilds them when the model says so.
class PanelViewController : public std::enable_shared_from_this<PanelViewController> {
public:
    /// Makes the controller of each panel type; every type has one.
    class Creator {
    public:
        Creator();
        std::shared_ptr<PanelViewController> Create(const PanelInfo& info) const;

    private:
        std::map<PanelType, std::function<std::shared_ptr<PanelViewController>()>> _panelDictionary;
    };

    virtual ~PanelViewController() = default;

    /// The only entry a screen calls.
    virtual void Init(PanelView& view, std::shared_ptr<Panel> panel, const PanelInjectedElems& dependencies);
    /// Before a rebuild: hands the panel's cards to the pool, which keeps them past the panel's view.
    void ReleaseCards(CardReusePool& pool);
    /// What a card is made from, as far as its view shows it: two cards of one key look and act alike. Empty for a
    /// card that is never taken back, because it shows more than its own data.
    static std::string ReuseKeyOf(const Card& card, const std::string& templateName);
    /// What a currency pack's impression names it by its store category; only the five currency categories sell one.
    static std::string GetCurrencyPackOfferName(Category infoCategory);

protected:
    virtual void ConnectViewWithBll(PanelView&, const std::shared_ptr<Panel>&) {}
    /// The panel's model makes its cards.
    void ActivateBll(const std::shared_ptr<Panel>& panel, const PanelInjectedElems& dependencies);
    /// The panel's view takes its title, colours and layout.
    void ActivateView(PanelView& view, const std::shared_ptr<Panel>& panel);
    virtual void InstantiateElems(PanelView& view, const std::shared_ptr<Panel>& panel,
                                  const PanelInjectedElems& dependencies);
    virtual void CreateCardObjects(PanelView& view, const std::shared_ptr<Panel>& panel,
                                   const PanelInjectedElems& dependencies);

public:
    /// The screen calls it each frame: timers count down, and a shown offer that has ended is reported. Virtual after
    /// the building steps, which keep their order.
    virtual void Tick(DateTime now);

protected:
    /// Without `withImpressions` the cards' first sightings are not reported.
    void BuildCards(PanelView& view, const std::shared_ptr<Panel>& panel, const PanelInjectedElems& dependencies,
                    bool withImpressions = true);
    /// The panel's card views go, and the cards' lists with them.
    virtual void DestroyAllCards(PanelView& view);
    /// The card's first sighting is reported, for the cards sold for real money.
    static void ScheduleStoreImpression(CardView& cardView, const CardInfo& info);

    std::vector<std::shared_ptr<CardViewController>> _cardControllers;
    /// The reuse key and view of each card built, in the order of `_cardControllers`.
    std::vector<std::pair<std::string, Ref<CardView>>> _builtCards;
    /// The panel's view and model, kept by every kind of panel rather than by the fixed offer spot alone: each frame's
    /// `Tick` looks for an ended offer among the model's cards, and a rebuild hands the view's cards on. The controller
    /// keeps its panel's model for as long as it shows it.
    Ref<PanelView> _panelView;
    std::function<void()> _onItemExpired;
    std::shared_ptr<Panel> _panelBll;
    bool _expiryReported = false;
};

/// A panel with a title bar, and a countdown when it has an end.
class TitledPanelViewController : public PanelViewController {
public:
    std::function<void()> OnTimeExpired;

protected:
    void InstantiateElems(PanelView& view, const std::shared_ptr<Panel>& panel,
                          const PanelInjectedElems& dependencies) override;
    virtual DateTime GetExpirationDate(const std::shared_ptr<Panel>& panel) const;

    std::optional<TimedElementViewController> _timer;
};

/// The daily deals, whose cards come when the server has answered, and come again when the day turns.
class DailyDealsPanelViewController : public TitledPanelViewController {
public:
    void Init(PanelView& view, std::shared_ptr<Panel> panel, const PanelInjectedElems& dependencies) override;

protected:
    void ConnectViewWithBll(PanelView& view, const std::shared_ptr<Panel>& panel) override;
    void CreateCardObjects(PanelView&, const std::shared_ptr<Panel>&, const PanelInjectedElems&) override {}
    DateTime GetExpirationDate(const std::shared_ptr<Panel>& panel) const override;

private:
    void OnCardsUpdated(PanelView& view, const std::shared_ptr<Panel>& panel);
    /// The countdown aims at the deals' new end, armed again.
    void SetTimer(const std::shared_ptr<Panel>& panel);
    /// The day is over: the deals are asked for again, and come back through `OnCardsUpdated`.
    static void UpdateCards(const std::shared_ptr<Panel>& panel);
    /// The model's cards made again from its card infos, and their views.
    void CreateCards(PanelView& view, const std::shared_ptr<Panel>& panel);
    void SendAnalytics(const std::shared_ptr<Panel>& panel);

    PanelInjectedElems _panelDependencies;
};

/// The single-scroll store's spot for the offer of the moment.
class FixedOffersPanelViewController : public PanelViewController {
public:
    ~FixedOffersPanelViewController() override;

    void Init(PanelView& view, std::shared_ptr<Panel> panel, const PanelInjectedElems& dependencies) override;
    void Tick(DateTime now) override;

protected:
    void CreateCardObjects(PanelView& view, const std::shared_ptr<Panel>& panel,
                           const PanelInjectedElems& dependencies) override;

private:
    /// The spot's card made again from the model's card infos, without choosing the offer again.
    void UpdateCards(PanelView& view, const std::shared_ptr<Panel>& panel);
    void SendAnalytics(const std::shared_ptr<Panel>& panel);
    /// Every child of the grid goes, and the cards' lists with them.
    void DestroyAllCards(PanelView& view) override;
    /// A special offer bought anywhere makes the spot's card again, once.
    void SubscribeToSpecialOfferChanged();
    void OnSpecialOfferChanged(const offers::SpecialOfferBuyer::BoughtSpecialOfferInfo& info);
    void UnsubscribeFromSpecialOfferChanged();

    PanelInjectedElems _panelDependencies;
    /// Set by the card's end or a purchase, which both come from inside the card's own steps; the next frame's `Tick`
    /// makes the card again.
    bool _updateRequested = false;
    std::optional<Subscription> _offerBought;
};

}  // namespace karvex::store
