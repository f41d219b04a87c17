/*
 * Spawns small scenes from JSON text, runs the spot managers, level controllers and briefings in
 * them, and checks what the scene holds or which text comes back. The spot managers that are
 * called by hand have automatic placing switched off, so the moment and the order of placing are
 * the test's own. Level and briefing tests reach the running level through a static Instance(), so
 * a test that spawns several such scenes destroys one and steps a frame before the next. Draws are
 * random, so checks compare against what was drawn, accept a small set of results, or use ranges
 * and lists that leave one outcome.
 */
#include <gmock/gmock.h>

#include <set>

#include "base/strings.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "framework/localization/localization.h"
#include "game/campaign/random/mission_briefings.h"
#include "game/campaign/random/random_attachment.h"
#include "game/campaign/random/random_level_controller.h"
#include "game/campaign/random/spot_managers.h"
#include "game/campaign/random/spots.h"
#include "game/level/controller/event_manager.h"
#include "game/level/controller/level_controller.h"
#include "game/level/scripting/timed_spawner.h"
#include "game/level/scripting/vip.h"
#include "game/world/movement/runaway_point.h"
#include "game/world/people/person.h"
#include "game/world/people/person_target.h"
#include "support/engine/engine_test.h"

namespace karvex::campaign {
namespace {

using localization::Localization;
using testing::ElementsAre;

// A set drops repeated names, so comparing its size with that of the list it came from shows
// whether a spot was chosen twice.
std::set<std::string> Names(const std::vector<std::string>& names) {
    return {names.begin(), names.end()};
}

using Spots = EngineTest;

TEST_F(Spots, AManagerChoosesADrawnNumberOfDistinctPlaceableSpots) {
    struct Case {
        const char* counts;
        const char* spots;
        // Holds every count that the case accepts, because the number of spots is itself drawn
        // from the list in counts.
        std::set<size_t> sizes;
    };
    // These five spots are the whole choice: each is active, in the player's sight and has an
    // object to place. Their names are single letters so that they cannot be mistaken for the two
    // spots that must be left out.
    const std::string five = R"("A": {"PersonSpot": {"_inPlayerSight": true, "_sceneObjectList": ["/Thing"]}},
        "B": {"PersonSpot": {"_inPlayerSight": true, "_sceneObjectList": ["/Thing"]}},
        "C": {"PersonSpot": {"_inPlayerSight": true, "_sceneObjectList": ["/Thing"]}},
        "D": {"PersonSpot": {"_inPlayerSight": true, "_sceneObjectList": ["/Thing"]}},
        "E": {"PersonSpot": {"_inPlayerSight": true, "_sceneObjectList": ["/Thing"]}})";
    // Neither a switched-off spot nor one out of the player's sight is ever chosen.
    const std::string others =
        R"("Off": {"active": false, "PersonSpot": {"_inPlayerSight": true, "_sceneObjectList": ["/Thing"]}},
        "Unseen": {"PersonSpot": {"_sceneObjectList": ["/Thing"]}})";
    // A list with several entries allows any of them, so "[2, 3]" may give two or three spots.
    // "[9]" asks for more than can be placed and ends with all five, neither failing nor filling
    // up with the switched-off or unseen spot.
    const Case cases[] = {
        {"[2, 3]", "", {2, 3}},
        {"[4]", "", {4}},
        {"[9]", "", {5}},
    };
    for (const Case& test : cases) {
        // One run shows only one draw, so each case is repeated with a freshly spawned manager to
        // give a wrong count or a repeated spot more chances to appear.
        for (int run = 0; run < 10; ++run) {
            // The plain manager records the names of what it chose.
            auto& manager = Spawn<SpotManager>(R"({"children": {"Thing": {"active": false}, "Spots": {
                "SpotManager": {"_autoPlaceSpots": false, "_chooseCounts": )" +
                                               std::string(test.counts) + R"(},
                "children": {)" + five + ", " + others +
                                               "}}}}");
            manager.PlaceSpots();
            const std::set<std::string> chosen = Names(manager.ChosenSpotNames());
            EXPECT_EQ(chosen.size(), manager.ChosenSpotNames().size()) << "a spot chosen twice";
            EXPECT_TRUE(test.sizes.contains(chosen.size())) << test.counts;
            EXPECT_FALSE(chosen.contains("Off") || chosen.contains("Unseen"));
            // A placed person spot is switched off.
            for (const std::string& name : chosen) {
                EXPECT_FALSE(manager.GetTransform().Find(name)->GetSceneObject().ActiveSelf()) << name;
            }
        }
    }

