/*
 * Plays Halloween matches through the running game and checks what the player sees and hears:
 * camera, HUD, zombies, sounds, fog and decorations. Except for the briefing and quality tests, a
 * test starts a match, finds live objects by scene path or component, and then either changes
 * health directly or lets game time run before it reads them again. Where a test must know which
 * zombies appear, it starts an event hub of its own and subscribes before any further frame runs,
 * so that its list and whatever else listens to that hub begin together. Some effects are expected
 * within the call that causes them and others only after a frame, so the places where frames are
 * run, or not run, are part of what is checked.
 */
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "backend/backend.h"
#include "engine/audio/audio_source.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/transform.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "game/app/services/service_provider.h"
#include "game/graphics/quality/karvex_quality_settings.h"
#include "game/liveevents/screens/live_event_screen.h"
#include "game/liveevents/seasonal/halloween/match/audio.h"
#include "game/liveevents/seasonal/halloween/match/hub.h"
#include "game/liveevents/seasonal/halloween/match/level_controller.h"
#include "game/liveevents/seasonal/halloween/match/player_status.h"
#include "game/liveevents/seasonal/halloween/match/zombie.h"
#include "game/liveevents/seasonal/halloween/ui/hud.h"
#include "game/liveevents/seasonal/halloween/ui/widgets.h"
#include "game/liveevents/seasonal/halloween/ui/zombie_life_bars.h"
#include "game/liveevents/service/live_events_service.h"
#include "game/pvp/screens/opponent_life_bar_view.h"
#include "game/shooting/player/character_shooter.h"
#include "game/world/people/person.h"
#include "halloween_match_test.h"

namespace karvex::liveevents::halloween {
namespace {

using menus::MenusScreen;

/// A Halloween match under way, whose zombies come in from its spawner.
class HalloweenScene : public HalloweenMatchTest {
protected:
    // Returns once the HUD's clone can be found, or its wait of 30 runs out, so a test may look
    // the HUD up straight after it.
    void StartMatch() {
        StartHalloweenMatch();
        Game().Wait("HalloweenHUDView(Clone)", 30);
    }

