/*
 * Measures how long the achievements synchronizer takes to merge a server answer into the caches
 * of a running offline game. A scripted handler supplies the answers, and each iteration gets a
 * newly built one. The caches belong to the game and live through the whole loop, so every merge
 * meets what the earlier ones left.
 */
#include <benchmark/benchmark.h>

#include <functional>

#include "drive/driver.h"
#include "framework/net/socket/json_adapter.h"
#include "game/achievements/achievements_app_delegate.h"
#include "game/achievements/core/achievements.h"
#include "game/achievements/core/update_policies.h"
#include "game/achievements/dataaccess/achievement_progress_cache.h"
#include "game/achievements/dataaccess/achievements_handler.h"
#include "game/achievements/dataaccess/achievements_synchronizer.h"
#include "game/achievements/dataaccess/badges_cache.h"
#include "game/app/app.h"
#include "support/game/silent_achievements_handler.h"

namespace karvex {
namespace {

using namespace achievements;

/// 19 achievements of five steps each, the steps moving on by one each time.
JsonValue Answer(int round) {
    JsonValue achievements = JsonValue::Object();
    for (const AchievementType type : AchievementGroups::AllAchievements()) {
        JsonValue steps = JsonValue::Array();
        for (int step = 0; step < 5; ++step) {
            // Steps before the current one get 3, the current one 2 and later ones 0. Round 7
            // gives 7 % 5 = 2, so the five steps read 3, 3, 2, 0, 0; round 10 is back to 2, 0, 0,
            // 0, 0.
            const int status = step < round % 5 ? 3 : step == round % 5 ? 2 : 0;
            steps.Append(
                JsonValue::Object({{"stepNumber", step}, {"progress", status ? 1.0 : 0.3}, {"stepStatus", status}}));
        }
        // JSON member names are strings, so the enum's number is written out as the key.
        achievements.Set(std::to_string(static_cast<int>(type)), JsonValue::Object({{"steps", steps}}));
    }
    return JsonValue::Object({{"code", "KVX-200"}, {"msg", ""}, {"achievements", achievements}});
}

/// Reading one answer and merging it into the caches that the model, the pending rewards and the announcements follow.
void MergeOneAchievementsAnswer(benchmark::State& state) {
    drive::Driver game({.offline = true, .scene = ""});
    // IsValid is asked first, so the achievements application is not touched before the app is
    // valid.
    game.RunUntil([] { return app::App::IsValid() && app::App::AchievementsApplication().IsInitialized(); });
    AchievementsAppDelegate& root = app::App::AchievementsApplication();
    root.RewardsPendingDisplay();
    ScriptedAchievementsHandler handler;
    AchievementsSynchronizer synchronizer(root.ProgressCache(), root.Badges(), handler);
    int round = 0;
    for (auto _ : state) {
        // Building the JSON is kept off the clock. The round moves on each time, so consecutive
        // answers differ and a merge always has changed steps to take in.
        state.PauseTiming();
        handler.answer = Answer(round++);
        state.ResumeTiming();
        synchronizer.Update(AchievementGroups::AllAchievements(), [&] {
            for (const auto& each : root.GetAchievements().All()) each->UpdateCurrentStep();
        });
    }
}

BENCHMARK(MergeOneAchievementsAnswer)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace karvex
