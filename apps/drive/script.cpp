#include "drive/script.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <iomanip>
#include <istream>
#include <map>
#include <ostream>
#include <sstream>
#include <vector>

#include <fmt/core.h>

#include "backend/backend.h"
#include "backend/world.h"
#include "base/json.h"
#include "base/strings.h"
#include "drive/driver.h"
#include "engine/device/preferences.h"
#include "engine/http/network_io.h"
#include "engine/scene/time.h"
#include "game/clans/service/clans_client.h"

namespace karvex::drive {
namespace {

/// The texts that `remember` has kept, by their keys: "{KEY}" in a later line stands for the text.
using KeptTexts = std::map<std::string, std::string, std::less<>>;

/// One command being run, with the words that follow it.
struct Call {
    Driver& driver;
    std::ostream& output;
    std::vector<std::string> words;
    KeptTexts& kept;

    std::string Text() const { return Join(words, " "); }

    double Number(std::size_t index, double fallback = 0) const {
        if (index >= words.size()) return fallback;
        const std::string& word = words[index];
        double value = 0;
        const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
        if (error != std::errc() || end != word.data() + word.size() || !(std::abs(value) <= 1e7)) {
            throw DriveError(fmt::format("\"{}\" is not a usable number", word));
        }
        return value;
    }

    int Count(std::size_t index, int fallback = 0) const { return static_cast<int>(Number(index, fallback)); }
};

struct Command {
    std::string_view name;
    /// Also says how many words it takes: "[X]" may be left out, and "X..." takes the rest of the line.
    std::string_view arguments;
    void (*run)(const Call&);

