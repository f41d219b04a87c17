#include <benchmark/benchmark.h>

#include <time.h>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "backend/backend.h"
#include "backend/routes/chat.h"
#include "game/app/app.h"
#include "game/chat/chat.h"
#include "game/chat/chat_message.h"
#include "game/chat/chat_service.h"
#include "game/menus/menus_screen.h"
#include "once.h"
#include "support/engine/local_broker.h"
#include "support/game/game_test.h"

namespace karvex {
namespace {

/// The main thread's own processor time: what a frame worked, without the waits of a busy machine.
double ThreadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

using app::App;

/// A player in the hub with the chats window open on the global room, over a broker of its own.
class ChatWindowSession : public GameTest {
public:
    explicit ChatWindowSession(const std::filesystem::path& folder) : broker(folder) {}

    bool Open(const std::filesystem::path& folder) {
        if (!broker.Start()) return false;
        Boot({.primaryMissions = 5, .specOpsMissions = 3}, {.dataFolder = folder, .chatBroker = broker.Address()});
        GotoMenus(menus::MenusScreen::Hub);
        drive::Driver& game = Game();
        game.Wait("DialogPopup", 30);
        game.PressKey(Key::Escape);
        game.ExpectGone("DialogPopup", 10);
        game.Wait("Right/Chat", 30);
        game.Server().RunScript(
            JsonValue::Array({JsonValue::Object({{"addPlayer", JsonValue::Object({{"name", "Dockhand"}})}})}));
        game.Tap("Right/Chat");
        game.Wait("Tab Global", 10);
        game.Tap("Tab Global");
        return game.RunUntil([] {
            const chat::ChatService* service = App::GetOrCreateChatService();
            const chat::Chat* room = service ? service->GetChat(chat::ChatsData::ChatId::Global) : nullptr;
            return room && room->IsSubscribed();
        });
    }

    /// A player of the world says so many lines in the global room at once, on the stand-in's connection to the broker.
    void Burst(const std::string& prefix, int lines) {
        Game().Server().WithWorld([&](backend::World& world) {
            const std::vector<std::string> found = world.players.SearchByName("Dockhand", 0, 1);
            const backend::Player* author = found.empty() ? nullptr : world.FindPlayer(found.front());
            for (int line = 1; line <= lines; ++line) {
                world.chat.Post("global", backend::ChatMessageOf(world, author, prefix + std::to_string(line),
                                                                 backend::ChatMessageType::Normal));
            }
        });
    }

    void TestBody() override {}
    drive::Driver& Driver() { return Game(); }

    LocalBroker broker;
};

/// A burst of 50 lines from the moment the stand-in publishes them until the last shows in the open window, with
/// frames paced at 60 a second on the wall as on a device: the frames it takes (from the publishing, and from the first
/// line's arrival in the room), and the work of the longest frame.
void ABurstOfFiftyLinesReachesTheWindow(benchmark::State& state) {
    if (!LocalBroker::Available()) {
        state.SkipWithError("no MQTT broker on this machine");
        return;
    }
    std::string pattern = std::filesystem::temp_directory_path() / "karvex-bench-chat-XXXXXX";
    if (!mkdtemp(pattern.data())) {
        state.SkipWithError("no temporary folder");
        return;
    }
    const std::filesystem::path folder = pattern;
    {
        ChatWindowSession session(folder);
        if (!session.Open(folder)) {
            state.SkipWithError("the global room never subscribed");
            return;
        }
        drive::Driver& game = session.Driver();
        chat::Chat& room = *App::GetOrCreateChatService()->GetChat(chat::ChatsData::ChatId::Global);
        constexpr int lines = 50;
        constexpr std::chrono::microseconds pace(16'667);
        int burst = 0;
        int arrived = 0;
        room.MessageReceived.Subscribe([&](const chat::ChatMessage& message) {
            if (message.message.starts_with("burst " + std::to_string(burst) + " ")) ++arrived;
        });
        // A loaded room: its list full before the first measured burst, so that every line that comes in also
        // takes the oldest out.
        session.Burst("warm-up line ", lines);
        if (!game.RunUntil([&] { return game.ShowsText("warm-up line " + std::to_string(lines)); }, 30)) {
            state.SkipWithError("the warm-up lines never showed");
            return;
        }
        game.Seconds(1);
        constexpr double budget = 1.0 / 60;
        int overBudget = 0;
        int mostFrames = 0;
        int mostFramesFromArrival = 0;
        int mostFramesToTheRoom = 0;
        double longestFrame = 0;
        double longestWork = 0;
        int workOverBudget = 0;
        std::vector<double> frameTimes;
        std::vector<double> workTimes;
        for (auto _ : state) {
            const std::string prefix = "burst " + std::to_string(++burst) + " line ";
            const std::string last = prefix + std::to_string(lines);
            arrived = 0;
            session.Burst(prefix, lines);
            int frames = 0;
            int firstArrival = -1;
            int allArrived = -1;
            double elapsed = 0;
            while (!game.ShowsText(last) && frames < 1000) {
                const auto start = std::chrono::steady_clock::now();
                const double workStart = ThreadSeconds();
                game.Frames(1);
                const double work = ThreadSeconds() - workStart;
                const auto end = std::chrono::steady_clock::now();
                workTimes.push_back(work);
                longestWork = std::max(longestWork, work);
                if (work > budget) ++workOverBudget;
                const std::chrono::duration<double> frame = end - start;
                elapsed += frame.count();
                frameTimes.push_back(frame.count());
                longestFrame = std::max(longestFrame, frame.count());
                if (frame.count() > budget) ++overBudget;
                ++frames;
                if (firstArrival < 0 && arrived > 0) firstArrival = frames;
                if (allArrived < 0 && arrived == lines) allArrived = frames;
                std::this_thread::sleep_until(start + pace);
            }
            mostFrames = std::max(mostFrames, frames);
            mostFramesToTheRoom = std::max(mostFramesToTheRoom, allArrived < 0 ? frames : allArrived);
            mostFramesFromArrival =
                std::max(mostFramesFromArrival, firstArrival < 0 ? frames : frames - firstArrival + 1);
            state.SetIterationTime(elapsed / std::max(frames, 1));
            state.counters["arrived"] = arrived;
            // The window settles before the next burst.
            game.Seconds(1);
        }
        std::sort(frameTimes.begin(), frameTimes.end());
        std::sort(workTimes.begin(), workTimes.end());
        state.counters["longest_work_ms"] = longestWork * 1000;
        state.counters["median_work_ms"] = workTimes.empty() ? 0 : workTimes[workTimes.size() / 2] * 1000;
        state.counters["work_over_budget"] = workOverBudget;
        state.counters["lines"] = lines;
        state.counters["most_frames"] = mostFrames;
        state.counters["most_frames_from_arrival"] = mostFramesFromArrival;
        state.counters["most_frames_to_the_list"] = mostFramesToTheRoom;
        state.counters["longest_frame_ms"] = longestFrame * 1000;
        state.counters["frames_over_budget"] = overBudget;
        state.counters["frames"] = static_cast<double>(frameTimes.size());
        state.counters["median_frame_ms"] = frameTimes.empty() ? 0 : frameTimes[frameTimes.size() / 2] * 1000;
    }
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}
BENCHMARK(ABurstOfFiftyLinesReachesTheWindow)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(bench::Times(5));

}  // namespace
}  // namespace karvex
