#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/enum.h"
#include "engine/math/color.h"
#include "engine/scene/component.h"
#include "engine/widgets/handlers.h"

namespace karvex {
class Image;
class Label;
class ProgressBar;
}  // namespace karvex

namespace karvex::economy {
struct RewardInfo;
}

namespace karvex::ui {
class AnimatedNumericalText;
}  // namespace karvex::ui

namespace karvex::menus {

/// Writes the player's level into its label, in the language of the moment, and fills the experience bar gradually
/// after a gain. Its subscriptions to the profile are dropped with it. The hamburger menu's player card shows it.
class ShowPlayerLvl : public Component {
public:
    void Describe(Fields& fields) override;

private:
    void OnCreate() override;
    void OnDestroy() override;
    void OnEnable() override { UpdateXP(); }
    void OnUpdate() override;
    /// The bar moves on from the experience held before the gain.
    void OnXPChanged(int oldXP, int newXP);
    /// The bar first fills the level that was left.
    void OnXPLevelChanged(int oldLevel, int newLevel, const economy::RewardInfo& info);
    void ShowLevel();
    /// After a level gained: the new level's text, and the event.
    void UpdateXPLevel();
    void UpdateXP();

    Handlers _onLvlChange;
    Ref<Label> _uiLabel;
    Ref<ProgressBar> _xpLevelProgress;
    /// Its text is looked up at each showing (creation, a level gained, a change of language) rather than kept from
    /// creation: a text kept would leave the level in the old language beside every label that follows the change, and
    /// only a lookup by key falls back to English for a translation whose format does not fit.
    std::string _xpLocalizedText = "PlayerLevel";

    // What is shown, which trails the profile.
    float _currentXP = 0;
    float _currentXPLvl = 1;
    /// The experience that the shown level needs for the next one.
    float _xpToNextLvl = 1;
};

/// Writes the player's name into its label. Its subscription to the profile is dropped with it. The hamburger menu's
/// player card shows it.
class ShowPlayerName : public Component {
public:
    void Describe(Fields& fields) override;

private:
    void OnCreate() override;
    void OnEnable() override { UpdateNameUi(); }
    void UpdateNameUi();

    Handlers _onNameChange;
    Ref<Label> _uiLabel;
    /// The name last shown, as the profile holds it.
    std::string _myName;
};

/// Shows the player's rank insignia, and perhaps the next one and the way to it. It has no destruction step: its
/// subscription to the profile is dropped with it, and its references to widgets go with it too. The hamburger menu's
/// player card and the older arena's league tab show it.
class ShowPlayerPatent : public Component {
public:
    void Describe(Fields& fields) override;

    /// Gives the badge its texture's proportions, with the longer side at the maximum. Only a template's event would
    /// call it.
    void ResizeBadge(Image& badge) const;

private:
    void OnCreate() override;
    void OnStart() override { Refresh(); }
    void OnEnable() override { Refresh(); }
    /// On the first frame, at each showing and at each change of rank.
    void Refresh() {
        UpdatePatent();
        UpdateRankBar();
    }
    void UpdatePatent();
    void UpdateRankBar();

    /// Taken from the object itself when not authored; an object with neither logs it at creation and then shows no
    /// insignia, so each use checks.
    Ref<Image> _currentPatentUISprite;
    Ref<Image> _nextPatentUISprite;
    /// The next insignia, the rank bar and its numbers are each optional: an insignia alone shows none of them.
    Ref<Image> _uiProgressBar;
    Ref<Label> _progressLabel;
    Handlers _onPatentChange;
    bool _useStandardColor = true;
    /// The tint of the rank bar and its label: the metal of the player's insignia, while the standard colour is used.
    Color _myColor;
    int _badgeMaxSize = 64;
};

/// Moves a list of all the insignias to the player's, and marks that one: the older arena's league tab shows its
/// ladder so.
class SnapScrollOnCurrentPatent : public Component {
public:
    void Describe(Fields& fields) override;

private:
    void OnEnable() override;

    /// The list's spacing.
    float _amount = 150;
    std::vector<Ref<SceneObject>> _selected;
};

/// Counts up to the zivaz-aru tournament's score or to the PvP rank points, as they change. The older arena's league
/// tab counts the rank points with it.
class ShowPlayerScore : public Component {
public:
    KARVEX_ENUM(ScoreType, ZivazAru, PVP);

    /// Seconds that a change takes to count up.
    static constexpr float TRANSITION_TIME = 3.0F;

    void Describe(Fields& fields) override;

    /// Changes what is shown, from the events of the new type on.
    void UpdatePlayerScore(ScoreType type);

private:
    void OnCreate() override;
    void OnStart() override { SubscribeToScoreEvents(); }
    void OnDestroy() override;
    void SubscribeToScoreEvents();
    void RemoveCurrentEventSubscriptions();
    void UpdateUI();
    /// The value of the current type; none while that type has nothing to show.
    std::optional<std::int64_t> Value() const;
    void SetAtOnce();

    ScoreType _scoreType = ScoreType::ZivazAru;
    Ref<ui::AnimatedNumericalText> _animatedValue;
};

/// Writes the game's suffix in capitals into its label on the first frame.
class KarvexLogoLabel : public Component {
public:
    static constexpr const char* suffixKey = "GameSuffix";

    /// The suffix in the current language, in capitals of the current culture.
    static std::string Text();
    /// Writes `Text` into the label; a screen that waits for the texts to load calls it once they have.
    void Show();

private:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

    Ref<Label> _label;
    bool _shown = false;
};

}  // namespace karvex::menus
