#include "game/clans/windows/clans_view.h"

#include <algorithm>
#include <utility>

#include "base/guard.h"
#include "base/log.h"
#include "base/strings.h"
#include "engine/scene/scene_object.h"
#include "engine/text/markup.h"
#include "framework/localization/localization.h"
#include "framework/localization/localization_support.h"
#include "framework/ui/popups/loading_and_error_popup_factory.h"
#include "framework/ui/popups/loading_popup.h"
#include "framework/ui/popups/popup_factory.h"
#include "framework/ui/screens/screen_view_presenter.h"
#include "framework/ui/text/label_helpers.h"
#include "game/app/app.h"
#include "game/app/holdings.h"
#include "game/app/services/service_provider.h"
#include "game/campaign/model/region_data.h"
#include "game/clans/model/clan_utils.h"
#include "game/clans/service/clans_interactor.h"
#include "game/clans/windows/clan_screen.h"
#include "game/clans/windows/clans_popup_manager.h"
#include "game/liveevents/model/live_event.h"
#include "game/liveevents/service/live_events_service.h"
#include "game/menus/popups/loading_popups.h"
#include "game/menus/shell/menus_ui_control.h"
#include "game/metagame/core/metagame_interfaces.h"
#include "game/profile/profile.h"
#include "game/pvp/multiplayer_manager.h"
#include "game/pvp/multiplayer_player_data.h"

