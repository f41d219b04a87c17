#include <cmath>
#include <vector>

#include "engine/device/screen.h"
#include "engine/input/input.h"
#include "engine/math/scalar.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/tween/transform_tweeners.h"
#include "framework/remoteconfig/remote_config.h"
#include "game/level/controller/event_manager.h"
#include "game/level/scene/filter_by_game_state.h"
#include "game/shooting/camera/camera_movement.h"
#include "game/shooting/camera/y_axis_setting.h"
#include "game/shooting/player/character_focus.h"
#include "game/shooting/weapon/weapon_bob.h"
#include "shooting_fixture.h"
#include "support/engine/engine_test.h"

namespace karvex::shooting {
namespace {

using Aim = ShootingTest;
using FocusState = CharacterFocus::FocusState;

struct AimHelperTest : EngineTest {
    Ref<SceneObject> Part(std::string_view name) const { return &marker.GetTransform().Find(name)->GetSceneObject(); }

    SceneObject& marker =
        Spawn(R"({"children": {"RedDot": {"children": {"Pulse": {"active": false, "TweenScale": {"enabled": false,
        "to": [2, 2, 2]}}}}, "GreenDot": {}, "AimHint": {"active": false}, "ShootHint": {}}})");
    TweenScale& pulse = *marker.GetComponentInChildren<TweenScale>(true);
};

// The dots and hints change only with the state; the red dot's tweens start afresh, hidden ones and all.
TEST_F(AimHelperTest, SwapsDotsAndHintsOnAChangeOfTargetAndRestartsTheRedPulse) {
    AimHelper helper({Ref<SceneObject>(&marker), Part("RedDot"), Part("GreenDot"), Part("AimHint"), Part("ShootHint")});
    const auto shown = [&] {
        return std::vector{Part("RedDot")->ActiveSelf(), Part("GreenDot")->ActiveSelf(), Part("AimHint")->ActiveSelf(),
                           Part("ShootHint")->ActiveSelf()};
    };
    EXPECT_EQ(shown(), (std::vector{true, false, true, false}));
    pulse.ResetToEnd();

    helper.SetTargetInAim(false);
    EXPECT_EQ(shown(), (std::vector{true, false, true, false}));
    EXPECT_FALSE(pulse.Enabled());

    helper.SetTargetInAim(true);
    EXPECT_EQ(shown(), (std::vector{false, true, false, true}));
    EXPECT_EQ(pulse.Factor(), 0);
    EXPECT_TRUE(pulse.Enabled());

    helper.SetTargetInAim(false);
    EXPECT_EQ(shown(), (std::vector{true, false, true, false}));
    helper.SetActive(false);
    EXPECT_FALSE(marker.ActiveSelf());
}

TEST(AimHelperNullObject, ReturnsWhatWasLastWritten) {
    AimHelperNullObject helper;
    EXPECT_FALSE(helper.TargetInAim());
    EXPECT_EQ(helper.LocalPosition(), Vector3{});
    helper.SetLocalPosition({1, -2, -0.1F});
    helper.SetTargetInAim(true);
    helper.SetActive(false);
    EXPECT_EQ(helper.LocalPosition(), (Vector3{1, -2, -0.1F}));
    EXPECT_TRUE(helper.TargetInAim());
}

// An angle comes into -180..180 by whole turns, an odd half turn landing on the side it came from.
TEST(AimAngle, ComesIntoAHalfTurnEitherWayByWholeTurns) {
    const struct {
        float angle;
        float expected;
    } cases[] = {{0, 0}, {180, 180}, {-180, -180}, {190, -170}, {-190, 170}, {540, 180}, {-540, -180}, {725, 5}};
    for (const auto& [angle, expected] : cases) {
        EXPECT_FLOAT_EQ(CameraMovement::SimplifyAngleAxis(angle), expected) << angle;
    }
    // So large that a turn is lost in its rounding: it still comes into range, rather than never.
    const float huge = CameraMovement::SimplifyAngleAxis(3e30F);
    EXPECT_LE(huge, 180);
    EXPECT_GE(huge, -180);
}

