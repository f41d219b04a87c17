#pragma once

#include <any>

#include "base/ref.h"
#include "engine/routines/routine.h"
#include "game/app/app_state.h"
#include "game/app/feature_types.h"

namespace karvex::app {

class App;
struct AppTemplate;

/// A player who is past the opening missions joins no new experiments.
void CheckABTestOldUser();

/// Takes the player between the boot scene, the menus and the levels.
class SceneFlow : public Tracked {
public:
    SceneFlow(App& app, const AppTemplate& authored);

    void PlayLevel(campaign::LevelData& level);
    void GotoMenus(menus::MenusScreen screen, std::any screenParameter);
    Routine LoadFirstScene();
    /// A scene is changing, or a level is waiting for its content.
    bool IsLoading() const;
    /// Follows the region list's selection.
    static void OnRegionSelectedLevelChanged();
    /// Cancels the current start-up popup queue, whenever the menus are left.
    static void CancelPopupQueue();

    AppState state;
    Ref<campaign::LevelData> currentLevel;
    /// While it is empty, the region list's selection stands in.
    Ref<campaign::LevelData> selectedLevel;
    bool isInitialized = false;
    bool dependenciesConfigured = false;

private:
    /// Marks a level load from its start until its routine ends, however it ends.
    struct LevelLoadingMark;

    /// Both answer the handle of the routine they start on App.
    RoutineHandle PlayLevelInternal(campaign::LevelData& level, bool fadeOut);
    RoutineHandle GotoMenusInternal(bool fadeOut, bool firstLoad, menus::MenusScreen screen, std::any screenParameter);
    Routine LoadLevel(Ref<campaign::LevelData> level, bool fadeOut);
    /// Makes the mission's weapon and scenes ready. Gives false when a download takes too long.
    static ValueRoutine<bool> CacheAndLoadMissionAssets(Ref<campaign::LevelData> level);
    void MakeCurrent(campaign::LevelData& level);
    /// Answers how long the screen stays lit for the start's sound.
    float ChargeStart(campaign::LevelData& level);
    Routine LoadMenus(bool fadeOut, bool firstLoad, menus::MenusScreen screen, std::any screenParameter);
    void ConfigureMenusDependencies(menus::MenusScreen screen, const std::any& screenParameter);
    static bool IsOnCurfewForChina();

    App& _app;
    const AppTemplate& _authored;
    /// A level-loading routine is running; a second one ends at once.
    bool _levelLoading = false;
};

}  // namespace karvex::app
