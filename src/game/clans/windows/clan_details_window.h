#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/signal.h"
#include "engine/scene/component.h"
#include "framework/ui/popups/popup_view.h"
#include "framework/ui/windows/window_view.h"
#include "game/clans/model/clan_records.h"
#include "game/clans/windows/clan_badge.h"
#include "game/clans/windows/search_window.h"

namespace karvex {
class Button;
class Image;
class Label;
class Transform;
}  // namespace karvex

namespace karvex::menus {
class ConfirmPopup;
}

namespace karvex::clans {

/// A member of the squad's list.
class ClanMemberItem : public UIListItem {
public:
    void Describe(Fields& fields) override;

    void SetupUI(int position, const ClanPlayerData& playerData, const ClanInfoBrief& clan, bool highlight);
    /// The tournament's points and their icon show only while the tournament is on.
    void SetZivazAruObjectsActive();
    const Ref<karvex::Button>& Button() const { return _button; }
    const ClanPlayerData& Data() const { return _data; }
    const ClanInfoBrief& Clan() const { return _clan; }
    void SetClan(const ClanInfoBrief& clan) { _clan = clan; }
    bool IsHighlighted() const { return _highlighted; }

private:
    Ref<Label> _position;
    Ref<Label> _role;
    Ref<Label> _pvpScore;
    Ref<Label> _zivazAruScore;
    Ref<Image> _patent;
    Ref<Image> _country;
    Ref<Label> _name;
    Ref<SceneObject> _zivazAruIcon;
    /// The light that would tell the member is online; the server says nothing of that, so each row keeps it off.
    Ref<SceneObject> _onlineLight;
    Ref<karvex::Button> _button;
    ClanPlayerData _data;
    ClanInfoBrief _clan;
    bool _highlighted = false;
};

/// One squad: badge, name, country, description, tag, members and scores, the ordered member list, and what the
/// player may do there: leave, edit, join or apply. The clans view is not injected into the window: it is the clan
/// screen's one view, made with the screen after the menus have handed out their dependencies, so the window finds it
/// (`ClansView::Find`) each time it needs it, and outside the clan screen there is none.
class ClanDetailsWindow : public ui::WindowView {
public:
    ~ClanDetailsWindow() override;
    /// A member's public id.
    Signal<const std::string&> ShowMemberDetails;
    Signal<> OnLeaveSquadClicked;
    Signal<> OnEditSquadClicked;
    /// The squad shown, whose membership changed.
    Signal<const std::string&> OnClanMembershipChanged;

    void Describe(Fields& fields) override;

    void Setup(const std::string& clanId, std::function<void()> onSetup = {});
    void RefreshWithPlayerClan();
    /// No squad to show: the general failure laid over the window's body.
    void ShowNotFound();
    /// The two-button dialog that explains the squad tag and copies it.
    void SetButtonDialogPopup(Ref<menus::ConfirmPopup> buttonDialogPopupView);
    /// The tournament's points and their icon, in the head and in every row, show only while the tournament is on.
    void SetZivazAruObjectsActive();
    bool IsSetup() const { return static_cast<bool>(_clanInfo); }
    bool IsPlayerClan() const;
    const std::shared_ptr<ClanInfoFull>& ClanInfo() const { return _clanInfo; }
    std::string GetMembersCountText() const;
    /// Every row made so far is put away; they are used again by the next squad shown.
    void ClearMembersList();
    int FindMemberIndex(const std::string& memberPublicId) const;
    /// Row `index`, made from the template when it is past the last one made.
    ClanMemberItem& GetOrCreateClanMemberItem(int index);
    /// The rows that show members, in order.
    std::vector<Ref<ClanMemberItem>> ShownMembers() const;
    /// Whether the button that applies to the squad shows; the squad screens' tests read it.
    bool IsRequestButtonShown() const;

    void OnLeaveClanClicked();
    void OnRequestMembershipClicked();
    void OnEditClanClicked();
    void OnSquadTagClick();
    /// The tag dialog's confirm button: copies the squad's tag.
    void OnConfirm();
    void OnShowMemberDetails(const ClanMemberItem& item);
    void OnClanMemberRoleChanged(const std::string& clanId, const std::string& memberPublicId, ClanRoles newRole);
    void OnMembershipChanged(const std::string& memberPublicId, const std::string& clanId, const std::string&);

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void SetupWindow(const std::shared_ptr<ClanInfoFull>& info);

    Ref<Transform> _container;
    Ref<SceneObject> _loading;
    Ref<ClanBadge> _badge;
    /// The description label is the whole description area: hiding its object hides the area.
    Ref<Label> _description;
    Ref<Label> _name;
    Ref<Image> _country;
    Ref<Button> _leaveButton;
    Ref<Button> _requestButton;
    Ref<Button> _editButton;
    /// The template's transfer-ownership button, which this window does not drive: the owner hands the squad over from
    /// a member's profile popup.
    Ref<Button> _transferOwnershipButton;
    Ref<Label> _requestLabel;
    Ref<Label> _membersCount;
    Ref<Label> _squadTag;
    Ref<Button> _squadTagButton;
    Ref<SceneObject> _zivazAruIcon;
    Ref<Label> _zivazAruScore;
    Ref<Label> _pvpScore;
    Ref<ClanMemberItem> _memberTemplate;
    Ref<Transform> _table;
    std::shared_ptr<ClanInfoFull> _clanInfo;
    std::vector<Ref<ClanMemberItem>> _clanMembers;
    Ref<menus::ConfirmPopup> _buttonDialogPopup;
    bool _subscribed = false;
};

}  // namespace karvex::clans
