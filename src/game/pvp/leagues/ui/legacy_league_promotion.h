#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "base/ref.h"
#include "base/tracked.h"
#include "engine/scene/component.h"
#include "framework/ui/popups/popup_view.h"
#include "game/pvp/hub/data/league_progress.h"

namespace karvex {
class Image;
class Label;
class Transform;
}  // namespace karvex

namespace karvex::core {
class IPlayerPrefs;
}

namespace karvex::pvp {

class ILegacyPlayerLeagueProvider;
class LeagueData;
class LeagueInteractor;
class LeagueUpdatePopup;
class MultiplayerManager;

/// The older check of a changed league, on the ladder number: the league of the ranking record against the one stored
/// at the last check.
class LegacyLeaguePromotion {
public:
    static constexpr std::string_view cachedLeagueKey = "leaguePromotionOldLeagueKey";

    LegacyLeaguePromotion(const ILegacyPlayerLeagueProvider& playerLeagueProvider, core::IPlayerPrefs& playerPrefs)
        : _playerLeagueProvider(playerLeagueProvider), _playerPrefs(playerPrefs) {}

    /// Each takes the new step.
    std::function<void(PvpLeague)> ShowLeaguePromotion;
    std::function<void(PvpLeague)> ShowLeagueDemotion;

    /// The first check, and a stored step that does not read back, store the step and show nothing.
    void CheckForLeaguePromotion();
    bool HasOldLeagueSaved() const;
    void SaveCurrentLeague(PvpLeague league);
    std::optional<PvpLeague> LoadSavedLeague() const;

private:
    const ILegacyPlayerLeagueProvider& _playerLeagueProvider;
    core::IPlayerPrefs& _playerPrefs;
};

/// The older celebration of a new step: its division symbol in the league's colour, the league's name, and the league's
/// animated badge, or its emblem where it has none.
class LeagueChangedAnimatedPopup : public ui::PopupView {
public:
    static constexpr std::string_view TemplateName = "Leagues/LeagueDivisionUpdatePopup";
    using PopupView::Show;

    void Describe(Fields& fields) override;
    /// `leagueObject` is the badge's animation, played in place of the emblem when `animated`.
    void Show(PvpLeague league, const Ref<SceneObject>& leagueObject, const LeagueData& leagueData, bool animated);

private:
    Ref<Image> _emblem;
    Ref<Image> _division;
    Ref<Label> _leagueName;
    Ref<Transform> _animationRoot;
    Ref<SceneObject> _animation;
};

/// Shows the older celebration of a promotion, with the league's badge animation once the PvP content is on the device.
class LegacyLeaguePromotionPresenter : public Tracked {
public:
    LegacyLeaguePromotionPresenter(Ref<LeagueChangedAnimatedPopup> leagueChangedAnimatedPopup,
                                   LeagueInteractor& leagueInteractor, const MultiplayerManager& multiplayerManager)
        : _leagueChangedAnimatedPopup(std::move(leagueChangedAnimatedPopup)),
          _leagueInteractor(leagueInteractor),
          _multiplayerManager(multiplayerManager) {}

    void Present(PvpLeague newLeague);

private:
    Ref<LeagueChangedAnimatedPopup> _leagueChangedAnimatedPopup;
    LeagueInteractor& _leagueInteractor;
    const MultiplayerManager& _multiplayerManager;
};

/// Tells the older way which step the player was moved to.
class LegacyLeagueDemotionPresenter : public Tracked {
public:
    static constexpr std::string_view leagueMovedKey = "LeagueMoved";

    explicit LegacyLeagueDemotionPresenter(Ref<LeagueUpdatePopup> leagueUpdatePopup)
        : _leagueUpdatePopup(std::move(leagueUpdatePopup)) {}

    void Present(PvpLeague newLeague);

private:
    Ref<LeagueUpdatePopup> _leagueUpdatePopup;
};

}  // namespace karvex::pvp
