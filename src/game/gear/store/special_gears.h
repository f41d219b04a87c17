#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/signal.h"
#include "base/tracked.h"
#include "game/metagame/core/handler.h"

namespace karvex::gear {

class GearData;

/// Which gear the game server hides from the store.
struct SpecialGearsConfig {
    std::vector<std::string> hiddenGears;

    void Describe(Fields& fields);
};

class ISpecialGearsConfigHandler {
public:
    virtual ~ISpecialGearsConfigHandler() = default;

    virtual void GetConfig() = 0;

    Signal<const SpecialGearsConfig&> GetConfigSucceeded;
    Signal<> GetConfigFailed;
};

/// The server's handler of hidden gear. An answer without its list counts as an empty list.
class SpecialGearsConfigHandler final : public ISpecialGearsConfigHandler, public Tracked {
public:
    static constexpr std::string_view handlerName = "specialGearsConfigHandler";
    static constexpr std::string_view getConfigAction = "getConfig";

    /// Sent as an empty object.
    struct EmptyRequest : metagame::EmptyRequest {};

    struct GetConfigResponse : metagame::BasePayloadResponse {
        SpecialGearsConfig specialGearsConfig;
        void Describe(Fields& fields);
    };

    explicit SpecialGearsConfigHandler(metagame::IMetagameCommunication& communication);

    void GetConfig() override;
    void GetConfig(std::function<void(const SpecialGearsConfig&)> onSuccess, std::function<void()> onFailed);

private:
    const metagame::HandlerSender _sender;
};

class ISpecialGearsConfigFetcher {
public:
    virtual ~ISpecialGearsConfigFetcher() = default;

    Signal<> FetchSucceeded;

    virtual bool IsDataFetched() const = 0;
    virtual void Fetch() = 0;
};

/// Fetches the hidden gear into the cache; a failure is not retried, the screens ask again when they open.
class SpecialGearsConfigFetcher final : public ISpecialGearsConfigFetcher, public Tracked {
public:
    explicit SpecialGearsConfigFetcher(std::unique_ptr<ISpecialGearsConfigHandler> handler);
    ~SpecialGearsConfigFetcher() override;

    Signal<> FetchFailed;

    bool IsDataFetched() const override { return _isDataFetched; }
    void Fetch() override { _handler->GetConfig(); }
    void Dispose();

private:
    void OnGetConfigSucceeded(const SpecialGearsConfig& config);
    void OnGetConfigFailed() { FetchFailed(); }

    std::unique_ptr<ISpecialGearsConfigHandler> _handler;
    bool _isDataFetched = false;
};

class ISpecialGearsCache {
public:
    virtual ~ISpecialGearsCache() = default;

    virtual std::vector<Ref<GearData>> GetHiddenSpecialGears() const = 0;
    virtual void SetHiddenSpecialGears(const std::vector<std::string>& hiddenSpecialGearsIds) = 0;
};

/// The server's list once it has answered; until then the special and hidden gear that the player does not own.
class SpecialGearsCache final : public ISpecialGearsCache {
public:
    std::vector<Ref<GearData>> GetHiddenSpecialGears() const override;
    /// Ids of no gear add nothing.
    void SetHiddenSpecialGears(const std::vector<std::string>& hiddenSpecialGearsIds) override;

private:
    std::optional<std::vector<Ref<GearData>>> _hiddenSpecialGears;
};

/// Where the gear screens reach the fetcher and the cache.
struct SpecialGearsManager {
    /// The fetcher itself rather than its interface: the screens also stop waiting on its `FetchFailed`, which the
    /// interface does not carry.
    static gear::SpecialGearsConfigFetcher& SpecialGearsConfigFetcher();
    static ISpecialGearsCache& SpecialGearsCache();
    static std::vector<Ref<GearData>> GetDefaultHiddenSpecialGears();
    /// Forgets the fetcher; the cache keeps its list.
    static void Dispose();
};

}  // namespace karvex::gear
