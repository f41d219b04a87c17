#include "game/clans/windows/clans_create_window.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "base/guard.h"
#include "base/log.h"
#include "engine/routines/waits.h"
#include "engine/scene/scene_object.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/controls/scroll_view.h"
#include "engine/widgets/controls/text_input.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "engine/widgets/layout/layout_groups.h"
#include "engine/widgets/rect_transform.h"
#include "framework/core/app/runtime_info.h"
#include "framework/localization/localization.h"
#include "framework/ui/controls/two_state_ui.h"
#include "framework/ui/popups/popup_factory.h"
#include "game/app/app.h"
#include "game/clans/clan_badge_factory.h"
#include "game/clans/service/clans_interactor.h"
#include "game/clans/windows/clans_view.h"
#include "game/compliance/china_name_policy.h"
#include "game/profilehub/names/blacklist.h"
#include "game/store/items/store_item_pack_data.h"

namespace karvex::clans {

KARVEX_COMPONENT(ClanCountrySearchWindow);
KARVEX_COMPONENT(ClanEditBadgePopup);
KARVEX_COMPONENT(ClansCreateWindow);
KARVEX_COMPONENT(ClansEditWindow);

using localization::Localization;

namespace {

void AddWarning(std::string& message, const char* key) {
    if (!message.empty()) message += "\n";
    message += Localization::Get(key);
}

std::string RefusalText(ClanActionMessages message) {
    switch (message) {
        case ClanActionMessages::NameNotAllowed: return Localization::Get("ClanNameNotAllowed");
        case ClanActionMessages::DescriptionNotAllowed: return Localization::Get("ClanDescriptionNotAllowed");
        case ClanActionMessages::NameAndDescriptionNotAllowed:
            return Localization::Get("ClanNameNotAllowed") + "\n" + Localization::Get("ClanDescriptionNotAllowed");
        default: return {};
    }
}

// The badge picker is a popup of its own, made from its template by the popup factory, not a part of either window's
// template. The forms are menus windows, where the factory is; a scene without one has no picker, and the badge button
// then does nothing.
Ref<ClanEditBadgePopup> BadgePopup() {
    const Ref<ui::PopupFactory> popups = FindObjectOfType<ui::PopupFactory>();
    return popups ? popups->Get<ClanEditBadgePopup>() : Ref<ClanEditBadgePopup>();
}

}  // namespace

bool ClanForm::IsValid() {
    errorMessage.clear();
    // An empty name has nothing to mask: the masked name of an earlier check must not come back into the field.
    sanitizedName.clear();
    bool valid = true;
    if (clanName.empty()) {
        AddWarning(errorMessage, "ClanNameWarning");
        valid = false;
    } else {
        sanitizedName = SanitizeName(clanName);
        if (sanitizedName != clanName) {
            AddWarning(errorMessage, "ClanNameBlacklistWarning");
            valid = false;
        }
    }
    if (clanDescription.empty()) {
        AddWarning(errorMessage, "ClanDescriptionWarning");
        valid = false;
    }
    if (!GameCountries::IsValidCountry(clanCountry)) {
        AddWarning(errorMessage, "ClanCountryWarning");
        valid = false;
    }
    if (clanEmblem == ClanEmblem::None) {
        AddWarning(errorMessage, "ClanBadgeWarning");
        valid = false;
    }
    return valid;
}

std::string ClanForm::SanitizeName(const std::string& name) {
    return App::NameBlacklistChecker().ReplaceText(name, "*");
}

void ClanEditBadgePopup::Describe(Fields& fields) {
    PopupView::Describe(fields);
    fields.Required("container", _container);
    fields.Required("holderTemplate", _holderTemplate);
    fields.Required("badgeButtonTemplate", _badgeButtonTemplate);
    fields.Required("grid", _grid);
}

void ClanEditBadgePopup::OnStart() {
    PopupView::OnStart();
    StartRoutine(InstantiateBadges());
}

void ClanEditBadgePopup::OnEnable() {
    PopupView::OnEnable();
    // The first enabling comes before the start routine has made the badges, which it then shows itself.
    if (!_initialized) return;
    SetTextures();
    UpdateGrid();
}

Routine ClanEditBadgePopup::InstantiateBadges() {
    if (_initialized) co_return;
    // A drag that starts on a badge reaches the grid's scroll view by itself.
    for (const ClanEmblem emblem : EnumValues<ClanEmblem>()) {
        // `None` has no picture, nor has an emblem whose picture the content lacks: neither is offered.
        const std::optional<Sprite> texture = ClanBadgeFactory::GetFromResources(emblem);
        if (!texture) continue;
        const Ref<ClanBadgeHolder> holder = Instantiate(_holderTemplate, Ref<Transform>(&_grid->GetTransform()));
        holder->GetSceneObject().SetActive(true);
        holder->GetTransform().SetLocalPosition({});
        holder->GetTransform().SetLocalRotation({});
        holder->GetTransform().SetLocalScale({1, 1, 1});
        const Ref<ClanBadgeButton> button = Instantiate(_badgeButtonTemplate);
        const std::string name(EnumName(emblem));
        button->GetSceneObject().SetName(name);
        button->GetSceneObject().SetActive(true);
        holder->SetChild(*button);
        button->GetButton().Clicked.Subscribe(this, [this, name] { OnBadgeClicked(name); });
        button->SetTexture(*texture);
        _badgeButtonInstances.push_back(button);
    }
    _initialized = true;
    co_await NextFrame();
    UpdateGrid();
}

void ClanEditBadgePopup::SetTextures() {
    for (std::size_t index = 0; index < _badgeButtonInstances.size(); ++index)
        _badgeButtonInstances[index]->SetBadge(EnumName(static_cast<ClanEmblem>(index + 1)));
}

void ClanEditBadgePopup::UpdateGrid() {
    const float cell = _grid->CellSize().x;
    // A grid whose cells have no width yet (before its template is laid out) keeps its columns: there is nothing to
    // divide by. The grid places its cells in the frame's layout pass, before anything is drawn, so the new columns
    // show in this same frame.
    // A container narrower than one cell still gets one column: 0 would hand the grid its own choice of as many as fit
    // its own width, which is not the container's.
    if (cell > 0) _grid->SetColumns(std::max(1, static_cast<int>(std::floor(_container->Width() / cell))));
    // The grid is the content of its scroll view, whose start is the grid's place.
    if (const Ref<ScrollView> scroll = _grid->GetComponentInParent<ScrollView>()) scroll->ResetPosition();
}

void ClanEditBadgePopup::OnBadgeClicked(const std::string& badgeName) {
    Dismiss();
    if (onBadgeClicked) onBadgeClicked(badgeName);
}

void ClansCreateWindowBase::Describe(Fields& fields) {
    WindowView::Describe(fields);
    fields.Required("_badge", _badge);
    fields.Required("_container", _container);
    fields.Required("_countrySearch", _countrySearch);
    fields.Required("rpOpenButton", _rpOpenButton);
    fields.Required("rpCloseButton", _rpCloseButton);
    fields.Required("rpInviteOnlyButton", _rpInviteOnlyButton);
    fields.Required("_countryLabel", _countryLabel);
    fields.Required("_countryIcon", _countryIcon);
    fields.Required("_nameInput", _nameInput);
    fields.Required("_descriptionInput", _descriptionInput);
    fields.Required("_changeNameButton", _changeNameButton);
    fields.Required("_descriptionArea", _descriptionArea);
    fields.Method("OpenCountrySearch", &ClansCreateWindowBase::OpenCountrySearch);
    fields.Method("OpenEditBadge", &ClansCreateWindowBase::OpenEditBadge);
    fields.Method("OnChangeSquadNameButtonClicked", &ClansCreateWindowBase::OnChangeSquadNameButtonClicked);
}

void ClansCreateWindowBase::OnCreate() {
    WindowView::OnCreate();
    _nameInput->ValueChanged.Subscribe(this, &ClansCreateWindowBase::OnClanNameChanged);
    _nameInput->Submitted.Subscribe(this, &ClansCreateWindowBase::OnClanNameSubmit);
    // The description is taken when the player is done with it: Enter, or a tap elsewhere, which comes before any
    // button's press.
    _descriptionInput->EditEnded.Subscribe(this, &ClansCreateWindowBase::OnClanDescriptionSubmit);
    _countrySearch->onSearchButtonPressed = [this](const std::string& text) { OnCountrySearch(text); };
    _countrySearch->onSearchFieldChanged = [this](const std::string& text) { OnCountrySearch(text); };
    _countrySearch->onSearchItemClicked = [this](const std::any& value) { OnCountryItemClicked(value); };
    const std::pair<Ref<ui::TwoStateWidgetButton>, int> buttons[] = {
        {_rpOpenButton, 0}, {_rpCloseButton, 1}, {_rpInviteOnlyButton, 2}};
    for (const auto& [policy, index] : buttons) {
        policy->GetComponent<Button>()->Clicked.Subscribe(this, [this, index] { OnRecruitButttonClicked(index); });
    }
}

// The clans view is found in the scene rather than set on the template: it is the clan screen's one view, made with the
// screen. The template's row of policy buttons is a layout that arranges its children as it is shown, so there is no
// layout step here.
void ClansCreateWindowBase::OnWillShow() {
    WindowView::OnWillShow();
    if (!_recruitButtons[0]) _recruitButtons = {_rpOpenButton, _rpCloseButton, _rpInviteOnlyButton};
    _countrySearch->GetSceneObject().SetActive(false);
    if (const Ref<ClanEditBadgePopup> popup = BadgePopup(); popup && popup->IsShowing()) popup->Dismiss();
    if (const Ref<ClansView> view = ClansView::Find()) view->CheckClansEnabled(*_container, *this);
    _countryIcon->GetSceneObject().SetActive(false);
    const bool china = core::RuntimeInfo::IsChineseCompliant();
    _descriptionArea->SetActive(!china);
    _changeNameButton->GetSceneObject().SetActive(china);
    _nameInput->SetInteractable(!china);
    if (china) InitializeFormDataForChina();
    // A form without a badge yet shows the unknown one, not the badge of a squad that the window showed before.
    ShowBadge();
}

void ClansCreateWindowBase::OnLateEnable() {
    WindowView::OnLateEnable();
    _setup.Stop();
    _setup = StartRoutine(SetupRoutine());
}

// A frame after the window opens, the policy button that matches the form is chosen and its country shown.
Routine ClansCreateWindowBase::SetupRoutine() {
    co_await NextFrame();
    SetRecruitPolicyButton();
    if (_form.clanCountry) SetCountryInformation(_form.clanCountry);
}

void ClansCreateWindowBase::OnChangeSquadNameButtonClicked() {
    GenerateNewSquadNameForChina();
}

void ClansCreateWindowBase::GenerateNewSquadNameForChina() {
    _form.clanName = compliance::ChinaNamePolicy::GenerateClanName();
    _nameInput->SetText(_form.clanName);
}

void ClansCreateWindowBase::InitializeFormDataForChina() {
    _form.clanDescription = "-";
    _descriptionInput->SetText(_form.clanDescription);
    GenerateNewSquadNameForChina();
    _form.clanCountry = GameCountries::China();
}

std::vector<FlagInfo> ClansCreateWindowBase::ChinaOverrideFlagInfos(std::vector<FlagInfo> defaultFlagInfos) {
    if (!core::RuntimeInfo::IsChineseCompliant()) return defaultFlagInfos;
    std::vector<FlagInfo> china;
    if (const auto found = GameCountries::China()) china.push_back(*found);
    return china;
}

void ClansCreateWindowBase::ShowBadge() {
    _badge->SetTexture(ClanBadgeFactory::GetClanSpriteOrUnknown(EnumName(_form.clanEmblem)));
}

std::string ClansCreateWindowBase::GetFormMissingFieldsMessage() const {
    return Localization::Get("ClanFormMissingFields") + _form.GetMissingFields();
}

void ClansCreateWindowBase::OnClanNameChanged(const std::string& name) {
    _form.clanName = name;
}

void ClansCreateWindowBase::OnClanNameSubmit(const std::string& name) {
    _form.clanName = name;
}

void ClansCreateWindowBase::OnClanDescriptionSubmit(const std::string& description) {
    _form.clanDescription = description;
}

void ClansCreateWindowBase::OnRecruitButttonClicked(int button) {
    _form.allowApplication = button != 2;
    _form.autoJoin = button == 0;
    for (const Ref<ui::TwoStateWidgetButton>& policy : _recruitButtons) policy->SetState1();
    _recruitButtons[static_cast<std::size_t>(button)]->SetState2();
}

void ClansCreateWindowBase::SetRecruitPolicyButton() {
    OnRecruitButttonClicked(!_form.allowApplication ? 2 : _form.autoJoin ? 0 : 1);
}

void ClansCreateWindowBase::OpenCountrySearch() {
    _countrySearch->GetSceneObject().SetActive(true);
    _countrySearch->Show();
    _countrySearch->ResetSearchField();
    OnCountrySearch("");
}

void ClansCreateWindowBase::OnCountrySearch(const std::string& searchString) {
    _countrySearch->SetSearchedValues(ChinaOverrideFlagInfos(GameCountries::SearchCountries(searchString)));
}

void ClansCreateWindowBase::OnCountryItemClicked(const std::any& value) {
    const auto* country = std::any_cast<FlagInfo>(&value);
    if (!country) {
        _countryIcon->GetSceneObject().SetActive(false);
        return;
    }
    _form.clanCountry = *country;
    SetCountryInformation(_form.clanCountry);
}

void ClansCreateWindowBase::SetCountryInformation(const std::optional<FlagInfo>& country) {
    // Without a country the row stays empty: the button below it already asks for one.
    _countryLabel->SetText(country ? country->CountryName : "");
    _countryIcon->GetSceneObject().SetActive(country && country->CountryIcon);
    if (country && country->CountryIcon) _countryIcon->SetSprite(country->CountryIcon);
}

void ClansCreateWindowBase::OpenEditBadge() {
    const Ref<ClanEditBadgePopup> popup = BadgePopup();
    if (!popup) return;
    // Both squad forms share the one picker, so the form that opens it takes its choice, rather than the first form
    // to open having wired it for good.
    popup->onBadgeClicked = Guard(this, [this](const std::string& name) { OnBadgeChosen(name); });
    popup->Show();
}

void ClansCreateWindowBase::OnBadgeChosen(const std::string& badgeName) {
    _form.clanEmblem = EnumFromText<ClanEmblem>(badgeName);
    // As when the form is shown: a name without a picture shows the unknown badge.
    _badge->SetTexture(ClanBadgeFactory::GetClanSpriteOrUnknown(badgeName));
}

// Creating.

void ClansCreateWindow::Describe(Fields& fields) {
    ClansCreateWindowBase::Describe(fields);
    fields.Required("safeBuy", _safeBuy);
    fields.Method("OnCreateSquadPressed", &ClansCreateWindow::OnCreateSquadPressed);
}

void ClansCreateWindow::OnStart() {
    ClansCreateWindowBase::OnStart();
    _safeBuy->SetItem(app::App::ClanStoreItemsData().CreateClanItemPack());
}

void ClansCreateWindow::OnCreateSquadPressed() {
    const Ref<ClansView> view = ClansView::Find();
    // Outside the clan screen there is no view to ask or to show a message: the press does nothing.
    if (!view) return;
    if (!_form.IsValid()) {
        _nameInput->SetText(_form.sanitizedName);
        view->ShowDefaultMessage(GetFormMissingFieldsMessage());
        return;
    }
    // The form is offered only to a player without a squad, so a creation that an earlier run left unanswered made
    // none; its record ends before this purchase writes its own.
    app::App::ClanStoreItemsData().SettleCreationLeftPending(false);
    _safeBuy->SafeBuyHardCurrency(Guard(this, [this](store::BuyResult result) {
        if (result != store::BuyResult::Succeeded) {
            OnClanCreateResult(ClanActionMessages::Failed, nullptr);
            return;
        }
        const Ref<ClansView> view = ClansView::Find();
        if (!view) {
            OnClanCreateResult(ClanActionMessages::Failed, nullptr);
            return;
        }
        view->CreateClan(_form.clanName, _form.clanCountry ? _form.clanCountry->CountryCode : "", _form.clanEmblem,
                         static_cast<ClanColor>(_form.clanColor), _form.clanDescription, _form.autoJoin,
                         _form.allowApplication,
                         Guard(this, [this](ClanActionMessages message, std::shared_ptr<ClanInfoFull> clan) {
                             OnClanCreateResult(message, clan);
                         }));
    }));
}

void ClansCreateWindow::OnClanCreateResult(ClanActionMessages message, const std::shared_ptr<ClanInfoFull>& clan) {
    if (const std::string refusal = RefusalText(message); !refusal.empty()) {
        if (const Ref<ClansView> view = ClansView::Find()) view->ShowDefaultMessage(refusal);
        SettleSquadPayment(*_safeBuy, *app::App::ClanStoreItemsData().CreateClanItemPack(), false);
        return;
    }
    const bool created = clan && message != ClanActionMessages::Failed;
    SettleSquadPayment(*_safeBuy, *app::App::ClanStoreItemsData().CreateClanItemPack(), created);
    if (!created) return;
    // The form stays as it was: a player who leaves the new squad finds it filled at the next opening.
    ClanCreated();
}

// Editing.

void ClansEditWindow::Describe(Fields& fields) {
    ClansCreateWindowBase::Describe(fields);
    fields.Required("editClanSafeBuy", _editClanSafeBuy);
    fields.Required("editClanCost", _editClanCost);
    fields.Required("editClanFree", _editClanFree);
    fields.Method("OnUpdateSquadPressed", &ClansEditWindow::OnUpdateSquadPressed);
}

void ClansEditWindow::OnStart() {
    ClansCreateWindowBase::OnStart();
    _editClanSafeBuy->SetItem(app::App::ClanStoreItemsData().UpdateClanItemPack());
}

void ClansEditWindow::OnWillShow() {
    ClansCreateWindowBase::OnWillShow();
    // The price shows unless a free name edit is left, which the note of a free edit stands for instead.
    const Ref<ClanEditNamePackData> names = app::App::ClanStoreItemsData().EditClanNameItemPack();
    const Ref<ClanEditNameItemData> edits = names ? names->EditNameItem() : nullptr;
    SetEditNameAvailability(edits && edits->LongAmount() > 0);
    _initialClanInfo.reset();
}

// Asked once the window is up, after the common steps, so that the fill routine runs on it.
void ClansEditWindow::OnLateEnable() {
    ClansCreateWindowBase::OnLateEnable();
    // As for the creation form: outside the clan screen there is no view, and the form stays empty.
    const Ref<ClansView> view = ClansView::Find();
    if (!view) return;
    view->GetPlayerClanInfoFull(Guard(this, [this](std::shared_ptr<ClanInfoFull> clan) {
        if (!clan) {
            Log::Warning("Couldnt retrieve player clan info");
            Dismiss();
            return;
        }
        _fill.Stop();
        _fill = StartRoutine(FillRoutine(clan));
    }));
}

Routine ClansEditWindow::FillRoutine(std::shared_ptr<ClanInfoFull> clan) {
    co_await NextFrame();
    Fill(clan);
}

void ClansEditWindow::Fill(const std::shared_ptr<ClanInfoFull>& clan) {
    _initialClanInfo = clan;
    _form.autoJoin = clan->AutoJoin;
    _form.allowApplication = clan->AllowApplication;
    _form.clanDescription = clan->Description;
    _form.clanColor = static_cast<int>(clan->Color);
    _form.clanEmblem = clan->Emblem;
    const Ref<FlagData> flag = clan->CountryFlag();
    // The list's entry for the code, whose name the form's check knows; the flag itself only for a code the list
    // lacks.
    _form.clanCountry = GameCountries::SearchCountryByCountryCode(clan->CountryCode);
    if (!_form.clanCountry && flag) _form.clanCountry = FlagInfo(*flag);
    _form.clanName = clan->name;
    _nameInput->SetText(_form.clanName);
    _descriptionInput->SetText(_form.clanDescription);
    SetCountryInformation(_form.clanCountry);
    ShowBadge();
    SetRecruitPolicyButton();
}

bool ClansEditWindow::WasNameEdited() const {
    return _initialClanInfo && _form.clanName != _initialClanInfo->name;
}

bool ClansEditWindow::WasFormEdited() const {
    if (!_initialClanInfo) return false;
    const ClanInfoFull& clan = *_initialClanInfo;
    const std::string code = _form.clanCountry ? _form.clanCountry->CountryCode : "";
    return _form.clanName != clan.name || _form.autoJoin != clan.AutoJoin || code != clan.CountryCode ||
           _form.clanDescription != clan.Description || _form.clanEmblem != clan.Emblem ||
           _form.clanColor != static_cast<int>(clan.Color);
}

void ClansEditWindow::SetEditNameAvailability(bool value) {
    _editClanFree->SetActive(value);
    _editClanCost->SetActive(!value);
}

void ClansEditWindow::OnUpdateSquadPressed() {
    const Ref<ClansView> view = ClansView::Find();
    // As for creating: outside the clan screen the press does nothing.
    if (!view) return;
    if (!WasFormEdited()) {
        view->ShowDefaultMessage(Localization::Get("ClanFormNoChange"));
        return;
    }
    if (!_form.IsValid()) {
        _nameInput->SetText(_form.sanitizedName);
        view->ShowDefaultMessage(GetFormMissingFieldsMessage());
        return;
    }
    _editClanSafeBuy->SafeBuyPvpCurrency(Guard(this, [this](store::BuyResult result) {
        // The squad may have gone from the window while the purchase ran (closed and opened again): nothing to update.
        if (result != store::BuyResult::Succeeded || !_initialClanInfo) {
            OnClanUpdateResult(ClanActionMessages::Failed, std::nullopt);
            return;
        }
        app::App::ClansInteractor().UpdateClan(
            _initialClanInfo->ClanId, _form.clanName, _form.clanCountry ? _form.clanCountry->CountryCode : "",
            _form.clanEmblem, static_cast<ClanColor>(_form.clanColor), _form.clanDescription, _form.autoJoin,
            _form.allowApplication, Guard(this, [this](ClanActionMessages message, std::optional<ClanInfo> clan) {
                OnClanUpdateResult(message, clan);
            }));
    }));
}

void ClansEditWindow::OnClanUpdateResult(ClanActionMessages message, const std::optional<ClanInfo>& clan) {
    if (const std::string refusal = RefusalText(message); !refusal.empty()) {
        if (const Ref<ClansView> view = ClansView::Find()) view->ShowDefaultMessage(refusal);
        SettleSquadPayment(*_editClanSafeBuy, *app::App::ClanStoreItemsData().UpdateClanItemPack(), false);
        return;
    }
    if (!clan || ClanActionMessagesExtensions::IsCreationFailure(message)) {
        SettleSquadPayment(*_editClanSafeBuy, *app::App::ClanStoreItemsData().UpdateClanItemPack(), false);
        OnClanUpdateClicked(false);
        Dismiss();
        return;
    }
    SettleSquadPayment(*_editClanSafeBuy, *app::App::ClanStoreItemsData().UpdateClanItemPack(), true);
    const Ref<ClanEditNamePackData> names = app::App::ClanStoreItemsData().EditClanNameItemPack();
    if (const Ref<ClanEditNameItemData> edits = names ? names->EditNameItem() : nullptr;
        edits && edits->LongAmount() > 0)
        edits->SetLongAmount(edits->LongAmount() - 1);
    // The clan view's kept copy of the squad takes the changes too, or its windows would show the old ones until the
    // squad is read again.
    if (const Ref<ClansView> view = ClansView::Find()) {
        if (const auto cached = view->FindClanInfoFullWithId(clan->ClanId))
            cached->Update(clan->name, clan->CountryCode, clan->Emblem, clan->Color, clan->Description, clan->AutoJoin);
    }
    OnClanUpdateClicked(true);
}

}  // namespace karvex::clans
