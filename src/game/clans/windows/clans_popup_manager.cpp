#include "game/clans/windows/clans_popup_manager.h"

#include <utility>

#include "engine/routines/waits.h"
#include "engine/scene/scene_object.h"
#include "engine/text/markup.h"
#include "engine/widgets/label.h"
#include "framework/localization/localization.h"
#include "framework/localization/localization_support.h"
#include "framework/ui/popups/popup_factory.h"
#include "game/clans/clan_badge_factory.h"
#include "game/clans/model/clan_utils.h"
#include "game/home/banner_conflict.h"
#include "game/menus/tutorials/tutorial_popups.h"

namespace karvex::clans {

KARVEX_COMPONENT(ClansPopupManager);

using localization::Localization;

namespace {

/// Squad and player names are players' own texts: a bracket in them shows as typed, and Arabic is shaped as labels
/// draw it.
std::string ShownName(const std::string& name) {
    return EscapeMarkup(localization::NameForDisplay(name));
}

}  // namespace

void ClansPopupManager::Describe(Fields& fields) {
    PopupView::Describe(fields);
    fields.Required("horizontalBanner", _horizontalBanner);
    fields.Required("approvedContainer", _approvedContainer);
    fields.Required("approvedClanBadge", _approvedClanBadge);
    fields.Required("roleChangeContainer", _roleChangeContainer);
    fields.Required("roleChangeTitle", _roleChangeTitle);
    fields.Required("newRole", _newRole);
}

const Ref<menus::TutorialPopups>& ClansPopupManager::TutorialPopups() {
    if (!_tutorialPopups) _tutorialPopups = menus::TutorialPopups::Instance();
    return _tutorialPopups;
}

const std::array<Ref<SceneObject>, 3>& ClansPopupManager::AllContainers() {
    if (!_allContainers[0])
        _allContainers = {&_horizontalBanner->GetSceneObject(), &_approvedContainer->GetSceneObject(),
                          _roleChangeContainer};
    return _allContainers;
}

void ClansPopupManager::ShowContainer(SceneObject& container) {
    for (const Ref<SceneObject>& each : AllContainers()) each->SetActive(false);
    container.SetActive(true);
}

bool ClansPopupManager::IsAnyPopupShowing() {
    const Ref<menus::TutorialPopups>& tutorials = TutorialPopups();
    return _isShowingPopup || (tutorials && tutorials->IsShowingPopup());
}

void ClansPopupManager::StartWaiting(Routine routine) {
    std::erase_if(_waits, [](const RoutineHandle& wait) { return !wait.IsRunning(); });
    if (const Ref<menus::TutorialPopups>& tutorials = TutorialPopups()) {
        _waits.push_back(tutorials->StartRoutine(std::move(routine)));
        return;
    }
    // Menus without their tutorials (a scene made for one screen) have nothing of theirs to wait for: the routine runs
    // on the menus' popups, which are always active, since this popup is inactive while it waits.
    if (const Ref<ui::PopupFactory> popups = FindObjectOfType<ui::PopupFactory>()) {
        _waits.push_back(popups->StartRoutine(std::move(routine)));
        return;
    }
    _waits.push_back(StartRoutine(std::move(routine)));
}

// Messages asked for while one is up stay as waiting routines of their own; after a dismissal the first to test shows
// and sets the flag, so the others go on waiting.
void ClansPopupManager::WaitAndShowPopup(const Ref<SceneObject>& container,
                                         std::function<void(SceneObject&)> showPopup) {
    StartWaiting([](ClansPopupManager* self, Ref<SceneObject> container,
                    std::function<void(SceneObject&)> showPopup) -> Routine {
        while (self->IsAnyPopupShowing()) co_await NextFrame();
        self->_isShowingPopup = true;
        if (container && showPopup) showPopup(*container);
    }(this, container, std::move(showPopup)));
}

void ClansPopupManager::ActionAfterTutorialPopups(Action action) {
    if (!action) return;
    StartWaiting([](ClansPopupManager* self, Action action) -> Routine {
        while (self->IsAnyPopupShowing()) co_await NextFrame();
        action();
    }(this, std::move(action)));
}

void ClansPopupManager::ShowFilled(SceneObject& container) {
    ShowContainer(container);
    // The tutorials' flag covers only their entry; the dialogs they open later are popups of the stack, so a squad
    // message also waits for the stack to clear rather than show over one of those.
    ShowAfterStackClear();
}

// Each button closes the popup before its action runs (rather than after, as the action's order would have it), so
// that an action that asks a question of its own, which shows at once in this same popup, does not have it closed
// under it.
std::function<bool()> ClansPopupManager::DismissThen(Action action) {
    return [this, action = std::move(action)] {
        const Action run = action;
        Dismiss();
        if (run) run();
        return true;
    };
}

void ClansPopupManager::ShowDefaultMessage(const std::string& message, Action onOkPressed) {
    WaitAndShowPopup(&_horizontalBanner->GetSceneObject(),
                     [this, message, onOkPressed = std::move(onOkPressed)](SceneObject& container) {
                         _horizontalBanner->SetupAsConfirm(message, Localization::Get("Ok"), DismissThen(onOkPressed));
                         ShowFilled(container);
                     });
}

void ClansPopupManager::ShowMembershipRequestDenied(const std::string& clanName, Action onFindNewClanClicked) {
    WaitAndShowPopup(&_horizontalBanner->GetSceneObject(),
                     [this, clanName, action = std::move(onFindNewClanClicked)](SceneObject& container) {
                         _horizontalBanner->SetupAsConflict(
                             Localization::Format("ClanMembershipDenied", ShownName(clanName)), Localization::Get("Ok"),
                             DismissThen({}), Localization::Get("ClanFindNewClans"), DismissThen(action));
                         ShowFilled(container);
                     });
}

void ClansPopupManager::ShowMembershipRevoged(const std::string& clanName, Action onFindNewClanClicked) {
    WaitAndShowPopup(&_horizontalBanner->GetSceneObject(), [this, clanName, action = std::move(onFindNewClanClicked)](
                                                               SceneObject& container) {
        _horizontalBanner->SetupAsConflict(Localization::Format("ClanMembershipRevoged", ShownName(clanName)),
                                           Localization::Get("Ok"), DismissThen({}),
                                           Localization::Get("ClanFindNewClans"), DismissThen(action));
        ShowFilled(container);
    });
}

void ClansPopupManager::ShowMembershipRequestApproved(const std::string& clanName, ClanEmblem clanEmblem,
                                                      bool clanHasAutoJoin, Action onDismissed) {
    WaitAndShowPopup(&_approvedContainer->GetSceneObject(), [this, clanName, clanEmblem, clanHasAutoJoin,
                                                             onDismissed =
                                                                 std::move(onDismissed)](SceneObject& container) {
        if (clanHasAutoJoin) {
            _approvedContainer->SetupAsConfirm(ShownName(clanName), Localization::Get("Ok"), DismissThen(onDismissed));
        } else {
            _approvedContainer->SetupAsConflict(ShownName(clanName), Localization::Get("Ok"), DismissThen({}),
                                                Localization::Get("ClanGoCheck"), DismissThen(onDismissed));
        }
        // A squad without a picture shows the unknown badge, not the one of the squad approved before it.
        _approvedClanBadge->SetTexture(ClanBadgeFactory::GetClanSpriteOrUnknown(EnumName(clanEmblem)));
        ShowFilled(container);
    });
}

void ClansPopupManager::ShowRoleChanged(ClanRoles role, bool promoted) {
    WaitAndShowPopup(_roleChangeContainer, [this, role, promoted](SceneObject& container) {
        _roleChangeTitle->SetKey(promoted ? "ClanPromoted" : "ClanDemoted");
        _newRole->SetText(ClanUtils::GetLocalizedRole(role));
        ShowFilled(container);
    });
}

void ClansPopupManager::ShowConflictMessageSync(const std::string& message, Action onOkPressed,
                                                Action onCancelPressed) {
    _horizontalBanner->SetupAsConflict(message, Localization::Get("No"), DismissThen(std::move(onCancelPressed)),
                                       Localization::Get("Yes"), DismissThen(std::move(onOkPressed)));
    ShowContainer(_horizontalBanner->GetSceneObject());
    Show();
}

void ClansPopupManager::ShowRoleChangeConfirmation(const std::string& affectedPlayerName, bool promote,
                                                   ClanRoles currentRole, Action onOkPressed, Action onCancelPressed) {
    const ClanRoles after = promote ? ClanUtils::GetPromotion(currentRole) : ClanUtils::GetDemotion(currentRole);
    ShowConflictMessageSync(
        Localization::Format("ClanRoleChangeConfirmation", Localization::Get(promote ? "ClanPromote" : "ClanDemote"),
                             ShownName(affectedPlayerName), ClanUtils::GetLocalizedRole(after)),
        std::move(onOkPressed), std::move(onCancelPressed));
}

void ClansPopupManager::ShowOwnerTransferConfirmation(const std::string& affectedPlayerName, Action onOkPressed,
                                                      Action onCancelPressed) {
    ShowConflictMessageSync(
        Localization::Format("ClanRoleChangeConfirmation", Localization::Get("ClanPromote"),
                             ShownName(affectedPlayerName), ClanUtils::GetLocalizedRole(ClanRoles::Owner)),
        std::move(onOkPressed), std::move(onCancelPressed));
}

std::string ClansPopupManager::MessageText() const {
    if (_roleChangeContainer->ActiveSelf()) return _newRole->Text();
    if (_approvedContainer->GetSceneObject().ActiveSelf()) return _approvedContainer->ContentText();
    return _horizontalBanner->ContentText();
}

void ClansPopupManager::Dismiss(bool /*instant*/) {
    PopupView::Dismiss(true);
    _isShowingPopup = false;
}

// The popup stack and the back key may close the popup without this class's own dismissal: the flag goes with the
// popup all the same, or the waiting messages would wait for ever.
void ClansPopupManager::OnDisable() {
    PopupView::OnDisable();
    _isShowingPopup = false;
}

void ClansPopupManager::OnDestroy() {
    for (RoutineHandle& wait : _waits) wait.Stop();
    _waits.clear();
    _tutorialPopups = {};
    PopupView::OnDestroy();
}

}  // namespace karvex::clans
