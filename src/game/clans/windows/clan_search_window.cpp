#include "game/clans/windows/clan_search_window.h"

#include <algorithm>

#include "base/format.h"
#include "base/guard.h"
#include "base/log.h"
#include "engine/scene/scene_object.h"
#include "engine/text/markup.h"
#include "engine/widgets/controls/scroll_view.h"
#include "engine/widgets/controls/toggle.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "engine/widgets/rect_transform.h"
#include "framework/localization/localization_support.h"
#include "game/app/app.h"
#include "game/clans/clan_badge_factory.h"
#include "game/clans/flag_picture.h"
#include "game/clans/game_countries.h"
#include "game/clans/windows/clans_view.h"

namespace karvex::clans {

KARVEX_COMPONENT(ClanSearchItem);
KARVEX_COMPONENT(ClanCountrySearchItem);
KARVEX_COMPONENT(ClanSearchWindow);

namespace {

/// How far past its end the list must be pulled, beyond this, to load the next page.
constexpr float PagePull = 90;
constexpr int PageSize = 25;

}  // namespace

void ClanSearchItem::Describe(Fields& fields) {
    UISearchItem::Describe(fields);
    fields.Required("_clanEmblem", _clanEmblem);
    fields.Required("_clanName", _clanName);
    fields.Required("_clanPoints", _clanPoints);
    fields.Required("_clanMembers", _clanMembers);
    fields.Required("_clanCountry", _clanCountry);
}

void ClanSearchItem::UpdateUI(const std::any& value) {
    const auto* clan = std::any_cast<ClanInfo>(&value);
    if (!clan) {
        Log::Warning("UI couldn't be updated, object is not a type of ClanInfo");
        return;
    }
    // A squad whose emblem has no picture shows the unknown badge, not the picture of the squad the row showed before.
    _clanEmblem->SetSprite(
        ClanBadgeFactory::GetFromResources(clan->Emblem).value_or(ClanBadgeFactory::GetUnknowTexture()));
    _clanPoints->SetText(
        Format(App::GetCurrentCulture(), "{0:N0}", static_cast<std::int64_t>(clan->PvpScore) + clan->ZivazAruScore));
    // The name is the squad's own text: a bracket in it shows as typed, and Arabic is shaped as labels draw it.
    _clanName->SetText(EscapeMarkup(localization::NameForDisplay(clan->Name())));
    _clanMembers->SetText(Format("{0}/{1}", clan->MembersNum, ClanInfo::CLAN_MAX_MEMBERS));
    ShowFlagPicture(_clanCountry, clan->CountryFlag());
}

void ClanCountrySearchItem::Describe(Fields& fields) {
    UISearchItem::Describe(fields);
    fields.Required("_countryLabel", _countryLabel);
    fields.Required("_countryFlag", _countryFlag);
}

void ClanCountrySearchItem::UpdateUI(const std::any& value) {
    const auto* country = std::any_cast<FlagInfo>(&value);
    // A row handed anything but a country keeps what it shows, as a squad row does.
    if (!country) return;
    _countryLabel->SetText(country->CountryName);
    // A country without a picture shows none.
    _countryFlag->GetSceneObject().SetActive(static_cast<bool>(country->CountryIcon));
    if (country->CountryIcon) _countryFlag->SetSprite(country->CountryIcon);
}

void ClanSearchWindow::Describe(Fields& fields) {
    UISearchWindow::Describe(fields);
    fields.Required("_container", _container);
    fields.Required("_openOnlyToggle", _openOnlyToggle);
    fields.Required("_closedOnlyToggle", _closedOnlyToggle);
    fields.Required("_scrollView", _scrollView);
}

// The search button, the row taps, the toggles and the paging check are taken over once, as the window is made,
// rather than each time it shows: they last as long as the window, and a second subscription would run every search
// twice. Changes of the field while typing are left unheard (no field handler is set), so only the button searches.
// The view is the menus scene's one, which the clan screen makes; the window looks it up each time it needs it, and
// without one it does nothing, as its results are then ignored.
void ClanSearchWindow::OnCreate() {
    UISearchWindow::OnCreate();
    onSearchButtonPressed = [this](const std::string& text) {
        const std::string before = _currAutoJoinPolicy;
        const std::string policy = AutoJoinPolicy();
        _currAutoJoinPolicy = policy;
        const bool reload = policy != before;
        // A window whose first search brought no list has nothing to repeat: the same text asks again.
        if (!reload && text == _previousSearchString && HasResults()) {
            OnRepeatedSearchString();
            return;
        }
        _previousSearchString = text;
        const Ref<ClansView> view = ClansView::Find();
        if (!view) return;
        auto onResult = Guard(this, [this](std::optional<std::vector<ClanInfo>> clans) { OnSearchResult(clans); });
        // Without results yet the recommended squads are read afresh: the view's kept list may be one the window
        // never showed (its first search failed), and would come back with no request.
        if (text.empty())
            view->SearchRecommendedClans(reload || !HasResults(), policy, onResult);
        else
            view->SearchClansByName(text, policy, onResult);
    };
    onSearchItemClicked = [this](const std::any& value) {
        if (const auto* clan = std::any_cast<ClanInfo>(&value))
            ClanDetailsRequested(clan->ClanId);
        else
            Log::Warning("Passed object is not a tpe of ClanInfo");
    };
    _openOnlyToggle->ValueChanged.Subscribe(this, &ClanSearchWindow::OnOpenOnlyChanged);
    _closedOnlyToggle->ValueChanged.Subscribe(this, &ClanSearchWindow::OnClosedOnlyChanged);
    _scrollView->DragFinished.Subscribe(this, &ClanSearchWindow::OnDragFinished);
}

std::string ClanSearchWindow::AutoJoinPolicy() const {
    if (_openPolicyOnly && !_closedPolicyOnly) return "true";
    if (_closedPolicyOnly && !_openPolicyOnly) return "false";
    return "";
}

void ClanSearchWindow::OnWillShow() {
    UISearchWindow::OnWillShow();
    const Ref<ClansView> view = ClansView::Find();
    if (!view || !view->CheckClansEnabled(*_container, *this)) return;
    // The toggles are read before the first search, so that its list follows what they show.
    _openPolicyOnly = _openOnlyToggle->IsOn();
    _closedPolicyOnly = _closedOnlyToggle->IsOn();
    _currAutoJoinPolicy = AutoJoinPolicy();
    if (HasResults()) return;
    ResetSearchField();
    _previousSearchString.clear();
    view->SearchRecommendedClans(
        false, _currAutoJoinPolicy,
        Guard(this, [this](std::optional<std::vector<ClanInfo>> clans) { OnSearchResult(clans); }));
}

void ClanSearchWindow::OnRepeatedSearchString() {
    _refreshing = false;
    SetSearchButtonEnabled(true);
}

void ClanSearchWindow::OnOpenOnlyChanged(bool value) {
    _openPolicyOnly = value;
    Search(_previousSearchString);
}

void ClanSearchWindow::OnClosedOnlyChanged(bool value) {
    _closedPolicyOnly = value;
    Search(_previousSearchString);
}

void ClanSearchWindow::Search(const std::string& text) {
    onSearchButtonPressed(text);
}

void ClanSearchWindow::OnSearchResult(const std::optional<std::vector<ClanInfo>>& clans) {
    const Ref<ClansView> view = ClansView::Find();
    if (!view) return;
    _refreshing = false;
    const bool enabled = view->CheckClansEnabled(*_container, *this);
    if (!clans && enabled) view->ShowGeneralRequestFailed(*_container, *this);
    if (!clans) {
        SetSearchedValues(std::nullopt);
        return;
    }
    SetSearchedValues(*clans);
}

void ClanSearchWindow::OnDragFinished() {
    const RectTransform& content = _scrollView->Content();
    const auto* viewport = _scrollView->GetComponent<RectTransform>().Get();
    // A scroll view laid out without a rect of its own has nothing to measure the pull against: the list then does
    // not page.
    if (!viewport) return;
    // How far the content's end was pulled up past the viewport's bottom (a short list ends at its own bottom).
    const Rect shown = viewport->ScreenRect();
    const Rect list = content.ScreenRect();
    const float overshoot = list.Bottom() - shown.Bottom() - std::max(0.0f, shown.height - list.height);
    OnListPulled(overshoot);
}

void ClanSearchWindow::OnListPulled(float overshoot) {
    if (_refreshing || overshoot <= PagePull) return;
    const Ref<ClansView> view = ClansView::Find();
    if (!view) return;
    _refreshing = true;
    _currAutoJoinPolicy = AutoJoinPolicy();
    view->GetClansPageDown(_previousSearchString, PageSize, _currAutoJoinPolicy,
                           Guard(this, [this](std::optional<std::vector<ClanInfo>> clans) { OnSearchResult(clans); }));
}

}  // namespace karvex::clans