TEST(Reticle, StepsAreRoundNumbersThatFit) {
    const struct {
        float base;
        int maxCount;
        float step;
    } cases[] = {{350, 5, 80}, {120, 4, 40}, {500, 10, 100}, {4, 6, 1}, {0, 5, 0}, {100, 0, 0}};
    for (const auto& [base, maxCount, step] : cases) {
        EXPECT_FLOAT_EQ(SightControl::GetGradStepValue(base, maxCount), step) << base;
    }
}

// Distances are shown rounded up to half a step; to the nearest half step the halfway cases go to the even one.
TEST(Reticle, ReadingsRoundToHalfSteps) {
    const struct {
        float value;
        float step;
        float top;
        float near;
    } cases[] = {{243.2F, 20, 250, 240}, {245, 20, 250, 240}, {255, 20, 260, 260},
                 {-0.3F, 1, 0, -0.5F},   {0.2F, 1, 0.5F, 0},  {7, 0, 7, 7}};
    for (const auto& [value, step, top, near] : cases) {
        EXPECT_FLOAT_EQ(SightControl::DiscretizeTop(value, step), top) << value << " by " << step;
        EXPECT_FLOAT_EQ(SightControl::DiscretizeNear(value, step), near) << value << " by " << step;
    }
}

TEST_F(Aim, FollowsTheSliderAndTheFingerWithinItsLimits) {
    Begin("TheCourier");
    const struct {
        float slider;
        float zoom;
    } cases[] = {{0.05F, 1}, {0.06F, 2.113F}, {1, 5}, {0, 1}};
    for (const auto& [slider, zoom] : cases) {
        Level().HUD()->ChangeZoomValue(slider);
        EXPECT_NEAR(View().CurrentZoom(), zoom, 0.001);
    }

    const Vector2 start = View().Angle();
    Game().Drag("AimArea", {72, 0});
    Game().Seconds(0.2);
    EXPECT_NEAR(View().Angle().x - start.x, 5.3, 0.6);
    for (int drag = 0; drag < 3; ++drag) Game().Drag("AimArea", {500, 300});
    EXPECT_NEAR(View().Angle().x, 70, 0.1);
    EXPECT_NEAR(View().Angle().y, 25, 0.1);
    EXPECT_TRUE(View().VerifyView({1, -0.2F, 1}));
    EXPECT_FALSE(View().VerifyView({1, 0, 0.1F}));
}

// The look at a target becomes the aim, as it is and unclamped; the target is in range only within the aim's limits
// (in the courier's rig, 70 degrees either way and 25 up).
TEST_F(Aim, ATargetIsInRangeOnlyWithinTheAimLimitsAndItsLookBecomesTheAim) {
    Begin("TheCourier");
    SceneObject& target = SceneObject::Create("Target");
    const Vector3 eye = View().GetTransform().Position();
    struct Case {
        Vector3 offset;
        bool isInside;
        Vector2 angle;
    };
    const Case cases[] = {
        {{10, 0, 10}, true, {45, 0}}, {{10, 0, -1}, false, {95.71F, 0}}, {{0, 10, 10}, false, {0, 45}}};
    for (const auto& [offset, isInside, angle] : cases) {
        target.GetTransform().SetPosition(eye + offset);
        EXPECT_EQ(View().CheckIsInsideViewRange(target), isInside) << angle.x << ", " << angle.y;
        EXPECT_NEAR(View().Angle().x, angle.x, 0.1) << angle.x;
        EXPECT_NEAR(View().Angle().y, angle.y, 0.1) << angle.y;
    }
}

