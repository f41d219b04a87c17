/*
 * Shows one squad with its badge, scores, buttons and ranked members, and carries out what the
 * player does there. A squad's record arrives through the clan view or is already held when the
 * window is enabled, and SetupWindow turns it into everything on screen, so each refresh ends
 * there. The held record also decides what the handlers act on, and disabling the window drops it.
 * Member rows are pooled: they are hidden and filled again rather than destroyed. Without the clan
 * view, loading, leaving and applying do nothing.
 */
#include "game/clans/windows/clan_details_window.h"

#include <utility>

#include "base/format.h"
#include "base/guard.h"
#include "base/log.h"
#include "engine/device/device.h"
#include "engine/scene/scene_object.h"
#include "engine/text/markup.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "engine/widgets/layout/layout_groups.h"
#include "framework/core/app/runtime_info.h"
#include "framework/localization/localization.h"
#include "framework/localization/localization_support.h"
#include "framework/localization/numbers.h"
#include "framework/ui/screens/screen_view_presenter.h"
#include "game/app/app.h"
#include "game/challenges/tournament/tournament_manager.h"
#include "game/clans/clan_badge_factory.h"
#include "game/clans/flag_picture.h"
#include "game/clans/model/clan_utils.h"
#include "game/clans/service/clans_interactor.h"
#include "game/clans/windows/clans_view.h"
#include "game/menus/popups/confirm_popup.h"
#include "game/menus/widgets/patent_util.h"
#include "game/pvp/multiplayer_manager.h"
#include "game/pvp/multiplayer_player_data.h"

