#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>

#include "base/signal.h"
#include "engine/routines/routine.h"
#include "engine/routines/routine_handle.h"
#include "framework/ui/popups/popup_view.h"
#include "framework/ui/windows/window_view.h"
#include "game/clans/game_countries.h"
#include "game/clans/model/clan_records.h"
#include "game/clans/store/clan_store_items_data.h"
#include "game/clans/windows/clan_badge.h"
#include "game/clans/windows/search_window.h"
#include "game/store/safebuy/safe_buy_wrapper.h"

namespace karvex {
class Button;
class Grid;
class Image;
class Label;
class TextInput;
}  // namespace karvex

namespace karvex::ui {
class TwoStateWidgetButton;
}

namespace karvex::clans {

/// What the squad forms fill in.
struct ClanForm {
    bool autoJoin = true;
    bool allowApplication = true;
    std::string clanDescription;
    std::string clanName;
    std::optional<FlagInfo> clanCountry;
    ClanEmblem clanEmblem = ClanEmblem::None;
    int clanColor = 0;
    std::string errorMessage;
    std::string sanitizedName;

    /// Lists what is missing, in order, in `errorMessage`.
    bool IsValid();
    static std::string SanitizeName(const std::string& name);
    const std::string& GetMissingFields() const { return errorMessage; }
};

/// The country picker of the squad forms.
class ClanCountrySearchWindow : public UISearchWindow {};

/// The badge picker: a button for each emblem with a picture, each in a holder of the grid, made once.
class ClanEditBadgePopup : public ui::PopupView {
public:
    using PopupView::Show;

    std::function<void(const std::string&)> onBadgeClicked;

    void Describe(Fields& fields) override;
    /// Once: a button for each emblem that has a picture, in the enumeration's order.
    Routine InstantiateBadges();
    void OnBadgeClicked(const std::string& badgeName);
    /// Button i draws the emblem of value i + 1.
    void SetTextures();
    /// As many columns as cells fit across the container.
    void UpdateGrid();
    /// The badges offered, once made; the squad screens' tests read them.
    const std::vector<Ref<ClanBadgeButton>>& BadgeButtons() const { return _badgeButtonInstances; }
    bool IsInitialized() const { return _initialized; }

protected:
    void OnStart() override;
    void OnEnable() override;

private:
    Ref<RectTransform> _container;
    Ref<ClanBadgeHolder> _holderTemplate;
    Ref<ClanBadgeButton> _badgeButtonTemplate;
    Ref<Grid> _grid;
    std::vector<Ref<ClanBadgeButton>> _badgeButtonInstances;
    bool _initialized = false;
};

/// The form of a squad: name, description, country, badge and how players join. The inputs have no selection to
/// make on focus: a focused input types at the end of its text. An input takes its taps by its own rectangle, so the
/// name input has no collider to keep, and each input's default text is the key of its own placeholder on the template.
class ClansCreateWindowBase : public ui::WindowView {
public:
    void Describe(Fields& fields) override;

    ClanForm& Form() { return _form; }
    std::string GetFormMissingFieldsMessage() const;

    void OnClanNameChanged(const std::string& name);
    void OnClanNameSubmit(const std::string& name);
    void OnClanDescriptionSubmit(const std::string& description);
    /// 0 open, 1 by request, 2 invitation only.
    void OnRecruitButttonClicked(int button);
    void SetRecruitPolicyButton();
    void OpenCountrySearch();
    void OnCountrySearch(const std::string& searchString);
    void OnCountryItemClicked(const std::any& value);
    void SetCountryInformation(const std::optional<FlagInfo>& country);
    void OpenEditBadge();
    void OnBadgeChosen(const std::string& badgeName);
    /// The China-compliant edition's squads take generated names: the button draws another.
    void OnChangeSquadNameButtonClicked();
    void GenerateNewSquadNameForChina();
    /// A generated name, "-" for the description and China for the country.
    void InitializeFormDataForChina();
    /// Only China in the China-compliant edition; else the countries as given.
    static std::vector<FlagInfo> ChinaOverrideFlagInfos(std::vector<FlagInfo> defaultFlagInfos);

protected:
    void OnCreate() override;
    void OnWillShow() override;
    /// Starts the set-up routine.
    void OnLateEnable() override;
    Routine SetupRoutine();
    /// The form's badge, or the unknown one without a badge.
    void ShowBadge();

    Ref<Transform> _container;
    Ref<ClanBadge> _badge;
    Ref<TextInput> _nameInput;
    Ref<TextInput> _descriptionInput;
    Ref<Label> _countryLabel;
    Ref<Image> _countryIcon;
    Ref<SceneObject> _descriptionArea;
    Ref<Button> _changeNameButton;
    Ref<ClanCountrySearchWindow> _countrySearch;
    /// The recruitment policy: the chosen one is in its second state, and cannot be pressed again.
    Ref<ui::TwoStateWidgetButton> _rpOpenButton;
    Ref<ui::TwoStateWidgetButton> _rpCloseButton;
    Ref<ui::TwoStateWidgetButton> _rpInviteOnlyButton;
    /// Open, by request, invitation only: the index that `OnRecruitButttonClicked` takes.
    std::array<Ref<ui::TwoStateWidgetButton>, 3> _recruitButtons;
    ClanForm _form;
    RoutineHandle _setup;
};

/// The Create Squad tab: the form, and its price in diamonds.
class ClansCreateWindow : public ClansCreateWindowBase {
public:
    Signal<> ClanCreated;

    void Describe(Fields& fields) override;
    void OnCreateSquadPressed();
    void OnClanCreateResult(ClanActionMessages message, const std::shared_ptr<ClanInfoFull>& clan);

protected:
    /// Hands the buy panel its pack once, which shows the price.
    void OnStart() override;

private:
    /// On the Create button, with the buy panel that shows the price.
    Ref<store::SafeBuyWrapper> _safeBuy;
};

/// The own squad's edit form, laid over My Squad; saving costs battle tokens.
class ClansEditWindow : public ClansCreateWindowBase {
public:
    /// Saved or not.
    Signal<bool> OnClanUpdateClicked;

    void Describe(Fields& fields) override;
    void OnUpdateSquadPressed();
    void OnClanUpdateResult(ClanActionMessages message, const std::optional<ClanInfo>& clan);
    bool WasFormEdited() const;
    bool WasNameEdited() const;
    void SetEditNameAvailability(bool value);

protected:
    /// Hands the buy panel its pack once, which shows the price.
    void OnStart() override;
    void OnWillShow() override;
    /// Asks for the player's squad, which fills the form a frame after it comes.
    void OnLateEnable() override;

private:
    Routine FillRoutine(std::shared_ptr<ClanInfoFull> clan);
    void Fill(const std::shared_ptr<ClanInfoFull>& clan);

    Ref<SceneObject> _editClanCost;
    Ref<SceneObject> _editClanFree;
    std::shared_ptr<ClanInfoFull> _initialClanInfo;
    /// On the Save button, with the buy panel that shows the price.
    Ref<store::SafeBuyWrapper> _editClanSafeBuy;
    RoutineHandle _fill;
};

}  // namespace karvex::clans
