#pragma once

#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "base/date_time.h"
#include "base/ref.h"
#include "game/store/packstore/helpers.h"
#include "game/store/packstore/pack_store_types.h"

namespace karvex::ui {
class PopupFactory;
class WindowFactory;
}  // namespace karvex::ui

namespace karvex::store {

class CardView;
class CardViewController;
struct CardInfo;
class Panel;
class PanelView;
class TimedElementView;
struct PanelInfo;

/// What a store screen hands every panel controller.
struct PanelInjectedElems {
    ui::PopupFactory* PopupFactory = nullptr;
    ui::WindowFactory* WindowFactory = nullptr;
    std::function<void()> OnItemBought;
    std::function<void()> OnItemExpired;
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
    /// The screen calls it each frame: timers count down, and a shown offer that has ended is reported.
    virtual void Tick(DateTime now);

protected:
    virtual void ConnectViewWithBll(PanelView&, const std::shared_ptr<Panel>&) {}
    virtual void InstantiateElems(PanelView& view, const std::shared_ptr<Panel>& panel,
                                  const PanelInjectedElems& dependencies);
    virtual void CreateCardObjects(PanelView& view, const std::shared_ptr<Panel>& panel,
                                   const PanelInjectedElems& dependencies);
    void BuildCards(PanelView& view, const std::shared_ptr<Panel>& panel, const PanelInjectedElems& dependencies);
    void DestroyAllCards(PanelView& view);
    /// The card's first sighting is reported, for the cards sold for real money.
    static void ScheduleStoreImpression(CardView& cardView, const CardInfo& info);

    std::vector<std::shared_ptr<CardViewController>> _cardControllers;
    std::function<void()> _onItemExpired;
    /// The controller keeps its panel's model for as long as it shows it.
    std::shared_ptr<Panel> _model;
    bool _expiryReported = false;
};

/// A panel with a title bar, and a countdown when it has an end.
class TitledPanelViewController : public PanelViewController {
public:
    std::function<void()> OnTimeExpired;
    void Tick(DateTime now) override;

protected:
    void InstantiateElems(PanelView& view, const std::shared_ptr<Panel>& panel,
                          const PanelInjectedElems& dependencies) override;
    virtual DateTime GetExpirationDate(const std::shared_ptr<Panel>& panel) const;

    std::optional<TimedElement> _timer;
    Ref<TimedElementView> _timerView;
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
    void OnCardsUpdated();

    PanelInjectedElems _panelDependencies;
    Ref<PanelView> _view;
    std::weak_ptr<Panel> _panel;
};

/// The single-scroll store's spot for the offer of the moment.
class FixedOffersPanelViewController : public PanelViewController {
public:
    void Init(PanelView& view, std::shared_ptr<Panel> panel, const PanelInjectedElems& dependencies) override;
    void Tick(DateTime now) override;

protected:
    void CreateCardObjects(PanelView& view, const std::shared_ptr<Panel>& panel,
                           const PanelInjectedElems& dependencies) override;

private:
    /// The piggy bank's or the vault's time ran out: the spot's card is made again, at the next frame.
    void UpdateCards();

    PanelInjectedElems _panelDependencies;
    Ref<PanelView> _view;
    bool _updateRequested = false;
};

}  // namespace karvex::store
