#include "game/level/hud/hud_messages.h"
#include "game/level/hud/hud_warnings.h"
#include "level_fixture.h"

namespace karvex::level {
namespace {

using Hud = LevelTest;

TEST_F(Hud, ShowsOneTutorialMessageAtATimeAndScopeMessagesOnlyInTheScope) {
    HUDMessages& messages = Spawn<HUDMessages>(R"({"base": "level/hud/Messages"})");
    Step();
    const auto isScopeMessage = [](TutorialMessage message) {
        switch (message) {
            case TutorialMessage::Shoot:
            case TutorialMessage::ShootMouse:
            case TutorialMessage::ShootTouch:
            case TutorialMessage::Distance:
            case TutorialMessage::DistanceOffset:
            case TutorialMessage::Wind:
            case TutorialMessage::WindOffset:
            case TutorialMessage::HoldBreathStart:
            case TutorialMessage::HoldBreathMinTime:
            case TutorialMessage::HoldBreathMaxTime: return true;
            default: return false;
        }
    };
    const std::vector<TutorialMessage> all = EnumValues<TutorialMessage>();
    for (const TutorialMessage shown : all) {
        messages.ShowTutorial(shown);
        for (const TutorialMessage other : all) {
            // Nobody aims through a scope here, so a scope message waits, hidden.
            EXPECT_EQ(messages.IsShowing(other), other == shown && !isScopeMessage(shown))
                << EnumName(shown) << " shown, " << EnumName(other) << " seen";
        }
    }
    messages.CloseTutorials();
    for (const TutorialMessage message : all) EXPECT_FALSE(messages.IsShowing(message)) << EnumName(message);
}

TEST_F(Hud, ShowsTheNewestWarningAndHoldsSpottedUntilNoneIsLeft) {
    using enum WarningType;
    HUDWarnings& warnings = Spawn<HUDWarnings>(R"({"base": "level/hud/Warnings"})");
    Step();
    const auto shown = [&] {
        std::vector<std::string> active;
        for (const char* name : {"Running", "Missed", "Body", "Kill", "Damage", "Spotted"}) {
            for (const Ref<Transform>& child : warnings.GetTransform().Children()) {
                if (child->GetSceneObject().Name() == name && child->GetSceneObject().ActiveSelf())
                    active.push_back(name);
            }
        }
        return active;
    };
    using Shown = std::vector<std::string>;
    EXPECT_EQ(shown(), Shown{});

    warnings.AddWarning(CautionMissed, 1);
    warnings.AddWarning(CautionBody, 2);
    EXPECT_EQ(shown(), Shown{"Body"});
    warnings.AddWarning(CautionKill, 1);  // An older one changes, but stays behind the newest.
    EXPECT_EQ(shown(), Shown{"Body"});
    warnings.AddWarning(CautionDamage, 2);
    EXPECT_EQ(shown(), Shown{"Damage"});
    warnings.RemoveWarning(7);
    EXPECT_EQ(shown(), Shown{"Damage"});

    warnings.AddWarning(Spotted, 3);
    warnings.AddWarning(CautionRunning, 4);
    warnings.RemoveWarning(3);
    EXPECT_EQ(shown(), Shown{"Spotted"});
    EXPECT_EQ(warnings.CurrentWarning(), Spotted);
    for (const int id : {1, 2, 4}) warnings.RemoveWarning(id);
    EXPECT_EQ(shown(), Shown{});
    warnings.AddWarning(CautionRunning, 5);
    EXPECT_EQ(shown(), Shown{"Running"});
}

}  // namespace
}  // namespace karvex::level
