#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/signal.h"
#include "engine/math/color.h"
#include "engine/math/gradient.h"
#include "engine/widgets/sprite.h"
#include "framework/core/logging/tag_logger.h"
#include "framework/ui/controls/reusable_scroll.h"
#include "framework/ui/views/component_view.h"
#include "framework/ui/windows/window_view.h"

namespace karvex {
class Button;
class Image;
class Label;
class SceneObject;
}  // namespace karvex

namespace karvex::ui {
class CustomRotatedGradient;
}  // namespace karvex::ui

namespace karvex::gear {
class PowerScoreTextView;
}  // namespace karvex::gear

namespace karvex::pvp {
class IClanSpriteProvider;
class ILeagueLocalization;
class ILeagueSpriteProvider;
class IRankingSpriteProvider;
}  // namespace karvex::pvp

namespace karvex::leaderboards {

// The rows, tabs and window that every leaderboard of three scopes (global, local, squad) shows, written once for the
// power leaderboards and the legendary trophies one. Each of those names its own classes over these, with its own
// scope and kind types, and the bodies live in scoped_leaderboards_views_impl.h, which each one's source instantiates.

/// One row: position and medal, flag, league and division, name, squad and score. `Scope` is the leaderboard's scope
/// type; the row keeps the scope of its list, which the class over it reads and writes under its own name.
template <class Scope>
class ScopedLeaderboardElementView : public ui::ReusableScrollItem {
public:
    struct ElementViewInfo {
        std::string PublicId;
        std::string PlayerName;
        std::optional<std::string> SquadName;
        std::int32_t Position = 0;
        /// The entry's score: a power score, or the legendary trophies.
        std::int64_t PowerScore = 0;
        std::optional<Sprite> MedalSprite;
        /// The country's flag picture; none for a flag without one.
        std::optional<Sprite> CountrySprite;
        std::optional<Sprite> LeagueSprite;
        std::optional<Sprite> SquadEmblem;
        std::string Division;
        bool IsLocalPlayer = false;
    };

    Signal<const std::string&> PlayerProfileClick;

    void Describe(Fields& fields) override;
    RectTransform& GetRectTransform() override;

    void Setup(const ElementViewInfo& info);
    // What a test or a script looks at.
    const std::string& PlayerId() const { return _playerId; }
    bool IsHighlighted() const;

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    void SetSquadValues(const ElementViewInfo& info);
    void SetLeagueValues(const ElementViewInfo& info);
    void SetBackgroundColors(Color color);
    void OnPlayerProfileClick() { PlayerProfileClick(_playerId); }

    Ref<RectTransform> _rootTransform;
    Ref<Label> _positionText;
    Ref<Image> _positionImage;
    Ref<Image> _countryImage;
    Ref<Image> _leagueImage;
    Ref<Label> _divisionText;
    Ref<Label> _nameText;
    Ref<Label> _separatorText;
    Ref<Image> _squadEmblemImage;
    Ref<Label> _squadNameText;
    Ref<gear::PowerScoreTextView> _scoreText;
    Ref<Image> _backgroundImage;
    Color _backgroundHighlightColor = Color::White;
    Color _backgroundOthersColor = Color::White;
    Ref<SceneObject> _highlightBar;
    Ref<SceneObject> _bottomBar;
    Ref<Button> _playerProfileButton;

protected:
    Scope _leaderboardScope = Scope::Global;

private:
    std::string _playerId;
};

/// The Global, Local and Squad tabs above a leaderboard: each a button with its title, a gradient fill and a
/// selection line, which show the selected tab. `Traits` gives the `Scope` type and the `Orchestrator`, whose
/// `PlayerClanId` tells whether the squad tab shows.
template <class Traits>
class ScopedLeaderboardsTabsView : public ui::ComponentView {
public:
    using Scope = typename Traits::Scope;