    // Two or three spots are asked for but one can be placed. The exact list expected below also
    // rules out choosing that one twice to reach the count.
    auto& single = Spawn<SpotManager>(R"({"children": {"Thing": {"active": false}, "Spots": {
        "SpotManager": {"_autoPlaceSpots": false, "_chooseCounts": [2, 3]},
        "children": {"Only": {"PersonSpot": {"_inPlayerSight": true, "_sceneObjectList": ["/Thing"]}}, )" +
                                      others + "}}}}");
    single.PlaceSpots();
    EXPECT_THAT(single.ChosenSpotNames(), ElementsAre("Only"));
}

// The manager asks for two spots, yet one person appears, since the hidden spot does not qualify.
// Unlike the person spots above, which are looked up and found switched off, the used target spot
// can no longer be found by its path, and the person stands with its position and heading.
TEST_F(Spots, ATargetSpotInSightBecomesOneOfItsManagersPeople) {
    auto& manager = Spawn<TargetSpotManager>(R"({"children": {
        "People": {"active": false, "children": {"Suspect": {"base": "people/Passerby", "Person": {"_templateNames": ["ManGreyShirt"]}}}},
        "Targets": {"TargetSpotManager": {"_autoPlaceSpots": false, "_chooseCounts": [2], "_personList": ["/People/Suspect"]},
            "children": {"Seen": {"position": [4, 0, 9], "rotation": [0, 90, 0], "TargetSpot": {"_inPlayerSight": true}},
                         "Hidden": {"TargetSpot": {}}}}}})");
    manager.PlaceSpots();
    Step();
    EXPECT_FALSE(SceneObject::Find("Targets/Seen"));
    EXPECT_TRUE(SceneObject::Find("Targets/Hidden"));
    const std::vector<Ref<world::Person>> placed = FindObjectsOfType<world::Person>();
    // The template person sits under the inactive "People" object and is not counted, so the one
    // found here is the one that was placed.
    ASSERT_EQ(placed.size(), 1U);
    EXPECT_EQ(placed[0]->GetTransform().Position(), Vector3(4, 0, 9));
    EXPECT_NEAR(placed[0]->GetTransform().EulerAngles().y, 90, 0.01);
}

/// A player spot that sees one of two person spots and may start three target paths.
std::string PlayerScene(bool useAllPaths) {
    // Each path is two waypoints, "First" at z 10 leading to "Last" at z 20, where it ends. Every
    // piece closes with a comma, which is valid only because the "Thing" entry follows the paths
    // in the finished JSON.
    std::string paths;
    for (const char* name : {"PathA", "PathB", "PathC"}) {
        paths += std::string(R"(")") + name + R"(": {"TargetGenerator": {"_firstWaypoint": "First"}, "children": {
            "First": {"position": [0, 0, 10], "RunawayPoint": {"_next": "../Last"}},
            "Last": {"position": [0, 0, 20], "RunawayPoint": {}}}}, )";
    }
    // Neither person spot is marked as in the player's sight here. Only the player spot's list of
    // visible persons tells them apart, so a manager asking for two can place just "Seen".
    return R"({"children": {)" + paths + R"("Thing": {"active": false},
        "Players": {"PlayerSpotManager": {"_autoPlaceSpots": false}, "children": {
            "Here": {"position": [5, 10, 0], "PlayerSpot": {"_visiblePersons": ["/People/Seen"],
                "_targetGenerators": ["/PathA", "/PathB", "/PathC"], "_useAllPaths": )" +
           (useAllPaths ? "true" : "false") + R"(}, "children": {"Props": {}}}}},
        "People": {"GenericSpotManager": {"_autoPlaceSpots": false, "_chooseCounts": [2], "_sceneObjectList": ["/Thing"]},
            "children": {"Seen": {"PersonSpot": {}}, "Unseen": {"PersonSpot": {}}}}}})";
}

