/*
 * Asks the game server which gear to hide and keeps the answer for the gear screens. A fetch runs
 * from the fetcher to the handler, which sends the request and raises a signal; on success the
 * fetcher writes the ids to the cache and then tells its own listeners. Fetcher and cache are made
 * on first use and shared through one holder. Reading the cache needs no fetch, since it falls
 * back to a default list worked out from the catalogue.
 */
#include "game/gear/store/special_gears.h"

#include "base/guard.h"
#include "engine/scene/global.h"
#include "game/app/app.h"
#include "game/gear/gear_data.h"
#include "game/gear/gear_manager.h"

namespace karvex::gear {

namespace {

// The manager's two fields, kept as one of the engine's globals, which go with the engine that made them, rather than
// as static members that would outlive it.
struct Holder {
    std::unique_ptr<SpecialGearsConfigFetcher> specialGearsConfigFetcher;
    std::unique_ptr<SpecialGearsCache> specialGearsCache;
};

Holder& Held() {
    static Global<Holder> holder;
    return *holder;
}

}  // namespace

void SpecialGearsConfig::Describe(Fields& fields) {
    fields("hiddenGears", hiddenGears);
}

void SpecialGearsConfigHandler::GetConfigResponse::Describe(Fields& fields) {
    BasePayloadResponse::Describe(fields);
    fields("specialGearsConfig", specialGearsConfig);
}

SpecialGearsConfigHandler::SpecialGearsConfigHandler(metagame::IMetagameCommunication& communication)
    : _sender(communication, net::RouteBuilder(metagame::ServerNames::Metagame, handlerName)) {}

void SpecialGearsConfigHandler::GetConfig() {
    // Routes the answer into this handler's signals, which is how the fetcher hears of it; the
    // other overload reports to its callbacks alone.
    GetConfig(Guard(this, [this](const SpecialGearsConfig& config) { GetConfigSucceeded(config); }),
              Guard(this, [this] { GetConfigFailed(); }));
}

void SpecialGearsConfigHandler::GetConfig(std::function<void(const SpecialGearsConfig&)> onSuccess,
                                          std::function<void()> onFailed) {
    _sender.Send<GetConfigResponse>(
        EmptyRequest{}, getConfigAction,
        [onSuccess = std::move(onSuccess)](const GetConfigResponse& answer) {
            if (onSuccess) onSuccess(answer.specialGearsConfig);
        },
        std::move(onFailed));
}

SpecialGearsConfigFetcher::SpecialGearsConfigFetcher(std::unique_ptr<ISpecialGearsConfigHandler> handler)
    : _handler(std::move(handler)) {
    _handler->GetConfigSucceeded.Subscribe(this, &SpecialGearsConfigFetcher::OnGetConfigSucceeded);
    _handler->GetConfigFailed.Subscribe(this, &SpecialGearsConfigFetcher::OnGetConfigFailed);
}

SpecialGearsConfigFetcher::~SpecialGearsConfigFetcher() {
    // The holder forgets a fetcher by destroying it, so the destructor lets go of the handler's events as Dispose does.
    Dispose();
}

void SpecialGearsConfigFetcher::Dispose() {
    // The handler is still alive here, as members are destroyed after the destructor's body. This
    // can run twice, once by a direct call and again from the destructor.
    _handler->GetConfigSucceeded.UnsubscribeAll(this);
    _handler->GetConfigFailed.UnsubscribeAll(this);
}

void SpecialGearsConfigFetcher::OnGetConfigSucceeded(const SpecialGearsConfig& config) {
    _isDataFetched = true;
    // The cache is filled before FetchSucceeded is raised, so a listener that reads it at once
    // gets the new list.
    SpecialGearsManager::SpecialGearsCache().SetHiddenSpecialGears(config.hiddenGears);
    FetchSucceeded();
}

std::vector<Ref<GearData>> SpecialGearsCache::GetHiddenSpecialGears() const {
    // An empty answer from the server is still an answer: it hides nothing and does not bring back
    // the default.
    return _hiddenSpecialGears ? *_hiddenSpecialGears : SpecialGearsManager::GetDefaultHiddenSpecialGears();
}

void SpecialGearsCache::SetHiddenSpecialGears(const std::vector<std::string>& hiddenSpecialGearsIds) {
    // Ids are resolved to gear once, at this call, and the whole previous list is replaced.
    _hiddenSpecialGears = App::GearManager().GetGearDataByIdBulk(hiddenSpecialGearsIds);
}

SpecialGearsConfigFetcher& SpecialGearsManager::SpecialGearsConfigFetcher() {
    Holder& holder = Held();
    if (!holder.specialGearsConfigFetcher) {
        // Inside this struct the plain name means the accessor function, so the class has to be
        // written with its namespace.
        holder.specialGearsConfigFetcher = std::make_unique<gear::SpecialGearsConfigFetcher>(
            std::make_unique<SpecialGearsConfigHandler>(App::MetagameCommunication()));
    }
    return *holder.specialGearsConfigFetcher;
}

ISpecialGearsCache& SpecialGearsManager::SpecialGearsCache() {
    Holder& holder = Held();
    if (!holder.specialGearsCache) holder.specialGearsCache = std::make_unique<gear::SpecialGearsCache>();
    return *holder.specialGearsCache;
}

std::vector<Ref<GearData>> SpecialGearsManager::GetDefaultHiddenSpecialGears() {
    std::vector<Ref<GearData>> hidden;
    // The catalogue is the application's; while it is shutting down there is none left to hide.
    if (!App::IsValid()) return hidden;
    for (const Ref<GearData>& gear : App::GearManager().AllGearList()) {
        // Ownership is read at each call, so a special item leaves the default list as soon as the
        // player owns it.
        if ((gear->IsSpecial() || gear->HiddenByDefault()) && !gear->IsOwned()) hidden.push_back(gear);
    }
    return hidden;
}

void SpecialGearsManager::Dispose() {
    // References taken from the accessor earlier end here. The next access makes a new fetcher,
    // whose IsDataFetched starts as false even if the cache already holds the server's list.
    Held().specialGearsConfigFetcher.reset();
}

}  // namespace karvex::gear