// A set zoom stands in for the slider's, except while the rifle reloads; the HUD hears its whole part every frame.
TEST_F(Aim, ASetZoomHoldsButForTheReloadAndIsReportedByItsWholePart) {
    Begin("TheCourier");
    PointAt(Ahead(10));
    std::vector<int> reported;
    View().OnZoomToggle.Subscribe(&Level(), [&](int zoom) { reported.push_back(zoom); });
    View().SetOverrideZoom(3.9F);
    Game().Frames(3);
    EXPECT_FLOAT_EQ(View().CurrentZoom(), 3.9F);
    EXPECT_EQ(reported, std::vector<int>(reported.size(), 3));
    EXPECT_GE(reported.size(), 3U);

    Shooter().Reload();
    Game().Frames(1);
    EXPECT_EQ(View().CurrentZoom(), 1);
    EXPECT_EQ(reported.back(), 1);
    Game().Seconds(3.2);
    EXPECT_FALSE(Shooter().IsReloading());
    EXPECT_FLOAT_EQ(View().CurrentZoom(), 3.9F);
}

// The field of view eases into the zoom's angle: it narrows every frame, never past the angle, and rests on it soon
// after (its smoothing time is a fifteenth of a second).
TEST_F(Aim, TheFieldOfViewEasesIntoTheZoomWithoutOvershooting) {
    Begin("TheCourier");
    const Camera& camera = *View().Camera();
    const float wide = camera.fieldOfView;
    const float zoomTan = std::tan(wide * DegreesToRadians / 2);
    View().SetOverrideZoom(4);
    const float narrow = 2 * std::atan(zoomTan / (4 * Level().ZoomMultiplier())) * RadiansToDegrees;
    ASSERT_LT(narrow, wide);

    float last = wide;
    for (int frame = 0; frame < 10; ++frame) {
        Game().Frames(1);
        EXPECT_LE(camera.fieldOfView, last) << frame;
        EXPECT_GE(camera.fieldOfView, narrow - 1e-3F) << frame;
        last = camera.fieldOfView;
    }
    EXPECT_LT(last, wide);
    Game().Seconds(1);
    EXPECT_NEAR(camera.fieldOfView, narrow, 0.01);
}

// Zoomed in, the tilt has its aiming limit, and every sensitivity takes the aiming factor and falls with the zoom.
TEST_F(Aim, ZoomingInSwitchesTheTiltLimitAndScalesTheSensitivities) {
    Begin("TheCourier");
    View().SetMaxAccelerometer({0.25F, 0.2F});
    View().SetMaxAccelerometerAiming({0.1F, 0.05F});
    View().SetTouchSensivityBase(40);
    View().SetAccelerometerSensivityBase({300, 200});
    View().SetAimSensivityMultiplier(0.5F);
    View().SetZoomSensivityPower(1);
    Game().Frames(1);
    ASSERT_EQ(View().CurrentZoom(), 1);
    EXPECT_EQ(View().MaxAccelerometerInput(), Vector2(0.25F, 0.2F));
    EXPECT_FLOAT_EQ(View().TouchSensivity(), 40);
    EXPECT_EQ(View().AccelerometerSensivity(), Vector2(300, 200));

    View().SetOverrideZoom(4);
    Game().Frames(2);
    ASSERT_FLOAT_EQ(View().CurrentZoom(), 4);
    EXPECT_EQ(View().MaxAccelerometerInput(), Vector2(0.1F, 0.05F));
    EXPECT_FLOAT_EQ(View().TouchSensivity(), 40 * 0.5F / 4);
    EXPECT_NEAR(View().AccelerometerSensivity().x, 300 * 0.5F / 4, 1e-4);
    EXPECT_NEAR(View().AccelerometerSensivity().y, 200 * 0.5F / 4, 1e-4);
}

// The shot goes through the middle pixel as whole pixels count it (539 of a screen 1079 wide), moved by the sight.
TEST_F(Aim, AShotGoesThroughTheWholeMiddlePixelMovedByTheSight) {
    Begin("Crosswind");
    Screen::SetSize(1079, 721);
    Game().Frames(2);
    Shooter().ShootTest();
    const Vector2 offset = Shooter().SightControl()->GetShootOffset();
    const Camera& camera = *View().Camera();
    const Vector3 shot = Shooter().OffsetRay().direction;
    EXPECT_LT((shot - camera.ScreenPointToRay(Vector2{539, 360} + offset).direction).Length(), 1e-5);
    EXPECT_GT((shot - camera.ScreenPointToRay(Vector2{539.5F, 360.5F} + offset).direction).Length(), 1e-4);
}