TEST_F(Spots, ThePlayersSpotDecidesWhoCanBePlacedAndWhichPathsLeadToIt) {
    for (const bool useAllPaths : {false, true}) {
        SceneObject& root = Spawn(PlayerScene(useAllPaths));
        auto& players = *root.GetComponentInChildren<PlayerSpotManager>();
        auto& people = *root.GetComponentInChildren<GenericSpotManager>();
        Step();
        // The player's spot has to be placed first: it is what brings "Seen" into sight. With the
        // two calls swapped, the people manager would choose before any player spot had been
        // chosen.
        players.PlaceSpots();
        people.PlaceSpots();
        // Only the spot in the player's sight was placed, and so switched off.
        EXPECT_FALSE(people.GetTransform().Find("Seen")->GetSceneObject().ActiveSelf());
        EXPECT_TRUE(people.GetTransform().Find("Unseen")->GetSceneObject().ActiveSelf());

        // The reference is taken while the spot still exists, so that it can be tested after
        // DestroySpots: a reference to a destroyed object reads as false.
        const Ref<PlayerSpot> here = SceneObject::Find("Players/Here")->GetComponent<PlayerSpot>();
        players.DestroySpots(true);
        Step();
        // The paths the spot did not keep are gone.
        EXPECT_EQ(FindObjectsOfType<level::TargetGenerator>().size(), useAllPaths ? 3U : 1U);
        for (const Ref<level::TargetGenerator>& path : FindObjectsOfType<level::TargetGenerator>()) {
            // The scene's own path ends at "Last", so the second Next() reaches a waypoint added
            // at run time: First, then Last, then "LastPoint". It is linked backwards too, and
            // lies below the player: a spot at (5, 10, 0) gives the point (5, 0, 0), the same x
            // and z at height zero.
            const Ref<world::RunawayPoint> last = path->FirstWaypoint()->Next()->Next();
            ASSERT_TRUE(last);
            EXPECT_EQ(last->Name(), "LastPoint");
            EXPECT_EQ(last->Radius(), 2);
            EXPECT_EQ(last->Previous(), path->FirstWaypoint()->Next());
            EXPECT_EQ(last->GetTransform().Position(), Vector3(5, 0, 0));
        }
        // The chosen spot is gone, but what it held stays where it was.
        EXPECT_FALSE(here);
        ASSERT_TRUE(SceneObject::Find("Props"));
        // "Props" was a child of the spot with no offset of its own, so keeping its place in the
        // world means standing at the spot's (5, 10, 0).
        EXPECT_EQ(SceneObject::Find("Props")->GetTransform().Position(), Vector3(5, 10, 0));
        Destroy(root);
        // What outlived the spot is destroyed by name as well, so that the second pass cannot find
        // the first pass's "Props".
        Destroy(*SceneObject::Find("Props"));
        Step();
    }
}

using GeneratedLevel = EngineTest;