namespace karvex::clans {

KARVEX_COMPONENT(ClansView);

using localization::Localization;

namespace {

/// The menus' screens are the presenter's, which the menus scene holds: the view asks it for the current screen and
/// to step back, rather than keep a reference to the menu shell of its own. `Ensure` makes a view in whatever scene is
/// loaded; outside the menus scene there is no presenter, and then a request remembers no screen and the popups'
/// "find a squad" and "my squad" actions open nothing.
Ref<ui::ScreenViewPresenter> Presenter() {
    return FindObjectOfType<ui::ScreenViewPresenter>();
}

std::optional<menus::MenusScreen> CurrentScreen() {
    const Ref<ui::ScreenViewPresenter> presenter = Presenter();
    if (!presenter) return std::nullopt;
    // Before the menus' first screen is up there is none to come back to.
    const auto current = presenter->GetCurrentScreenViewController();
    if (!current) return std::nullopt;
    return current->Type();
}

bool AnySquadEvent() {
    const liveevents::LiveEvents* events = app::App::ServicesProvider().GetLiveEventsService().LiveEvents();
    return events && events->HasAnySquadEvent();
}

}  // namespace

Ref<ClansView> ClansView::Find() {
    return FindObjectOfType<ClansView>();
}

Ref<ClansView> ClansView::Ensure() {
    if (Ref<ClansView> view = Find()) return view;
    return Ref(&SceneObject::Create("ClansView").AddComponent<ClansView>());
}

void ClansView::Inject(ClansInteractor& interactor) {
    if (_interactor == &interactor) return;
    // A view handed another service once it listens lets go of the one before and listens to the new one.
    const bool listening = _listening;
    if (listening) Unsubscribe();
    _interactor = &interactor;
    if (listening) Subscribe();
}

void ClansView::OnDependenciesConfigured() {
    Unsubscribe();
    Subscribe();
    app::App::MetagameStatus().ExecuteOnConnect(Guard(this, [this] { Sync(); }));
}

const ClanPlayerDataFull& ClansView::ClanPlayer() const {
    static const ClanPlayerDataFull empty;
    return _interactor ? _interactor->ClanPlayer() : empty;
}

void ClansView::Subscribe() {
    if (!_interactor) return;
    _listening = true;
    ClansInteractor& clans = *_interactor;
    clans.OnPlayerMembershipRequestResolved.Subscribe(this, &ClansView::OnPlayerMembershipRequestResolved);
    clans.OnPlayerRoleChanged.Subscribe(this, &ClansView::OnPlayerRoleChanged);
    clans.ShowMembershipRevogedPopup.Subscribe(this, &ClansView::OnMembershipRevoged);
    clans.OnMemberAddedOnClan.Subscribe(this, &ClansView::OnMemberAddedOnClan);
    clans.OnMemberLeftClan.Subscribe(this, [this](const std::string& memberPublicId, const std::string& clanId) {
        OnMemberLeftClan(memberPublicId, clanId);
    });
    clans.ShowDefaultMessage.Subscribe(this, [this](const std::string& text, const std::function<void()>& onDismiss) {
        ShowDefaultMessage(text, onDismiss);
    });
    clans.OnBeforeHttpRequest.Subscribe(this, [this] { OnBeforeHttpRequest(true); });
    clans.OnHttpRequestResponse.Subscribe(
        this, [this](bool success, bool isGet) { OnHttpRequestResponse(success, isGet, true); });
    OnMembershipChanged.Subscribe(
        this, [this](const std::string& publicId, const std::string& clanId, const std::string& clanName) {
            if (_interactor) _interactor->TriggerOnMembershipChanged(publicId, clanId, clanName);
        });
    OnLocalPlayerLeftClan.Subscribe(this, [this](bool kicked) {
        if (_interactor) _interactor->TriggerOnLocalPlayerLeftClanEvent(kicked);
    });
    OnGetClanInfoFinished.Subscribe(this, [this](bool success) {
        if (_interactor) _interactor->TriggerOnGetClanInfoFinished(success);
    });
    if (auto* user = app::Holdings::Find<profile::Profile>())
        user->PlayerNameChanged().Subscribe(this, &ClansView::OnPlayerNameChanged);
    // What the service heard before the menus were up (the first connection's read of the player's record, or one
    // during a level) is told now.
    clans.SetScreensListening(true);
    for (const ClansInteractor::StandingNews& news : clans.TakeUntoldNews()) {
        if (news.resolution)
            OnPlayerMembershipRequestResolved(news.approved, news.clanName, news.clanId);
        else
            OnPlayerRoleChanged(news.clanName, news.role, news.status);
    }
}

void ClansView::Unsubscribe() {
    _listening = false;
    if (_interactor && app::Holdings::Find<ClansInteractor>() == _interactor) {
        ClansInteractor& clans = *_interactor;
        clans.OnPlayerMembershipRequestResolved.UnsubscribeAll(this);
        clans.OnPlayerRoleChanged.UnsubscribeAll(this);
        clans.ShowMembershipRevogedPopup.UnsubscribeAll(this);
        clans.OnMemberAddedOnClan.UnsubscribeAll(this);
        clans.OnMemberLeftClan.UnsubscribeAll(this);
        clans.ShowDefaultMessage.UnsubscribeAll(this);
        clans.OnBeforeHttpRequest.UnsubscribeAll(this);
        clans.OnHttpRequestResponse.UnsubscribeAll(this);
        clans.SetScreensListening(false);
    }
    OnMembershipChanged.UnsubscribeAll(this);
    OnLocalPlayerLeftClan.UnsubscribeAll(this);
    OnGetClanInfoFinished.UnsubscribeAll(this);
    if (auto* user = app::Holdings::Find<profile::Profile>()) user->PlayerNameChanged().UnsubscribeAll(this);
}

void ClansView::OnCreate() {
    Component::OnCreate();
    if (app::App::IsValid()) app::App::OnDependenciesConfigured().Subscribe(this, &ClansView::OnDependenciesConfigured);
    OnClanMemberRoleChanged.Subscribe(this, &ClansView::ClanMemberRoleChanged);
    // The newer popup's reference is taken as the view is made; which popup serves is chosen on first use.
    if (const Ref<ui::PopupFactory> popups = FindObjectOfType<ui::PopupFactory>())
        _revampedLoadingPopupLazyView = popups->GetLazy<ui::LoadingPopupRevamped>();
}

void ClansView::OnDestroy() {
    if (app::App::IsValid()) app::App::OnDependenciesConfigured().UnsubscribeAll(this);
    OnClanMemberRoleChanged.UnsubscribeAll(this);
    Unsubscribe();
    if (_loadingWindow) _loadingWindow->WillDismiss.UnsubscribeAll(this);
    Component::OnDestroy();
}

void ClansView::Sync() {
    if (!_interactor || !_interactor->ClansEnabled()) return;
    _interactor->Sync(Guard(this, [this](bool success) { OnGetClanInfoFinished(success); }));
}

ui::ILoadingPopup* ClansView::LoadingPopup() {
    if (_loadingWindow) return _loadingPopup;
    const Ref<ui::PopupFactory> popups = FindObjectOfType<ui::PopupFactory>();
    if (!popups) return nullptr;
    // A view made before the menus' popups were there took no reference at its creation.
    if (!_revampedLoadingPopupLazyView) _revampedLoadingPopupLazyView = popups->GetLazy<ui::LoadingPopupRevamped>();
    if (ui::LoadingAndErrorPopupFactory::IsPopupRevampedEnabled()) {
        const Ref<ui::LoadingPopupRevamped> revamped = _revampedLoadingPopupLazyView->Value();
        _loadingPopup = revamped.Get();
    } else {
        // The squads' own copy: another screen that shares the menus' popup would close it under a squad request,
        // which would read as the player giving the request up.
        const Ref<SceneObject> source = Resources::Load<SceneObject>(ui::TemplateNameOf<menus::LoadingPopup>());
        const Ref<menus::LoadingPopup> oldLoadingPopup =
            source ? popups->GetViewSpawner().InstantiateView<menus::LoadingPopup>(source) : Ref<menus::LoadingPopup>();
        _loadingPopup = oldLoadingPopup.Get();
    }
    // A popup whose template the content lacks leaves none: the request runs without one.
    if (!_loadingPopup) return nullptr;
    _loadingWindow = &_loadingPopup->Window();
    _loadingWindow->WillDismiss.Subscribe(this, [this](ui::WindowView&) { OnLoadingWillDismiss(); });
    return _loadingPopup;
}

bool ClansView::IsLoadingShown() const {
    return _loadingWindow && _loadingWindow->GetSceneObject().ActiveInHierarchy();
}

void ClansView::OnLoadingWillDismiss() {
    // The player closed the loading popup while the request was out: back to where he came from. The request counts
    // as ended here, for its late answer is dropped without ending it.
    if (!_httpRequestInCourse || !_screenOnRequestStart || _screenOnRequestStart != CurrentScreen()) return;
    _httpRequestInCourse = false;
    _screenOnRequestStart.reset();
    // The menu shell's own back step: its sound, and the checks by which a tutorial or an open list holds the back.
    if (const Ref<menus::MenusUiControl> shell = menus::MenusUiControl::Find()) shell->GoBack();
}

void ClansView::OnBeforeHttpRequest(bool showLoading) {
    _httpRequestInCourse = true;
    _screenOnRequestStart = CurrentScreen();
    if (!showLoading) return;
    if (ui::ILoadingPopup* loading = LoadingPopup()) loading->Show(true, false);
}

void ClansView::OnHttpRequestResponse(bool success, bool isGetRequest, bool showPopup) {
    if (!IsLoadingShown()) {
        // The request has ended all the same: left standing, the flag would make a later closing of the popup read
        // as the player giving up a request that is not there, and take him back a screen.
        _httpRequestInCourse = false;
        return;
    }
    _screenOnRequestStart.reset();
    _httpRequestInCourse = false;
    _loadingPopup->Dismiss();
    if (success) HideNotFoundMessage();
    if (!success && !isGetRequest) OnClanRequestFailed(showPopup);
}

void ClansView::GetClanInfoFull(const std::string& clanId, ClanResult onResult, bool silent) {
    if (const auto cached = FindClanInfoFullWithId(clanId)) {
        if (onResult) onResult(cached);
        return;
    }
    // Before the clans service is injected there is nobody to ask: the caller hears of no squad, as for a failed read.
    if (!_interactor) {
        if (onResult) onResult(nullptr);
        return;
    }
    if (!silent) OnBeforeHttpRequest(true);
    _interactor->GetClanInfo(clanId, Guard(this, [this, clanId, silent, onResult = std::move(onResult)](
                                                     bool success, std::shared_ptr<ClanInfoFull> clan) {
                                 if (!silent && !IsLoadingShown()) return;
                                 if (success && clan) _cachedClansInfos[clanId] = clan;
                                 if (onResult) onResult(success ? clan : nullptr);
                                 OnHttpRequestResponse(success, true, true);
                             }));
}

void ClansView::GetPlayerClanInfoFull(ClanResult onResult) {
    if (!ClanPlayer().HasMembershipInClan()) {
        if (onResult) onResult(nullptr);
        return;
    }
    GetClanInfoFull(ClanPlayer().Clan().id, std::move(onResult), false);
}

std::shared_ptr<ClanInfoFull> ClansView::FindClanInfoFullWithId(const std::string& clanId) const {
    const auto found = _cachedClansInfos.find(clanId);
    return found == _cachedClansInfos.end() ? nullptr : found->second;
}

ClanInfo* ClansView::FindClanWithId(const std::string& clanId) {
    if (auto found = _recommendedClansDict.find(clanId); found != _recommendedClansDict.end()) return &found->second;
    if (auto found = _searchedFetchedClansDict.find(clanId); found != _searchedFetchedClansDict.end())
        return &found->second;
    return nullptr;
}

void ClansView::FetchClanWithId(const std::string& clanId, std::function<void(const ClanInfo*)> callback) {
    if (const ClanInfo* known = FindClanWithId(clanId)) {
        if (callback) callback(known);
        return;
    }
    GetClanInfoFull(
        clanId,
        [callback = std::move(callback)](const std::shared_ptr<ClanInfoFull>& clan) {
            if (callback) callback(clan.get());
        },
        true);
}

void ClansView::ClearLocalPlayerClanCache() {
    _cachedClansInfos.erase(ClanPlayer().Clan().id);
    OnLocalClanChanged(nullptr);
}

ClansPopupManager& ClansView::PopupManager() {
    if (!_popupManager) {
        const Ref<ui::PopupFactory> popups = FindObjectOfType<ui::PopupFactory>();
        if (!popups) throw InvalidOperationError("The squad messages need the menus' popups");
        _popupManager = popups->Get<ClansPopupManager>();
    }
    return *_popupManager;
}

void ClansView::ShowDefaultMessage(const std::string& message, std::function<void()> onDismiss) {
    PopupManager().ShowDefaultMessage(message, std::move(onDismiss));
}

void ClansView::ShowWindowMessage(const std::string& message, Transform& parent, ui::WindowView& window) {
    if (!_clanWindowsMessages) {
        const Ref<SceneObject> source = Resources::Load<SceneObject>("clans/ClanWindowMessage");
        if (!source) throw InvalidOperationError("The squad windows' message has no template");
        _clanWindowsMessages = Instantiate(source, Ref<Transform>(&parent))->GetComponent<ui::UIWindowMessage>();
    }
    // It lies over the part of the window it speaks for, in front of everything there.
    _clanWindowsMessages->GetTransform().SetParent(parent, false);
    _clanWindowsMessages->GetTransform().SetAsLastSibling();
    _clanWindowsMessages->Show(message, parent, window);
}

void ClansView::ShowGeneralRequestFailed(Transform& parent, ui::WindowView& window) {
    ShowWindowMessage(Localization::Get("ClanGeneralRequestFailed"), parent, window);
}

bool ClansView::CheckClansEnabled(Transform& parent, ui::WindowView& window) {
    if (_interactor && _interactor->ClansEnabled()) return true;
    const Ref<campaign::RegionData> region = _interactor ? _interactor->RegionToUnlock() : Ref<campaign::RegionData>();
    ShowWindowMessage(Localization::Format("ClansNotEnabled", region ? region->Title() : std::string()), parent,
                      window);
    return false;
}

void ClansView::HideNotFoundMessage() {
    if (_clanWindowsMessages) _clanWindowsMessages->Hide();
}

void ClansView::OnFindNewClans() {
    const Ref<ui::ScreenViewPresenter> presenter = Presenter();
    if (!presenter) return;
    if (auto screen = presenter->PresentScreenViewController<ClanScreenViewController>(menus::MenusScreen::ClanScreen))
        screen->InitializeWithoutSquad(ClanTabs::FindSquad);
}

void ClansView::ShowClanDetails(const std::string& /*clanId*/) {
    const Ref<ui::ScreenViewPresenter> presenter = Presenter();
    if (!presenter) return;
    if (auto screen = presenter->PresentScreenViewController<ClanScreenViewController>(menus::MenusScreen::ClanScreen))
        screen->InitializeForSquad();
}

// Searches. Before the clans service is injected a search asks nobody and answers the list held, as a refused one
// does.

void ClansView::OnClanSearchResult(const std::optional<std::vector<ClanInfo>>& result, ClansResult onResult) {
    if (onResult) onResult(result);
    OnHttpRequestResponse(result.has_value(), true, true);
}

std::optional<std::vector<ClanInfo>> ClansView::GetFetchedClansArray(const std::string& autoJoinStr) const {
    if (autoJoinStr.empty() || !_fetchedClansArray) return _fetchedClansArray;
    const bool autoJoin = ToLower(autoJoinStr) == "true";
    std::vector<ClanInfo> filtered;
    for (const ClanInfo& clan : *_fetchedClansArray) {
        if (clan.AutoJoin == autoJoin) filtered.push_back(clan);
    }
    return filtered;
}

void ClansView::StoreRecommended(const std::vector<ClanInfo>& clans, bool clear) {
    if (clear) _recommendedClansDict = {};
    for (const ClanInfo& clan : clans) _recommendedClansDict.insert_or_assign(clan.ClanId, clan);
    std::vector<ClanInfo> values;
    for (const auto& [id, clan] : _recommendedClansDict) values.push_back(clan);
    _fetchedClansArray = std::move(values);
}

void ClansView::SearchRecommendedClans(bool reload, const std::string& autoJoinStr, ClansResult onResult) {
    OnBeforeHttpRequest(true);
    if (!_lastClanSearchName.empty()) _recommendedClansDict = {};
    _lastClanSearchName.clear();
    if (!reload && _recommendedClansDict.size() > 0) {
        // The list last filled may be a name search's: an empty search field shows the recommended squads again.
        StoreRecommended({}, false);
        OnClanSearchResult(GetFetchedClansArray(autoJoinStr), std::move(onResult));
        return;
    }
    _nTreResults = 0;
    if (!_interactor) {
        OnClanSearchResult(GetFetchedClansArray(autoJoinStr), std::move(onResult));
        return;
    }
    auto finish = Guard(this, [this, autoJoinStr, onResult](bool success, std::optional<std::vector<ClanInfo>> clans) {
        if (success && clans) StoreRecommended(*clans, true);
        OnClanSearchResult(GetFetchedClansArray(autoJoinStr), onResult);
    });
    _interactor->SearchClans(
        ClanPlayer().publicId, autoJoinStr, 0, CLANS_PAGE_SIZE, true,
        Guard(this, [this, autoJoinStr, finish](bool success, std::optional<std::vector<ClanInfo>> clans) {
            if (success && clans && clans->empty() && _interactor) {
                _interactor->SearchClans(ClanPlayer().publicId, autoJoinStr, 0, CLANS_PAGE_SIZE, false, finish);
                return;
            }
            if (success && clans) _nTreResults = static_cast<int>(clans->size());
            finish(success, std::move(clans));
        }));
}

void ClansView::SearchRecommendedClans(int limit, const std::string& autoJoin, ClansResult onResult) {
    if (_nTreResults >= MAX_FETCHED_CLANS || !_interactor) {
        if (onResult) onResult(GetFetchedClansArray(autoJoin));
        return;
    }
    OnBeforeHttpRequest(true);
    // Each page asks from past the squads already held, so that the list grows: asked from the first page's count
    // every time, the server would send the same page again and pulling the list up would never bring more squads.
    const int from = static_cast<int>(_recommendedClansDict.size());
    _interactor->SearchClans(ClanPlayer().publicId, autoJoin, from, std::clamp(limit, 0, CLANS_PAGE_SIZE), false,
                             Guard(this, [this, autoJoin, onResult = std::move(onResult)](
                                             bool success, std::optional<std::vector<ClanInfo>> clans) {
                                 if (success && clans) StoreRecommended(*clans, false);
                                 OnClanSearchResult(GetFetchedClansArray(autoJoin), onResult);
                             }));
}

void ClansView::SearchClansByName(const std::string& clanName, const std::string& autoJoin, ClansResult onResult) {
    OnBeforeHttpRequest(true);
    if (clanName != _lastClanSearchName) _searchedFetchedClansDict = {};
    _lastClanSearchName = clanName;
    if (!_interactor) {
        OnClanSearchResult(GetFetchedClansArray(autoJoin), std::move(onResult));
        return;
    }
    _interactor->SearchClansByName(ClanPlayer().publicId, clanName, autoJoin,
                                   static_cast<int>(_searchedFetchedClansDict.size()), MAX_FETCHED_CLANS,
                                   Guard(this, [this, autoJoin, onResult = std::move(onResult)](
                                                   bool success, std::optional<std::vector<ClanInfo>> clans) {
                                       if (success && clans) {
                                           for (const ClanInfo& clan : *clans)
                                               _searchedFetchedClansDict.insert_or_assign(clan.ClanId, clan);
                                           std::vector<ClanInfo> values;
                                           for (const auto& [id, clan] : _searchedFetchedClansDict)
                                               values.push_back(clan);
                                           _fetchedClansArray = std::move(values);
                                       }
                                       OnClanSearchResult(GetFetchedClansArray(autoJoin), onResult);
                                   }));
}

void ClansView::GetClansPageDown(const std::string& searchName, int limit, const std::string& autoJoin,
                                 ClansResult onResult) {
    if (searchName.empty())
        SearchRecommendedClans(limit, autoJoin, std::move(onResult));
    else
        SearchClansByName(searchName, autoJoin, std::move(onResult));
}

// Actions. Before the clans service is injected an action has nobody to ask and does nothing, but for the creation,
// which answers `Failed`: its form waits for that answer to give the price back.

void ClansView::CreateClan(const std::string& clanName, const std::string& clanCountry, ClanEmblem emblem,
                           ClanColor color, const std::string& description, bool autoJoin, bool allowApplication,
                           std::function<void(ClanActionMessages, std::shared_ptr<ClanInfoFull>)> onResult) {
    OnBeforeHttpRequest(true);
    if (!_interactor) {
        if (onResult) onResult(ClanActionMessages::Failed, nullptr);
        OnHttpRequestResponse(false, false, true);
        return;
    }
    _interactor->CreateClan(
        clanName, clanCountry, emblem, color, description, autoJoin, allowApplication,
        Guard(this,
              [this, onResult = std::move(onResult)](ClanActionMessages message, std::shared_ptr<ClanInfoFull> clan) {
                  if (clan) _cachedClansInfos[clan->ClanId] = clan;
                  if (onResult) onResult(message, clan);
                  if (clan) {
                      OnMembershipChanged(ClanPlayer().publicId, clan->ClanId, clan->Name());
                      OnLocalClanChanged(_interactor ? _interactor->PlayerClanInfo() : nullptr);
                  }
                  OnHttpRequestResponse(!ClanActionMessagesExtensions::IsCreationFailure(message), false, true);
              }));
}

void ClansView::ApplyLocalPlayerForMembership(const std::string& clanId, const std::string& message,
                                              std::function<void(ClanActionMessages)> onResult) {
    const auto clan = FindClanInfoFullWithId(clanId);
    // The squad is applied to from its record, which the details window has fetched before it offers the button. A
    // squad that is not cached begins nothing: no loading popup, no request, and so no answer; the window's button
    // is left as it was, for the player to try again once the squad is shown anew.
    if (!clan || !_interactor) return;
    OnBeforeHttpRequest(true);
    _interactor->ApplyForMembership(
        clan, message, clan->AutoJoin, Guard(this, [this, clan, onResult](ClanActionMessages answer) {
            OnHttpRequestResponse(answer != ClanActionMessages::Failed, false, true);
            switch (answer) {
                case ClanActionMessages::AlreadyInClan:
                    ShowDefaultMessage(Localization::Get("ClanApplicationAlreadyInClan"), [this, onResult] {
                        if (onResult) onResult(ClanActionMessages::AlreadyInClan);
                        if (!_interactor) return;
                        OnBeforeHttpRequest(true);
                        _interactor->RetrievePlayer(Guard(this,
                                                          [this](bool success, const ClanPlayerDataFull&) {
                                                              OnHttpRequestResponse(success, false, true);
                                                          }),
                                                    true);
                    });
                    break;
                case ClanActionMessages::ClanIsFull:
                    ShowDefaultMessage(Localization::Get("ClanApplicationClanIsFull"), [onResult] {
                        if (onResult) onResult(ClanActionMessages::ClanIsFull);
                    });
                    break;
                case ClanActionMessages::MembershipApproved:
                    AddLocalPlayerToCache(clan->ClanId);
                    if (onResult) onResult(ClanActionMessages::MembershipApproved);
                    break;
                case ClanActionMessages::MembershipRequested:
                    ShowDefaultMessage(Localization::Get("ClanMembershipRequested"), [onResult] {
                        if (onResult) onResult(ClanActionMessages::MembershipRequested);
                    });
                    break;
                default: break;
            }
        }));
}

void ClansView::ResolveMembershipRequest(const std::string& applicantId, ClanMemberShipActions action,
                                         std::function<void(bool, std::string)> onResult) {
    if (!_interactor) return;
    OnBeforeHttpRequest(true);
    _interactor->ResolveMembershipApplication(
        applicantId, action,
        Guard(this, [this, action, onResult = std::move(onResult)](bool success, const std::string& text) {
            if (success && action == ClanMemberShipActions::Approve) {
                if (ClanInfo* summary = FindClanWithId(ClanPlayer().Clan().id)) summary->AddMember();
            }
            if (onResult) onResult(success, text);
            bool showPopup = true;
            if (Contains(text, "reached max members")) {
                ShowDefaultMessage(Localization::Get("ClanApplicationClanIsFull"));
                showPopup = false;
            } else if (Contains(text, "membership that was already approved or denied")) {
                ShowDefaultMessage(Localization::Get("ClanRequestAlreadyAnswered"));
                showPopup = false;
            }
            OnHttpRequestResponse(success, false, showPopup);
        }));
}

void ClansView::ChangeRole(bool promote, const std::string& otherPlayerName, const std::string& otherUserPublicId,
                           ClanRoles userCurrentRole, std::function<void(bool)> callback,
                           std::function<void()> cancelledCallback) {
    PopupManager().ShowRoleChangeConfirmation(
        otherPlayerName, promote, userCurrentRole,
        Guard(this,
              [this, promote, otherUserPublicId, userCurrentRole, callback] {
                  if (!_interactor) return;
                  OnBeforeHttpRequest(true);
                  const std::string clanId = ClanPlayer().Clan().id;
                  _interactor->ChangeUserRole(
                      otherUserPublicId, userCurrentRole,
                      promote ? ClanMemberShipActions::Promote : ClanMemberShipActions::Demote,
                      Guard(this, [this, promote, clanId, otherUserPublicId, userCurrentRole, callback](bool success) {
                          if (callback) callback(success);
                          if (success) {
                              OnClanMemberRoleChanged(clanId, otherUserPublicId,
                                                      promote ? ClanUtils::GetPromotion(userCurrentRole)
                                                              : ClanUtils::GetDemotion(userCurrentRole));
                          }
                          OnHttpRequestResponse(success, false, true);
                      }));
              }),
        [cancelledCallback] {
            if (cancelledCallback) cancelledCallback();
        });
}

void ClansView::InvitePlayerToClan(const std::string& playerPublicId,
                                   std::function<void(ClanActionMessages)> callback) {
    if (!_interactor) return;
    OnBeforeHttpRequest(true);
    _interactor->InvitePlayerToClan(playerPublicId, Guard(this, [this, callback](ClanActionMessages message) {
                                        if (callback) callback(message);
                                        OnHttpRequestResponse(message != ClanActionMessages::Failed, false, true);
                                    }));
}

void ClansView::ResolveInvitation(const std::string& clanName, const std::string& clanId, ClanMemberShipActions action,
                                  std::function<void(bool)> onResult) {
    if (!_interactor) return;
    OnBeforeHttpRequest(true);
    _interactor->ResolveInvitation(clanId, clanName, action,
                                   Guard(this, [this, clanId, action, onResult](bool success) {
                                       if (success && action == ClanMemberShipActions::Approve)
                                           AddLocalPlayerToCache(clanId);
                                       if (onResult) onResult(success);
                                       OnHttpRequestResponse(success, false, true);
                                   }));
}

void ClansView::PromoteUser(const std::string& otherPlayerName, const std::string& otherUserPublicId,
                            ClanRoles userCurrentRole, std::function<void(bool)> callback,
                            std::function<void()> cancelledCallback) {
    ChangeRole(true, otherPlayerName, otherUserPublicId, userCurrentRole, std::move(callback),
               std::move(cancelledCallback));
}

void ClansView::DemoteUser(const std::string& otherPlayerName, const std::string& otherUserPublicId,
                           ClanRoles userCurrentRole, std::function<void(bool)> callback,
                           std::function<void()> cancelledCallback) {
    ChangeRole(false, otherPlayerName, otherUserPublicId, userCurrentRole, std::move(callback),
               std::move(cancelledCallback));
}

void ClansView::LeaveClan(std::function<void(bool)> onResult) {
    const std::string clanId = ClanPlayer().Clan().id;
    // Squad and player names are players' own texts: escaped so that a bracket in them shows as typed rather than
    // open a tag of the message, and shaped as a label draws them.
    std::string text = Localization::Format("ClanLeaveConfirmation",
                                            EscapeMarkup(localization::NameForDisplay(ClanPlayer().Clan().Name())));
    if (AnySquadEvent()) text += "\n\n" + Localization::Get("LeaveSquadEventWarning");
    PopupManager().ShowConflictMessageSync(
        text,
        Guard(this,
              [this, clanId, onResult] {
                  if (!_interactor) return;
                  OnBeforeHttpRequest(true);
                  OnLeaveRequestStart();
                  const std::string publicId = ClanPlayer().publicId;
                  _interactor->LeaveClan(Guard(this, [this, clanId, publicId, onResult](bool success) {
                      if (success) {
                          OnMemberLeftClan(publicId, clanId);
                          // The squad is no longer the player's: its cache goes as the local clan's cache is cleared
                          // (the player's record no longer names it, so it is dropped by the id kept above), and the
                          // screens that show his squad hear that he has none.
                          _cachedClansInfos.erase(clanId);
                          OnLocalClanChanged(nullptr);
                          OnLocalPlayerLeftClan(false);
                      }
                      if (onResult) onResult(success);
                      OnHttpRequestResponse(success, false, true);
                  }));
              }),
        [onResult] {
            if (onResult) onResult(false);
        });
}

void ClansView::RevogeOtherPlayerMembership(const std::string& otherPlayerName, const std::string& otherPlayerPublicId,
                                            std::function<void(bool)> onResult) {
    const std::string clanId = ClanPlayer().Clan().id;
    PopupManager().ShowConflictMessageSync(
        Localization::Format("ClanKickPlayerConfirmation", EscapeMarkup(localization::NameForDisplay(otherPlayerName))),
        Guard(this,
              [this, clanId, otherPlayerPublicId, onResult] {
                  if (!_interactor) return;
                  OnBeforeHttpRequest(true);
                  _interactor->DeleteMembership(
                      otherPlayerPublicId, Guard(this, [this, clanId, otherPlayerPublicId, onResult](bool success) {
                          if (success) OnMemberLeftClan(otherPlayerPublicId, clanId);
                          if (onResult) onResult(success);
                          OnHttpRequestResponse(success, false, true);
                      }));
              }),
        [onResult] {
            if (onResult) onResult(false);
        });
}

void ClansView::TransferClanOwnership(const std::string& newOwnerPublicId, const std::string& otherPlayerName,
                                      std::function<void(bool)> callback, std::function<void()> onCancelled) {
    PopupManager().ShowOwnerTransferConfirmation(
        otherPlayerName,
        Guard(this,
              [this, newOwnerPublicId, callback] {
                  if (!_interactor) return;
                  OnBeforeHttpRequest(true);
                  const std::string clanId = ClanPlayer().Clan().id;
                  _interactor->TransferOwnership(newOwnerPublicId,
                                                 Guard(this, [this, clanId, newOwnerPublicId, callback](bool success) {
                                                     if (callback) callback(success);
                                                     if (success) ClanOwnerTransferred(clanId, newOwnerPublicId);
                                                     OnHttpRequestResponse(success, false, true);
                                                 }));
              }),
        [onCancelled] {
            if (onCancelled) onCancelled();
        });
}

// The clans service's news.

void ClansView::OnPlayerMembershipRequestResolved(bool approved, const std::string& clanName,
                                                  const std::string& clanId) {
    FetchClanWithId(clanId, Guard(this, [this, approved, clanName, clanId](const ClanInfo* clan) {
                        // A squad that can be neither found nor read (gone meanwhile) shows no popup: its badge and
                        // way of joining are not known. The screens still hear of the change.
                        if (clan) {
                            if (approved) {
                                PopupManager().ShowMembershipRequestApproved(clanName, clan->Emblem, clan->AutoJoin,
                                                                             Guard(this, [this, clanId] {
                                                                                 AddLocalPlayerToCache(clanId);
                                                                                 ShowClanDetails(clanId);
                                                                             }));
                            } else {
                                PopupManager().ShowMembershipRequestDenied(clanName,
                                                                           Guard(this, [this] { OnFindNewClans(); }));
                            }
                        }
                        OnMembershipChanged(ClanPlayer().publicId, clanId, clanName);
                    }));
}

void ClansView::OnPlayerRoleChanged(const std::string& clanName, ClanRoles newRole, PlayerRoleChangeStatus status) {
    if (status == PlayerRoleChangeStatus::Promoted || status == PlayerRoleChangeStatus::Demoted) {
        PopupManager().ShowRoleChanged(newRole, status == PlayerRoleChangeStatus::Promoted);
    } else if (status == PlayerRoleChangeStatus::Kicked && !clanName.empty()) {
        PopupManager().ShowMembershipRevoged(clanName, Guard(this, [this] { OnFindNewClans(); }));
    }
    // A squad that the player has left must not go on listing him as a member when its details are opened again.
    if (status == PlayerRoleChangeStatus::LeftClan || status == PlayerRoleChangeStatus::Kicked) {
        for (auto entry = _cachedClansInfos.begin(); entry != _cachedClansInfos.end();) {
            entry = entry->second && entry->second->IsMember(ClanPlayer().publicId) ? _cachedClansInfos.erase(entry)
                                                                                    : std::next(entry);
        }
    }
    Sync();
}

void ClansView::OnMembershipRevoged() {
    // The service has taken the player out of the squad before it says so: the squad is the one he was in.
    const std::string name =
        ClanPlayer().Clan().Name().empty() && _interactor ? _interactor->LeftClanName() : ClanPlayer().Clan().Name();
    PopupManager().ShowMembershipRevoged(name, Guard(this, [this] { OnFindNewClans(); }));
    OnLocalPlayerLeftClan(true);
}

void ClansView::OnMemberAddedOnClan(const ClanPlayerData* member, const std::string& clanId) {
    // The server tells of members of any clan; only one this view lists has a count to change.
    ClanInfo* summary = FindClanWithId(clanId);
    if (summary) summary->AddMember();
    const auto clan = FindClanInfoFullWithId(clanId);
    if (!member || !clan) return;
    clan->AddMember(*member);
    if (summary) {
        summary->PvpScore = clan->PvpScore;
        summary->ZivazAruScore = clan->ZivazAruScore;
    }
}

void ClansView::AddLocalPlayerToCache(const std::string& clanId) {
    const auto clan = FindClanInfoFullWithId(clanId);
    // A record read after the server took him in lists him already: counting him again would add one to the count.
    if (clan && clan->IsMember(ClanPlayer().publicId)) return;
    ClanPlayerData self = ClanPlayer();
    self.role = ClanRoles::Member;
    OnMemberAddedOnClan(&self, clanId);
}

void ClansView::OnMemberLeftClan(const std::string& memberPublicId) {
    OnMemberLeftClan(memberPublicId, ClanPlayer().Clan().id);
}

void ClansView::OnMemberLeftClan(const std::string& memberPublicId, const std::string& clanId) {
    // As for a member added: only a listed squad has a count to change.
    ClanInfo* summary = FindClanWithId(clanId);
    if (summary) summary->RemoveMember();
    if (memberPublicId.empty()) return;
    if (const auto clan = FindClanInfoFullWithId(clanId)) {
        clan->RemoveMember(memberPublicId);
        if (summary) {
            summary->PvpScore = clan->PvpScore;
            summary->ZivazAruScore = clan->ZivazAruScore;
        }
    }
    OnMembershipChanged(memberPublicId, clanId, "");
}

void ClansView::ClanMemberRoleChanged(const std::string& clanId, const std::string& memberPublicId, ClanRoles newRole) {
    // A clan has one owner: an official promoted to owner takes the owner's place, as a transfer does, so that the
    // record does not hold two owners until it is fetched again.
    if (newRole == ClanRoles::Owner) return ClanOwnerTransferred(clanId, memberPublicId);
    const auto clan = FindClanInfoFullWithId(clanId);
    if (!clan) return;
    if (ClanPlayerData* member = clan->GetMember(memberPublicId)) member->role = newRole;
}

void ClansView::ClanOwnerTransferred(const std::string& clanId, const std::string& newOwnerPublicId) {
    const auto clan = FindClanInfoFullWithId(clanId);
    if (!clan) return;
    const bool listed = std::any_of(clan->Members.begin(), clan->Members.end(),
                                    [&](const ClanPlayerData& member) { return member.publicId == newOwnerPublicId; });
    if (!listed) return;
    clan->SetOwner(newOwnerPublicId);
    OnClanMemberRoleChanged(clanId, ClanPlayer().publicId, ClanRoles::Official);
}

void ClansView::OnPlayerNameChanged() {
    if (!ClanPlayer().HasMembershipInClan()) return;
    const auto clan = FindClanInfoFullWithId(ClanPlayer().Clan().id);
    // Only the profile raises the name change, so it is there.
    auto* user = app::Holdings::Find<profile::Profile>();
    if (!clan) return;
    ClanPlayerData* entry = ClanPlayer().OwnedClan().Empty() ? clan->GetMember(ClanPlayer().publicId) : &clan->Owner;
    if (entry) entry->name = user->PlayerName();
}

}  // namespace karvex::clans
