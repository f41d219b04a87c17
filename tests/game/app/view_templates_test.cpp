#include <gtest/gtest.h>

#include <string>

#include "engine/content/resources.h"
#include "engine/scene/scene_object.h"
#include "engine/widgets/rect_transform.h"
#include "framework/ui/windows/view_factory.h"
#include "game/bundles/views/loading_widget.h"
#include "game/economy/lootboxes/loot_box_info_popup.h"
#include "game/economy/rewards/screen/rewards_screen_popup_view.h"
#include "game/gear/playerinfo/gear_player_info.h"
#include "game/liveevents/hub/async_loading.h"
#include "game/mods/views/special_bullet_info_popup.h"
#include "game/pvp/hub/screens/pvp_hub_view.h"
#include "support/engine/engine_test.h"

namespace karvex::app {
namespace {

using ViewTemplates = EngineTest;

/// The template that the factories load for the view, and whether the shipped template of that name carries it.
template <class View>
void ExpectTemplate(const std::string& name) {
    SCOPED_TRACE(name);
    EXPECT_EQ(ui::TemplateNameOf<View>(), name);
    const Ref<SceneObject> found = Resources::Load<SceneObject>(name);
    ASSERT_TRUE(found);
    EXPECT_TRUE(found->GetComponent<View>());
}

// The factories ask for a view's template by its name alone, wherever the shipped content keeps it.
TEST_F(ViewTemplates, AreFoundByTheirOwnNames) {
    ExpectTemplate<economy::RewardsScreenPopupView>("RewardsScreenPopup");
    ExpectTemplate<economy::LootBoxInfoPopupView>("LootBoxInfoPopup");
    ExpectTemplate<mods::PvpLoadoutBulletInfoPopupView>("PvpLoadoutBulletInfoPopup");
    ExpectTemplate<gear::GearPlayerInfoView>("GearPlayerInfoView");
    ExpectTemplate<pvp::PvpHubView>("PvpView");
    ExpectTemplate<liveevents::AsyncLoadingView>("AsyncLoadingView");
    ExpectTemplate<bundles::LoadingWidget>("LoadingWidget");
    const Ref<SceneObject> toasts = Resources::Load<SceneObject>("Toasts");
    ASSERT_TRUE(toasts);
    EXPECT_TRUE(toasts->GetComponent<RectTransform>());
}

}  // namespace
}  // namespace karvex::app