TEST_F(GeneratedLevel, GuardsAVipThatThePlayersSpotOffersOrElseWinsAtTheStart) {
    struct Case {
        const char* manager;
        const char* possibleVips;
        // False where the mission counts as won the moment it starts; this is separate from
        // whether anybody is guarded, as the last case has nobody to guard and still no win.
        bool correct;
        // The name of the person to guard, or empty when there must be none.
        const char* guarded;
    };
    const Case cases[] = {
        {"PlayerSpotManager", R"(["/Witness"])", true, "Witness"},
        {"PlayerSpotManager", "[]", false, ""},
        // Only the plain kind of player spots brings a person to guard.
        {"PlayerSpotVolumeManager", R"(["/Witness"])", true, ""},
    };
    for (const Case& test : cases) {
        SceneObject& root = Spawn(std::string(R"({"children": {
            "Mission": {"EventManager": {}, "RandomLevelController": {"_playerSpotManager": "/Players", "_vips": ["/Witness", "/Other"]}},
            "Witness": {"VIP": {}}, "Other": {"VIP": {}},
            "Players": {")") + test.manager +
                                  R"(": {"_autoPlaceSpots": false}, "children": {
                "Here": {"PlayerSpot": {"_possibleVips": )" +
                                  test.possibleVips + "}}}}}}");
        Step();
        Step();
        const Ref level = RandomLevelController::Instance();
        ASSERT_TRUE(level);
        // The controller lists both "Witness" and "Other", but the player's spot offers only
        // "Witness" at most, so the person guarded has to come from both lists.
        EXPECT_EQ(level->CurrentVIP() ? level->CurrentVIP()->Name() : "", test.guarded);
        level->OnStartMission();
        // Compares two truth values, so it checks both directions: an incorrect mission must be
        // won at once, and a correct one must not be.
        EXPECT_EQ(level->MissionResult() == level::LevelController::MissionResultState::Win, !test.correct);
        Destroy(root);
        Step();
    }
}

TEST_F(GeneratedLevel, StartsTheMissionOnceThePhotoHandHasPutThePhotoAway) {
    SceneObject& root = Spawn(R"({"children": {
        "Mission": {"EventManager": {}, "RandomLevelController": {"_photoHand": "/Hand"}},
        "Hand": {"Animator": {}}}})");
    Step();
    Step();
    const Ref level = RandomLevelController::Instance();
    ASSERT_TRUE(level);
    const Ref<SceneObject> hand = SceneObject::Find("Hand");
    level->OnStartMission();
    // A second press while the hand puts the photo away starts nothing more.
    level->OnStartMission();
    // Starting is not immediate when there is a photo hand: after both calls the level is still in
    // its briefing. The change to sniping and the switching off of the hand come within the 0.6
    // seconds stepped next.
    EXPECT_EQ(level->State(), level::LevelController::LevelState::Briefing);
    StepSeconds(0.6F);
    EXPECT_EQ(level->State(), level::LevelController::LevelState::Sniping);
    EXPECT_FALSE(hand->ActiveSelf());
    Destroy(root);
    Step();
}

// Suppose the green hat is chosen. The target, a man, wears "Hat" in green, while the others wear
// a cap or scarf, the woman in the woman's version. Those are green as well, although the scene
// lists only blue for the cap and white for the scarf: the colour comes from the chosen entry, not
// from the item worn.
TEST_F(GeneratedLevel, EverybodyButTheTargetWearsAnotherItemOfTheSetInTheChosenColour) {
    SceneObject& root = Spawn(R"({"children": {
        "Mission": {"EventManager": {}, "RandomLevelController": {"_personSpotManager": "/Crowd"},
            "RandomAttachmentOnEveryoneButTarget": {"_targetAttachments": [
                {"AttachmentTemplate": "/Items/Hat", "WomanAttachment": "/Items/WomanHat", "Colors": [{"Color": "#ff0000"}, {"Color": "#00ff00"}]},
                {"AttachmentTemplate": "/Items/Cap", "WomanAttachment": "/Items/WomanCap", "Colors": [{"Color": "#0000ff"}]},
                {"AttachmentTemplate": "/Items/Scarf", "WomanAttachment": "/Items/WomanScarf", "Colors": [{"Color": "#ffffff"}]}]}},
        "Items": {"active": false, "children": {
            "Hat": {"MeshRenderer": {"mesh": "Meshes/Box"}}, "WomanHat": {"MeshRenderer": {"mesh": "Meshes/Box"}},
            "Cap": {"MeshRenderer": {"mesh": "Meshes/Box"}}, "WomanCap": {"MeshRenderer": {"mesh": "Meshes/Box"}},
            "Scarf": {"MeshRenderer": {"mesh": "Meshes/Box"}, "children": {"Knot": {"MeshRenderer": {"mesh": "Meshes/Box"}}}},
            "WomanScarf": {"MeshRenderer": {"mesh": "Meshes/Box"}}}},
        "People": {"active": false, "children": {
            "Target": {"base": "people/Target", "Person": {"_templateNames": ["ManBlackSuit"]}},
            "Man": {"base": "people/Passerby", "Person": {"_templateNames": ["ManGreyShirt"]}},
            "Woman": {"base": "people/Passerby", "Person": {"_templateNames": ["WomanRedDress"]}}}},
        "Crowd": {"PersonSpotManager": {"_autoPlaceSpots": false, "_chooseCounts": [3], "_applyRandomAttach": true,
            "_personList": ["/People/Target", "/People/Man", "/People/Woman"]}, "children": {
            "A": {"PersonSpot": {"_inPlayerSight": true}}, "B": {"PersonSpot": {"_inPlayerSight": true}},
            "C": {"PersonSpot": {"_inPlayerSight": true}}}}}})");
    Step();
    Step();
    const auto& attachment = *root.GetComponentInChildren<RandomAttachmentOnEveryoneButTarget>();
    const RandomAttachment::TargetAttachment& chosen = *attachment.SelectedAttachment();
    ASSERT_EQ(FindObjectsOfType<world::Person>().size(), 3U);
    for (const Ref<world::Person>& person : FindObjectsOfType<world::Person>()) {
        std::vector<std::string> worn;
        for (const Ref<MeshRenderer>& renderer : person->GetComponentsInChildren<MeshRenderer>(true)) {
            // Worn items are recognised by colour: a renderer whose main colour is not the chosen
            // one is taken to be part of the body or clothes and is skipped.
            if (renderer->MaterialAt(0).MainColor() != chosen.SelectedColor->Color) continue;
            worn.push_back(renderer->GetSceneObject().Name());
        }
        // Every part of an item takes its colour.
        ASSERT_FALSE(worn.empty()) << person->Name();
        // The man's scarf is the one item with a child part, "Knot", so two renderers must carry
        // the colour. "WomanScarf" has no such part and does not start with "Scarf", so it is not
        // held to this count.
        if (worn.front().starts_with("Scarf")) EXPECT_EQ(worn.size(), 2U);
        const bool isTarget = person->GetComponent<world::PersonTarget>() != nullptr;
        const std::string item = worn.front();
        // A result of 0 means that the item's name begins with the chosen template's name. Finding
        // it further in is not enough: "Hat" is found at 5 in "WomanHat", which therefore does not
        // count as the target's own item.
        EXPECT_EQ(isTarget, item.find(chosen.AttachmentTemplate->Name()) == 0) << person->Name() << " wears " << item;
        EXPECT_EQ(person->IsMan(), item.find("Woman") == std::string::npos) << person->Name() << " wears " << item;
    }
}

