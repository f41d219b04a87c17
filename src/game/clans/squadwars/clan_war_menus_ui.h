#pragma once

#include <memory>
#include <vector>

#include "base/ref.h"
#include "base/signal.h"
#include "base/tracked.h"
#include "engine/scene/component.h"
#include "game/clans/squadwars/clan_war_bar.h"

namespace karvex::menus {
class Hub;
}

namespace karvex::ui {
class ScreenViewPresenter;
}

namespace karvex::liveevents {
struct ViewDeepLink;
}

namespace karvex::app {
class IDataFetcherWithError;
}

namespace karvex::clans {

class ClanWarClient;

/// The bar, for as long as it exists.
class ClanWarInfoBarHandle {
public:
    explicit ClanWarInfoBarHandle(IClanWarInfoBarUI& bar) : _bar(&bar), _life(&bar.Lifetime()) {}
    /// Null once the bar is gone.
    IClanWarInfoBarUI* Get() const { return _life.IsAlive() ? _bar : nullptr; }

private:
    IClanWarInfoBarUI* _bar;
    Lifeline _life;
};

/// A piece of wiring that is started and finished with the others of its setup.
class IStartable {
public:
    virtual ~IStartable() = default;
    virtual void Start() = 0;
    virtual void Finish() = 0;
};

/// Starts its pieces in the order they were added, each once, and finishes them in the same order.
class StartablesSetup {
public:
    /// A piece already in the list is not added again.
    void AddStartable(std::shared_ptr<IStartable> startable);
    void Start();
    void Finish();
    int Count() const { return static_cast<int>(_startables.size()); }

private:
    std::vector<std::shared_ptr<IStartable>> _startables;
};

/// Raises `Clicked` for each tap on the bar while started.
class ClanWarInfoBarUiClickedNotifier final : public IStartable, public Tracked {
public:
    explicit ClanWarInfoBarUiClickedNotifier(IClanWarInfoBarUI& bar) : _bar(bar) {}

    Signal<> Clicked;

    void Start() override;
    void Finish() override;
    void NotifyClicked() { Clicked(); }

private:
    ClanWarInfoBarHandle _bar;
    ClanWarClickAction _action;
};

class IClanWarInfoShower {
public:
    virtual ~IClanWarInfoShower() = default;
    virtual void Show(const std::shared_ptr<ISquadWarsLiveEventData>& info) = 0;
    virtual void Hide() = 0;
};

/// Shows the squad war on the bar: sets the bar up for each new view model, and shows it only when there is a war.
class MenusUiClanWarInfoShowerOnBar final : public IClanWarInfoShower, public IStartable {
public:
    explicit MenusUiClanWarInfoShowerOnBar(IClanWarInfoBarUI& bar) : _bar(bar) {}

    void Start() override {}
    void Finish() override {}
    void Show(const std::shared_ptr<ISquadWarsLiveEventData>& info) override;
    /// Takes the bar down: it lies beside the hub's window rather than in it, so it leaves with the hub.
    void Hide() override;

private:
    ClanWarInfoBarHandle _bar;
    std::shared_ptr<ISquadWarsLiveEventData> _shown;
};

class IClanWarInfoCanShowNotifier {
public:
    virtual ~IClanWarInfoCanShowNotifier() = default;
    virtual Signal<>& Show() = 0;
    virtual Signal<>& Hide() = 0;
};

/// Raises `Show` when the hub's window has been shown and `Hide` when it has been dismissed.
class MenusUiClanWarInfoCanShowBarNotifier final : public IClanWarInfoCanShowNotifier,
                                                   public IStartable,
                                                   public Tracked {
public:
    explicit MenusUiClanWarInfoCanShowBarNotifier(Ref<menus::Hub> hub) : _hub(std::move(hub)) {}

    Signal<>& Show() override { return _show; }
    Signal<>& Hide() override { return _hide; }
    void Start() override;
    void Finish() override;
    /// Raises `Show` when the hub is up already.
    void NotifyIfShowing();

private:
    Signal<> _show;
    Signal<> _hide;
    /// The window factory's hub window, which may be gone by the time the wiring starts (it waits for the live
    /// events) or finishes; the notifier then follows nothing.
    Ref<menus::Hub> _hub;
};

/// While the hub is up, asks the client for the squad war and hands it to the shower.
class FlowShowClanWarInfo final : public IStartable, public Tracked {
public:
    FlowShowClanWarInfo(std::shared_ptr<ClanWarClient> client, IClanWarInfoShower& shower,
                        IClanWarInfoCanShowNotifier& canShowNotifier);

    void Start() override;
    void Finish() override;
    void Show();
    void Show(const std::shared_ptr<ISquadWarsLiveEventData>& info);
    void Hide();
    void Update() { Show(); }
    bool CanShow() const { return _canShow; }

private:
    void OnNotifierCallShow();
    void OnNotifierCallHide();