TEST_F(Aim, OnABigScreenTheTouchSensitivityGrowsWithTheDiagonal) {
    Begin("TheCourier");
    const float normal = View().TouchSensivity();
    // 1200 by 800 pixels at 200 dots per inch: 7.2 inches across.
    Screen::SetDpi(200);
    Screen::SetSize(1200, 800);
    EXPECT_FLOAT_EQ(View().TouchSensivity(), normal) << "the experiment is off";
    remoteconfig::RemoteConfig::UpdateLocalConfig(R"({"BigScreenUiAbTestConfig": {"UseNewUI": true}})");
    EXPECT_NEAR(View().TouchSensivity() / normal, 0.32F * 7.2111F, 0.01F);
}

TEST_F(Aim, TiltingThePhoneTurnsTheViewAndTheInvertedSettingTurnsItsVertical) {
    Begin("TheCourier");
    App::SetUseTouchControl(false);
    const Vector3 rest = Input::Tilt();
    const auto turnByTilt = [&] {
        const Vector2 start = View().Angle();
        InputFeed::SetTilt((rest + Vector3{0.12F, 0.12F, 0}).Normalized());
        Game().Seconds(0.5);
        InputFeed::SetTilt(rest);
        Game().Seconds(0.2);
        return View().Angle() - start;
    };
    const Vector2 upright = turnByTilt();
    App::SetInvertYAxis(true);
    const Vector2 inverted = turnByTilt();

    EXPECT_GT(std::abs(upright.x), 3);
    EXPECT_GT(std::abs(upright.y), 3);
    EXPECT_NEAR(inverted.x, upright.x, std::abs(upright.x) * 0.2F);
    EXPECT_NEAR(inverted.y, -upright.y, std::abs(upright.y) * 0.2F);
}

// Held at the top of its range for a while, the tilted view offers to recalibrate; the button levels it again.
TEST_F(Aim, AViewHeldAtTheTopOfItsRangeOffersARecalibration) {
    Begin("TheCourier");
    App::SetUseTouchControl(false);
    const Vector2 start = View().Angle();
    const Vector3 rest = Input::Tilt();
    InputFeed::SetTilt((rest + Vector3{0, 0.3F, 0}).Normalized());
    ASSERT_TRUE(Game().RunUntil([&] { return View().Angle().y >= 24.9F; }, 10)) << View().Angle().y;
    EXPECT_FALSE(Level().HUD()->ShowRecalibrate());
    Game().Seconds(2);
    EXPECT_FALSE(Level().HUD()->ShowRecalibrate()) << "offered only after two and a half seconds at the limit";
    Game().Seconds(0.6);
    EXPECT_TRUE(Level().HUD()->ShowRecalibrate());
    InputFeed::SetTilt(rest);
    Game().Tap("Recalibrate");
    Game().Frames(2);
    EXPECT_FALSE(Level().HUD()->ShowRecalibrate());
    EXPECT_NEAR(View().Angle().y, start.y, 0.5);
}

TEST_F(Aim, TheVerticalChoiceIsOpenWhileItsSettingIsOnAndClosedByThePlayerAfter) {
    Begin("TheCourier");
    App::CloseYAxisChoice(true);
    SceneObject& plate = SceneObject::Create("Plate");
    plate.AddComponent<UnlockAndLockYAxisSetting>();
    EXPECT_FALSE(App::YAxisIsSet());
    EXPECT_TRUE(App::InvertYAxis());

    // Nothing in the aim records a vertical gesture yet, so the choice closes upright.
    plate.SetActive(false);
    EXPECT_TRUE(App::YAxisIsSet());
    EXPECT_FALSE(App::InvertYAxis());
}

TEST_F(Aim, LooksAtSomethingAndReportsItsArrivalOnce) {
    Begin("TheCourier");
    SceneObject& mark = SceneObject::Create("Mark");
    mark.GetTransform().SetPosition(Ahead(10) + Vector3::Right * 10);
    int arrivals = 0;
    View().LookTo(&mark, Vector3::Zero, [&] { ++arrivals; });
    Game().Seconds(2);
    Destroy(Ref<SceneObject>(&mark));
    Game().Seconds(0.1);
    EXPECT_EQ(arrivals, 1);
    EXPECT_NEAR(View().GetTransform().EulerAngles().y, 45, 0.5);
}

