/*
 * Chooses between a window's paid and free retry buttons and prices the paid one, from the
 * tutorial's state and the current level.
 */
#include "game/level/screens/retry_buttons.h"

#include "engine/widgets/controls/button.h"
#include "engine/widgets/label.h"
#include "framework/localization/numbers.h"
#include "game/app/app.h"
#include "game/campaign/model/level_data.h"
#include "game/level/controller/level_controller.h"
#include "game/profile/tutorial.h"

namespace karvex::level {

bool IsTutorialBlockingMenus() {
    // Without a valid app the tutorial is not asked and the answer is false, which selects the
    // paid button.
    return App::IsValid() && App::Tutorial().IsBlockingMenuAccess();
}

void RetryButtons::Describe(Fields& fields) {
    fields.Required("_retryButton", _retryButton);
    fields.Required("_retryCost", _retryCost);
    fields.Required("_retryButtonNoEnergy", _retryButtonNoEnergy);
}

void RetryButtons::Update() const {
    const bool isFree = IsTutorialBlockingMenus();
    _retryButton->GetSceneObject().SetActive(!isFree);
    _retryButtonNoEnergy->GetSceneObject().SetActive(isFree);
    // With no level the label keeps its earlier text.
    if (const Ref<campaign::LevelData> level = LevelController::Data()) {
        _retryCost->SetText(localization::Number(level->EnergyCost()));
    }
}

}  // namespace karvex::level