    struct ViewInfo {
        std::string GlobalTabTitle;
        std::string LocalTabTitle;
        std::string SquadTabTitle;
    };

    Signal<> GlobalTabClick;
    Signal<> LocalTabClick;
    Signal<> SquadTabClick;

    void Describe(Fields& fields) override;

    /// Writes the titles and selects the global tab; the squad tab is there only for a player in a clan.
    void Setup(const ViewInfo& info);
    /// That tab's fill takes the selected gradient and its line shows; the others are unselected.
    void SetSelected(Scope scope);
    /// Every fill takes the unselected gradient and every line hides.
    void UnselectAllTabs();
    // What a test or a script looks at.
    bool IsSquadTabShown() const;
    /// The tab whose line shows; none when every tab is unselected.
    std::optional<Scope> SelectedTab() const;

    void OnGlobalTabClick() { OnTabClick(Scope::Global); }
    void OnLocalTabClick() { OnTabClick(Scope::Local); }
    void OnSquadTabClick() { OnTabClick(Scope::Squad); }

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    struct Tab {
        const Ref<Button>& button;
        const Ref<ui::CustomRotatedGradient>& gradient;
        const Ref<SceneObject>& selectionLine;
    };

    void OnTabClick(Scope scope);
    Tab TabOf(Scope scope) const;
    void MarkSelected(Scope scope, bool selected);

    Ref<Label> _globalTabText;
    Ref<Label> _localTabText;
    Ref<Label> _squadTabText;
    Ref<Button> _globalTabButton;
    Ref<Button> _localTabButton;
    Ref<Button> _squadButton;
    Ref<ui::CustomRotatedGradient> _globalTabGradient;
    Ref<ui::CustomRotatedGradient> _localTabGradient;
    Ref<ui::CustomRotatedGradient> _squadTabGradient;
    Ref<SceneObject> _selectionLineGlobalObject;
    Ref<SceneObject> _selectionLineLocalObject;
    Ref<SceneObject> _selectionLineSquadObject;
    Gradient _selectedTabGradient = Gradient::Between(Color::Gray, Color::White);
    Gradient _unselectedTabGradient = Gradient::Between(Color::Black, Color::Gray);
};

/// The window of a leaderboard: one virtualised list a scope, the player's own bar under them, and the loading and
/// error panels. `Traits` gives the `Scope`, `Kind`, `Entry` and `Players` types, the `ElementView` of its rows with
/// `RowScope` and `SetRowScope` over the row's scope, and `TitleKey`, the key of the title's text for a kind.
template <class Traits>
class ScopedLeaderboardsView : public ui::WindowView {
public:
    using Scope = typename Traits::Scope;
    using Kind = typename Traits::Kind;
    using Entry = typename Traits::Entry;
    using Players = typename Traits::Players;
    using ElementView = typename Traits::ElementView;
    /// What each scope has answered: absent before its answer, null after a failure or an answer without a board.
    using Data = std::map<Scope, std::shared_ptr<const Players>>;

    struct ViewInfo {
        core::TagLogger Logger;
        std::shared_ptr<const pvp::ILeagueSpriteProvider> LeagueSpriteProvider;
        std::shared_ptr<const pvp::ILeagueLocalization> LeagueLocalization;
        std::shared_ptr<const pvp::IClanSpriteProvider> ClanSpriteProvider;
        std::shared_ptr<const pvp::IRankingSpriteProvider> RankingSpriteProvider;
        Kind LeaderboardKind{};
    };

    Signal<const std::string&> PlayerProfileClick;

    void Describe(Fields& fields) override;
    void Dismiss(bool instant = false) override;

