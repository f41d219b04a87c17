#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/ref.h"
#include "engine/math/color.h"
#include "engine/scene/component.h"
#include "engine/widgets/sprite.h"
#include "framework/ui/popups/popup_view.h"
#include "game/menus/shell/dependent.h"
#include "game/pvp/hub/data/league_progress.h"

namespace karvex {
class Image;
class Label;
}  // namespace karvex

namespace karvex::ui {
class PopupFactory;
}

namespace karvex::pvp {

class LeagueData;
struct LeagueBonus;
class LeagueInteractor;
class LeaguePlayerInfo;
class LeagueChangedAnimatedPopup;

/// What a league step looks like: its league's emblem, name key and colour, and its division's symbol.
struct LeagueEmblem {
    std::string baseName = "Steel";
    Sprite leagueTexture;
    Sprite divisionTexture;
    Color tint = Color::White;
};

LeagueEmblem LeagueEmblemOf(PvpLeague league);

/// A league step as its league's emblem and a division symbol in the league's colour.
class LeagueEmblemUI : public Component {
public:
    void Describe(Fields& fields) override;
    void UpdateLeagueUi(PvpLeague league);
    void SetLeagueTextures(const Sprite& leagueTex, const Sprite& divisionTex, Color divisionTint);

private:
    Ref<Image> _leagueTexture;
    Ref<Image> _divisionTexture;
};

/// Keeps an emblem on the local player's league step.
class ShowLeagueEmblem : public Component, public menus::IDependent<LeagueInteractor> {
public:
    // The service's type is written in full in this class: the accessor below bears its name.
    void Describe(Fields& fields) override;
    void Inject(pvp::LeagueInteractor& interactor) override;
    pvp::LeagueInteractor* GetDependency() const override { return _leagueInteractor.Get(); }
    /// The held service, else the application's, which it then holds.
    pvp::LeagueInteractor* LeagueInteractor();
    void TryUpdateLeagueUi();
    void SetDefaultLeagueUi();

private:
    void OnStart() override;
    void OnDestroy() override;
    void Subscribe();
    void OnLeagueChanged(PvpLeague oldLeague, PvpLeague newLeague);

    Ref<LeagueEmblemUI> _emblemUi;
    Ref<pvp::LeagueInteractor> _leagueInteractor;
    bool _subscribed = false;
};

/// The older league update popup: the emblem and division of the new step, and a line naming it.
class LeagueUpdatePopup : public ui::PopupView {
public:
    static constexpr std::string_view TemplateName = "Leagues/LeagueUpdatePopup";
    using PopupView::Show;

    void Describe(Fields& fields) override;
    void Show(const Sprite& leagueTex, const Sprite& divTex, Color divisionTint, const std::string& leagueName);
    void SetLeagueInfoKey(std::string key) { _leagueInfoKey = std::move(key); }

private:
    Ref<Image> _leagueTexture;
    Ref<Image> _divisionTexture;
    Ref<Label> _labelLeagueInfo;
    std::string _leagueInfoKey = "LeagueMoved";
};

/// Reacts to a change of the local player's league step while the newer hub is off: a promotion celebrates the new
/// step, a demotion or a move within the step shows the update popup.
class LeaguePresenter : public Component, public menus::IDependent<LeagueInteractor> {
public:
    void Describe(Fields& fields) override;
    void Inject(LeagueInteractor& interactor) override;
    LeagueInteractor* GetDependency() const override { return _interactor.Get(); }
    void OnLeagueChanged(PvpLeague oldLeague, PvpLeague newLeague);
    Ref<LeagueUpdatePopup> LeagueDemotionPopup();
    Ref<LeagueChangedAnimatedPopup> LeaguePromotionPopup();

    void TestAnimatedPopup() { OnLeagueChanged(PvpLeague::Steel_V, PvpLeague::GrandMaster); }
    void TestDivisionUpdate() { OnLeagueChanged(PvpLeague::Steel_V, PvpLeague::Steel_IV); }
    void TestDemotePopup() { OnLeagueChanged(PvpLeague::GrandMaster, PvpLeague::Steel_V); }

private:
    void OnDestroy() override;
    ui::PopupFactory* PopupFactory();

    /// Given by the menus' resolver: none until then (a presenter destroyed first has nothing to let go of), and a
    /// second injection lets go of the first service.
    Ref<LeagueInteractor> _interactor;
    /// The popups of the screen the presenter sits in, taken when a popup is first needed: popups are made by the
    /// screen's factory in its own layer, which a component's template cannot name.
    ui::PopupFactory* _popupFactory = nullptr;
    std::string _leagueMovedKey = "LeagueMoved";
    Ref<LeagueUpdatePopup> _leagueDemotionPopup;
    Ref<LeagueChangedAnimatedPopup> _leaguePromotionPopup;
};

/// A row of the older league information popup: a league's emblem, its name and its extra PvP coins.
class LeagueInfoUI : public Component {
public:
    void Describe(Fields& fields) override;
    /// The player's own row is at full brightness and enlarged; the others are darkened.
    void SetInfo(const LeagueData& leagueData, float extraBtPercent, float darkenPercent, float scaleIncreasePercent,
                 bool isLocalPlayerLeague);
    /// Where the popup puts its highlight on the player's row.
    Transform& LeagueBadgeTransform() const;

private:
    Ref<Image> _emblem;
    Ref<Label> _name;
    Ref<Label> _bonus;
    Ref<SceneObject> _badge;
};

namespace legacy {

/// The older league information popup: a row for each league, the player's highlighted with his own bonus.
class LeagueInfoPopup : public ui::PopupView {
public:
    static constexpr std::string_view TemplateName = "Leagues/OlderLeagueInfoPopup";
    using PopupView::Show;

    void Describe(Fields& fields) override;
    /// Throws, showing nothing, when the rows, the leagues and the bonuses differ in number.
    void Show(const LeaguePlayerInfo& record, const LeagueData& playerLeague,
              const std::vector<Ref<LeagueData>>& leagueDatas, const std::vector<LeagueBonus>& leagueBonuses);
    void SetFxColor(Color color);

private:
    Ref<SceneObject> _leaguesParent;
    Ref<SceneObject> _fxRoot;
    float _darkenPercent = 0.4f;
    float _scaleIncreasePercent = 0.1f;
};

}  // namespace legacy

/// Opens the older league information popup on the local player's step.
class LeagueInfoController : public Component, public menus::IDependent<LeagueInteractor> {
public:
    void Describe(Fields& fields) override;
    void Inject(LeagueInteractor& interactor) override { _interactor = &interactor; }
    LeagueInteractor* GetDependency() const override { return _interactor.Get(); }
    void ShowView();

private:
    ui::PopupFactory* Popups() const;

    Ref<legacy::LeagueInfoPopup> _infoView;
    Ref<LeagueInteractor> _interactor;
};

/// A type with neither data nor operations, kept for the scenes that name it.
struct LeagueMockPopulator {};

}  // namespace karvex::pvp