    // Asks for the current instance at each call instead of keeping one, because the level exists
    // only once the match has loaded. The briefing test polls this until it turns non-null.
    static Ref<HalloweenLiveEventLevelController> Level() {
        return HalloweenLiveEventLevelController::HalloweenInstance();
    }
};

// Goes through the menus by hand instead of calling StartMatch, since it has to stop at the
// briefing and measure the camera there before the match begins.
TEST_F(HalloweenScene, TheViewLeavesTheBriefingItsSideBarAndIsWholeForTheMatch) {
    Boot(Veteran);
    menus::SkipMenuTutorials();
    GotoMenus(MenusScreen::Home);
    // The event is picked by its id and its screen opened further down, so the fetched data has to
    // be in first. The assertion ends the test here if it does not come in time.
    ASSERT_TRUE(Game().RunUntil(
        [] { return App::ServicesProvider().GetLiveEventsService().GetLiveEventsDataFetcher().IsDataFetched(); }, 10));
    StartEventsSooner(61);
    LiveEventScreenViewController::Setup("halloween-night");
    Open(MenusScreen::LiveEvent);
    Game().Wait("Go", 30);
    Game().Tap("Go");
    Game().Wait("Briefing/Start", 60);
    // A width of 0.7 leaves 1 - 0.7 = 0.3 of the screen for the side bar.
    EXPECT_FLOAT_EQ(Camera::Main()->viewport.width, 0.7F);
    // Pictures are for people to look at: without the variable none is taken here, and no
    // expectation depends on them.
    if (const char* folder = std::getenv("KARVEX_SHOTS"))
        Game().Screenshot(std::string(folder) + "/halloween_briefing.png");
    Game().Tap("Briefing/Start");
    // The tap only sets the start going, so the level is polled for, and a further second passes
    // before the camera is read again.
    ASSERT_TRUE(Game().RunUntil([] { return bool(Level()); }, 30));
    Game().Seconds(1);
    EXPECT_FLOAT_EQ(Camera::Main()->viewport.width, 1);
}

// Runs a presenter of its own on the HUD's pool. As the pool is idle beforehand, the bars counted
// later all come from this presenter and can be compared one to one with the zombies the test has
// seen.
TEST_F(HalloweenScene, EachZombieGetsABarThatShowsItsHealthLeftAndGoesWithItsDeath) {
    StartMatch();
    const Ref<SceneObject> hud = Game().Find("HalloweenHUDView(Clone)");
    const Ref<HalloweenLiveEventHUDView> view = hud->GetComponent<HalloweenLiveEventHUDView>();
    ASSERT_TRUE(view && view->ZombieLifeBarPool());
    // The HUD leaves the pool idle: no zombie of the match shows a bar.
    EXPECT_TRUE(hud->GetComponentsInChildren<ZombieLifeBarView>(true).empty());

    HalloweenLiveEventHub hub;
    hub.Start();
    const Ref<shooting::CharacterShooter> shooter = Level()->Player();
    // Without a shooter the presenter is given a null camera movement, so this line does not
    // dereference an empty reference.
    ZombieLifeBarPresenter presenter(shooter ? shooter->CameraMovement().Get() : nullptr, view->ZombieLifeBarPool(),
                                     hub);
    presenter.Start();
    // Filled in order of arrival and never shortened when a zombie dies, which is why the count
    // after the kill is compared with the size less one.
    std::vector<Zombie*> spawned;
    Tracked listener;
    // No frame runs between the presenter's start and this subscription, so both hear of the same
    // zombies. A frame in between could bring a zombie that has a bar but is not in the list.
    hub.ZombieCreated.Subscribe(&listener, [&](Zombie& zombie) { spawned.push_back(&zombie); });
    // The bars as the HUD holds them, and the opponent bar that each drives.
    const auto bars = [&] { return hud->GetComponentsInChildren<ZombieLifeBarView>(true); };
    const auto opponentBar = [](const Ref<ZombieLifeBarView>& bar) {
        return bar->GetComponentInChildren<pvp::OpponentLifeBarView>(true);
    };
    // Two at least, so that when one is hurt another is left unhurt, and finding the hurt one's
    // bar means something. More than two may have come by the time the condition is seen.
    ASSERT_TRUE(Game().RunUntil([&] { return spawned.size() >= 2; }, 30));
    EXPECT_EQ(bars().size(), spawned.size());
    // A bar exists from the zombie's arrival but follows nothing and is fully transparent. The
    // root transform checked here is what later tells the hurt zombie's bar from the rest.
    for (const Ref<ZombieLifeBarView>& bar : bars()) {
        EXPECT_FALSE(bar->RootTransform()) << "unhurt, a zombie has no bar to show";
        EXPECT_FLOAT_EQ(opponentBar(bar)->Alpha(), 0);
    }

    Zombie& zombie = *spawned.front();
    const double health = zombie.MaxHealth();
    // A quarter of the maximum hurts without killing. With a maximum of 100 the hit is 25, and if
    // all of it counts the bar should read 75 / 100 = 0.75. The expectation below divides the
    // zombie's actual health, so it holds even if the damage is scaled on the way.
    zombie.GetComponentInChildren<world::Person>()->TakeDamages(health / 4, false, false);
    Ref<ZombieLifeBarView> bar;
    // Only one zombie has been hurt, so at most one bar should have a root. Were there several,
    // the last would be kept and the comparison with this zombie's header point could fail.
    for (const Ref<ZombieLifeBarView>& each : bars()) {
        if (each->RootTransform()) bar = each;
    }
    ASSERT_TRUE(bar) << "the hurt zombie's bar follows it";
    EXPECT_EQ(bar->RootTransform(), zombie.HeaderPointTransform());
    EXPECT_NEAR(opponentBar(bar)->Value(), zombie.CurrentHealth() / health, 1e-5);
    Game().Frames(2);
    Game().Screenshot("/tmp/zombie_life_bar.png");

    // The blow that kills hides the bar, and the death takes it away.
    zombie.GetComponentInChildren<world::Person>()->TakeDamages(health, false, false);
    // The removal is given two frames. The test never clears its own reference to the bar, so
    // finding it empty afterwards means that the bar object itself is gone.
    Game().Frames(2);
    EXPECT_FALSE(bar);
    EXPECT_EQ(bars().size(), spawned.size() - 1);
    // The kill is counted, under its kind only.
    const PlayerScoreCounter& score = Level()->GetPlayerScoreCounter();
    EXPECT_EQ(score.ZombiesKilled(), 1);
    // Which kind arrives first is not fixed, so the expected counts are worked out from the
    // zombie: a runner gives 0, 1, 0 over these three lines, a normal one 1, 0, 0.
    EXPECT_EQ(score.NormalZombiesKilled(), zombie.ZombieType() == ZombieType::Normal ? 1 : 0);
    EXPECT_EQ(score.RunnerZombiesKilled(), zombie.ZombieType() == ZombieType::Runner ? 1 : 0);
    EXPECT_EQ(score.BiggerZombiesKilled(), zombie.ZombieType() == ZombieType::Bigger ? 1 : 0);
    // The presenter goes before the hub it was built on, so it can still let go of the hub's
    // events.
    presenter.Dispose();
    hub.Dispose();
}

// Announces the hordes itself by calling the hub, so each change of the alert can be tied to one
// call, with no waiting for a real horde.
TEST_F(HalloweenScene, TheHordeAlertIsTitledAtTheStartAndShownAtEachAnnouncementUntilItsPresenterGoes) {
    StartMatch();
    const Ref<SceneObject> hud = Game().Find("HalloweenHUDView(Clone)");
    const Ref<HordeAlertView> alert = hud->GetComponentInChildren<HordeAlertView>(true);
    ASSERT_TRUE(alert);
    const Ref<CanvasGroup> fade = alert->GetSceneObject().GetComponent<CanvasGroup>();
    const Ref<Label> title = alert->GetTransform().Find("Title")->GetSceneObject().GetComponent<Label>();
    ASSERT_TRUE(fade && title);

    // A hub of the test's own, which the match's spawner does not announce on.
    HalloweenLiveEventHub hub;
    HordeAlertPresenter presenter(alert, hub);
    // Emptied first, so that the text read after the start can only have been written by the
    // start. The alpha is zeroed before each announcement for the same reason.
    title->SetText("");
    presenter.Start();
    EXPECT_EQ(title->Text(), "The horde is coming!");
    fade->SetAlpha(0);
    hub.HordeWillSpawn(HordeSpawnConfig{});
    EXPECT_FLOAT_EQ(fade->Alpha(), 1) << "an announced horde shows the alert";
    fade->SetAlpha(0);
    // A second start with no disposal in between, then a single disposal. If each start added a
    // subscription and the disposal removed just one, the next announcement would still raise the
    // alpha to 1.
    presenter.Start();
    presenter.Dispose();
    hub.HordeWillSpawn(HordeSpawnConfig{});
    EXPECT_FLOAT_EQ(fade->Alpha(), 0) << "a presenter gone hears no more hordes, however often it was started";
}

/// The bar tells the health left against the maximum; a hit that the player survives flashes the screen red from the
/// flash's start, again if it comes during a flash, and the hit that kills lays the blood over it with no flash.
TEST_F(HalloweenScene, TheHealthBarTellsWhatIsLeftAHitFlashesRedAndDeathBloodiesTheScreen) {
    // Builds no presenter or hub: the match's own ones must carry each change of the player's
    // health to the HUD. Text and fill are read before any frame runs, the red flash only after
    // one.
    StartMatch();
    const Ref<SceneObject> hud = Game().Find("HalloweenHUDView(Clone)");
    ASSERT_TRUE(hud);
    const Ref<Label> text = hud->GetTransform().Find("Health/Value")->GetSceneObject().GetComponent<Label>();
    const Ref<Image> fill = hud->GetTransform().Find("Health/Bar/Fill")->GetSceneObject().GetComponent<Image>();
    const Ref<HalloweenLiveEventHUDwidgetView> widgets = FindObjectOfType<HalloweenLiveEventHUDwidgetView>();
    ASSERT_TRUE(text && fill && widgets);
    const Ref<DamageFade> fade = widgets->GetDamageFade();
    const Ref<Image> red = fade->GetSceneObject().GetComponent<Image>();
    const Ref<SceneObject> blood = widgets->BloodyScreenObject();
    PlayerStatus& player = Level()->GetPlayerStatus();
    const int max = player.MaxHealth();
    // The hits below leave max - 2 and then max - 3, and both must be survivable. With the
    // smallest maximum allowed, 4, they leave 2 and 1; with 3 the second would already kill.
    ASSERT_GE(max, 4);
    // Builds the whole expected line: with a maximum of 100 and 98 left it gives "HEALTH 98/100".
    const auto health = [max](int left) { return "HEALTH " + std::to_string(left) + "/" + std::to_string(max); };
    // The zombies are still some 40 m off: nothing but the test hurts the player yet.
    EXPECT_EQ(text->Text(), health(max));
    EXPECT_FLOAT_EQ(fill->FillAmount(), 1);
    // The resting alpha is read rather than assumed, so the check only asks that it does not move
    // while nobody is hit.
    const float unhurt = red->Alpha();
    Game().Frames(2);
    EXPECT_FLOAT_EQ(red->Alpha(), unhurt) << "no flash before a hit";

    player.SetCurrentHealth(max - 2);
    EXPECT_EQ(text->Text(), health(max - 2));
    // The casts matter: divided as integers, 98 / 100 would be 0 instead of 0.98.
    EXPECT_FLOAT_EQ(fill->FillAmount(), static_cast<float>(max - 2) / static_cast<float>(max));
    EXPECT_FALSE(blood->ActiveSelf());
    Game().Frames(1);
    // The tolerance leaves room for the little that the flash may already have faded within that
    // frame.
    EXPECT_NEAR(red->Alpha(), 0.55F, 0.05F) << "the template's start, drawn by the next frame's update";
    Game().Seconds(0.3);
    // Being below 0.4 here is what makes the second hit's check worth something: the alpha has to
    // climb back to about 0.55, which a flash that merely went on fading could not do.
    EXPECT_LT(red->Alpha(), 0.4F);
    EXPECT_GT(red->Alpha(), 0) << "still fading";
    player.SetCurrentHealth(max - 3);
    EXPECT_LT(red->Alpha(), 0.4F) << "the flash moves only in the frame's update";
    Game().Frames(1);
    EXPECT_NEAR(red->Alpha(), 0.55F, 0.05F) << "a second hit starts the flash again";
    Game().Seconds(1);
    EXPECT_NEAR(red->Alpha(), 0, 1e-4) << "the template's end";

    // The death ends the match at once, and the HUD stays for the scene's fail delay with the blood over it before
    // the end screen takes its place.
    player.SetCurrentHealth(0);
    // Asks for the whole chain of parents to be active and not just the object's own flag, since
    // an overlay under a hidden parent would not be seen.
    EXPECT_TRUE(blood->ActiveInHierarchy()) << "the HUD's own presenter heard the death";
    Game().Frames(1);
    // The earlier flash had already run down to 0, so any red now could only come from the killing
    // hit.
    EXPECT_NEAR(red->Alpha(), 0, 1e-4) << "the hit that kills does not flash";
    Game().Seconds(1);
    EXPECT_TRUE(blood->ActiveInHierarchy());
    EXPECT_TRUE(Game().Find("HalloweenHUDView(Clone)"));
    if (const char* folder = std::getenv("KARVEX_SHOTS"))
        Game().Screenshot(std::string(folder) + "/halloween_death_overlay.png");
    ASSERT_TRUE(Game().RunUntil([&] { return !blood->ActiveInHierarchy(); }, 2)) << "the end screen came";
    EXPECT_FALSE(Game().Find("HalloweenHUDView(Clone)"));
}

TEST_F(HalloweenScene, TheHudHoldsTheSmallerStreakViewHiddenAndItsSettersFillItsTwoLinesAndItsBar) {
    StartMatch();
    const Ref<HalloweenLiveEventHUDView> view =
        Game().Find("HalloweenHUDView(Clone)")->GetComponent<HalloweenLiveEventHUDView>();
    ASSERT_TRUE(view);
    const Ref<HeadshotKillStreakView> small = view->SmallHeadshotKillStreakView();
    ASSERT_TRUE(small);
    // Both pointers are compared as the base type Component, so this asks whether they are the
    // same object, whatever their own types are.
    EXPECT_NE(small.Get(), static_cast<Component*>(view->HeadshotKillStreakView().Get()))
        << "the slot keeps its own view";
    EXPECT_FALSE(small->GetSceneObject().ActiveSelf()) << "nothing in the match fills it, so it is not shown";

    const Transform& root = small->GetTransform();
    const Ref<Label> title = root.Find("Title")->GetSceneObject().GetComponent<Label>();
    const Ref<Label> counter = root.Find("Counter")->GetSceneObject().GetComponent<Label>();
    const Ref<Image> bar = root.Find("Bar/Fill")->GetSceneObject().GetComponent<Image>();
    ASSERT_TRUE(title && counter && bar);
    // The setters are called while the view is still hidden, so they have to work on an inactive
    // object.
    small->SetTitleText("HEADSHOTS");
    small->SetCounterText("x2.5");
    EXPECT_EQ(title->Text(), "HEADSHOTS");
    EXPECT_EQ(counter->Text(), "x2.5");
    // The fill stays within the bar.
    for (const auto& [amount, shown] :
         {std::pair{0.4F, 0.4F}, {0.0F, 0.0F}, {1.0F, 1.0F}, {1.7F, 1.0F}, {-0.3F, 0.0F}}) {
        // Values inside 0 to 1 pass unchanged and those outside stop at the nearer end: 1.7 gives
        // 1 and -0.3 gives 0.
        small->SetBarFillAmount(amount);
        EXPECT_FLOAT_EQ(bar->FillAmount(), shown) << amount;
    }
    // The loop's last value left the bar empty, so it is part filled and shown for the picture.
    small->SetBarFillAmount(0.6F);
    small->GetSceneObject().SetActive(true);
    Game().Seconds(0.2);
    if (const char* folder = std::getenv("KARVEX_SHOTS"))
        Game().Screenshot(std::string(folder) + "/halloween_small_streak.png");
}

// Compares zombies by kind, so it gathers every one its hub announces until both sides of the
// comparison are there.
TEST_F(HalloweenScene, AnOrdinaryZombiesHeadWearsTheRottingSkinAndItsNormalMapOthersKeepTheirOwn) {
    StartMatch();
    HalloweenLiveEventHub hub;
    hub.Start();
    std::vector<Zombie*> spawned;
    Tracked listener;
    hub.ZombieCreated.Subscribe(&listener, [&](Zombie& zombie) { spawned.push_back(&zombie); });
    const auto hasKind = [&](ZombieType kind) {
        return std::ranges::any_of(spawned, [&](const Zombie* zombie) { return zombie->ZombieType() == kind; });
    };
    // Without a normal zombie and a runner, one of the two outcomes would never be tested. A
    // bigger one may be among them too, and is then held to the same rule as the runner.
    ASSERT_TRUE(Game().RunUntil([&] { return hasKind(ZombieType::Normal) && hasKind(ZombieType::Runner); }, 60));
    for (Zombie* zombie : spawned) {
        int heads = 0;
        for (const Ref<SkinnedMeshRenderer>& renderer : zombie->GetComponentsInChildren<SkinnedMeshRenderer>(true)) {
            for (const Ref<Material>& material : renderer->SharedMaterials()) {
                // Empty material slots are skipped, and a head is known by a part of its
                // material's name, so text before or after that part does not matter.
                if (!material || material->Name().find("ManHeads") == std::string::npos) continue;
                ++heads;
                const bool ordinary = zombie->ZombieType() == ZombieType::Normal;
                // Only the presence of a texture is compared, not which one it is: a normal
                // zombie's head must have both, and any other kind's must have neither.
                EXPECT_EQ(bool(material->GetTexture("Normalmap")), ordinary) << EnumName(zombie->ZombieType());
                EXPECT_EQ(bool(material->MainTexture()), ordinary) << EnumName(zombie->ZombieType());
            }
        }
        // One head for the body and one for each of its coarser copies, all painted alike.
        EXPECT_EQ(heads, 3) << EnumName(zombie->ZombieType());
    }
    hub.Dispose();
}

TEST_F(HalloweenScene, ZombiesComeFromTheFarGatesAndStayAtTheBarricadeHurtingThePlayerUntilKilled) {
    StartMatch();
    // The first zombie comes out at one of the gates on the plaza's far side, some 40 m and more from the roof.
    ASSERT_TRUE(Game().RunUntil([] { return !FindObjectsOfType<Zombie>().empty(); }, 10));
    const Vector3 roof = Level()->Player()->GetTransform().Position();
    for (const Ref<Zombie>& zombie : FindObjectsOfType<Zombie>()) {
        // Heights are dropped so that the player's place up on the roof does not add to the
        // distance. With the player 17.8 up, a zombie on the ground only 39 away would measure
        // about 42.9 in a straight line and pass wrongly.
        EXPECT_GT(Vector3::Distance(zombie->GetTransform().Position().WithY(0), roof.WithY(0)), 40);
    }
    // By the first horde's end none has been killed, so each one that came is still there: every target of the level
    // is a zombie in the scene, and those at the barricade have started to hurt the player.
    Game().Seconds(40);
    const std::vector<Ref<SceneObject>> targets = Level()->TargetList();
    EXPECT_GE(targets.size(), 12U);
    for (const Ref<SceneObject>& target : targets) EXPECT_TRUE(target && target->ActiveInHierarchy());
    // The loop above shows that each target is an active object, and equal counts then show that
    // no zombie is missing from the level's list.
    EXPECT_EQ(FindObjectsOfType<Zombie>().size(), targets.size());
    EXPECT_LT(Level()->GetPlayerStatus().CurrentHealth(), 100);
}

TEST_F(HalloweenScene, TheNightsAmbienceLoopsAsTheLevelsMusicWhileTheMatchRuns) {
    StartMatch();
    // None of the sound set's players plays its ambience clip: the level's own music source does, looping.
    const Ref<HalloweenLiveEventSounds> sounds = Level()->GetSceneObject().GetComponent<HalloweenLiveEventSounds>();
    ASSERT_TRUE(sounds);
    // The expected clip is taken from the level's sound set, so the test follows whatever clip is
    // set there.
    const Ref<AudioClip> ambience = sounds->AmbienceLoop().Clip();
    ASSERT_TRUE(ambience);
    const Ref<Transform> music = Level()->GetTransform().Find("Music");
    ASSERT_TRUE(music);
    const Ref<AudioSource> source = music->GetSceneObject().GetComponent<AudioSource>();
    ASSERT_TRUE(source);
    // Playing and loud enough are polled for together, because the volume may take a while to rise
    // after the source starts.
    ASSERT_TRUE(Game().RunUntil([&] { return source->IsPlaying() && source->Volume() > 0.5F; }, 5));
    EXPECT_EQ(source->Clip(), ambience);
    EXPECT_TRUE(source->Loop());
}

/// Each sound of the match comes from the thing it belongs to: the player's hurt and death from the player, a
/// zombie's voice, steps and death from that zombie, the warning of a horde from the spawner. A hurt is only a fall
/// of health, and a zombie's steps stop as it dies.
TEST_F(HalloweenScene, TheMatchsSoundsComeFromThePlayerTheZombiesAndTheSpawnerAsThingsHappen) {
    // Holds the player's health steady until the moment of each hit, and finds each sound's source
    // as a named child of the thing it should come from, so a clip played from elsewhere does not
    // count.
    StartMatch();
    const Ref<HalloweenLiveEventSounds> sounds = Level()->GetSceneObject().GetComponent<HalloweenLiveEventSounds>();
    ASSERT_TRUE(sounds);
    // Gives an empty reference when the child is missing, so that the assertions after each lookup
    // report it instead of a null being dereferenced.
    const auto source = [](const Component& owner, const char* child) {
        const Ref<Transform> found = owner.GetTransform().Find(child);
        return found ? found->GetSceneObject().GetComponent<AudioSource>() : Ref<AudioSource>();
    };
    using Clips = std::vector<const AudioClipInfo*>;
    // Several clips can serve for one happening, so any of them is accepted. The test for a loaded
    // clip keeps an unset entry from matching a source that has no clip either. The source itself
    // must already be known to exist.
    const auto oneOf = [](const Ref<AudioSource>& played, const Clips& clips) {
        return played->IsPlaying() && std::ranges::any_of(clips, [&](const AudioClipInfo* clip) {
                   return clip->Clip() && played->Clip() == clip->Clip();
               });
    };
    PlayerStatus& player = Level()->GetPlayerStatus();
    const Ref<AudioSource> hurt = source(player, "Hurt");
    const Ref<AudioSource> dying = source(player, "Dying");
    ASSERT_TRUE(hurt && dying);

    // The zombies are still far off: only the test changes the player's health.
    player.SetCurrentHealth(player.CurrentHealth() + 5);
    player.SetCurrentHealth(player.CurrentHealth());
    EXPECT_FALSE(hurt->IsPlaying()) << "a rise, or no change, is no hurt";
    // A hurt is judged against the last value and not the first: if the rise of 5 was taken in
    // full, a fall of 3 still ends 2 above the start and must be heard.
    player.SetCurrentHealth(player.CurrentHealth() - 3);
    EXPECT_TRUE(oneOf(hurt, Clips{&sounds->PlayerDamage01(), &sounds->PlayerDamage02()}));
    EXPECT_FALSE(dying->IsPlaying());

    HalloweenLiveEventHub hub;
    hub.Start();
    Ref<Zombie> zombie;
    Tracked listener;
    hub.ZombieCreated.Subscribe(&listener, [&](Zombie& created) {
        // Keeps the first zombie and ignores later ones, so all the checks below follow the same
        // one.
        if (!zombie) zombie = &created;
    });
    ASSERT_TRUE(Game().RunUntil([&] { return bool(zombie); }, 30));
    const Ref<AudioSource> steps = source(*zombie, "Walk");
    const Ref<AudioSource> voice = source(*zombie, "Voice");
    const Ref<AudioSource> death = source(*zombie, "Death");
    ASSERT_TRUE(steps && voice && death);
    struct Lists {
        Clips spawn, walk, death;
    };
    const Lists normal{{&sounds->ZombieNormalSpawn01(), &sounds->ZombieNormalSpawn02()},
                       {&sounds->ZombieNormalWalk01(), &sounds->ZombieNormalWalk02(), &sounds->ZombieNormalWalk03(),
                        &sounds->ZombieNormalWalk04()},
                       {&sounds->ZombieNormalDeath01(), &sounds->ZombieNormalDeath02()}};
    // The clips named Fast go with the kind called Runner, and those named Large, below, with
    // Bigger.
    const Lists runner{{&sounds->ZombieFastSpawn01(), &sounds->ZombieFastSpawn02()},
                       {&sounds->ZombieFastWalk01(), &sounds->ZombieFastWalk02(), &sounds->ZombieFastWalk03(),
                        &sounds->ZombieFastWalk04()},
                       {&sounds->ZombieFastDeath01(), &sounds->ZombieFastDeath02()}};
    const Lists bigger{{&sounds->ZombieLargeSpawn01(), &sounds->ZombieLargeSpawn02()},
                       {&sounds->ZombieLargeWalk01(), &sounds->ZombieLargeWalk02(), &sounds->ZombieLargeWalk03(),
                        &sounds->ZombieLargeWalk04()},
                       {&sounds->ZombieLargeDeath01(), &sounds->ZombieLargeDeath02()}};
    // A kind that is neither runner nor bigger falls through to the normal lists. The reference
    // binds to one of the three locals above, so nothing is copied.
    const Lists& kind = zombie->ZombieType() == ZombieType::Runner   ? runner
                        : zombie->ZombieType() == ZombieType::Bigger ? bigger
                                                                     : normal;
    const std::string name(EnumName(zombie->ZombieType()));
    // Read at once after the wait that found the zombie, since its opening voice may be over if
    // more time is let pass.
    EXPECT_TRUE(oneOf(voice, kind.spawn)) << name << ": its voice as it comes";
    EXPECT_TRUE(oneOf(steps, kind.walk)) << name << ": and its steps";
    EXPECT_FALSE(death->IsPlaying());
    const Ref<world::Person> body = zombie->GetSceneObject().GetComponent<world::Person>();
    ASSERT_TRUE(body);
    // No frame runs between the kill and the next two checks: the steps must stop within the call
    // itself, while the death sound must not have started yet.
    body->Kill(false);
    EXPECT_FALSE(steps->IsPlaying()) << name << ": its steps stop as it dies";
    EXPECT_FALSE(death->IsPlaying()) << name << ": its death is heard with the kill, a frame later";
    ASSERT_TRUE(Game().RunUntil([&] { return death->IsPlaying(); }, 1));
    EXPECT_TRUE(oneOf(death, kind.death)) << name;

    const Ref<AudioSource> warning = source(Level()->GetZombieSpawn(), "HordeSound");
    ASSERT_TRUE(warning);
    // Needs everything above to be over before the first horde is announced. A longer wait earlier
    // in the test could let the warning start and fail this check.
    EXPECT_FALSE(warning->IsPlaying());
    ASSERT_TRUE(Game().RunUntil([&] { return warning->IsPlaying(); }, 20)) << "the first horde comes at 15 s";
    EXPECT_TRUE(oneOf(warning, Clips{&sounds->HordeWarning()}));

    // An earlier hit may still be sounding, and the next check would then pass on that old clip.
    // Stopping the source means that only the killing hit can have started it again.
    hurt->Stop();
    player.SetCurrentHealth(0);
    EXPECT_TRUE(oneOf(hurt, Clips{&sounds->PlayerDamage01(), &sounds->PlayerDamage02()}))
        << "the killing hit hurts too";
    EXPECT_TRUE(oneOf(dying, Clips{&sounds->PlayerDead()}));
    hub.Dispose();
}

// Which spot is taken is left open: height and depth are fixed, and only the sideways position may
// differ.
TEST_F(HalloweenScene, ThePlayerStandsOnOneOfTheRoofsSpotsWhichAreGoneOnceHeIsPlaced) {
    StartMatch();
    const Ref<shooting::CharacterShooter> shooter = Level()->Player();
    ASSERT_TRUE(shooter);
    const Vector3 at = shooter->GetTransform().Position();
    EXPECT_NEAR(at.y, 16.1F + 1.7F, 0.01F);
    EXPECT_NEAR(at.z, -39, 0.01F);
    // Accepts x at -3, 0 or 3, each within 0.01. For x = -3 the first term is |-3 + 3| = 0 and
    // passes.
    EXPECT_TRUE(std::abs(at.x + 3) < 0.01F || std::abs(at.x) < 0.01F || std::abs(at.x - 3) < 0.01F) << at.x;
    // The spots are looked for after two more frames, and all three must be gone, the one that was
    // used as well as the two that were not.
    Game().Frames(2);
    EXPECT_FALSE(Game().Find("PlayerSpots/Roof"));
    EXPECT_FALSE(Game().Find("PlayerSpots/RoofWest"));
    EXPECT_FALSE(Game().Find("PlayerSpots/RoofEast"));
}

/// The match's fog and decorations under each base quality: the configuration shows both, and only the lowest
/// quality takes them away.
class HalloweenSceneQuality : public HalloweenScene, public testing::WithParamInterface<graphics::KarvexBaseQuality> {};

// The quality is set before the match is started, so that the scene is built under it and not
// switched afterwards.
TEST_P(HalloweenSceneQuality, TheFogAndDecorationsThatTheConfigurationShowsGoOnlyAtTheLowestQuality) {
    BootVeteranToLiveEvents();
    App::Quality().SetQuality(GetParam(), true);
    PlayHalloweenMatch();
    // Compares two truths: the low base quality must give the game's low tier, and any other must
    // not. If this does not hold, the checks below would be judging the wrong tier, so the test
    // ends here.
    ASSERT_EQ(App::Quality().CurrentRuntimeQuality() == graphics::KarvexRuntimeQuality::GameLow,
              GetParam() == graphics::KarvexBaseQuality::Low)
        << "the match runs at the game's tier of the base quality";
    Game().Frames(2);
    const bool kept = GetParam() != graphics::KarvexBaseQuality::Low;
    EXPECT_EQ(bool(Game().Find("Fog")), kept);
    EXPECT_EQ(bool(Game().Find("Decorations/Pumpkin1")), kept);
}

// One value for each side of the rule. The expectations are worked out from the parameter, so
// another quality can be added here without touching the test's body.
INSTANTIATE_TEST_SUITE_P(Qualities, HalloweenSceneQuality,
                         testing::Values(graphics::KarvexBaseQuality::Low, graphics::KarvexBaseQuality::High));

}  // namespace
}  // namespace karvex::liveevents::halloween
