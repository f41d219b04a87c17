/*
 * Runs the real application against a content host that the test owns, and turns telemetry into
 * plain text lines that a test can compare. A test fills `host`, calls Start, which points the
 * game at the host while the application is created, then requests content and steps frames until
 * the manager settles. The helpers that wait use ASSERT in void functions, so a failed wait leaves
 * the helper while the calling test goes on.
 */
#pragma once

#include <fmt/format.h>
#include <gmock/gmock.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/device/device.h"
#include "engine/device/settings.h"
#include "engine/scene/time.h"
#include "framework/platform/telemetry/metrics.h"
#include "game/bundles/bundles.h"
#include "support/game/bundle_host.h"
#include "support/game/game_test.h"

namespace karvex::bundles {

/// Writes down every measurement.
struct RecordedMetrics : platform::IPlatformMetrics,
                         platform::IGauge,
                         platform::IHistogram,
                         std::enable_shared_from_this<RecordedMetrics> {
    std::shared_ptr<platform::ICounter> CreateCounter(const std::string&, const std::optional<std::string>&,
                                                      const std::optional<std::string>&,
                                                      const platform::Tags&) override {
        return nullptr;
    }
    std::shared_ptr<IGauge> CreateGauge(const std::string&, const std::optional<std::string>&,
                                        const std::optional<std::string>&, const platform::Tags&) override {
        // The recorder serves as its own gauge and histogram. This needs it to be owned by a
        // shared_ptr, as shared_from_this otherwise throws std::bad_weak_ptr.
        return shared_from_this();
    }
    std::shared_ptr<IHistogram> CreateHistogram(const std::string& name, const std::optional<std::string>&,
                                                const std::optional<std::string>&, const platform::Tags& tags,
                                                const std::optional<std::vector<double>>&) override {
        // Creating a histogram leaves a line too, while creating a gauge leaves none, so expected
        // lists have to count it.
        lines.push_back(name + " " + tags.ValueOr("feature"));
        return shared_from_this();
    }
    std::vector<std::shared_ptr<platform::ICounter>> GetCounterList() const override { return {}; }

    void Set(std::int32_t value) override { lines.push_back(fmt::format("{} kb", value)); }
    void Observe(double value, const platform::Tags& tags) override {
        lines.push_back(fmt::format("{} ms {} {}", value, tags.at("success"), tags.ValueOr("reason")));
    }

    std::vector<std::string> lines;
};

/// The real application over a manifest and a content host of the test's own.
class BundlesTest : public GameTest {
protected:
    /// Unless told, lets the first interval of real time pass, in which no download starts.
    void Start(bool pastFirstInterval = true) {
        CreateApp({.offline = true, .prepare = [this] { host.PointGameAtIt(); }});
        SetReachability(Reachability::ReachableViaLocalAreaNetwork);
        ASSERT_TRUE(Manager().ManifestReady());
        if (!pastFirstInterval) return;
        ASSERT_TRUE(Game().RunUntil([] { return Time::RealtimeSinceStartup() >= Bundles::RetryInterval; }));
    }

    static Bundles& Manager() { return App::Bundles(); }
    static BundleSet Set(const std::vector<std::string>& names) { return Manager().GetBundlesByName(names); }
    // Takes the first member of the composite, so the name must be known and the composite must
    // not be empty.
    static BundleState& State(const std::string& name) { return *Manager().FindState(name)->BundleStates().front(); }
    static void SetReachability(Reachability reachability) {
        Settings::OverrideWith("device", JsonValue::Object({{"reachability", std::string(EnumName(reachability))}}));
    }

    void Drain() {
        // An empty queue means that nothing is left to try, not that it succeeded: failed
        // downloads leave the queue as well.
        ASSERT_TRUE(Game().RunUntil([] { return Manager().DownloadQueue().empty(); }));
    }

    void Load(const std::vector<std::string>& names) {
        Manager().Request(Set(names));
        ASSERT_TRUE(Game().RunUntil([&] { return Manager().IsReady(Set(names)); }));
    }

    /// Lets that much real time pass in one frame.
    void Skip(double seconds) {
        // The whole time falls on one frame, so timers see a single jump.
        Game().Clock().Advance(seconds);
        Game().Frames(1);
    }

    std::vector<std::filesystem::path> CachedFiles() {
        std::vector<std::filesystem::path> files;
        // With an error code, a folder that does not exist yet gives an empty list instead of an
        // exception.
        std::error_code missing;
        for (const auto& entry :
             std::filesystem::recursive_directory_iterator(Game().DataPath() / "bundles", missing)) {
            if (entry.is_regular_file()) files.push_back(entry.path());
        }
        return files;
    }

    BundleHost host;
};

}  // namespace karvex::bundles
