#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "engine/routines/routine_handle.h"
#include "framework/ui/popups/popup_view.h"
#include "game/clans/model/clan_records.h"
#include "game/clans/windows/clan_badge.h"

namespace karvex {
class Label;
class SceneObject;
}  // namespace karvex

namespace karvex::home {
class BannerConflict;
}

namespace karvex::menus {
class TutorialPopups;
}

namespace karvex::clans {

/// The one popup of every squad message: a message with "Ok", a question with "Yes" and "No", an answered
/// application, a refusal or removal, and a role change. Messages never cover a menu tutorial: each waits until
/// neither the menus' tutorials nor this popup show one; questions show at once.
class ClansPopupManager : public ui::PopupView {
public:
    using Action = std::function<void()>;
    using PopupView::Show;

    void Describe(Fields& fields) override;

    void ShowDefaultMessage(const std::string& message, Action onOkPressed = {});
    void ShowMembershipRequestDenied(const std::string& clanName, Action onFindNewClanClicked);
    void ShowMembershipRevoged(const std::string& clanName, Action onFindNewClanClicked);
    void ShowMembershipRequestApproved(const std::string& clanName, ClanEmblem clanEmblem, bool clanHasAutoJoin,
                                       Action onDismissed);
    /// Wires no button: the role-change container's own close control dismisses the popup.
    void ShowRoleChanged(ClanRoles newRole, bool promoted);
    void ShowConflictMessageSync(const std::string& message, Action onOkPressed = {}, Action onCancelPressed = {});
    void ShowRoleChangeConfirmation(const std::string& affectedPlayerName, bool promote, ClanRoles currentRole,
                                    Action onOkPressed = {}, Action onCancelPressed = {});
    void ShowOwnerTransferConfirmation(const std::string& affectedPlayerName, Action onOkPressed = {},
                                       Action onCancelPressed = {});
    /// Runs the action once, when neither the menus' tutorials nor this popup show one.
    void ActionAfterTutorialPopups(Action action);
    /// Turns all three containers off, then the given one on.
    void ShowContainer(SceneObject& container);

    /// Always at once, whatever is asked (a squad message has no closing animation, so the next one may follow in the
    /// same frame); then the popup no longer counts as showing.
    void Dismiss(bool instant = false) override;

    /// The menus' tutorial controller, looked up once in the scene and kept.
    const Ref<menus::TutorialPopups>& TutorialPopups();
    /// The banner, the approved container and the role-change container, gathered once.
    const std::array<Ref<SceneObject>, 3>& AllContainers();

    /// What the active container says now: the banner's or the approval's content, or the new role.
    std::string MessageText() const;
    bool IsShowingPopup() const { return _isShowingPopup; }

private:
    void OnDisable() override;
    void OnDestroy() override;
    /// A stepwise routine on the tutorial controller's component, so that it lives as long as that controller: each
    /// frame it tests that neither popup shows one, and then marks this popup as showing and runs the show action
    /// with the container.
    void WaitAndShowPopup(const Ref<SceneObject>& container, std::function<void(SceneObject&)> showPopup);
    /// True while this popup or the tutorials show a popup.
    bool IsAnyPopupShowing();
    void StartWaiting(Routine routine);
    /// Shows the popup once the popup stack is clear.
    void ShowFilled(SceneObject& container);
    /// A banner button's action: the popup closes, then the caller's action runs.
    std::function<bool()> DismissThen(Action action);

    Ref<home::BannerConflict> _horizontalBanner;
    Ref<home::BannerConflict> _approvedContainer;
    Ref<ClanBadge> _approvedClanBadge;
    Ref<SceneObject> _roleChangeContainer;
    Ref<Label> _roleChangeTitle;
    Ref<Label> _newRole;

    Ref<menus::TutorialPopups> _tutorialPopups;
    bool _isShowingPopup = false;
    std::array<Ref<SceneObject>, 3> _allContainers;
    /// The waiting routines this popup started, stopped when it goes.
    std::vector<RoutineHandle> _waits;
};

}  // namespace karvex::clans
