#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/ref.h"
#include "base/signal.h"
#include "engine/math/gradient.h"
#include "engine/widgets/sprite.h"
#include "framework/ui/popups/popup_view.h"
#include "framework/ui/views/component_view.h"
#include "game/pvp/hub/data/league_progress.h"

namespace karvex {
class Button;
class Image;
class Label;
}  // namespace karvex

namespace karvex::core {
class IPlayerPrefs;
}

namespace karvex::pvp {

class IPlayerLeagueProvider;
class ILeagueBigSpriteProvider;
class ILeagueLocalization;
class ILeagueSpriteProvider;

/// Finds a change of the player's league between two visits of the arena status: it compares the league of the
/// ranking record with the one stored at the last visit, and stores the new one before it tells.
class LeagueUpdate {
public:
    static constexpr std::string_view cachedLeagueKey = "leagueUpdateKey";

    LeagueUpdate(const IPlayerLeagueProvider& playerLeagueProvider, core::IPlayerPrefs& playerPrefs)
        : _playerLeagueProvider(playerLeagueProvider), _playerPrefs(playerPrefs) {}

    std::function<void(const PlayerLeague&)> ShowLeaguePromotion;
    /// The new league, then the old one.
    std::function<void(const PlayerLeague&, const PlayerLeague&)> ShowLeagueDemotion;

    /// The first visit, and a stored league that does not read back, store the league and show nothing.
    void CheckForLeagueUpdate();
    bool HasOldLeagueSaved() const;
    void SaveCurrentLeague(const PlayerLeague& league);
    std::optional<PlayerLeague> LoadSavedLeague() const;

private:
    const IPlayerLeagueProvider& _playerLeagueProvider;
    core::IPlayerPrefs& _playerPrefs;
};

/// The celebration of a new league.
class LeaguePromotionPopup : public ui::PopupView {
public:
    struct ViewInfo {
        std::optional<Sprite> LeagueSprite;
        Gradient ColorsToTintClouds;
        Gradient ColorsToTintRays;
        std::string LeagueText;
        std::string LeagueUnlockedText;
    };

    Signal<> CloseClick;

    void Describe(Fields& fields) override;
    /// Each cloud and each ray takes its own colour, drawn at random along its gradient.
    LeaguePromotionPopup& Set(const ViewInfo& info);

private:
    /// Listens to the close button.
    void OnCreate() override;

    Ref<Image> _leagueIconImage;
    Ref<Image> _leagueIconDuplicateImage;
    /// Authored lists; an entry that names no image is passed over.
    std::vector<Ref<Image>> _cloudsToTintImages;
    std::vector<Ref<Image>> _raysToTintImages;
    Ref<Label> _leagueText;
    Ref<Label> _leagueUnlockedText;
    Ref<Button> _closeButton;
};

/// Tells the player that he has moved down to another league or division.
class LeagueDemotionPopup : public ui::PopupView {
public:
    struct ViewInfo {
        std::optional<Sprite> NewLeagueSprite;
        std::optional<Sprite> OldLeagueSprite;
        std::optional<Sprite> NewTierSprite;
        std::optional<Sprite> OldTierSprite;
        std::string LeagueMovedTitleText;
        std::string LeagueMovedText;
        std::string OkButtonText;
    };

    Signal<> CloseClick;

    void Describe(Fields& fields) override;
    /// A tier without a picture (a league without divisions) is hidden.
    LeagueDemotionPopup& Set(const ViewInfo& info);

private:
    /// Listens to the close button.
    void OnCreate() override;

    Ref<Image> _newLeagueIconImage;
    Ref<Image> _oldLeagueIconImage;
    Ref<Image> _newLeagueTierImage;
    Ref<Image> _oldLeagueTierImage;
    Ref<Label> _leagueUpdateTitleText;
    Ref<Label> _leagueUpdateText;
    Ref<Label> _okButtonText;
    Ref<Button> _closeButton;
};

class LeaguePromotionPresenter : public Tracked {
public:
    LeaguePromotionPresenter(Ref<LeaguePromotionPopup> popup, const ILeagueBigSpriteProvider& sprites,
                             const ILeagueLocalization& localization);
    ~LeaguePromotionPresenter() override;

    void Present(const PlayerLeague& newLeague);
    Ref<LeaguePromotionPopup> GetPopUpView() const { return _leaguePromotionPopup; }
    void Dispose();

private:
    /// The popup factory's, which may let it go before the presenter is disposed.
    Ref<LeaguePromotionPopup> _leaguePromotionPopup;
    const ILeagueBigSpriteProvider& _leagueSpriteProvider;
    const ILeagueLocalization& _leagueLocalization;
};

class LeagueDemotionPresenter : public Tracked {
public:
    LeagueDemotionPresenter(Ref<LeagueDemotionPopup> popup, const ILeagueBigSpriteProvider& sprites,
                            const ILeagueSpriteProvider& divisionSprites, const ILeagueLocalization& localization);
    ~LeagueDemotionPresenter() override;

    void Present(const PlayerLeague& newLeague, const PlayerLeague& oldLeague);
    void Dispose();

private:
    /// The popup factory's, which may let it go before the presenter is disposed.
    Ref<LeagueDemotionPopup> _leagueDemotionPopup;
    const ILeagueBigSpriteProvider& _leagueSpriteProvider;
    const ILeagueSpriteProvider& _divisionSpriteProvider;
    const ILeagueLocalization& _leagueLocalization;
};

/// The arena status's info button.
class InfoButtonView : public ui::ComponentView {
public:
    Signal<> OnButtonClick;

    void Describe(Fields& fields) override;
    InfoButtonView& SetData(const std::string& label);

private:
    /// Listens to its button.
    void OnCreate() override;

    Ref<Button> _button;
    Ref<Label> _infoLabel;
};

/// What the arena's progress gives: the bonus on the match score and the extra PvP coins of the league.
class ArenaProgressInfoPopup : public ui::PopupView {
public:
    struct ViewInfo {
        std::string Title;
        std::string LocalizedMatchScoreBonusTitle;
        std::string LocalizedMatchScoreBonusInfo;
        std::string LocalizedMoreBattleTokensTitle;
        std::string LocalizedMoreBattleTokens;
    };

    Signal<> CloseClick;

    void Describe(Fields& fields) override;
    ArenaProgressInfoPopup& Set(const ViewInfo& info);

private:
    /// Listens to the close button.
    void OnCreate() override;

    Ref<Label> _titleText;
    Ref<Button> _closeButton;
    Ref<Label> _matchScoreBonusTitle;
    Ref<Label> _matchScoreBonusInfo;
    Ref<Label> _moreBattleTokensTitle;
    Ref<Label> _moreBattleTokens;
};

class ArenaProgressInfoPopupPresenter : public Tracked {
public:
    ArenaProgressInfoPopupPresenter(Ref<ArenaProgressInfoPopup> popup, Ref<InfoButtonView> infoButtonView);
    ~ArenaProgressInfoPopupPresenter() override;

    void ShowInfoPopup();
    void Dispose();

private:
    /// The popup is the popup factory's and the button the tab's; either may be gone when the presenter is disposed.
    Ref<ArenaProgressInfoPopup> _arenaProgressInfoPopup;
    Ref<InfoButtonView> _infoButtonView;
};

}  // namespace karvex::pvp
