// Mounting bundles that are on the device, and reading their assets.

#include <algorithm>
#include <set>

#include "base/log.h"
#include "engine/content/bundle_download.h"
#include "game/bundles/bundles.h"
#include "game/bundles/manager/addresses.h"

namespace karvex::bundles {

namespace {

Ref<Object> ReadAsset(const CompositeBundleState& composite, std::string_view name, ObjectType type) {
    const std::string assetName = std::string(Bundles::AssetNamePrefix) + std::string(name);
    const BundleState* holder = composite.FindBundleStateByAsset(assetName);
    return holder && holder->IsReady() ? holder->LoadedBundle()->Load(assetName, type) : nullptr;
}

}  // namespace

Ref<Object> Bundles::LoadAsset(std::string_view assetName, const IBundle* bundle, ObjectType type) {
    const CompositeBundleState* composite = StateOf(bundle);
    return composite && Request(*composite) ? ReadAsset(*composite, assetName, type) : nullptr;
}

Ref<Object> Bundles::LoadAssetSync(std::string_view assetName, const IBundle* bundle, ObjectType type) {
    const CompositeBundleState* composite = StateOf(bundle);
    if (!composite) return nullptr;
    if (!composite->IsReady() && composite->IsCached()) DoLoadSync(*composite);
    return ReadAsset(*composite, assetName, type);
}

void Bundles::DoLoadSync(const CompositeBundleState& composite) {
    // Only a shipped bundle can be loaded on the spot. A downloaded one that is not loaded yet is not announced as
    // ready: a listener would read assets that are not there.
    if (!composite.Included()) return;
    std::set<std::string> bundleReadyNames;
    for (BundleState* state : composite.BundleStates()) {
        const bool wasReady = state->IsReady();
        if (LoadIncluded(*state) && !wasReady) bundleReadyNames.insert(state->Name());
    }
    // Announced once, and only when every shipped file gave its bundle, for the same reason.
    if (composite.IsReady() && !bundleReadyNames.contains(composite.GetName())) AnnounceReady(composite.GetName());
}

Routine Bundles::DoLoadAsync(CompositeBundleState* composite) {
    _loadingList.push_back(composite);
    // Whoever asked has the rest of this frame to start listening.
    co_await NextFrame();
    std::set<std::string> bundleReadyNames;
    for (BundleState* state : composite->BundleStates()) {
        // Another composite that holds it may be loading it.
        co_await While([state] { return state->HasRequest(); });
        if (state->IsReady()) continue;
        ResetIdleTime();
        const bool isLoaded = state->Bundle.Included ? LoadIncluded(*state) : co_await LoadFromCache(state);
        if (isLoaded) {
            ResetIdleTime();
            bundleReadyNames.insert(state->Name());
        } else {
            QueueDownload(*composite);
        }
    }
    std::erase(_loadingList, composite);

    if (!composite->IsReady()) co_return;
    if (!bundleReadyNames.contains(composite->GetName())) AnnounceReady(composite->GetName());
    BundleLoaded(*composite);
}

ValueRoutine<bool> Bundles::LoadFromCache(BundleState* state) {
    LogDownload("Load from cache", state->Name(), nullptr);
    BundleDownload::Source source = SourceOf(state->Bundle, _httpQueryParams);
    // Should the file have vanished, fetching it again must not hold up the queue for ever.
    source.timeoutSeconds = StallSeconds;
    const auto request = BundleDownload::Start(std::move(source));
    state->WebRequest = request;
    co_await request;
    state->WebRequest.reset();

    if (const Ref<ContentLibrary> loaded = request->TakeBundle()) {
        LogDownload("Bundle loaded", state->Name(), nullptr);
        state->SetReady(loaded);
        AnnounceReady(state->Name());
        co_return true;
    }
    if (request->Error().empty()) {
        state->SetLastError(BundleState::Error::InvalidBundle);
        LogDownload("Load bundle invalid", state->Name(), nullptr);
    } else {
        LogDownload("Load error", state->Name(), request.get());
    }
    // Read as cached, the member would be passed over by the download that this failure queues.
    state->ForgetCacheStatus();
    co_return false;
}

// A shipped file loads at once, so its load is a plain call rather than a routine of one step.
bool Bundles::LoadIncluded(BundleState& state) {
    // A member already loaded keeps its bundle: loading its file a second time would mount the same bundle twice.
    if (state.IsReady()) return true;
    const Ref<ContentLibrary> loaded = AssetBundle::LoadFromFile(IncludedBundlesPath() / state.Name());
    if (!loaded) return false;
    state.SetReady(loaded);
    AnnounceReady(state.Name());
    return true;
}

void Bundles::BundleLoaded(CompositeBundleState& composite) {
    if (composite.Included()) return;
    const bool isGear = _gearsCompositeBundleState->IsGearBundle(composite.GetName());
    CompositeBundleState* target = isGear ? _gearsCompositeBundleState : &composite;
    std::erase(_loadedList, target);
    _loadedList.push_back(target);
    // Also a composite that is still queued counts against the cap, so that the list never holds more than it.
    if (std::ssize(_loadedList) <= MaxLoadedBundles) return;

    CompositeBundleState* oldest = _loadedList.front();
    _loadedList.erase(_loadedList.begin());
    oldest->Unload(_loadedList);
}

void Bundles::AnnounceReady(const std::string& name) {
    Log::Catching([&] { BundleReady(name); });
}

}  // namespace karvex::bundles