    std::shared_ptr<ClanWarClient> _client;
    IClanWarInfoShower& _shower;
    IClanWarInfoCanShowNotifier& _canShowNotifier;
    bool _canShow = false;
};

class ICanChangeScreenNotifier {
public:
    virtual ~ICanChangeScreenNotifier() = default;
    virtual Signal<>& Change() = 0;
};

/// Turns each tap on the bar into a `Change`.
class CanChangeToSquadWarsLiveEventScreenNotifier final : public ICanChangeScreenNotifier,
                                                          public IStartable,
                                                          public Tracked {
public:
    CanChangeToSquadWarsLiveEventScreenNotifier(std::shared_ptr<ClanWarClient> client,
                                                ClanWarInfoBarUiClickedNotifier& clickedNotifier)
        : _client(std::move(client)), _clickedNotifier(clickedNotifier) {}

    Signal<>& Change() override { return _change; }
    void Start() override;
    void Finish() override;
    void CheckCanChange() { NotifyChange(); }
    void NotifyChange() { _change(); }

private:
    Signal<> _change;
    std::shared_ptr<ClanWarClient> _client;
    ClanWarInfoBarUiClickedNotifier& _clickedNotifier;
};

class IScreenChanger {
public:
    virtual ~IScreenChanger() = default;
    virtual void Change() = 0;
};

/// Asks the client for the squad war afresh and opens the screen that the war's link names.
class ToSquadWarsLiveEventScreenChanger final : public IScreenChanger, public IStartable, public Tracked {
public:
    ToSquadWarsLiveEventScreenChanger(Ref<ui::ScreenViewPresenter> menusUiControl,
                                      std::shared_ptr<ClanWarClient> client)
        : _menusUiControl(std::move(menusUiControl)), _client(std::move(client)) {}

    void Start() override {}
    void Finish() override {}
    void Change() override;
    void PresentDeepLink(const liveevents::ViewDeepLink& deepLink);

private:
    Ref<ui::ScreenViewPresenter> _menusUiControl;
    std::shared_ptr<ClanWarClient> _client;
};

/// Calls the screen changer for each `Change`.
class FlowChangeScreen final : public IStartable, public Tracked {
public:
    FlowChangeScreen(IScreenChanger& screenChanger, ICanChangeScreenNotifier& notifier)
        : _screenChanger(screenChanger), _notifier(notifier) {}

    void Start() override;
    void Finish() override;

private:
    void OnChangeScreen() { _screenChanger.Change(); }

    IScreenChanger& _screenChanger;
    ICanChangeScreenNotifier& _notifier;
};

/// The menus' squad-war wiring: the bar while the hub is up, and the war's screen when the bar is tapped.
class ClanWarMenusUi {
public:
    ClanWarMenusUi(IClanWarInfoBarUI& clanWarInfoBarUi, Ref<menus::Hub> hub,
                   Ref<ui::ScreenViewPresenter> menusUiControl);
    ~ClanWarMenusUi();
    ClanWarMenusUi(const ClanWarMenusUi&) = delete;
    ClanWarMenusUi& operator=(const ClanWarMenusUi&) = delete;

    void Start();
    void Finish();
    bool IsRunning() const { return _running; }
    const StartablesSetup& Setup() const { return _setup; }

private:
    std::shared_ptr<ClanWarClient> _client;
    StartablesSetup _setup;
    std::shared_ptr<ClanWarInfoBarUiClickedNotifier> _clickedNotifier;
    std::shared_ptr<MenusUiClanWarInfoShowerOnBar> _shower;
    std::shared_ptr<MenusUiClanWarInfoCanShowBarNotifier> _canShowNotifier;
    std::shared_ptr<FlowShowClanWarInfo> _showFlow;
    std::shared_ptr<CanChangeToSquadWarsLiveEventScreenNotifier> _canChangeNotifier;
    std::shared_ptr<ToSquadWarsLiveEventScreenChanger> _screenChanger;
    std::shared_ptr<FlowChangeScreen> _changeFlow;
    bool _running = false;
};

/// The menus scene's holder of the wiring: builds and starts it once the live events have been fetched, and finishes
/// it when the scene goes. The scene is built in code, so the holder is made when the menus load and finds the hub,
/// the menu shell and the window factory itself instead of having them set on its object.
class ClanWarMenusUiView : public Component {
public:
    /// The menus scene's one holder, made when there is none.
    static void Ensure();

protected:
    /// Builds at once when the live events have been fetched, else when they are.
    void OnStart() override;
    void OnDestroy() override;

private:
    void Build();

    Ref<menus::Hub> _hub;
    Ref<ui::ScreenViewPresenter> _menusUiControl;
    /// The live events' fetcher watched until the wiring is built; a service of the application, so it is only
    /// reached while the application is there.
    app::IDataFetcherWithError* _liveEventsDataFetcher = nullptr;
    /// Built once the live events are fetched and the bar's window is found; menus closed before that have none.
    std::unique_ptr<ClanWarMenusUi> _clanWarMenusUi;
};

}  // namespace karvex::clans
