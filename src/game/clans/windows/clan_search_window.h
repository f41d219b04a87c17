#pragma once

#include <string>

#include "base/signal.h"
#include "game/clans/model/clan_records.h"
#include "game/clans/windows/search_window.h"

namespace karvex {
class Image;
class Label;
class ScrollView;
class Toggle;
}  // namespace karvex

namespace karvex::clans {

class ClansView;

/// A squad of the search list: badge, name, points, members and country.
class ClanSearchItem : public UISearchItem {
public:
    void Describe(Fields& fields) override;
    void UpdateUI(const std::any& value) override;

private:
    Ref<Image> _clanEmblem;
    Ref<Label> _clanName;
    Ref<Label> _clanPoints;
    Ref<Label> _clanMembers;
    Ref<Image> _clanCountry;
};

/// A country of the squad form's country picker.
class ClanCountrySearchItem : public UISearchItem {
public:
    void Describe(Fields& fields) override;
    void UpdateUI(const std::any& value) override;

private:
    Ref<Label> _countryLabel;
    Ref<Image> _countryFlag;
};

/// The Find Squad tab: recommended squads with an empty field, else squads by name; open-only and closed-only
/// toggles; pulling the list past its end loads the next page. It finds the menus' one `ClansView` when it needs it
/// rather than hold one set in the scene: the window is made on demand, after the view.
class ClanSearchWindow : public UISearchWindow {
public:
    /// A squad was tapped.
    Signal<const std::string&> ClanDetailsRequested;

    void Describe(Fields& fields) override;

protected:
    void OnCreate() override;
    void OnWillShow() override;

private:
    /// "true" for open squads only, "false" for closed ones only, else empty.
    std::string AutoJoinPolicy() const;
    /// The same text and filter again: the rows stay and the button is given back.
    void OnRepeatedSearchString();
    void OnOpenOnlyChanged(bool value);
    void OnClosedOnlyChanged(bool value);
    /// The paging check of a drag that ended that far past the end of the list.
    void OnListPulled(float overshoot);
    void Search(const std::string& text);
    void OnSearchResult(const std::optional<std::vector<ClanInfo>>& clans);
    void OnDragFinished();

    Ref<Transform> _container;
    Ref<Toggle> _openOnlyToggle;
    Ref<Toggle> _closedOnlyToggle;
    Ref<ScrollView> _scrollView;
    bool _openPolicyOnly = false;
    bool _closedPolicyOnly = false;
    std::string _currAutoJoinPolicy;
    std::string _previousSearchString;
    bool _refreshing = false;
};

}  // namespace karvex::clans
