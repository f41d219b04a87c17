#include "game/home/startup/startup_popup_queue.h"

#include <algorithm>

#include "base/guard.h"

#include "engine/routines/waits.h"
#include "engine/scene/time.h"
#include "framework/ui/popups/popup_view.h"
#include "framework/ui/popups/popups_manager.h"
#include "game/app/app.h"
#include "game/app/holdings.h"
#include "game/metagame/core/metagame_interfaces.h"

namespace karvex::home {

namespace {

/// The application's connection, asked at each call: a restart makes a new one.
class MetagameStatus final : public IMetagameStatus {
public:
    void ExecuteOnConnect(std::function<void()> action) override {
        // A run started as the application shuts down has no connection left to wait for.
        if (App::IsValid()) App::MetagameStatus().ExecuteOnConnect(std::move(action));
    }
};

/// The popups manager of the menus.
class AppPopupGate final : public IStartupPopupGate {
public:
    bool MayShowPopup() const override {
        auto* popups = app::Holdings::Find<ui::PopupsManager>();
        return !popups || popups->MayShowPopup(true);
    }
    void PopupClosed() override {
        if (auto* popups = app::Holdings::Find<ui::PopupsManager>()) popups->ShowPendingPopups();
    }
};

}  // namespace

void Popup::Show() {
    if (_popupWindow) _popupWindow->Show();
}

bool Popup::IsShowing() const {
    return _popupWindow && _popupWindow->GetSceneObject().ActiveSelf();
}

void Configurations::RemoteConfigurations::Describe(Fields& fields) {
    fields("WaitTimeForOnlineStartupPopupsToBeReady", WaitTimeForOnlineStartupPopupsToBeReady);
}

StartupPopupQueue::StartupPopupQueue()
    : StartupPopupQueue(std::make_unique<MetagameStatus>(), std::make_unique<Configurations>()) {
    _gate = std::make_unique<AppPopupGate>();
}

StartupPopupQueue::StartupPopupQueue(std::unique_ptr<IMetagameStatus> metagameStatus,
                                     std::unique_ptr<IConfigurations> configurations)
    : _configurations(std::move(configurations)), _metagameStatus(std::move(metagameStatus)) {}

StartupPopupQueue::~StartupPopupQueue() = default;

template <class Role>
StartupPopupQueue::Entry<Role> StartupPopupQueue::MakeEntry(Role& popup) {
    auto* tracked = dynamic_cast<Tracked*>(&popup);
    return {&popup, tracked ? Ref<Tracked>(tracked) : Ref<Tracked>(this)};
}

void StartupPopupQueue::AddOnlineStartupPopup(IOnlineStartupPopup& onlineStartupPopup) {
    onlineStartupPopup.Ready().Subscribe(this, &StartupPopupQueue::OnOnlineStartupPopupReady);
    _onlineStartupPopups.push_back(MakeEntry(onlineStartupPopup));
}

void StartupPopupQueue::AddOfflineStartupPopup(IOfflineStartupPopup* offlineStartupPopup) {
    if (offlineStartupPopup) _offlineStartupPopups.push_back(MakeEntry(*offlineStartupPopup));
}

void StartupPopupQueue::Cancel() {
    _cancelled = true;
    _onlineStartupPopups.clear();
    _offlineStartupPopups.clear();
}

bool StartupPopupQueue::IsPastDeadline() const {
    return Time::UnscaledTimeAsDouble() > _popupsReadyTimeEnd;
}

Routine StartupPopupQueue::ShowStartupPopups(bool isSessionStart) {
    if (_isShowingStartupPopups) co_return;
    _cancelled = false;
    // A run ends with the flag cleared however it ends: a routine stopped with the menus' scene included, or no later
    // run would ever start.
    struct Running {
        StartupPopupQueue& queue;
        Ref<Tracked> life;
        ~Running() {
            if (life) queue._isShowingStartupPopups = false;
        }
    } running{*this, Ref<Tracked>(this)};
    _isShowingStartupPopups = true;
    ClearStartupLists();
    FetchOnlineStartupPopups(isSessionStart, false);
    _metagameStatus->ExecuteOnConnect(
        Guard(this, [this, isSessionStart] { FetchOnlineStartupPopups(isSessionStart, true); }));
    _popupsReadyTimeEnd = Time::UnscaledTimeAsDouble() + _configurations->WaitTimeForOnlineStartupPopupsToBeReady();
    co_await ShowOfflineStartupPopups(isSessionStart);
    co_await ShowOnlineStartupPopups();
}

template <class Role>
void StartupPopupQueue::RemoveNulls(std::vector<Entry<Role>>& popups) {
    for (std::size_t index = popups.size(); index-- > 0;) {
        if (!popups[index].life) popups.erase(popups.begin() + static_cast<std::ptrdiff_t>(index));
    }
}

void StartupPopupQueue::ClearStartupLists() {
    RemoveNulls(_onlineStartupPopups);
    RemoveNulls(_offlineStartupPopups);
    _onlineStartupPopupsReady.clear();
}

void StartupPopupQueue::FetchOnlineStartupPopups(bool isSessionStart, bool isMetagameConnected) {
    // A fetch may register another popup or cancel the queue: the walk goes over the list as it stood.
    const auto popups = _onlineStartupPopups;
    for (const auto& entry : popups) {
        if (entry.life && entry.popup->NeedBeConnectedToFetch() == isMetagameConnected)
            entry.popup->Fetch(isSessionStart);
    }
}

void StartupPopupQueue::OnOnlineStartupPopupReady(IOnlineStartupPopup& popup) {
    popup.Ready().Unsubscribe(this, &StartupPopupQueue::OnOnlineStartupPopupReady);
    _onlineStartupPopupsReady.push_back(MakeEntry(popup));
}

Routine StartupPopupQueue::ShowOfflineStartupPopups(bool isSessionStart) {
    for (std::size_t index = 0; index < _offlineStartupPopups.size(); ++index) {
        // The same entry is asked again after each showing, even when a cancel has emptied the list meanwhile: it
        // may show several popups in a row. One whose object is destroyed meanwhile has nothing more to show.
        const Entry<IOfflineStartupPopup> entry = _offlineStartupPopups[index];
        while (entry.life && entry.popup->HasPendingPopup(isSessionStart)) {
            // Cancelled while it waits behind another popup, it is not shown at all, and asking it again would
            // never end.
            if (_cancelled && !MayShowPopup()) break;
            co_await ShowInTurn([entry] { entry.popup->ShowPendingPopup(); },
                                [entry] { return entry.life && entry.popup->IsShowingPopup(); });
        }
    }
}

Routine StartupPopupQueue::ShowOnlineStartupPopups() {
    while (true) {
        co_await WaitOnlineStartupPopupsReady();
        if (_onlineStartupPopupsReady.empty()) co_return;
        const Entry<IOnlineStartupPopup> entry = _onlineStartupPopupsReady.front();
        _onlineStartupPopupsReady.pop_front();
        // One destroyed since it became ready has nothing left to show.
        if (!entry.life) continue;
        const std::shared_ptr<IPopup> popup = entry.popup->CreatePopup();
        if (!popup) continue;
        co_await ShowInTurn([popup] { popup->Show(); }, [popup] { return popup->IsShowing(); });
    }
}

Routine StartupPopupQueue::WaitOnlineStartupPopupsReady() {
    co_await While([this] {
        if (!_onlineStartupPopupsReady.empty() || _cancelled) return false;
        // Behind another popup, the player could not have seen one of these any sooner.
        if (!MayShowPopup()) _popupsReadyTimeEnd += Time::UnscaledDeltaTime();
        return !IsPastDeadline();
    });
}

bool StartupPopupQueue::MayShowPopup() const {
    return !_gate || _gate->MayShowPopup();
}

Routine StartupPopupQueue::ShowInTurn(std::function<void()> show, std::function<bool()> isShowing) {
    const Ref<Tracked> self(this);
    // Never one over another that opened by itself: the live-ops popups, the login rewards, a reward being shown.
    while (!MayShowPopup()) {
        // The menus are being left: it is offered again as they are next entered, whose run asks for it anew.
        if (_cancelled) co_return;
        co_await NextFrame();
        if (!self) co_return;
        _popupsReadyTimeEnd += Time::UnscaledDeltaTime();
    }
    // Cleared however the run ends, a routine stopped with its scene included, or no popup could open again.
    struct Showing {
        StartupPopupQueue& queue;
        Ref<Tracked> life;
        ~Showing() {
            if (life) queue._isShowingPopup = false;
        }
    } showing{*this, self};
    _isShowingPopup = true;
    show();
    while (self && isShowing()) co_await NextFrame();
    if (!self) co_return;
    _isShowingPopup = false;
    // Those that waited for it go on.
    if (_gate) _gate->PopupClosed();
}

}  // namespace karvex::home
