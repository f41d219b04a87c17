#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/ordered_map.h"
#include "base/signal.h"
#include "engine/scene/component.h"
#include "framework/ui/windows/lazy_view.h"
#include "game/clans/model/clan_records.h"
#include "game/menus/menus_screen.h"
#include "game/menus/shell/dependent.h"

namespace karvex::ui {
class ILoadingPopup;
class LoadingPopupRevamped;
class PopupFactory;
class ScreenViewPresenter;
class UIWindowMessage;
class WindowView;
}  // namespace karvex::ui

namespace karvex::clans {

class ClansInteractor;
class ClansPopupManager;

/// The clan logic that the squad windows share: every request behind one loading popup (closing it steps back), the
/// clans fetched since the start, the searches, the actions with their confirmations, and the clans service's news
/// turned into popups. One lives in the menus scene; `ClansView::Ensure` makes it.
class ClansView : public Component, public menus::IDependent<ClansInteractor> {
public:
    static constexpr int CLANS_PAGE_SIZE = 10;
    static constexpr int MAX_FETCHED_CLANS = 40;

    using ClanResult = std::function<void(std::shared_ptr<ClanInfoFull>)>;
    using ClansResult = std::function<void(std::optional<std::vector<ClanInfo>>)>;

    Signal<bool> OnGetClanInfoFinished;
    /// (member, clan id, clan name).
    Signal<const std::string&, const std::string&, const std::string&> OnMembershipChanged;
    Signal<bool> OnClanRequestFailed;
    /// (clan id, member, new role).
    Signal<const std::string&, const std::string&, ClanRoles> OnClanMemberRoleChanged;
    /// (kicked).
    Signal<bool> OnLocalPlayerLeftClan;
    Signal<> OnLeaveRequestStart;
    /// The local clan's record, or null.
    Signal<const std::shared_ptr<ClanInfoFull>&> OnLocalClanChanged;

    /// The menus scene's one view, made when there is none. The squad windows look it up through these rather than
    /// have it handed to each of them by a resolver that walks the scene: the windows are made on demand, after any
    /// such walk.
    static Ref<ClansView> Ensure();
    /// Null outside the menus.
    static Ref<ClansView> Find();

    /// Stores the service; the view listens to it once the application says its dependencies are configured.
    void Inject(ClansInteractor& interactor) override;
    ClansInteractor* GetDependency() const override { return _interactor; }
    const ClanPlayerDataFull& ClanPlayer() const;

    // Requests.
    void OnBeforeHttpRequest(bool showLoading);
    void OnHttpRequestResponse(bool success, bool isGetRequest, bool showPopup);
    /// Whether a request is out, which decides whether closing the loading popup steps back; the screens' tests read it
    /// to see that a request has ended.
    bool IsRequestInCourse() const { return _httpRequestInCourse; }
    /// The loading popup of the squad requests: the newer one when the game server switched it on, else the menus'
    /// own; chosen on first use. Null outside the menus.
    ui::ILoadingPopup* LoadingPopup();
    void GetClanInfoFull(const std::string& clanId, ClanResult onResult, bool silent);
    void GetPlayerClanInfoFull(ClanResult onResult = {});
    std::shared_ptr<ClanInfoFull> FindClanInfoFullWithId(const std::string& clanId) const;
    /// From the recommended list, else the searched one.
    ClanInfo* FindClanWithId(const std::string& clanId);
    void FetchClanWithId(const std::string& clanId, std::function<void(const ClanInfo*)> callback);
    void ClearLocalPlayerClanCache();

    // Messages.
    ClansPopupManager& PopupManager();
    void ShowDefaultMessage(const std::string& message, std::function<void()> onDismiss = {});
    /// "ClanGeneralRequestFailed" laid over `parent`, a part of the window, until the window closes or a request
    /// succeeds.
    void ShowGeneralRequestFailed(Transform& parent, ui::WindowView& window);
    /// False while squads are locked, after laying "ClansNotEnabled" with the city that opens them over `parent`.
    bool CheckClansEnabled(Transform& parent, ui::WindowView& window);
    void HideNotFoundMessage();
    /// The message laid over a squad window, or null before one was shown.
    const Ref<ui::UIWindowMessage>& WindowMessage() const { return _clanWindowsMessages; }
    void OnFindNewClans();
    void ShowClanDetails(const std::string& clanId);

    // Searches.
    void SearchRecommendedClans(bool reload, const std::string& autoJoinStr, ClansResult onResult);
    void SearchRecommendedClans(int limit, const std::string& autoJoin, ClansResult onResult);
    void SearchClansByName(const std::string& clanName, const std::string& autoJoin, ClansResult onResult);
    void GetClansPageDown(const std::string& searchName, int limit, const std::string& autoJoin, ClansResult onResult);
    std::optional<std::vector<ClanInfo>> GetFetchedClansArray(const std::string& autoJoinStr) const;

