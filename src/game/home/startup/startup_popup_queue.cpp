#include "game/home/startup/startup_popup_queue.h"

#include <algorithm>

#include "base/guard.h"

#include "engine/routines/waits.h"
#include "engine/scene/time.h"
#include "framework/ui/popups/popup_view.h"
#include "game/app/app.h"
#include "game/metagame/core/metagame_interfaces.h"

namespace karvex::home {

namespace {

/// The application's connection, asked at each call: a restart makes a new one.
class AppMetagameStatus final : public IStartupMetagameStatus {
public:
    void ExecuteOnConnect(std::function<void()> action) override {
        if (App::IsValid()) App::MetagameStatus().ExecuteOnConnect(std::move(action));
    }
};

class RemoteConfigurations final : public IStartupConfigurations {
public:
    float WaitTimeForOnlineStartupPopupsToBeReady() const override {
        return StartupPopupConfigurations::Get().WaitTimeForOnlineStartupPopupsToBeReady;
    }
};

}  // namespace

void Popup::Show() {
    if (_popupWindow) _popupWindow->Show();
}

bool Popup::IsShowing() const {
    return _popupWindow && _popupWindow->GetSceneObject().ActiveSelf();
}

void StartupPopupConfigurations::Describe(Fields& fields) {
    fields("WaitTimeForOnlineStartupPopupsToBeReady", WaitTimeForOnlineStartupPopupsToBeReady);
}

StartupPopupQueue::StartupPopupQueue()
    : StartupPopupQueue(std::make_unique<AppMetagameStatus>(), std::make_unique<RemoteConfigurations>()) {}

StartupPopupQueue::StartupPopupQueue(std::unique_ptr<IStartupMetagameStatus> metagameStatus,
                                     std::unique_ptr<IStartupConfigurations> configurations)
    : _configurations(std::move(configurations)), _metagameStatus(std::move(metagameStatus)) {}

StartupPopupQueue::~StartupPopupQueue() = default;

template <class Role>
StartupPopupQueue::Entry<Role> StartupPopupQueue::MakeEntry(Role& popup) {
    auto* tracked = dynamic_cast<Tracked*>(&popup);
    return {&popup, tracked ? Ref<Tracked>(tracked) : Ref<Tracked>(this)};
}

void StartupPopupQueue::AddOnlineStartupPopup(IOnlineStartupPopup& onlineStartupPopup) {
    onlineStartupPopup.Ready.Subscribe(this, &StartupPopupQueue::OnOnlineStartupPopupReady);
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
    _isShowingStartupPopups = true;
    ClearStartupLists();
    FetchOnlineStartupPopups(isSessionStart, false);
    _metagameStatus->ExecuteOnConnect(
        Guard(this, [this, isSessionStart] { FetchOnlineStartupPopups(isSessionStart, true); }));
    _popupsReadyTimeEnd = Time::UnscaledTimeAsDouble() + _configurations->WaitTimeForOnlineStartupPopupsToBeReady();
    co_await ShowOfflineStartupPopups(isSessionStart);
    co_await ShowOnlineStartupPopups();
    _isShowingStartupPopups = false;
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
    const auto popups = _onlineStartupPopups;
    for (const auto& entry : popups) {
        if (entry.life && entry.popup->NeedBeConnectedToFetch() == isMetagameConnected)
            entry.popup->Fetch(isSessionStart);
    }
}

void StartupPopupQueue::OnOnlineStartupPopupReady(IOnlineStartupPopup& popup) {
    popup.Ready.Unsubscribe(this, &StartupPopupQueue::OnOnlineStartupPopupReady);
    _onlineStartupPopupsReady.push_back(MakeEntry(popup));
}

Routine StartupPopupQueue::ShowOfflineStartupPopups(bool isSessionStart) {
    for (std::size_t index = 0; index < _offlineStartupPopups.size();) {
        const Entry<IOfflineStartupPopup> entry = _offlineStartupPopups[index];
        if (!entry.life || !entry.popup->HasPendingPopup(isSessionStart)) {
            ++index;
            continue;
        }
        entry.popup->ShowPendingPopup();
        while (entry.life && entry.popup->IsShowingPopup()) co_await NextFrame();
    }
}

Routine StartupPopupQueue::ShowOnlineStartupPopups() {
    while (true) {
        co_await WaitOnlineStartupPopupsReady();
        if (_onlineStartupPopupsReady.empty()) co_return;
        const Entry<IOnlineStartupPopup> entry = _onlineStartupPopupsReady.front();
        _onlineStartupPopupsReady.pop_front();
        if (!entry.life) continue;
        const std::unique_ptr<IPopup> popup = entry.popup->CreatePopup();
        if (!popup) continue;
        popup->Show();
        while (popup->IsShowing()) co_await NextFrame();
    }
}

Routine StartupPopupQueue::WaitOnlineStartupPopupsReady() {
    co_await While([this] { return _onlineStartupPopupsReady.empty() && !IsPastDeadline() && !_cancelled; });
}

}  // namespace karvex::home