TEST_F(GeneratedLevel, AFailFreezesTheSceneWhenTheMissionAsksToStopAfterItsEnd) {
    for (const bool pauseAfterEnd : {false, true}) {
        SceneObject& root = Spawn(std::string(R"({"EventManager": {}, "RandomLevelController": {"_pauseAfterEnd": )") +
                                  (pauseAfterEnd ? "true" : "false") + "}}");
        Step();
        RandomLevelController& level = *RandomLevelController::Instance();
        int fails = 0;
        // Counting the event shows that the second Fail is ignored altogether: the count stays at
        // 1 even though the reason given differs.
        level.OnFail.Subscribe(&level, [&fails](const std::string&) { ++fails; });
        level.Fail("TimeUp", false);
        StepFrames(5);
        EXPECT_EQ(Time::TimeScale(), pauseAfterEnd ? 0 : 1);
        // A second fail once it has ended changes nothing.
        level.Fail("Killed", false);
        EXPECT_EQ(fails, 1);
        Destroy(root);
        Step();
        // The time scale is static and belongs to no scene, so destroying the root does not bring
        // it back from 0; it is set to normal by hand for whatever runs next.
        Time::SetTimeScale(1);
    }
}

TEST_F(GeneratedLevel, AWinSlowsTheSceneToAStopOnceItsDelayHasPassed) {
    SceneObject& root =
        Spawn(R"({"EventManager": {}, "RandomLevelController": {"_pauseAfterEnd": true, "_endPauseDelay": 1}})");
    Step();
    RandomLevelController& level = *RandomLevelController::Instance();
    level.Win(false);
    ASSERT_EQ(level.State(), level::LevelController::LevelState::Ended);
    // Stops just short of the one-second delay, when the scene must still run at full speed
    // although the level has already ended.
    StepSeconds(0.9F);
    EXPECT_EQ(Time::TimeScale(), 1) << "the delay is waited in real time";
    // Then it slows by half of each frame's real time, so that it stops after two seconds at this frame rate.
    StepSeconds(1.1F);
    // Two seconds have now passed since the win, one of them after the delay. Losing half of each
    // real second leaves about 1 - 0.5 = 0.5, and the wide bounds allow for where the frames fall.
    EXPECT_GT(Time::TimeScale(), 0.3F);
    EXPECT_LT(Time::TimeScale(), 0.7F);
    // This brings the total to 3.2 seconds, 2.2 past the delay. That is more than the two seconds
    // the slowing takes, so the scale must have reached exactly 0 and not gone below it.
    StepSeconds(1.2F);
    EXPECT_EQ(Time::TimeScale(), 0);
    Destroy(root);
    Step();
    Time::SetTimeScale(1);
}