// In the hip view the hands lag behind a turn (to the left of a turn to the right, and turned back against it) and
// settle where they started once the view holds still; zooming in brings the scope's aim point to the eye. The body
// leans 0.003 m a degree of yaw along the view's right.
TEST_F(Aim, TheHandsTrailATurnAndBringTheScopeToTheEyeAsTheBodyLeans) {
    Begin("TheCourier");
    Transform& hands = View().WeaponBob()->GetTransform();
    const Vector3 rest{0.2F, -0.215F, 0.48F};
    const auto leanStart = [] {
        return Shooter().GetTransform().Position() - View().GetTransform().Right() * (View().Angle().x * 0.003F);
    };
    PointAt(Ahead(10));
    Game().Seconds(1);
    EXPECT_LT(Vector3::Distance(hands.LocalPosition(), rest), 1e-3F);
    const Vector3 start = leanStart();

    PointAt(Ahead(10) + Vector3{5, 0, 0});
    EXPECT_LT(hands.LocalPosition().x, rest.x - 0.005F);
    EXPECT_GT(Quaternion::Angle(hands.LocalRotation(), Quaternion::Identity), 1);
    EXPECT_LT(hands.LocalRotation().EulerAngles().y, 360 - 1);
    Game().Seconds(1.5);
    EXPECT_LT(Vector3::Distance(hands.LocalPosition(), rest), 1e-3F);
    EXPECT_LT(Quaternion::Angle(hands.LocalRotation(), Quaternion::Identity), 0.1F);
    ASSERT_GT(View().Angle().x, 20);
    EXPECT_LT(Vector3::Distance(leanStart(), start), 1e-4F);

    // The scope comes up to the eye while the view narrows, before the scope's picture takes the hands' place.
    const Ref<Transform>& scope = Shooter().Weapon()->Scope();
    ASSERT_TRUE(scope);
    const auto offEye = [&] { return hands.Parent()->InverseTransformPoint(scope->Position()).Length(); };
    const float hip = offEye();
    ASSERT_GT(hip, 0.05F);
    View().SetOverrideZoom(4);
    Game().Seconds(0.15);
    EXPECT_LT(offEye(), hip * 0.2F);
}

// The aim and the lean are the rig's own: a body carried by a parent that moves leans from where the parent has taken
// it, and on a rig that a parent has turned a quarter, taking the angles from the view leaves the view where it is
// rather than turning it by that quarter once more.
TEST_F(Aim, TheAimAndTheLeanAreTheRigsOwnWhereverItsParentTakesIt) {
    Begin("TheCourier");
    PointAt(Ahead(10));
    Transform& body = Shooter().GetTransform();
    const auto leanStart = [&] {
        return body.Position() - View().GetTransform().Right() * (View().Angle().x * 0.003F);
    };
    SceneObject& carrier = SceneObject::Create("Carrier");
    body.SetParent(carrier.GetTransform());
    Shooter().GetComponent<CharacterMovement>()->Reset();
    Game().Frames(2);
    const Vector3 start = leanStart();

    carrier.GetTransform().SetPosition({5, 0, 0});
    Game().Frames(2);
    EXPECT_LT(Vector3::Distance(leanStart(), start + Vector3{5, 0, 0}), 0.01F);

    carrier.GetTransform().SetRotation(Quaternion::Euler(0, 90, 0));
    View().SetOverrideMove(std::nullopt);
    const Quaternion held = View().GetTransform().LocalRotation();
    View().SetAngleToForward();
    Game().Frames(1);
    EXPECT_LT(Quaternion::Angle(View().GetTransform().LocalRotation(), held), 1);
}