    void Setup(const ViewInfo& info);
    /// Shows the scope's tab: its list alone, filled, and its own entry in the bar.
    void ShowRanking(Scope scope);
    void ShowGlobalTab();
    void ShowLocalTab();
    void ShowSquadTab();
    /// Fill the scope's list and the own bar as its tab does, leaving visible the list that is.
    void SpawnGlobalTopRank() { SpawnTopRank(Scope::Global); }
    void SpawnLocalTopRank() { SpawnTopRank(Scope::Local); }
    void SpawnSquadTopRank() { SpawnTopRank(Scope::Squad); }
    void ShowLoading();
    void HideLoading();
    void ShowError(const std::string& text);
    void HideLoadingAndError();
    /// The view keeps a copy of the controller's map, which the controller hands again after each answer: the boards
    /// themselves are shared, so the two never differ while the view shows them.
    void UpdateData(const Data& data) { _leaderboardsData = data; }

    // What a test or a script looks at.
    bool IsLoadingShown() const;
    bool IsErrorShown() const;
    std::string ErrorText() const;
    bool IsPlayerBarShown() const;
    std::string TitleText() const;
    /// The tab whose list shows; none while every list is hidden. Read by the tests, which cannot see the lists' layers
    /// otherwise.
    std::optional<Scope> VisibleScope() const;
    ui::ReusableScroll& Scroll(Scope scope) const;

private:
    void ShowOnly(Scope scope);
    void SpawnTopRank(Scope scope);
    void PrepareScroller(ui::ReusableScroll& scroll, Scope scope);
    void BuildPlayerBar(const Entry* entry);
    void SetTab(ui::ReusableScrollItem& item, Scope scope);
    void SetupEntry(ui::ReusableScrollItem& item, int index);
    void SetupEntry(const Entry& entry, ElementView& elementView, const std::string& playerPublicId);
    static void ClearScroll(ui::ReusableScroll& scroll);
    void ClearAllScrollContents();
    void OnPlayerProfileClick(const std::string& playerId) { PlayerProfileClick(playerId); }
    const Players* DataOf(Scope scope) const;
    /// The scope's rows; none before its answer, after a failure, or when the answer had no board.
    const std::vector<Entry>* GetEntries(Scope scope) const;
    /// The scope's own entry, or none.
    const Entry* GetPlayerEntry(Scope scope) const;
    /// A name as shown: the region's override, then the toolkit's colour and style codes as rich-text tags.
    static std::string GetPlayerName(const std::string& playerId, const std::string& playerName);
    static std::string GetClanName(const std::string& clanId, const std::string& clanName);
    /// The country's flag, or the default one's for a missing or unknown code; none when that has no picture.
    static std::optional<Sprite> GetCountryFlag(const std::string& countryCode);
    std::optional<Sprite> GetClanEmblemSprite(const std::string& clanEmblemCode) const;

    Ref<ui::ReusableScroll> _globalTabElementsRoot;
    Ref<ui::ReusableScroll> _localTabElementsRoot;
    Ref<ui::ReusableScroll> _squadTabElementsRoot;
    Ref<ElementView> _leaderboardElementTemplate;
    int _leaderboardElementSpacing = 2;
    Ref<SceneObject> _playerBarRoot;
    Ref<Image> _playerCountryImage;
    Ref<Label> _playerNameText;
    Ref<gear::PowerScoreTextView> _playerScoreText;
    Ref<Label> _leaderboardTitleText;
    Ref<SceneObject> _emptyLoadingWindow;
    Ref<SceneObject> _errorRoot;
    Ref<Label> _errorText;
    // Set by `Setup`. The view holds the providers it is given, which its rows read as they are filled.
    core::TagLogger _logger;
    std::shared_ptr<const pvp::ILeagueSpriteProvider> _leagueSpriteProvider;
    std::shared_ptr<const pvp::ILeagueLocalization> _leagueLocalization;
    std::shared_ptr<const pvp::IClanSpriteProvider> _clanSpriteProvider;
    std::shared_ptr<const pvp::IRankingSpriteProvider> _rankingSpriteProvider;
    Kind _leaderboardKind = {};
    Data _leaderboardsData;
};

}  // namespace karvex::leaderboards