class Briefings : public EngineTest {
protected:
    /// The target type in "The ... got away", or empty when the lost message is not of that form.
    static std::string DrawnType(WantedBriefing& briefing) {
        const std::string lost = briefing.GetLostMessage();
        const std::string head = "The ";
        const std::string tail = " got away";
        // The length check covers a message whose head and tail overlap or touch. "The got away"
        // has 12 characters and passes both tests by sharing one space, but 12 - 4 - 9 would wrap
        // around as an unsigned length. "The thief got away" has 18, so five characters from
        // position 4 are returned: "thief".
        if (!lost.starts_with(head) || !lost.ends_with(tail) || lost.size() <= head.size() + tail.size()) return "";
        return lost.substr(head.size(), lost.size() - head.size() - tail.size());
    }

    // The crimes argument is pasted in as a JSON range. Such a range leaves out its upper end:
    // ages from 30 to 31 always give 30, and crimes from 2 to 3 give two. The returned briefing
    // belongs to the spawned scene and must not be used once that scene is destroyed.
    WantedBriefing& Wanted(int targets, const std::string& crimes) {
        SceneObject& mission = Spawn(R"({"EventManager": {}, "LevelController": {}, "WantedBriefing": {
            "_missionCode": "Wanted", "_crimesCommited": )" +
                                     crimes + R"(, "_ageRange": {"Min": 30, "Max": 31}}})");
        Step();
        // Targets are registered after the scene's first frame and before any text is asked for,
        // so the briefing has to take their number into account when it writes the text.
        for (int n = 0; n < targets; ++n)
            level::LevelController::Instance()->RegisterTarget(SceneObject::Create("Target"));
        return *mission.GetComponent<WantedBriefing>();
    }
};

TEST_F(Briefings, AWantedBriefingNamesOneTargetOrCountsSeveral) {
    WantedBriefing& one = Wanted(1, R"({"Min": 0, "Max": 0})");
    const std::string shortOne = one.GetBriefingShort();
    // The lost message names the type that the short briefing drew.
    const std::string type = DrawnType(one);
    ASSERT_FALSE(type.empty());
    EXPECT_EQ(shortOne, ToUpper("Find the " + type + " in the photo"));
    // Without crimes, the crimes line is the headline alone.
    EXPECT_THAT(Split(one.GetBriefingFull(), '\n'),
                ElementsAre(testing::StartsWith("Name: "), testing::EndsWith(", age 30"),
                            "Wanted for: ", testing::StartsWith("Last seen: ")));
    // The tip depends on the number of fails: none and one give the same text, and the second fail
    // changes it.
    EXPECT_EQ(one.GetLostTipMessage(0), one.GetLostTipMessage(1));
    EXPECT_NE(one.GetLostTipMessage(1), one.GetLostTipMessage(2));
    Destroy(one.GetSceneObject());
    Step();

    WantedBriefing& three = Wanted(3, R"({"Min": 2, "Max": 3})");
    const std::string shortThree = three.GetBriefingShort();
    // With several targets the drawn type becomes a plural by adding "s" behind the number, and
    // the lost message still yields the singular type.
    EXPECT_EQ(shortThree, ToUpper("Find the 3 " + DrawnType(three) + "s in the photo"));
    const std::string crimes = Split(three.GetBriefingFull(), '\n').at(2);
    // The headline is cut off first, because otherwise it would stick to the first crime. Two
    // entries must remain, and they must differ, so a crime is not listed twice.
    const std::vector<std::string> listed = Split(crimes.substr(std::string("Wanted for: ").size()), ", ");
    ASSERT_EQ(listed.size(), 2U);
    EXPECT_NE(listed[0], listed[1]);
}

