#include <benchmark/benchmark.h>

#include "engine/content/resources.h"
#include "engine/render/graphics.h"
#include "engine/scene/scene_object.h"
#include "game/challenges/shootingrange/round_ladder.h"
#include "once.h"
#include "support/engine/widget_fixture.h"

namespace karvex::shootingrange {
namespace {

/// The range's HUD on a canvas, as the level shows it.
class RangeHud : public TestEngine {
public:
    RangeHud() {
        Graphics::OpenOffscreen();
        SceneObject& canvas = WidgetDriver(*this).ShowWidgets(R"("Holder": { "Rect": {} })");
        Instantiate(Resources::Load<SceneObject>("shootingrange/ShootingRangeChallengeHud"),
                    canvas.GetTransform().Find("Holder")->GetSceneObject().GetTransform())
            ->GetSceneObject()
            .SetActive(true);
        Frame();
        Frame();
        manager = &WidgetDriver::Part<ShootingRangeChallengeRoundScrollManager>("Ladder");
    }

    void Frame() {
        Step();
        Graphics::FrameStarting()();
        Graphics::DrawFrame();
    }

    static RoundList Rounds(int count) {
        RoundList list;
        for (int n = 1; n <= count; ++n)
            list.Rounds.push_back({.Number = n, .IsBonus = n % 5 == 0, .IsJackpot = n % 25 == 0});
        return list;
    }

    Ref<ShootingRangeChallengeRoundScrollManager> manager;
};

/// A level's first answer builds the ladder: a cell a round in each strip, laid out and placed within three frames.
void BuildTheLadder(benchmark::State& state) {
    RangeHud hud;
    RoundScrollSetter setter(*hud.manager, hud.manager);
    const auto rounds = static_cast<int>(state.range(0));
    // Two lengths in turn, so that each pass builds every cell anew.
    const RoundList lists[] = {RangeHud::Rounds(rounds), RangeHud::Rounds(rounds + 1)};
    ShootingRangeChallenge challenge;
    challenge.CurrentRoundNumber = 1;
    int pass = 0;
    for (auto _ : state) {
        setter.Initialize(challenge, lists[pass++ % 2]);
        for (int frame = 0; frame < 3; ++frame) hud.Frame();
    }
    state.counters["cells"] =
        static_cast<double>(hud.manager->NextRounds().size() + hud.manager->PreviousRounds().size());
}
BENCHMARK(BuildTheLadder)->Arg(100)->Unit(benchmark::kMillisecond)->Iterations(bench::Times(20));

/// A round's start slides both strips of a 100-round ladder: the frame of that start.
void StartARound(benchmark::State& state) {
    RangeHud hud;
    RoundScrollSetter setter(*hud.manager, hud.manager);
    const RoundList list = RangeHud::Rounds(100);
    ShootingRangeChallenge challenge;
    setter.Initialize(challenge, list);
    for (int frame = 0; frame < 3; ++frame) hud.Frame();
    int round = 0;
    for (auto _ : state) {
        challenge.CurrentRoundNumber = round++ % 100 + 1;
        setter.SetupRoundsToNextRound(challenge, list);
        hud.Frame();
    }
}
BENCHMARK(StartARound)->Unit(benchmark::kMillisecond)->Iterations(bench::Times(200));

}  // namespace
}  // namespace karvex::shootingrange