namespace karvex::clans {

KARVEX_COMPONENT(ClanMemberItem);
KARVEX_COMPONENT(ClanDetailsWindow);

using localization::Localization;

namespace {

// Compared with each member's public id to find the player's own row, the one drawn highlighted.
std::string LocalPublicId() {
    return app::App::PvpManager().Player().publicId;
}

}  // namespace

void ClanMemberItem::Describe(Fields& fields) {
    Component::Describe(fields);
    fields.Required("_position", _position);
    fields.Required("_role", _role);
    fields.Required("_pvpScore", _pvpScore);
    fields.Required("_zivazAruScore", _zivazAruScore);
    fields.Required("_patent", _patent);
    fields.Required("_country", _country);
    fields.Required("_name", _name);
    fields.Required("_zivazAruIcon", _zivazAruIcon);
    fields.Required("_onlineLight", _onlineLight);
    fields.Required("_button", _button);
}

// Fills the whole row anew, since the window reuses rows for other members and squads: whatever is
// not set here would stay from the member shown before. The position counts from 1.
void ClanMemberItem::SetupUI(int position, const ClanPlayerData& playerData, const ClanInfoBrief& clan,
                             bool highlight) {
    // Kept because the click handler and the window's search by public id read the member from the
    // row later, not from the squad's record.
    _data = playerData;
    _clan = clan;
    _highlighted = highlight;
    // Grouped, as the game writes every quantity on screen.
    _position->SetText(localization::Number(position));
    ShowFlagPicture(_country, playerData.countryFlag);
    _role->SetText(ClanUtils::GetLocalizedRole(playerData.role));
    // Only the player's own row takes markup, to draw his name in amber: other names are shown as typed.
    _name->SetMarkup(highlight);
    // The name is escaped in both cases, so that brackets typed by a player cannot act as markup
    // inside the amber tags.
    _name->SetText(highlight ? Format("[ffb517ff]{0}[-]", EscapeMarkup(localization::NameForDisplay(playerData.Name())))
                             : EscapeMarkup(localization::NameForDisplay(playerData.Name())));
    _name->SetColor(highlight ? Color(1.0f, 1.0f, 1.0f, 1.0f) : Color(0.58431375f, 0.58431375f, 0.58431375f, 1.0f));
    _patent->SetSprite(menus::PatentUtil::GetPatentSprite(static_cast<pvp::Patent>(playerData.patent)));
    _pvpScore->SetText(Format(App::GetCurrentCulture(), "{0:N0}", playerData.PvpScore()));
    _zivazAruScore->SetText(Format(App::GetCurrentCulture(), "{0:N0}", playerData.ZivazAruScore()));
    SetZivazAruObjectsActive();
    // An interim place, one below the other, until the table lays the rows out.
    GetTransform().SetLocalScale(Vector3(1, 1, 1));
    // Position 3, for example, is placed at y = -6.
    GetTransform().SetLocalPosition(Vector3(0, -2.0f * static_cast<float>(position), 0));
    GetSceneObject().SetActive(true);
    // Turned off on each fill, so a reused row does not carry a lit lamp over to another member.
    _onlineLight->SetActive(false);
}

// The score and its icon show only while tournaments are enabled. The window calls this on its
// rows too, so that rows filled earlier follow a change of that setting.
void ClanMemberItem::SetZivazAruObjectsActive() {
    const bool shown = challenges::TournamentManager::IsEnabled();
    _zivazAruScore->GetSceneObject().SetActive(shown);
    _zivazAruIcon->SetActive(shown);
}

void ClanDetailsWindow::Describe(Fields& fields) {
    WindowView::Describe(fields);
    fields.Required("_container", _container);
    fields.Required("_loading", _loading);
    fields.Required("_badge", _badge);
    fields.Required("_description", _description);
    fields.Required("_name", _name);
    fields.Required("_country", _country);
    fields.Required("_leaveButton", _leaveButton);
    fields.Required("_requestButton", _requestButton);
    fields.Required("_editButton", _editButton);
    // Unlike its neighbours this field is not marked as required, so code that uses the button has
    // to allow for its being unset.
    fields("_transferOwnershipButton", _transferOwnershipButton);
    fields.Required("_requestLabel", _requestLabel);
    fields.Required("_membersCount", _membersCount);
    fields.Required("_squadTag", _squadTag);
    fields.Required("_squadTagButton", _squadTagButton);
    fields.Required("_zivazAruIcon", _zivazAruIcon);
    fields.Required("_zivazAruScore", _zivazAruScore);
    fields.Required("_pvpScore", _pvpScore);
    fields.Required("_memberTemplate", _memberTemplate);
    fields.Required("_table", _table);
    // The three handlers are bound by these names, so renaming one here breaks whatever refers to
    // it by its string.
    fields.Method("OnLeaveClanClicked", &ClanDetailsWindow::OnLeaveClanClicked);
    fields.Method("OnRequestMembershipClicked", &ClanDetailsWindow::OnRequestMembershipClicked);
    fields.Method("OnEditClanClicked", &ClanDetailsWindow::OnEditClanClicked);
}

void ClanDetailsWindow::OnCreate() {
    WindowView::OnCreate();
    // The window's own button needs subscribing once, at creation; the clan view's events are
    // instead taken on enable and let go on disable.
    _squadTagButton->Clicked.Subscribe(this, &ClanDetailsWindow::OnSquadTagClick);
}

// With no squad held the answer is true, as the window then falls back to the player's own.
// SetupWindow therefore stores the record before asking, so that the ids are compared.
bool ClanDetailsWindow::IsPlayerClan() const {
    return !_clanInfo || _clanInfo->ClanId == app::App::ClansInteractor().ClanPlayer().Clan().id;
}

// Loads a squad by id and fills the window when the answer comes. The loading sign stays up until
// then, and the previous record, if there is one, remains held meanwhile.
void ClanDetailsWindow::Setup(const std::string& clanId, std::function<void()> onSetup) {
    const Ref<ClansView> view = ClansView::Find();
    // Outside the clan screen there is no view to load the squad through.
    if (!view) return;
    _loading->SetActive(true);
    view->GetClanInfoFull(clanId,
                          Guard(this,
                                [this, onSetup = std::move(onSetup)](std::shared_ptr<ClanInfoFull> clan) {
                                    _loading->SetActive(false);
                                    // Stored before the caller's callback runs, so that the
                                    // callback already finds the new squad in the window. A failed
                                    // load stores null here, and SetupWindow then shows the
                                    // failure.
                                    _clanInfo = clan;
                                    if (onSetup) onSetup();
                                    SetupWindow(clan);
                                }),
                          false);
}

// A player without a squad has no id to load, so the failure notice is shown instead of a request
// being sent.
void ClanDetailsWindow::RefreshWithPlayerClan() {
    const ClanPlayerDataFull& player = app::App::ClansInteractor().ClanPlayer();
    if (!player.HasMembershipInClan()) {
        Log::Warning("Couldn't setup window with a clan id, dismissing");
        ShowNotFound();
        return;
    }
    Setup(player.Clan().id);
}

// Serves both a player without a squad and a load that returned nothing. The clan view draws the
// notice, so without that view nothing appears.
void ClanDetailsWindow::ShowNotFound() {
    if (const Ref<ClansView> view = ClansView::Find()) view->ShowGeneralRequestFailed(*_container, *this);
}

void ClanDetailsWindow::OnEnable() {
    WindowView::OnEnable();
    // A squad set up before the window was shown (the screen opens it on a squad of the search or the rankings) is
    // filled again, so that it shows the player's standing as it is now.
    if (!_clanInfo) {
        RefreshWithPlayerClan();
    } else {
        SetupWindow(_clanInfo);
    }
    SetZivazAruObjectsActive();
    // The flag keeps a repeated enable from subscribing twice, which would run each handler twice
    // per event. It is set only once a view was found, so an enable without one leaves the next
    // enable to try again.
    if (!_subscribed) {
        if (const Ref<ClansView> view = ClansView::Find()) {
            view->OnClanMemberRoleChanged.Subscribe(this, &ClanDetailsWindow::OnClanMemberRoleChanged);
            view->OnMembershipChanged.Subscribe(this, &ClanDetailsWindow::OnMembershipChanged);
            _subscribed = true;
        }
    }
    // The compliant edition's squads carry no description of their own.
    _description->GetSceneObject().SetActive(!core::RuntimeInfo::IsChineseCompliant());
}

void ClanDetailsWindow::SetZivazAruObjectsActive() {
    const bool shown = challenges::TournamentManager::IsEnabled();
    _zivazAruScore->GetSceneObject().SetActive(shown);
    _zivazAruIcon->SetActive(shown);
    // Hidden rows are included, though a row also updates itself whenever it is filled.
    for (const Ref<ClanMemberItem>& row : _clanMembers) row->SetZivazAruObjectsActive();
}

void ClanDetailsWindow::OnDisable() {
    WindowView::OnDisable();
    // Dropping the record makes the next enable load the player's own squad, unless Setup has
    // supplied another one by then.
    _clanInfo.reset();
    if (_subscribed) {
        if (const Ref<ClansView> view = ClansView::Find()) {
            view->OnClanMemberRoleChanged.UnsubscribeAll(this);
            view->OnMembershipChanged.UnsubscribeAll(this);
        }
        // Cleared even when the view is already gone, so that the next enable subscribes to the
        // view it finds then.
        _subscribed = false;
    }
}

std::string ClanDetailsWindow::GetMembersCountText() const {
    // Reads the held record, so with no squad the count starts at 0 instead of failing.
    return Format("{0}/{1}", _clanInfo ? _clanInfo->MembersNum : 0, ClanInfo::CLAN_MAX_MEMBERS);
}

// Fills the window from a record without fetching anything, so it can be run again whenever the
// player's standing changes. Null shows the failure notice and leaves the fields as they were.
void ClanDetailsWindow::SetupWindow(const std::shared_ptr<ClanInfoFull>& info) {
    if (!info) {
        Log::Warning("Couldn't retrieve clan");
        ShowNotFound();
        return;
    }
    // Has to come before IsPlayerClan and GetMembersCountText below, which read the held record
    // and not the argument.
    _clanInfo = info;
    const ClanPlayerDataFull& player = app::App::ClansInteractor().ClanPlayer();
    // Ownership and membership are judged apart: the owner gets the edit button, a member the
    // leave button, and an owner who is a member gets both.
    const bool owner = player.OwnedClan().id == info->ClanId;
    const bool member = IsPlayerClan();
    const bool noSquad = !player.HasMembershipInClan();
    const bool pending = player.HasPendingApplication(info->ClanId);
    // A squad without a picture shows the unknown badge rather than the one of the squad shown before.
    _badge->SetTexture(ClanBadgeFactory::GetClanSpriteOrUnknown(EnumName(info->Emblem)));
    _name->SetText(EscapeMarkup(localization::NameForDisplay(info->Name())));
    ShowFlagPicture(_country, info->CountryFlag());
    _description->SetText(EscapeMarkup(info->Description));
    // Shown only to a player without a squad, and only when this squad takes applications. A full
    // squad or an application still pending leaves the button visible but not tappable.
    _requestButton->GetSceneObject().SetActive(noSquad && info->AllowApplication);
    _requestLabel->SetKey(info->AutoJoin ? "ClanJoinClan" : "ClanRequestMembership");
    _requestButton->SetInteractable(info->MembersNum < ClanInfo::CLAN_MAX_MEMBERS && !pending);
    _leaveButton->GetSceneObject().SetActive(member);
    _editButton->GetSceneObject().SetActive(owner);
    _membersCount->SetText(GetMembersCountText());
    _squadTag->SetText(info->ClanIdShort());
    _pvpScore->SetText(Format(App::GetCurrentCulture(), "{0:N0}", info->PvpScore));
    _zivazAruScore->SetText(Format(App::GetCurrentCulture(), "{0:N0}", info->ZivazAruScore));

    // All rows are hidden first and only the needed ones shown again: after a squad of 8, one of 5
    // fills rows 0 to 4, and rows 5 to 7 stay hidden with their old data.
    ClearMembersList();
    const std::string local = LocalPublicId();
    const auto ordered = info->GetOrderedMembers();
    const ClanInfoBrief brief(info->name, info->ClanId);
    for (int index = 0; index < static_cast<int>(ordered.size()); ++index) {
        const ClanPlayerData& entry = ordered[static_cast<std::size_t>(index)];
        // The list index counts from 0 and the position shown from 1, so the first member in the
        // order reads as 1.
        GetOrCreateClanMemberItem(index).SetupUI(index + 1, entry, brief, entry.publicId == local);
    }
    // Runs after the last row is filled, since it replaces the interim places that the rows gave
    // themselves. A table without a layout group leaves them there.
    if (const Ref<LayoutGroup> table = _table->GetComponent<LayoutGroup>()) table->Reposition();
}

void ClanDetailsWindow::ClearMembersList() {
    for (const Ref<ClanMemberItem>& row : _clanMembers) row->GetSceneObject().SetActive(false);
}

// Grows the pool up to the index asked for: with 3 rows, index 4 makes two more. Rows are never
// removed here, so the pool stays as large as the largest squad shown.
ClanMemberItem& ClanDetailsWindow::GetOrCreateClanMemberItem(int index) {
    while (index >= static_cast<int>(_clanMembers.size())) {
        const Ref<ClanMemberItem> row = Instantiate(_memberTemplate);
        row->SetParent(*_table, 0, 0);
        const ClanMemberItem* item = row.Get();
        // Subscribed once, when the row is made; doing it on each fill would open the details
        // several times per tap. The handler reads the row's data at the tap, so a reused row
        // opens the member it shows now. The plain pointer relies on the pool keeping the row.
        row->Button()->Clicked.Subscribe(this, [this, item] { OnShowMemberDetails(*item); });
        _clanMembers.push_back(row);
    }
    return *_clanMembers[static_cast<std::size_t>(index)];
}

std::vector<Ref<ClanMemberItem>> ClanDetailsWindow::ShownMembers() const {
    std::vector<Ref<ClanMemberItem>> shown;
    for (const Ref<ClanMemberItem>& row : _clanMembers) {
        // Pooled rows that are hidden still hold members of an earlier squad, so only the active
        // ones count.
        if (row->GetSceneObject().ActiveSelf()) shown.push_back(row);
    }
    return shown;
}

bool ClanDetailsWindow::IsRequestButtonShown() const {
    return _requestButton->GetSceneObject().ActiveSelf();
}

int ClanDetailsWindow::FindMemberIndex(const std::string& memberPublicId) const {
    for (int index = 0; index < static_cast<int>(_clanMembers.size()); ++index) {
        const Ref<ClanMemberItem>& row = _clanMembers[static_cast<std::size_t>(index)];
        // The active check comes with the id check because a hidden row may still carry the id of
        // someone from a squad shown before. Rows are filled from 0 without gaps, so the index
        // found is also the member's place in the squad's order.
        if (row->GetSceneObject().ActiveSelf() && row->Data().publicId == memberPublicId) return index;
    }
    Log::Error("Couldn't find member on cached clan info members");
    // Callers have to test for -1 before using the result as an index.
    return -1;
}

void ClanDetailsWindow::OnLeaveClanClicked() {
    const Ref<ClansView> view = ClansView::Find();
    // Only the clan screen has a clans view; a window shown without it has no squad to leave through.
    if (!view) return;
    view->LeaveClan(Guard(this, [this](bool success) {
        // Listeners hear of the leaving only after it succeeded; a failed request leaves the
        // window as it is.
        if (success) OnLeaveSquadClicked();
    }));
}

void ClanDetailsWindow::OnRequestMembershipClicked() {
    if (!_clanInfo) {
        Log::Error("Clan info is null, this should not happen when Clan Details Window is opened");
        return;
    }
    const Ref<ClansView> view = ClansView::Find();
    // Likewise without the clan screen's view; the button stays as it was, with nothing begun that could answer.
    if (!view) return;
    // Copied because the answer may come after the window has dropped its record or moved on to
    // another squad.
    const std::string clanId = _clanInfo->ClanId;
    view->ApplyLocalPlayerForMembership(clanId, "none", Guard(this, [this, clanId](ClanActionMessages answer) {
                                            // Disabled whatever the answer was, which prevents a
                                            // second request from the same showing. The next
                                            // SetupWindow decides again from the member count and
                                            // the pending application.
                                            _requestButton->SetInteractable(false);
                                            // Joining at once raises no membership change of the clan view, so the
                                            // screen is told here to show the squad as the player's own.
                                            if (answer == ClanActionMessages::MembershipApproved)
                                                OnClanMembershipChanged(clanId);
                                        }));
}

void ClanDetailsWindow::OnEditClanClicked() {
    OnEditSquadClicked();
}

void ClanDetailsWindow::SetButtonDialogPopup(Ref<menus::ConfirmPopup> buttonDialogPopupView) {
    _buttonDialogPopup = std::move(buttonDialogPopupView);
}

// The dialog takes its answer as a callback of this one showing, which is the confirm handler: nothing stays
// subscribed to the dialog afterwards, so there is no listening to stop. Before the screen hands over its dialog, or
// with no squad shown, there is nothing to ask about.
void ClanDetailsWindow::OnSquadTagClick() {
    // The dialog is handed over by the clan screen, and with no squad shown there is no tag to explain.
    if (!_buttonDialogPopup || !_clanInfo) return;
    _buttonDialogPopup->Show(Localization::Get("ClanTagLabel"), Localization::Get("ClanTagExplanation"),
                             Localization::Get("NewRatingCancel"), Localization::Get("CopyToClipboard"),
                             Guard(this, [this](bool confirmed) {
                                 // The dialog's second choice, labelled as copying, is the one
                                 // that counts as confirmed; cancelling changes nothing.
                                 if (confirmed) OnConfirm();
                             }));
}

void ClanDetailsWindow::OnConfirm() {
    // Checked again because the window may have been disabled, and its record dropped, while the
    // dialog was open.
    if (_clanInfo) Device::SetClipboard(_clanInfo->ClanIdShort());
}

ClanDetailsWindow::~ClanDetailsWindow() = default;

void ClanDetailsWindow::OnShowMemberDetails(const ClanMemberItem& item) {
    // Only the public id is handed on, so whoever shows the details looks the member up by it.
    ShowMemberDetails(item.Data().publicId);
    Log::Info("Showing clan player details");
}

// Which member changed does not matter here: the whole window is filled again from the held
// record, without a new load. With no squad held there is nothing to redraw.
void ClanDetailsWindow::OnClanMemberRoleChanged(const std::string&, const std::string&, ClanRoles) {
    if (_clanInfo) SetupWindow(_clanInfo);
}

void ClanDetailsWindow::OnMembershipChanged(const std::string&, const std::string& clanId, const std::string&) {
    // Changes in other squads are ignored, as the event names the squad it concerns and only the
    // one on show matters.
    if (_clanInfo && clanId == _clanInfo->ClanId) OnClanMembershipChanged(clanId);
}

}  // namespace karvex::clans