TEST_F(Briefings, TheTextOnlyBriefingsTakeTheirOwnKeysAndCase) {
    // The texts are missing, so each reads as its key: the mission code "Code" and the suffix.
    struct Case {
        const char* component;
        const char* brief;
        const char* briefFull;
    };
    // Two things vary between the kinds: whether the short text is put in capitals, and whether
    // the key is "Brief" or "Briefs". The full text keeps its case in all of them, and the win,
    // lost and tip checks below are shared.
    const Case cases[] = {
        {"OktoberfestBriefing", "CodeBrief", "CodeBriefFull"},  {"AndroidRescue", "CodeBrief", "CodeBriefFull"},
        {"ChristmasBriefing", "CODEBRIEF", "CodeBriefFull"},    {"HalloweenBriefing", "CODEBRIEF", "CodeBriefFull"},
        {"TournamentBriefing", "CODEBRIEFS", "CodeBriefsFull"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.component);
        SceneObject& scene = Spawn(std::string(R"({")") + c.component + R"(": {"_missionCode": "Code"}})");
        // The component is fetched through its base class, which lets one loop check all the kinds
        // by the same calls.
        const Ref<level::MissionBriefing> briefing = scene.GetComponent<level::MissionBriefing>();
        ASSERT_TRUE(briefing);
        EXPECT_EQ(briefing->GetBriefingShort(), c.brief);
        EXPECT_EQ(briefing->GetBriefingFull(), c.briefFull);
        EXPECT_EQ(briefing->GetWinMessage(), "CODEWIN");
        EXPECT_EQ(briefing->GetLostMessage(), "CodeLost");
        EXPECT_EQ(briefing->GetLostTipMessage(0), "CodeLostTip");
        EXPECT_EQ(briefing->GetLostTipMessage(1), "CodeLostTip");
        EXPECT_EQ(briefing->GetLostTipMessage(2), "CodeLostTip2");
        Destroy(scene);
        Step();
    }
}

TEST_F(Briefings, ABarrelMissionKeepsTheTargetTypeItDrewEvenAnEmptyOne) {
    // A mission code without texts lists its own keys: "|TargetTypes" reads as the two entries "" and "TargetTypes".
    int emptyDraws = 0;
    // Many missions are needed because one draw shows only one of the two entries, and the empty
    // one has to turn up at least once.
    for (int mission = 0; mission < 40; ++mission) {
        SceneObject& scene = Spawn(R"({"BarrelShootBriefing": {"_missionCode": "|"}})");
        BarrelShootBriefing& briefing = *scene.GetComponent<BarrelShootBriefing>();
        const std::string drawn = briefing.SelectedTargetType();
        emptyDraws += drawn.empty() ? 1 : 0;
        // If an empty type were taken to mean "not drawn yet", a later reading would draw again
        // and could return "TargetTypes". Eight further readings give such a second draw room to
        // show.
        for (int read = 0; read < 8; ++read) ASSERT_EQ(briefing.SelectedTargetType(), drawn) << "mission " << mission;
        Destroy(scene);
        Step();
    }
    // Without an empty draw the loop above would have passed without trying the case it is there
    // for.
    EXPECT_GT(emptyDraws, 0);

    // The first reading draws, whatever the scene left in the field.
    SceneObject& scene = Spawn(R"({"BarrelShootBriefing": {"_missionCode": "|", "_selectedTargetType": "Given"}})");
    // "Given" is not among the entries that can be drawn, so any draw at all replaces it and the
    // check does not depend on chance.
    EXPECT_NE(scene.GetComponent<BarrelShootBriefing>()->SelectedTargetType(), "Given");
}

// The texts are missing, so each reads as its key; a mission code holding placeholders shows what each text was
// formatted with. A list of one entry ("M{0}TargetTypes") always draws that entry.
TEST_F(Briefings, AMultiKillCountsItsSpawnerAndItsLaterTipNamesTheShortBriefingsType) {
    // Both ends of the range are the same number, which fixes the spawn total. The briefing's
    // spawner path points at its own object. The caller gets the root and has to destroy it before
    // asking for another mission.
    const auto mission = [this](int spawned) -> SceneObject& {
        SceneObject& root = Spawn(R"({"children": {"Mission": {"EventManager": {}, "LevelController": {},
            "TimedSpawner": {"_spawnTotal": {"Min": )" +
                                  std::to_string(spawned) + ", \"Max\": " + std::to_string(spawned) + R"(}},
            "MultiKillBriefing": {"_missionCode": "M{0}", "_timedSpawner": "/Mission"}}}})");
        Step();
        return root;
    };
    const std::string type = "M{0}TargetTypes";

    SceneObject& threeSpawned = mission(3);
    MultiKillBriefing& three = *threeSpawned.GetComponentInChildren<MultiKillBriefing>();
    // The code "M{0}" and the suffix make the key "M{0}Briefs"; putting 3 into it and raising the
    // case gives "M3BRIEFS". The full text takes the same number but keeps its case.
    EXPECT_EQ(three.GetBriefingShort(), "M3BRIEFS");
    EXPECT_EQ(three.GetBriefingFull(), "M3BriefsFull");
    EXPECT_EQ(three.GetWinMessage(), ToUpper("M" + Localization::Get("LocationTypes") + "Win"));
    EXPECT_EQ(three.GetLostMessage(), "M{0}Lost");
    EXPECT_EQ(three.GetLostTipMessage(1), "M{0}LostTip") << "taken as it stands below two fails";
    // From the second fail on the type is filled in. The type's text contains "{0}" itself, and
    // that stays as it is: inserted text is not formatted again, so the tip reads
    // "MM{0}TargetTypesLostTip2".
    EXPECT_EQ(three.GetLostTipMessage(2), "M" + type + "LostTip2");
    Destroy(threeSpawned);
    Step();

    EXPECT_EQ(mission(1).GetComponentInChildren<MultiKillBriefing>()->GetBriefingShort(), ToUpper("M" + type + "Brief"))
        << "one target is named, not counted";
}

