#include "game/clans/windows/clans_popup_manager.h"

#include <utility>

#include "engine/scene/scene_object.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "framework/localization/localization.h"
#include "game/clans/clan_badge_factory.h"
#include "game/clans/model/clan_utils.h"

namespace karvex::clans {

KARVEX_COMPONENT(ClansPopupManager);

using localization::Localization;

void ClansPopupManager::Describe(Fields& fields) {
    PopupView::Describe(fields);
    fields.Required("_banner", _banner);
    fields.Required("_approved", _approved);
    fields.Required("_roleChange", _roleChange);
    fields.Required("_message", _message);
    fields.Required("_approvedName", _approvedName);
    fields.Required("_approvedBadge", _approvedBadge);
    fields.Required("_roleChangeTitle", _roleChangeTitle);
    fields.Required("_newRole", _newRole);
    fields.Required("_leftButton", _leftButton);
    fields.Required("_leftLabel", _leftLabel);
    fields.Required("_rightLabel", _rightLabel);
    fields.Method("OnLeft", &ClansPopupManager::OnLeft);
    fields.Method("OnRight", &ClansPopupManager::OnRight);
}

void ClansPopupManager::Fill(Container container, const std::string& message, const std::string& leftKey, Action left,
                             const std::string& rightKey, Action right) {
    _banner->SetActive(container != Container::RoleChange);
    _approved->SetActive(container == Container::Approved);
    _roleChange->SetActive(container == Container::RoleChange);
    _message->SetText(message);
    _leftButton->SetActive(!leftKey.empty());
    if (!leftKey.empty()) _leftLabel->SetKey(leftKey);
    _rightLabel->SetKey(rightKey);
    _onLeft = std::move(left);
    _onRight = std::move(right);
}

void ClansPopupManager::WaitAndShow(Action show) {
    _waiting.push_back({std::move(show), true});
    if (!_isShowingPopup) ShowNext();
}

void ClansPopupManager::ShowNext() {
    while (!_waiting.empty() && !_isShowingPopup) {
        Waiting next = std::move(_waiting.front());
        _waiting.pop_front();
        next.action();
        if (!next.isPopup) continue;
        _isShowingPopup = true;
        ShowAfterStackClear();
    }
}

void ClansPopupManager::ShowDefaultMessage(const std::string& message, Action onOkPressed) {
    WaitAndShow([this, message, onOkPressed = std::move(onOkPressed)] {
        Fill(Container::Banner, message, "", {}, "Ok", onOkPressed);
    });
}

void ClansPopupManager::ShowMembershipRequestDenied(const std::string& clanName, Action onFindNewClanClicked) {
    WaitAndShow([this, clanName, action = std::move(onFindNewClanClicked)] {
        Fill(Container::Banner, Localization::Format("ClanMembershipDenied", clanName), "Ok", {}, "ClanFindNewClans",
             action);
    });
}

void ClansPopupManager::ShowMembershipRevoged(const std::string& clanName, Action onFindNewClanClicked) {
    WaitAndShow([this, clanName, action = std::move(onFindNewClanClicked)] {
        Fill(Container::Banner, Localization::Format("ClanMembershipRevoged", clanName), "Ok", {}, "ClanFindNewClans",
             action);
    });
}

void ClansPopupManager::ShowMembershipRequestApproved(const std::string& clanName, ClanEmblem clanEmblem,
                                                      bool clanHasAutoJoin, Action onDismissed) {
    WaitAndShow([this, clanName, clanEmblem, clanHasAutoJoin, onDismissed = std::move(onDismissed)] {
        Fill(Container::Approved, Localization::Format("ClanMembershipApproved", clanName), clanHasAutoJoin ? "" : "Ok",
             {}, clanHasAutoJoin ? "Ok" : "ClanGoCheck", onDismissed);
        _approvedName->SetText(clanName);
        if (!_approvedBadge->SetBadge(EnumName(clanEmblem)))
            _approvedBadge->SetTexture(ClanBadgeFactory::GetUnknowTexture());
    });
}

void ClansPopupManager::ShowRoleChanged(ClanRoles newRole, bool promoted) {
    WaitAndShow([this, newRole, promoted] {
        Fill(Container::RoleChange, "", "", {}, "Ok", {});
        _roleChangeTitle->SetKey(promoted ? "ClanPromoted" : "ClanDemoted");
        _newRole->SetText(ClanUtils::GetLocalizedRole(newRole));
    });
}

void ClansPopupManager::ShowConflictMessageSync(const std::string& message, Action onOkPressed,
                                                Action onCancelPressed) {
    Fill(Container::Banner, message, "No", std::move(onCancelPressed), "Yes", std::move(onOkPressed));
    Show();
}

void ClansPopupManager::ShowRoleChangeConfirmation(const std::string& affectedPlayerName, bool promote,
                                                   ClanRoles currentRole, Action onOkPressed, Action onCancelPressed) {
    const ClanRoles after = promote ? ClanUtils::GetPromotion(currentRole) : ClanUtils::GetDemotion(currentRole);
    ShowConflictMessageSync(
        Localization::Format("ClanRoleChangeConfirmation", Localization::Get(promote ? "ClanPromote" : "ClanDemote"),
                             affectedPlayerName, ClanUtils::GetLocalizedRole(after)),
        std::move(onOkPressed), std::move(onCancelPressed));
}

void ClansPopupManager::ShowOwnerTransferConfirmation(const std::string& affectedPlayerName, Action onOkPressed,
                                                      Action onCancelPressed) {
    ShowConflictMessageSync(Localization::Format("ClanRoleChangeConfirmation", Localization::Get("ClanPromote"),
                                                 affectedPlayerName, ClanUtils::GetLocalizedRole(ClanRoles::Owner)),
                            std::move(onOkPressed), std::move(onCancelPressed));
}

void ClansPopupManager::ActionAfterTutorialPopups(Action action) {
    if (!action) return;
    _waiting.push_back({std::move(action), false});
    if (!_isShowingPopup) ShowNext();
}

std::string ClansPopupManager::MessageText() const {
    return _roleChange->ActiveSelf() ? _newRole->Text() : _message->Text();
}

void ClansPopupManager::OnLeft() {
    Action action = std::exchange(_onLeft, {});
    _onRight = {};
    Dismiss();
    if (action) action();
}

void ClansPopupManager::OnRight() {
    Action action = std::exchange(_onRight, {});
    _onLeft = {};
    Dismiss();
    if (action) action();
}

void ClansPopupManager::OnDisable() {
    PopupView::OnDisable();
    _isShowingPopup = false;
    ShowNext();
}

}  // namespace karvex::clans