    bool Accepts(std::size_t count) const {
        const std::size_t most = Split(arguments, ' ', SplitOptions::RemoveEmpty).size();
        const std::size_t least = most - std::ranges::count(arguments, '[');
        return count >= least && (count <= most || arguments.ends_with("..."));
    }
};

void Drag(const Call& call) {
    call.driver.Drag(call.words[0], {static_cast<float>(call.Number(1)), static_cast<float>(call.Number(2))});
}

void Aim(const Call& call) {
    call.driver.Aim(call.words[0], {static_cast<float>(call.Number(1)), static_cast<float>(call.Number(2))});
}

void PressKey(const Call& call) {
    const std::optional<Key> key = KeyNamed(call.words[0]);
    if (!key) throw DriveError("there is no such key");
    call.driver.PressKey(*key);
}

void PrintStats(const Call& call) {
    const FrameStats stats = call.driver.Stats(call.Count(0, Driver::FramesPerSecond));
    const auto rounded = [](double value) { return std::round(value * 100) / 100; };
    JsonValue line = JsonValue::Object({{"logic_ms", rounded(stats.logicMilliseconds)},
                                        {"draw_ms", rounded(stats.drawMilliseconds)},
                                        {"draw_cpu_ms", rounded(stats.drawProcessorMilliseconds)},
                                        {"draw_calls", stats.drawCalls},
                                        {"objects", stats.objects},
                                        {"rss_mb", rounded(stats.residentMegabytes)}});
    if (stats.standingTargets) line.Set("targets", *stats.standingTargets);
    call.output << line.Dump() << std::endl;
}

/// One world command, or a list of them, run by the stand-in as a world script is; each one's result is printed.
void World(const Call& call) {
    const JsonValue parsed = JsonValue::Parse(call.Text());
    const JsonValue commands = parsed.IsArray() ? parsed : JsonValue::Array({parsed});
    // What the game sent in its last frame is handled first, as a frame would: the commands meet the world that frame
    // left, not one that a loaded machine has not caught up with yet.
    network_io::Settle();
    for (const JsonValue& result : call.driver.Server().RunScript(commands).Items()) {
        if (!result.IsNull()) call.output << result.Dump() << std::endl;
    }
}

/// The developer's week-day switch of the squads: the search for a PvP match names that ISO week day (1 to 7) as
/// today, until "iso-day off". The game reads the two settings at each search.
/// Keeps the text that a label shows now, such as a score that play decides, for later lines to check against.
void Remember(const Call& call) {
    const std::string& key = call.words[1];
    if (key.empty() || key.find_first_of("{} ") != std::string::npos) throw DriveError("a key is one word");
    call.kept[key] = call.driver.TextOf(call.words[0]);
}

/// Runs until the visible label NAME shows exactly the text: a figure in its place, where a text met anywhere on the
/// screen could be another's.
void WaitLabel(const Call& call) {
    const std::string& name = call.words[0];
    const std::string& text = call.words[1];
    const auto shows = [&] {
        try {
            return call.driver.TextOf(name) == text;
        } catch (const DriveError&) {
            return false;
        }
    };
    if (call.driver.RunUntil(shows, call.Number(2, Driver::DefaultWaitSeconds))) return;
    // Built in place rather than assigned: an out-of-line string assignment here would be the one that the benchmarks,
    // which link this library without the game, pull this file in for.
    const auto shown = [&]() -> std::string {
        try {
            return "\"" + call.driver.TextOf(name) + "\"";
        } catch (const DriveError&) {
            return "nothing";
        }
    };
    throw DriveError(fmt::format("the label \"{}\" shows {}, not \"{}\"", name, shown(), text));
}

void IsoDay(const Call& call) {
    const bool off = call.words[0] == "off";
    if (!off) {
        const int day = call.Count(0);
        if (day < 1 || day > 7 || day != call.Number(0)) throw DriveError("a week day is 1 (Monday) to 7 (Sunday)");
        clans::ClansClient::SetDebugIsoWeekDay(day);
    }
    clans::ClansClient::SetUseDebugIsoDay(!off);
    Preferences::Save();
}

constexpr Command Commands[] = {
    {"wait", "NAME [SECONDS]",
     [](const Call& call) { call.driver.Wait(call.words[0], call.Number(1, Driver::DefaultWaitSeconds)); }},
    {"expect-gone", "NAME [SECONDS]",
     [](const Call& call) { call.driver.ExpectGone(call.words[0], call.Number(1, Driver::DefaultWaitSeconds)); }},
    {"expect-shown", "NAME [SECONDS]",
     [](const Call& call) { call.driver.ExpectShown(call.words[0], call.Number(1, Driver::DefaultWaitSeconds)); }},
    {"tap", "NAME...", [](const Call& call) { call.driver.Tap(call.Text()); }},
    {"hold", "NAME...", [](const Call& call) { call.driver.Hold(call.Text()); }},
    {"release", "", [](const Call& call) { call.driver.Release(); }},
    {"drag", "NAME DX DY", Drag},
    {"key", "KEY", PressKey},
    {"type", "TEXT...", [](const Call& call) { call.driver.Type(call.Text()); }},
    {"open-link", "URI", [](const Call& call) { call.driver.OpenLink(call.words[0]); }},
    {"aim", "NAME [DX] [DY]", Aim},
    {"seconds", "S", [](const Call& call) { call.driver.Seconds(call.Number(0)); }},
    {"frames", "N", [](const Call& call) { call.driver.Frames(call.Count(0)); }},
    {"expect-text", "TEXT...", [](const Call& call) { call.driver.ExpectText(call.Text()); }},
    {"wait-text", "TEXT [SECONDS]",
     [](const Call& call) { call.driver.WaitForText(call.words[0], call.Number(1, Driver::DefaultWaitSeconds)); }},
    {"remember", "NAME KEY", Remember},
    {"wait-label", "NAME TEXT [SECONDS]", WaitLabel},
    {"wait-targets", "N [SECONDS]",
     [](const Call& call) { call.driver.WaitForTargets(call.Count(0), call.Number(1, Driver::DefaultWaitSeconds)); }},
    {"tree", "", [](const Call& call) { call.output << call.driver.Tree() << std::flush; }},
    {"show", "TEMPLATE...", [](const Call& call) { call.driver.Show(call.Text()); }},
    {"screenshot", "FILE...", [](const Call& call) { call.driver.Screenshot(call.Text()); }},
    {"pause", "", [](const Call& call) { call.driver.Pause(); }},
    {"resume", "", [](const Call& call) { call.driver.Resume(); }},
    {"relaunch", "", [](const Call& call) { call.driver.Relaunch(); }},
    {"world", "JSON...", World},
    {"iso-day", "DAY", IsoDay},
    {"monkey", "N", [](const Call& call) { call.driver.Monkey(call.Count(0)); }},
    {"stats", "[FRAMES]", PrintStats},
    {"saved-state", "[FILE...]",
     [](const Call& call) { call.output << call.driver.SavedState(call.Text()).Dump() << std::endl; }},
};

/// Double quotes keep spaces and "#" inside a word.
std::vector<std::string> WordsOf(const std::string& line) {
    std::istringstream stream(line);
    std::vector<std::string> words;
    for (std::string word; (stream >> std::ws).peek() != '#' && stream >> std::quoted(word);) words.push_back(word);
    return words;
}

/// The line with each "{KEY}" of a kept text replaced by that text.
std::string WithKeptTexts(const std::string& line, const KeptTexts& kept) {
    std::string result = line;
    for (const auto& [key, text] : kept) result = ReplaceAll(result, "{" + key + "}", text);
    return result;
}

void RunLine(Driver& driver, const std::string& line, std::ostream& output, KeptTexts& kept) {
    const std::vector<std::string> words = WordsOf(line);
    if (words.empty()) return;
    const Command* command = std::ranges::find(Commands, words.front(), &Command::name);
    if (command == std::end(Commands)) throw DriveError("there is no such command");
    if (!command->Accepts(words.size() - 1)) {
        throw DriveError(fmt::format("expected: {} {}", command->name, command->arguments));
    }
    // A command that takes JSON is given the rest of its line as it stands, quotes and all.
    if (command->arguments == "JSON...") {
        const std::string rest = Trim(std::string_view(line).substr(line.find(words.front()) + words.front().size()));
        command->run({driver, output, {rest}, kept});
        return;
    }
    command->run({driver, output, {words.begin() + 1, words.end()}, kept});
}

}  // namespace

void RunScript(Driver& driver, std::istream& script, std::string_view scriptName, std::ostream& output) {
    const auto fail = [&](int number, const std::string& line, std::string_view what) {
        return DriveError(fmt::format("{}:{}: {}: {}", scriptName, number, Trim(line), what));
    };
    const auto isBlockHead = [](const std::vector<std::string>& words) {
        return !words.empty() && (words.front() == "until" || words.front() == "repeat");
    };
    KeptTexts kept;
    std::string line;
    for (int number = 1; std::getline(script, line); ++number) {
        line = WithKeptTexts(line, kept);
        const std::vector<std::string> words = WordsOf(line);
        if (!isBlockHead(words)) {
            try {
                RunLine(driver, line, output, kept);
            } catch (const std::exception& error) {
                throw fail(number, line, error.what());
            }
            continue;
        }
        // "until TEXT [SECONDS]" and "repeat N": the lines up to "end" run again and again, until a label shows the
        // text or N times.
        const int head = number;
        const std::string headLine = line;
        std::vector<std::pair<int, std::string>> block;
        bool ended = false;
        while (!ended && std::getline(script, line)) {
            ++number;
            const std::vector<std::string> inner = WordsOf(line);
            ended = !inner.empty() && inner.front() == "end";
            if (isBlockHead(inner)) throw fail(number, line, "a block cannot hold another");
            if (!ended) block.emplace_back(number, line);
        }
        if (!ended) throw fail(head, headLine, "there is no end to the block");
        const auto runBlock = [&] {
            for (const auto& [at, raw] : block) {
                const std::string text = WithKeptTexts(raw, kept);
                try {
                    RunLine(driver, text, output, kept);
                } catch (const std::exception& error) {
                    throw fail(at, text, error.what());
                }
            }
        };
        if (words.front() == "repeat") {
            int times = 0;
            try {
                if (words.size() != 2) throw DriveError("expected: repeat N");
                times = Call{driver, output, words, kept}.Count(1);
                if (times < 1) throw DriveError("a block runs at least once");
            } catch (const std::exception& error) {
                throw fail(head, headLine, error.what());
            }
            for (int round = 0; round < times; ++round) runBlock();
            continue;
        }
        double seconds = Driver::DefaultWaitSeconds;
        try {
            if (words.size() < 2 || words.size() > 3) throw DriveError("expected: until TEXT [SECONDS]");
            seconds = Call{driver, output, words, kept}.Number(2, seconds);
        } catch (const std::exception& error) {
            throw fail(head, headLine, error.what());
        }
        const double start = driver.Clock().SecondsSinceBoot();
        while (!driver.ShowsText(words[1])) {
            const double before = driver.Clock().SecondsSinceBoot();
            if (before - start > seconds)
                throw fail(head, headLine, fmt::format("still not shown after {} s", seconds));
            runBlock();
            if (driver.Clock().SecondsSinceBoot() == before) throw fail(head, headLine, "the block lets no time pass");
        }
    }
}

std::set<std::string> SectionsLeftOff(std::istream& script, std::string_view scriptName) {
    constexpr std::string_view Head = "# Sections left off: ";
    std::set<std::string> leftOff;
    std::string line;
    for (int number = 1; std::getline(script, line); ++number) {
        const std::string trimmed = Trim(line);
        if (trimmed.empty()) continue;
        if (!trimmed.starts_with('#')) break;
        if (!trimmed.starts_with(Head)) continue;
        for (const std::string& name : Split(trimmed.substr(Head.size()), ',')) {
            const std::string section = Trim(name);
            if (std::ranges::find(backend::DailyRewardSections, section) == std::end(backend::DailyRewardSections)) {
                const std::vector<std::string> names(std::begin(backend::DailyRewardSections),
                                                     std::end(backend::DailyRewardSections));
                throw DriveError(fmt::format("{}:{}: there is no section \"{}\" to leave off; there are {}", scriptName,
                                             number, section, Join(names, ", ")));
            }
            leftOff.insert(section);
        }
    }
    return leftOff;
}

std::string ScriptUsage() {
    std::string usage;
    for (const Command& command : Commands) usage += fmt::format("  {} {}\n", command.name, command.arguments);
    usage += "  until TEXT [SECONDS] ... end\n";
    usage += "  repeat N ... end\n";
    return usage;
}

}  // namespace karvex::drive