TEST_F(Aim, HeldBreathSlowsTimeRunsOutAndRecovers) {
    Begin("TheCourier");
    PointAt(Ahead(10));
    ZoomIn();
    // Through the scope the rifle is out of view, and the scope's graduations follow the camera's zoom.
    EXPECT_FALSE(View().EnableWeaponCamera());
    EXPECT_EQ(Shooter().SightControl()->ZoomFactor(), View().CurrentZoom());
    const CharacterFocus& focus = *Shooter().GetComponent<CharacterFocus>();
    Game().Hold("Fire");
    Game().Seconds(0.2);
    EXPECT_EQ(focus.State(), FocusState::Prefocus);
    Game().Seconds(3.6);
    EXPECT_EQ(focus.State(), FocusState::Focus);
    EXPECT_NEAR(Time::TimeScale(), 0.4, 0.01);
    EXPECT_GT(View().SensivityMultiplier(), 1.1F);

    Game().Seconds(0.4);
    EXPECT_EQ(focus.State(), FocusState::Overload);
    EXPECT_EQ(Time::TimeScale(), 1);
    EXPECT_LT(View().StabilityMultiplier(), 0.5F);
    EXPECT_EQ(View().SensivityMultiplier(), 1);
    Game().Release();
    EXPECT_EQ(focus.State(), FocusState::Overload);
    Game().Seconds(2.5);
    EXPECT_EQ(focus.State(), FocusState::Waiting);
}

TEST_F(Aim, CentredShotMissesInTheWindAndEarnsTheTip) {
    Begin("Crosswind");
    ZoomIn();
    Game().Seconds(4.5);  // the lesson on the marks holds fire
    Game().Aim("RadioMan/Head");
    const int rounds = Shooter().CurrentAmmo();
    Game().PressKey(Key::Space);
    ASSERT_EQ(Shooter().CurrentAmmo(), rounds - 1);
    EXPECT_TRUE(Shooter().LastHits().at(0).IsMiss());
    EXPECT_TRUE(Level().ShowWindDistanceTip());

    level::EventManager::ThrowEvent(level::EventType::FailMission, nullptr, {"TargetEscaped"});
    Game().Seconds(5);
    EXPECT_TRUE(Game().ShowsText("The bullet drops and drifts"));
}

TEST_F(Aim, MatchingMarksOnTheTargetKillInTheWind) {
    Begin("Crosswind");
    ZoomIn();
    Game().Seconds(4.5);  // the lesson on the marks holds fire
    HoldMarksOn(PersonNamed("RadioMan").HeadHitCollider()->WorldBounds().center);
    const SightControl& sight = *Shooter().SightControl();
    ASSERT_EQ(sight.Wind(), 2);
    const Vector2 windMark = Game().Wait("WindMark_1")->GetTransform().Position().XY();
    EXPECT_NEAR(windMark.x, 640 + sight.GetShootOffset().x, 1) << "the first mark stands for a wind of 2";

    // The same by finger: the marks that fit the distance go on the head, and the key fires.
    View().SetOverrideMove(std::nullopt);
    for (int correction = 0; correction < 3; ++correction) Game().Aim("RadioMan/Head", sight.GetShootOffset());
    Game().PressKey(Key::Space);
    EXPECT_TRUE(Shooter().LastHits().at(0).killed);
}

