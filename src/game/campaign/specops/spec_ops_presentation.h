#pragma once

#include <optional>
#include <vector>

#include "framework/ui/popups/popup_view.h"

namespace karvex {
class Label;
class Tweener;
}  // namespace karvex

namespace karvex::menus {
class MenusUiControl;
}

namespace karvex::campaign {

class SpecialLevelData;
class SpecOpsCard;
class SpecOpsCardList;

/// Stages a spec op on the row of cards: its briefing before it starts, or its crossing out after it is won. The way
/// back is barred while it shows. `popups.GetPreloaded<SpecOpsPresentation>()`.
class SpecOpsPresentation : public ui::PopupView {
public:
    void Describe(Fields& fields) override;
    /// It stays up when the player continues, until the mission loads.
    void ShowStart(SpecialLevelData& level);
    /// It closes by itself when the player continues.
    void ShowFinish(SpecialLevelData& level);
    /// Until the player continues.
    bool Running() const { return _running; }
    void OnContinue();
    /// Continues, once the bottom bar offers that.
    void Dismiss(bool instant = false) override;

    void Intro() { Run(IntroProcedure()); }
    void StartFirstMission();
    void StartMission() { Run(StartMissionProcedure(0)); }
    void FinishMission() { Run(FinishMissionProcedure()); }
    void FinishLastMission() { Run(FinishLastMissionProcedure()); }

private:
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;

    void Run(Routine sequence);
    void ShowBottomBar();
    Routine IntroProcedure();
    /// Without a first card the row scrolls from where it stands.
    Routine StartMissionProcedure(std::optional<int> firstCardSeen);
    /// The mission sequence, from the city's fifth card in any city but the first.
    Routine StartFirstMissionProcedure();
    Routine FinishMissionProcedure();
    Routine FinishLastMissionProcedure();

    // The steps that the sequences share.
    Routine Begin(std::vector<int> cities);
    /// Moves the row at its set speed and waits until it stops.
    Routine ScrollTo(int city, int card);
    Routine SurveyCity(int city);
    Routine Brief();
    Routine CrossOut(Ref<SpecOpsCard> card);
    Routine PointOutNext(Ref<SpecOpsCard> card);
    Routine CloseOnContinue();
    Routine FadeOut();
    Routine FadeIn();

    // In the order of the popup's record; `specOpsToSelect` and `cityToSelect` are private and so carry the leading
    // underscore of every private field.
    Ref<SpecOpsCardList> _cardList;
    int _specOpsToSelect = 0;
    int _cityToSelect = 0;
    Ref<SceneObject> _bottonbar;
    float _showBarDelay = 0;
    Ref<Label> _currentCityTitle;
    /// On the cover: forward it uncovers the screen.
    Ref<Tweener> _fade;
    Ref<SceneObject> _content;
    std::vector<Ref<Tweener>> _tweensDismiss;
    /// The menu shell whose way back is barred while the popup is up. A template's references reach only objects
    /// inside it, and the shell is not in the popup's, so it is found when the popup is enabled.
    Ref<menus::MenusUiControl> _control;
    bool _running = false;
    Ref<SpecialLevelData> _specialLevel;

public:
    /// With the mission that was given to `ShowStart`; empty after `ShowFinish`.
    Signal<const Ref<SpecialLevelData>&> Continue;

private:
    /// The sequence running, which a sequence started by its key replaces.
    RoutineHandle _sequence;
};

}  // namespace karvex::campaign
