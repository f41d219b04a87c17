#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "base/signal.h"
#include "base/tracked.h"
#include "engine/routines/routine.h"
#include "framework/remoteconfig/typed_config.h"

namespace karvex::ui {
class PopupView;
}

namespace karvex::home {

/// A popup on the screen, as the queue waits for it.
class IPopup {
public:
    virtual ~IPopup() = default;
    virtual void Show() = 0;
    virtual bool IsShowing() const = 0;
};

/// The usual popup: a popup view, showing while its object is active.
class Popup : public IPopup {
public:
    explicit Popup(Ref<ui::PopupView> popupWindow) : _popupWindow(std::move(popupWindow)) {}
    void Show() override;
    bool IsShowing() const override;

private:
    /// Held weakly while it waits for its turn, during which it may be destroyed: then it neither shows nor counts.
    Ref<ui::PopupView> _popupWindow;
};

/// A feature that knows by itself whether it has something to show when the menus open.
class IOfflineStartupPopup {
public:
    virtual ~IOfflineStartupPopup() = default;
    virtual bool HasPendingPopup(bool isSessionStart) = 0;
    virtual void ShowPendingPopup() = 0;
    virtual bool IsShowingPopup() const = 0;
};

/// A feature that must fetch its data first, and says when it has something to show.
class IOnlineStartupPopup {
public:
    virtual ~IOnlineStartupPopup() = default;

    virtual bool NeedBeConnectedToFetch() const = 0;
    /// Raised with the popup itself once its data is in and it has something to show.
    virtual Signal<IOnlineStartupPopup&>& Ready() = 0;
    virtual void Fetch(bool isSessionStart) = 0;
    /// Null when there is nothing to show after all.
    virtual std::unique_ptr<IPopup> CreatePopup() = 0;
};

/// What the queue needs of the game server's connection.
class IMetagameStatus {
public:
    virtual ~IMetagameStatus() = default;
    /// Now when connected, else once the connection comes up.
    virtual void ExecuteOnConnect(std::function<void()> action) = 0;
};

/// How long the queue waits for online popups.
class IConfigurations {
public:
    virtual ~IConfigurations() = default;
    /// Seconds.
    virtual float WaitTimeForOnlineStartupPopupsToBeReady() const = 0;
};

/// The other popups that open by themselves: a start-up popup waits while one of them is on the screen, and they
/// are told when it has closed.
class IStartupPopupGate {
public:
    virtual ~IStartupPopupGate() = default;
    virtual bool MayShowPopup() const = 0;
    virtual void PopupClosed() = 0;
};

/// The wait from the client configuration, read afresh at each asking.
class Configurations final : public IConfigurations {
public:
    struct RemoteConfigurations : remoteconfig::ClientConfig<RemoteConfigurations, "StartupPopupConfigurations"> {
        /// Seconds.
        float WaitTimeForOnlineStartupPopupsToBeReady = 3;

        void Describe(Fields& fields);
    };

    float WaitTimeForOnlineStartupPopupsToBeReady() const override {
        return RemoteConfigurations::Get().WaitTimeForOnlineStartupPopupsToBeReady;
    }
};

/// The features' popups when the menus open: first those that know by themselves, in the order in which they came,
/// then those that fetched their data, in the order in which they became ready, waiting for them only so long. One
/// at a time, each until it is closed.
class StartupPopupQueue : public Tracked {
public:
    StartupPopupQueue();
    StartupPopupQueue(std::unique_ptr<IMetagameStatus> metagameStatus, std::unique_ptr<IConfigurations> configurations);
    ~StartupPopupQueue() override;

    /// A popup that is an object drops out once that is destroyed.
    void AddOnlineStartupPopup(IOnlineStartupPopup& onlineStartupPopup);
    void AddOfflineStartupPopup(IOfflineStartupPopup* offlineStartupPopup);
    /// One run; a second one while the first goes on ends at once.
    Routine ShowStartupPopups(bool isSessionStart);
    void Cancel();
    /// A run is in progress; the tests read it.
    bool IsShowingStartupPopups() const { return _isShowingStartupPopups; }
    /// One of its popups is on the screen.
    bool IsShowingPopup() const { return _isShowingPopup; }
    /// None, as a queue made with its two parts has, lets every popup show at once.
    void SetGate(std::unique_ptr<IStartupPopupGate> gate) { _gate = std::move(gate); }

private:
    template <class Role>
    struct Entry {
        Role* popup = nullptr;
        Ref<Tracked> life;
    };

    template <class Role>
    Entry<Role> MakeEntry(Role& popup);
    /// Drops the popups whose objects have been destroyed since they registered.
    template <class Role>
    static void RemoveNulls(std::vector<Entry<Role>>& popups);
    void ClearStartupLists();
    void FetchOnlineStartupPopups(bool isSessionStart, bool isMetagameConnected);
    void OnOnlineStartupPopupReady(IOnlineStartupPopup& popup);
    Routine ShowOfflineStartupPopups(bool isSessionStart);
    Routine ShowOnlineStartupPopups();
    /// Until a popup is ready, the deadline has passed or the run is cancelled. The time that another popup is on the
    /// screen does not count against the deadline.
    Routine WaitOnlineStartupPopupsReady();
    /// Until no other popup is on the screen, the wait not counting against the deadline; then shows the popup and
    /// waits until it has closed. A popup still waiting when the run is cancelled is not shown.
    Routine ShowInTurn(std::function<void()> show, std::function<bool()> isShowing);
    bool MayShowPopup() const;
    bool IsPastDeadline() const;

    bool _isShowingStartupPopups = false;
    bool _isShowingPopup = false;
    std::unique_ptr<IStartupPopupGate> _gate;
    /// Real seconds since the start, in double like the clock it is read against, so that late in a long session a
    /// frame's step still moves it.
    double _popupsReadyTimeEnd = 0;
    bool _cancelled = false;
    std::unique_ptr<IConfigurations> _configurations;
    std::unique_ptr<IMetagameStatus> _metagameStatus;
    std::vector<Entry<IOnlineStartupPopup>> _onlineStartupPopups;
    std::vector<Entry<IOfflineStartupPopup>> _offlineStartupPopups;
    std::deque<Entry<IOnlineStartupPopup>> _onlineStartupPopupsReady;
};

}  // namespace karvex::home