// A scope upgraded during the level changes only the weapon's zooms, not its range: the marks still take the new scale.
TEST_F(Aim, MarksFollowAScopeUpgradedDuringTheLevel) {
    Begin("Crosswind");
    ZoomIn();
    Game().Seconds(4.5);
    View().SetOverrideZoom(4);  // the view keeps its zoom, so only the weapon's numbers change
    Game().Frames(2);
    const SightControl& sight = *Shooter().SightControl();
    ASSERT_FLOAT_EQ(sight.ZoomFactor(), 4);
    weapons::WeaponData& weapon = *Level().PlayerWeapon();
    const float range = weapon.UpgradedParams().Range();
    const Vector2 before = Game().Wait("WindMark_1")->GetTransform().Position().XY();

    weapon.GetPartUpgrade("Scope")->BuyApply(3);
    Game().Frames(2);
    const weapons::Params upgraded = weapon.UpgradedParams();
    ASSERT_EQ(upgraded.Range(), range);
    ASSERT_FLOAT_EQ(sight.ZoomFactor(), 4);
    EXPECT_FLOAT_EQ(sight.BaseDistanceValue(), 2 * upgraded.GetZoom(1) * range / sight.ZoomFactor());
    EXPECT_FLOAT_EQ(sight.MaxZoomBaseDistance(), 2 * upgraded.GetZoom(1) * range / upgraded.MaxZoom());
    SceneObject& mark = *Game().Wait("WindMark_1");
    const Vector2 after = mark.GetTransform().Position().XY();
    EXPECT_NE(after.x, before.x) << "the first wind mark moves with the new scale";
    const float markWind = mark.GetComponent<SightGradElement>()->Value();
    EXPECT_NEAR(after.x, 640 + sight.GetShootOffset().x * markWind / sight.Wind(), 1) << "where its wind would land";
}

TEST_F(Aim, HelperDotFollowsTheLandingPointAndTurnsGreenOverTheTarget) {
    Begin("Crosswind");
    ZoomIn();
    Game().Seconds(4.5);
    SightControl& sight = *Shooter().SightControl();
    sight.SetShowHelper(true);
    HoldMarksOn(PersonNamed("RadioMan").HeadHitCollider()->WorldBounds().center);
    EXPECT_TRUE(Game().Find("GreenDot"));
    EXPECT_FALSE(Game().Find("RedDot"));
    Game().ExpectText("Shoot!");

    PointAt(Ahead(50) + Vector3{0, 40, 0});
    Game().Seconds(0.6);
    EXPECT_TRUE(Game().Find("RedDot"));
    EXPECT_FALSE(Game().Find("GreenDot"));
    Game().ExpectText("Aim with this dot");
    EXPECT_FALSE(Game().ShowsText("Shoot!"));
    const Vector2 dot = Game().Wait("AimHelper")->GetTransform().Position().XY();
    EXPECT_GT(sight.GetShootOffset().Length(), 10) << "the wind still carries the shot aside";
    EXPECT_LT(Vector2::Distance(dot, Vector2{640, 360} + sight.GetShootOffset()), 2) << "where the shot would land";
}

// A filter in scope mode draws its object only while the player looks through the scope, and leaves the object itself
// active whatever the lighting.
TEST_F(Aim, AScopeFilterDrawsItsObjectOnlyThroughTheScope) {
    Begin("TheCourier");
    SceneObject& lens = SceneObject::Create("Lens");
    lens.SetActive(false);
    SceneObject& glint = SceneObject::Create("Glint");
    glint.GetTransform().SetParent(lens.GetTransform());
    const MeshRenderer& renderer = glint.AddComponent<MeshRenderer>();
    // A part of the subtree that is inactive when the filter is made belongs to it all the same.
    SceneObject& flare = SceneObject::Create("Flare");
    flare.GetTransform().SetParent(lens.GetTransform());
    const MeshRenderer& hidden = flare.AddComponent<MeshRenderer>();
    flare.SetActive(false);
    level::FilterByGameState& filter = lens.AddComponent<level::FilterByGameState>();
    ReadJson(JsonValue::Parse(R"({"scopeCamOnly": true})"), filter);
    lens.SetActive(true);
    flare.SetActive(true);
    Game().Frames(2);
    // No lighting flag is set, which would hide the object under any lighting outside scope mode.
    EXPECT_TRUE(lens.ActiveSelf());
    EXPECT_FALSE(renderer.Enabled()) << "the first frame without the scope hides it";
    EXPECT_FALSE(hidden.Enabled()) << "and the part that was inactive at the filter's creation";

    ZoomIn();
    ASSERT_GT(View().CurrentZoom(), 1);
    EXPECT_TRUE(renderer.Enabled());
    EXPECT_TRUE(hidden.Enabled());
    Level().HUD()->ChangeZoomValue(0);
    Game().Frames(2);
    EXPECT_FALSE(renderer.Enabled());
}

}  // namespace
}  // namespace karvex::shooting