    // Actions.
    void CreateClan(const std::string& clanName, const std::string& clanCountry, ClanEmblem emblem, ClanColor color,
                    const std::string& description, bool autoJoin, bool allowApplication,
                    std::function<void(ClanActionMessages, std::shared_ptr<ClanInfoFull>)> onResult);
    void ApplyLocalPlayerForMembership(const std::string& clanId, const std::string& message,
                                       std::function<void(ClanActionMessages)> onResult);
    void ResolveMembershipRequest(const std::string& applicantId, ClanMemberShipActions action,
                                  std::function<void(bool, std::string)> onResult);
    /// Invites a player to the local clan as a member; only an officer or the owner may.
    void InvitePlayerToClan(const std::string& playerPublicId, std::function<void(ClanActionMessages)> callback);
    /// Answers an invitation of the local player; an accepted one adds him to that clan's cached record.
    void ResolveInvitation(const std::string& clanName, const std::string& clanId, ClanMemberShipActions action,
                           std::function<void(bool)> onResult);
    void PromoteUser(const std::string& otherPlayerName, const std::string& otherUserPublicId,
                     ClanRoles userCurrentRole, std::function<void(bool)> callback,
                     std::function<void()> cancelledCallback);
    void DemoteUser(const std::string& otherPlayerName, const std::string& otherUserPublicId, ClanRoles userCurrentRole,
                    std::function<void(bool)> callback, std::function<void()> cancelledCallback);
    void LeaveClan(std::function<void(bool)> onResult = {});
    void RevogeOtherPlayerMembership(const std::string& otherPlayerName, const std::string& otherPlayerPublicId,
                                     std::function<void(bool)> onResult = {});
    void TransferClanOwnership(const std::string& newOwnerPublicId, const std::string& otherPlayerName,
                               std::function<void(bool)> callback, std::function<void()> onCancelled);

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    /// Listens to the clans service and its profile, relays three of its own events to the service, and has the
    /// player's squad synced once the game server is connected.
    void OnDependenciesConfigured();
    void Subscribe();
    void Unsubscribe();
    void Sync();
    bool IsLoadingShown() const;
    void OnLoadingWillDismiss();
    void ShowWindowMessage(const std::string& message, Transform& parent, ui::WindowView& window);
    void ChangeRole(bool promote, const std::string& otherPlayerName, const std::string& otherUserPublicId,
                    ClanRoles userCurrentRole, std::function<void(bool)> callback,
                    std::function<void()> cancelledCallback);
    void OnClanSearchResult(const std::optional<std::vector<ClanInfo>>& result, ClansResult onResult);
    void StoreRecommended(const std::vector<ClanInfo>& clans, bool clear);

    // The clans service's news.
    void OnPlayerMembershipRequestResolved(bool approved, const std::string& clanName, const std::string& clanId);
    void OnPlayerRoleChanged(const std::string& clanName, ClanRoles newRole, PlayerRoleChangeStatus status);
    void OnMembershipRevoged();
    void OnMemberAddedOnClan(const ClanPlayerData* member, const std::string& clanId);
    void OnMemberLeftClan(const std::string& memberPublicId, const std::string& clanId);
    /// A member left the local player's squad.
    void OnMemberLeftClan(const std::string& memberPublicId);
    void AddLocalPlayerToCache(const std::string& clanId);
    void ClanMemberRoleChanged(const std::string& clanId, const std::string& memberPublicId, ClanRoles newRole);
    void ClanOwnerTransferred(const std::string& clanId, const std::string& newOwnerPublicId);
    void OnPlayerNameChanged();

    /// The clans service, injected; not named after its class, which the name would hide in this class. The menus'
    /// set-up injects it; a view that `Ensure` makes where that set-up has not run has none, so each use checks: a
    /// request then answers as a refused one, an action does nothing.
    ClansInteractor* _interactor = nullptr;
    std::optional<ui::LazyViewReference<ui::LoadingPopupRevamped>> _revampedLoadingPopupLazyView;
    /// The popup in use and its window, which tells when it is gone.
    ui::ILoadingPopup* _loadingPopup = nullptr;
    Ref<ui::WindowView> _loadingWindow;
    Ref<ClansPopupManager> _popupManager;
    Ref<ui::UIWindowMessage> _clanWindowsMessages;
    /// Whether the view listens to the clans service.
    bool _listening = false;
    bool _httpRequestInCourse = false;
    std::optional<menus::MenusScreen> _screenOnRequestStart;
    std::map<std::string, std::shared_ptr<ClanInfoFull>> _cachedClansInfos;
    OrderedMap<std::string, ClanInfo> _recommendedClansDict;
    OrderedMap<std::string, ClanInfo> _searchedFetchedClansDict;
    int _nTreResults = 0;
    std::optional<std::vector<ClanInfo>> _fetchedClansArray;
    std::string _lastClanSearchName;
};

}  // namespace karvex::clans