TEST_F(Briefings, TheCountedGoalsShowTheirCounterAndTimeAndAHeadshotTipStaysTheSame) {
    // A head-shooter writes its time as a whole number of seconds; a prison break's time is a float in the general
    // format. Both goals are 2, their times 2.5 + 2 x 20 = 42.5 seconds.
    const std::string goal = R"({"_secondsPerTarget": 20, "_extraSeconds": 2.5, )";
    SceneObject& root = Spawn(R"({"children": {
        "Heads": {"EventManager": {}, "LevelController": {},
            "HeadShooterMissionConfig": )" +
                              goal + R"("_targetHeadshots": {"Min": 2, "Max": 2}},
            "HeadShooterBriefing": {"_missionCode": "H{0}/{1}", "_targetCounter": "/Heads"}},
        "Prison": {"TargetCounter": )" +
                              goal + R"("_targetsToKill": {"Min": 2, "Max": 2}},
            "PrisonBreakBriefing": {"_missionCode": "P{0}/{1}", "_targetCounter": "/Prison"}}}})");
    // The head-shooter's goal is drawn a frame in, once the targets are there, and is no more than their number.
    for (int n = 0; n < 3; ++n) level::LevelController::Instance()->RegisterTarget(SceneObject::Create("Target"));
    Step();
    Step();

    HeadShooterBriefing& heads = *root.GetComponentInChildren<HeadShooterBriefing>();
    EXPECT_EQ(heads.GetBriefingShort(), "H2/42BRIEF");
    // The full text puts the target type, not the goal, in the first place: "H", the type
    // "H{0}/{1}TargetTypes", then "/42". The short text above has the goal of 2 there.
    EXPECT_EQ(heads.GetBriefingFull(), "HH{0}/{1}TargetTypes/42BriefFull");
    EXPECT_EQ(heads.GetWinMessage(), "H{0}/{1}WIN");
    for (const int fails : {0, 1, 2, 5}) EXPECT_EQ(heads.GetLostTipMessage(fails), "H{0}/{1}LostTip") << fails;

    PrisonBreakBriefing& prison = *root.GetComponentInChildren<PrisonBreakBriefing>();
    EXPECT_EQ(prison.GetBriefingShort(), "P2/42.5BRIEF");
    EXPECT_EQ(prison.GetBriefingFull(), "P2/42.5BriefFull");
    // The prison break's tip does change at two fails, unlike the head-shooter's, and its
    // placeholders are left unfilled.
    EXPECT_EQ(prison.GetLostTipMessage(2), "P{0}/{1}LostTip2");
}

}  // namespace
}  // namespace karvex::campaign
