#pragma once

#include <optional>
#include <string>
#include <vector>

#include "base/ref.h"
#include "base/signal.h"
#include "engine/content/asset.h"
#include "engine/math/color.h"
#include "engine/widgets/sprite.h"
#include "framework/remoteconfig/typed_config.h"
#include "framework/ui/popups/popup_view.h"
#include "framework/ui/views/component_view.h"
#include "game/pvp/hub/data/league_progress.h"

namespace karvex {
class Button;
class Image;
class Label;
}  // namespace karvex

namespace karvex::pvp {

class ILeagueBigSpriteProvider;
class ILeagueLocalization;
class ILeagueSpriteProvider;
class IPlayerLeagueProvider;

/// A league's description: its place among the leagues, the key of its name, its colour and its emblem.
class LeagueData : public Asset {
public:
    void Describe(Fields& fields) override;

    int tier = 0;
    std::string baseName;
    Color leagueColor = Color::White;
    Sprite emblem;

    /// The league's emblem picture.
    const Sprite& EmblemTexture() const { return emblem; }
};

struct LeagueDataFactory {
    /// The leagues' assets of "Leagues/Emblems", by tier; two of one tier are an error.
    static const std::vector<Ref<LeagueData>>& AllLeagueData();
    /// The asset of a ladder step's league; none when it is missing.
    static Ref<LeagueData> GetLeagueData(PvpLeague league);
};

struct ScoreMultiplierConfig;

/// The wire form of the score multiplier, under "scoreMultiplier" of the game server's configuration.
struct ScoreMultiplierConfigPayload : remoteconfig::BaseRemoteConfigPayload<ScoreMultiplierConfig> {
    bool enabled = false;
    float scoreMultiplier = 0;

    void Describe(Fields& fields);
    ScoreMultiplierConfig Convert() const override;
};

/// The game server's bonus on the match score, which grows by `ScoreMultiplier` from one league to the next. The PvP
/// data service hands it out (`PvpInfoService::GetScoreMultiplierConfig`).
/// Like every backend configuration of ours, `Get()` answers the defaults (off, 0) until the game server's
/// configuration has come, never nothing; a reader that must tell the two apart asks the data service, which says
/// none while there is no game to hold the configuration.
struct ScoreMultiplierConfig : remoteconfig::BackendConfig<ScoreMultiplierConfig, "ScoreMultiplierConfig"> {
    using Payload = ScoreMultiplierConfigPayload;

    bool Enabled = false;
    float ScoreMultiplier = 0;

    /// Whether a newly delivered configuration changed this one: none at all, another switch, or a multiplier that
    /// is not approximately the same.
    bool IsDifferent(const remoteconfig::BaseRemoteConfig* otherRemoteConfig) const override;
};

inline ScoreMultiplierConfig ScoreMultiplierConfigPayload::Convert() const {
    ScoreMultiplierConfig config;
    config.Enabled = enabled;
    config.ScoreMultiplier = scoreMultiplier;
    return config;
}

struct LeagueInfoData {
    std::optional<Sprite> LeagueSprite;
    std::string LeagueName;
    std::string LeagueBonusTokensPercent;
    std::string LeagueBonusScorePercent;
};

/// Every league with its emblem, name, extra PvP coins and, while the score multiplier is on, extra score.
class LeagueInfoPopup : public ui::PopupView {
public:
    /// One league's row.
    struct LeagueInfoPopupImageText {
        Ref<Image> leagueIcon;
        Ref<Label> leagueText;
        Ref<Label> leagueTokensBonus;
        Ref<Label> leagueScoreBonus;

        void Describe(Fields& fields);
    };

    struct ViewInfo {
        std::vector<LeagueInfoData> LeagueInfoData;
        bool showScoreMultiplierInfo = false;
    };

    Signal<> CloseClick;

    void Describe(Fields& fields) override;
    /// Throws when the rows and the leagues differ in number, and changes nothing then.
    LeagueInfoPopup& Set(const ViewInfo& info);
    /// The league rows of the layout, which `Set` matches against the leagues; the popup's test reads it too.
    std::size_t RowCount() const { return _leagueInfoElements.size(); }

private:
    void OnCreate() override;
    void OnCloseButtonClicked();

    /// One for each league, in order.
    std::vector<LeagueInfoPopupImageText> _leagueInfoElements;
    Ref<Button> _closeButton;
};

class LeagueProgressPopupPresenter : public Tracked {
public:
    LeagueProgressPopupPresenter(Ref<LeagueInfoPopup> leagueInfoPopup,
                                 const ILeagueBigSpriteProvider& leagueSpriteProvider,
                                 const ILeagueLocalization& leagueLocalization);
    ~LeagueProgressPopupPresenter() override;

    void Present();
    /// Closes the popup with its animation.
    void OnCloseClick();
    void Dispose();
    /// "+ 5%" for 0.05; halves round to even.
    static std::string BonusFloatToPercentage(float bonus);

private:
    /// None from a popup factory without the popup's template, and gone with the scene when that ends before the
    /// presenter: the subscription, the presentation and the disposal check it.
    Ref<LeagueInfoPopup> _leagueInfoPopup;
    const ILeagueBigSpriteProvider& _leagueSpriteProvider;
    const ILeagueLocalization& _leagueLocalization;
};

/// The arena status's league button: the league's emblem and its division.
class IPlayerLeagueButtonView {
public:
    struct ViewInfo {
        std::string LeagueDivision;
        std::optional<Sprite> LeagueSprite;
    };

    virtual ~IPlayerLeagueButtonView() = default;
    /// No sprite hides the emblem; no division hides the division's part.
    virtual void SetLeagueData(const ViewInfo& info) = 0;
    Signal<> OnClick;
};

class PlayerLeagueButtonView final : public ui::ComponentView, public IPlayerLeagueButtonView {
public:
    void Describe(Fields& fields) override;
    void SetLeagueData(const ViewInfo& info) override;

private:
    /// Listens to its button.
    void OnCreate() override;

    Ref<Button> _button;
    Ref<Image> _leagueImage;
    Ref<SceneObject> _divisionRoot;
    Ref<Label> _divisionLabel;
};

class LeagueButtonPresenter : public Tracked {
public:
    LeagueButtonPresenter(IPlayerLeagueButtonView& playerLeagueButtonView,
                          const IPlayerLeagueProvider& playerLeagueProvider,
                          const ILeagueSpriteProvider& leagueSpriteProvider,
                          const ILeagueLocalization& leagueLocalization);
    ~LeagueButtonPresenter() override;

    std::function<void()> Clicked;

    void Present();
    void Dispose();

private:
    void OnFlagClick();

    IPlayerLeagueButtonView& _playerLeagueButtonView;
    /// The view's own life: the view is a component of the tab's window, which can be destroyed while the presenter
    /// is still held, and then there is nothing to fill or to let go of.
    Ref<Tracked> _viewLife;
    const IPlayerLeagueProvider& _playerLeagueProvider;
    const ILeagueSpriteProvider& _leagueSpriteProvider;
    const ILeagueLocalization& _leagueLocalization;
};

}  // namespace karvex::pvp
