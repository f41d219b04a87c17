#include "game/clans/windows/clans_popup_manager.h"

#include <array>
#include <utility>

#include "base/guard.h"
#include "engine/routines/waits.h"
#include "engine/scene/scene_object.h"
#include "engine/text/markup.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "framework/localization/localization.h"
#include "framework/localization/localization_support.h"
#include "game/clans/clan_badge_factory.h"
#include "game/clans/model/clan_utils.h"
#include "game/menus/tutorials/tutorial_popups.h"

namespace karvex::clans {

KARVEX_COMPONENT(ClansPopupManager);

using localization::Localization;

void ClansPopupManager::Describe(Fields& fields) {
    PopupView::Describe(fields);
    fields.Required("horizontalBanner", horizontalBanner);
    fields.Required("approvedContainer", approvedContainer);
    fields.Required("roleChangeContainer", roleChangeContainer);
    fields.Required("_message", _message);
    fields.Required("approvedName", approvedName);
    fields.Required("approvedClanBadge", approvedClanBadge);
    fields.Required("roleChangeTitle", roleChangeTitle);
    fields.Required("newRole", newRole);
    fields.Required("_leftButton", _leftButton);
    fields.Required("_leftLabel", _leftLabel);
    fields.Required("_rightLabel", _rightLabel);
    fields.Method("OnLeft", &ClansPopupManager::OnLeft);
    fields.Method("OnRight", &ClansPopupManager::OnRight);
}

void ClansPopupManager::Fill(Container container, const std::string& message, const std::string& leftKey, Action left,
                             const std::string& rightKey, Action right) {
    ShowContainer(container);
    _message->SetText(message);
    _leftButton->SetActive(!leftKey.empty());
    if (!leftKey.empty()) _leftLabel->SetKey(leftKey);
    _rightLabel->SetKey(rightKey);
    _onLeft = std::move(left);
    _onRight = std::move(right);
}

const std::array<Ref<SceneObject>, 3>& ClansPopupManager::AllContainers() {
    if (!_allContainers[0]) _allContainers = {horizontalBanner, approvedContainer, roleChangeContainer};
    return _allContainers;
}

void ClansPopupManager::ShowContainer(Container container) {
    for (const Ref<SceneObject>& each : AllContainers()) each->SetActive(false);
    switch (container) {
        case Container::Banner: horizontalBanner->SetActive(true); break;
        // It lies within the banner, whose message and buttons it shares.
        case Container::Approved:
            horizontalBanner->SetActive(true);
            approvedContainer->SetActive(true);
            break;
        case Container::RoleChange: roleChangeContainer->SetActive(true); break;
    }
}

void ClansPopupManager::WaitAndShowPopup(Action show) {
    _waiting.push_back({std::move(show), true});
    if (!_isShowingPopup) ShowNext();
}

const Ref<menus::TutorialPopups>& ClansPopupManager::TutorialPopups() {
    if (!_tutorialPopups) _tutorialPopups = menus::TutorialPopups::Instance();
    return _tutorialPopups;
}

bool ClansPopupManager::WaitForTutorialPopups() {
    const Ref<menus::TutorialPopups>& tutorials = TutorialPopups();
    if (!tutorials || !tutorials->IsShowingPopup()) return false;
    // One wait at a time, on the tutorials that run now: a wait on tutorials that went with their scene never ends.
    if (_tutorialsWaitedFor.Get() == tutorials.Get()) return true;
    _tutorialsWaitedFor = tutorials;
    // On the tutorials' own object, so that the wait lives as long as they do, also while this popup is hidden.
    tutorials->StartRoutine([](Ref<menus::TutorialPopups> tutorials, std::function<void()> then) -> Routine {
        co_await Until([tutorials] { return !tutorials || !tutorials->IsShowingPopup(); });
        then();
    }(tutorials, Guard(this, [this] {
                                _tutorialsWaitedFor = {};
                                ShowNext();
                            })));
    return true;
}

void ClansPopupManager::ShowNext() {
    // Squad messages never cover the menus' own popups: while those run, the queue waits for them to end.
    if (!_waiting.empty() && !_isShowingPopup && WaitForTutorialPopups()) return;
    while (!_waiting.empty() && !_isShowingPopup) {
        Waiting next = std::move(_waiting.front());
        _waiting.pop_front();
        next.action();
        if (!next.isPopup) continue;
        _isShowingPopup = true;
        // The tutorials' flag covers only their entry; the dialogs they open later are popups of the stack, so the
        // message waits for the stack to clear too.
        ShowAfterStackClear();
    }
}

void ClansPopupManager::ShowDefaultMessage(const std::string& message, Action onOkPressed) {
    WaitAndShowPopup([this, message, onOkPressed = std::move(onOkPressed)] {
        Fill(Container::Banner, message, "", {}, "Ok", onOkPressed);
    });
}

void ClansPopupManager::ShowMembershipRequestDenied(const std::string& clanName, Action onFindNewClanClicked) {
    WaitAndShowPopup([this, clanName, action = std::move(onFindNewClanClicked)] {
        Fill(Container::Banner,
             Localization::Format("ClanMembershipDenied", EscapeMarkup(localization::NameForDisplay(clanName))), "Ok",
             {}, "ClanFindNewClans", action);
    });
}

void ClansPopupManager::ShowMembershipRevoged(const std::string& clanName, Action onFindNewClanClicked) {
    WaitAndShowPopup([this, clanName, action = std::move(onFindNewClanClicked)] {
        Fill(Container::Banner,
             Localization::Format("ClanMembershipRevoged", EscapeMarkup(localization::NameForDisplay(clanName))), "Ok",
             {}, "ClanFindNewClans", action);
    });
}

void ClansPopupManager::ShowMembershipRequestApproved(const std::string& clanName, ClanEmblem clanEmblem,
                                                      bool clanHasAutoJoin, Action onDismissed) {
    WaitAndShowPopup([this, clanName, clanEmblem, clanHasAutoJoin, onDismissed = std::move(onDismissed)] {
        Fill(Container::Approved,
             Localization::Format("ClanMembershipApproved", EscapeMarkup(localization::NameForDisplay(clanName))),
             clanHasAutoJoin ? "" : "Ok", {}, clanHasAutoJoin ? "Ok" : "ClanGoCheck", onDismissed);
        // The approval lies within the banner, whose message would still say the one before: it welcomes the
        // player into the squad instead.
        approvedName->SetText(EscapeMarkup(localization::NameForDisplay(clanName)));
        if (!approvedClanBadge->SetBadge(EnumName(clanEmblem)))
            approvedClanBadge->SetTexture(ClanBadgeFactory::GetUnknowTexture());
    });
}

void ClansPopupManager::ShowRoleChanged(ClanRoles role, bool promoted) {
    WaitAndShowPopup([this, role, promoted] {
        // The popup's buttons lie outside its containers: the right one, as "Ok" with no action, is how the player
        // closes the news.
        Fill(Container::RoleChange, "", "", {}, "Ok", {});
        roleChangeTitle->SetKey(promoted ? "ClanPromoted" : "ClanDemoted");
        newRole->SetText(ClanUtils::GetLocalizedRole(role));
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
    return roleChangeContainer->ActiveSelf() ? newRole->Text() : _message->Text();
}

// Each button closes the popup before its action runs, so that an action that shows the next squad message or a
// question finds the popup free rather than having it closed under it.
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

void ClansPopupManager::Dismiss(bool /*instant*/) {
    PopupView::Dismiss(true);
}

// The flag is cleared once the popup has gone, whichever closed it (its buttons or the popup stack), and the next
// waiting message shows.
void ClansPopupManager::OnDisable() {
    PopupView::OnDisable();
    _isShowingPopup = false;
    ShowNext();
}

}  // namespace karvex::clans
