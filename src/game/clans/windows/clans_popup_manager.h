#pragma once

#include <array>
#include <deque>
#include <functional>
#include <string>

#include "framework/ui/popups/popup_view.h"
#include "game/clans/model/clan_records.h"
#include "game/clans/windows/clan_badge.h"

namespace karvex {
class Image;
class Label;
}  // namespace karvex

namespace karvex::menus {
class TutorialPopups;
}

namespace karvex::clans {

/// The one popup of every squad message: a message with "Ok", a question with "Yes" and "No", an answered
/// application, a refusal or removal, and a role change. Messages wait until the one before is closed and no other
/// popup is up; questions show at once.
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
    void ShowRoleChanged(ClanRoles role, bool promoted);
    void ShowConflictMessageSync(const std::string& message, Action onOkPressed, Action onCancelPressed);
    void ShowRoleChangeConfirmation(const std::string& affectedPlayerName, bool promote, ClanRoles currentRole,
                                    Action onOkPressed, Action onCancelPressed);
    void ShowOwnerTransferConfirmation(const std::string& affectedPlayerName, Action onOkPressed,
                                       Action onCancelPressed);
    /// Runs the action once no popup is up. Nothing of ours waits for the squad popups to close yet.
    void ActionAfterTutorialPopups(Action action);

    /// Always at once, whatever is asked: a squad message has no closing animation, so the next one may follow in
    /// the same frame. The flag of a shown message clears once the popup is gone.
    void Dismiss(bool instant = false) override;

    /// What the banner or the approval says now.
    std::string MessageText() const;
    bool IsShowingPopup() const { return _isShowingPopup; }

    void OnLeft();
    void OnRight();

private:
    enum class Container { Banner, Approved, RoleChange };

    void OnDisable() override;
    /// Shows now, or after the messages before it. The waiting messages stand in one queue, in the order they came,
    /// rather than each in a routine of its own that tests every frame: which of several such routines won after a
    /// dismissal was left to chance, and the queue moves on when the popup closes or the tutorials end instead.
    void WaitAndShowPopup(Action show);
    /// The banner, the approved container and the role-change container, gathered once.
    const std::array<Ref<SceneObject>, 3>& AllContainers();
    /// Hides the others.
    void ShowContainer(Container container);
    void Fill(Container container, const std::string& message, const std::string& leftKey, Action left,
              const std::string& rightKey, Action right);
    /// Shows the messages waiting, in the order they came, while none is up and the menus' tutorials show nothing;
    /// each is shown once no other popup is up either.
    void ShowNext();
    /// The menus' tutorials, found once.
    const Ref<menus::TutorialPopups>& TutorialPopups();
    /// True while the menus' tutorials show their popups; the queue goes on once they are done.
    bool WaitForTutorialPopups();

    // The banner is not a home-screen message banner with buttons of its own: the two answers are the popup frame's
    // buttons, which all three containers share (the right one also closes a role change), so the popup sets their
    // labels and actions itself. Their actions answer nothing, as nobody reads a banner action's answer.
    Ref<SceneObject> horizontalBanner;
    Ref<SceneObject> approvedContainer;
    Ref<SceneObject> roleChangeContainer;
    Ref<Label> _message;
    Ref<Label> approvedName;
    Ref<ClanBadge> approvedClanBadge;
    Ref<Label> roleChangeTitle;
    Ref<Label> newRole;
    Ref<SceneObject> _leftButton;
    Ref<Label> _leftLabel;
    Ref<Label> _rightLabel;
    Action _onLeft;
    Action _onRight;
    bool _isShowingPopup = false;
    std::array<Ref<SceneObject>, 3> _allContainers;
    Ref<menus::TutorialPopups> _tutorialPopups;
    /// The tutorials whose popups the queue waits for, while it does.
    Ref<menus::TutorialPopups> _tutorialsWaitedFor;
    struct Waiting {
        Action action;
        /// False for an action that waits for the messages before it.
        bool isPopup = true;
    };
    std::deque<Waiting> _waiting;
};

}  // namespace karvex::clans
