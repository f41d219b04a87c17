// Mounting bundles that are on the device, and reading their assets.

#include <algorithm>
#include <set>

#include "base/log.h"
#include "engine/content/bundle_download.h"
#include "framework/core/tasks/routine_task.h"
#include "game/bundles/bundles.h"
#include "game/bundles/manager/addresses.h"

namespace karvex::bundles {

namespace {

bool Holds(const Bundles::Composites& list, const CompositeBundleState* entry) {
    return std::ranges::find(list, entry) != list.end();
}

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
        // A member already loaded keeps its bundle: loading its file a second time would mount the same bundle twice.
        if (state->IsReady()) continue;
        // A shipped bundle whose file is missing or does not read stays unloaded, and its content is asked for again.
        const Ref<ContentLibrary> loaded = AssetBundle::LoadFromFile(IncludedBundlesPath() / state->Name());
        if (!loaded) continue;
        state->SetReady(loaded);
        bundleReadyNames.insert(state->Name());
        AnnounceReady(state->Name());
    }
    // Announced once, and only when every shipped file gave its bundle, for the same reason.
    if (composite.IsReady() && !bundleReadyNames.contains(composite.GetName())) AnnounceReady(composite.GetName());
}

Routine Bundles::DoLoadAsync(CompositeBundleState* composite) {
    std::set<std::string> bundleReadyNames;
    _loadingList.push_back(composite);
    for (BundleState* state : composite->BundleStates()) {
        // Another composite that holds it may be downloading or loading it: one bundle never has two requests open.
        co_await While([state] { return state->HasRequest(); });
        if (state->IsReady()) continue;
        if (state->Bundle.Included) {
            const auto included = StartIncludedLoad(&state->Bundle);
            co_await included->InternalRoutine();
            if (included->HasValue()) {
                ResetIdleTime();
                state->SetReady(included->Value());
                bundleReadyNames.insert(state->Name());
                AnnounceReady(state->Name());
            } else {
                QueueDownload(*composite);
            }
            continue;
        }

        LogDownload("Load from cache", state->Name(), nullptr);
        BundleDownload::Source source = SourceOf(state->Bundle, _httpQueryParams);
        // Should the file have vanished, fetching it again must not hold up the queue for ever.
        source.timeoutSeconds = StallSeconds;
        const auto request = BundleDownload::Start(std::move(source));
        ResetIdleTime();
        state->WebRequest = request;
        co_await request;
        if (!request->Error().empty()) {
            LogDownload("Load error", state->Name(), request.get());
            // Read as cached, the member would be passed over by the download that this failure queues.
            state->ForgetCacheStatus();
            QueueDownload(*composite);
        } else if (const Ref<ContentLibrary> loaded = request->TakeBundle()) {
            ResetIdleTime();
            LogDownload("Bundle loaded", state->Name(), nullptr);
            state->SetReady(loaded);
            bundleReadyNames.insert(state->Name());
            AnnounceReady(state->Name());
        } else {
            state->WebRequest.reset();
            state->SetLastError(BundleState::Error::InvalidBundle);
            LogDownload("Load bundle invalid", state->Name(), nullptr);
            state->ForgetCacheStatus();
            QueueDownload(*composite);
        }
        state->WebRequest.reset();
    }
    std::erase(_loadingList, composite);

    if (!composite->IsReady()) co_return;
    if (!bundleReadyNames.contains(composite->GetName())) AnnounceReady(composite->GetName());
    BundleLoaded(*composite);
}

// The file is read in the first step, and the bundle handed over as the routine ends, a frame later.
ValueRoutine<std::optional<Ref<ContentLibrary>>> Bundles::LoadIncludedAssetBundle(const ManifestBundle* bundle) {
    Ref<ContentLibrary> loaded = AssetBundle::LoadFromFile(IncludedBundlesPath() / bundle->Name);
    co_await NextFrame();
    if (!loaded) co_return std::nullopt;
    co_return loaded;
}

std::shared_ptr<core::RoutineResult<Ref<ContentLibrary>>> Bundles::StartIncludedLoad(const ManifestBundle* bundle) {
    return core::StartRoutine<Ref<ContentLibrary>>(*this, LoadIncludedAssetBundle(bundle));
}

void Bundles::BundleLoaded(CompositeBundleState& composite) {
    if (composite.Included()) return;
    CompositeBundleState* target =
        _gearsCompositeBundleState->IsGearBundle(composite.GetName()) ? _gearsCompositeBundleState : &composite;
    const auto holdsTarget = [target](const CompositeBundleState* other) {
        return other->GetBundleState(target->GetName()) != nullptr;
    };
    const bool heldElsewhere = std::ranges::any_of(_loadedList, holdsTarget) ||
                               std::ranges::any_of(_downloadQueue, [&](const CompositeBundleState* queued) {
                                   return holdsTarget(queued) && queued->Requested();
                               });
    if (heldElsewhere || Holds(_loadedList, target)) {
        std::erase(_loadedList, target);
        _loadedList.push_back(target);
        return;
    }

    _loadedList.push_back(target);
    if (std::ssize(_loadedList) <= MaxLoadedBundles) return;
    CompositeBundleState* oldest = _loadedList.front();
    _loadedList.erase(_loadedList.begin());
    oldest->Unload(_loadedList);
}

void Bundles::AnnounceReady(const std::string& name) {
    Log::Catching([&] { BundleReady(name); });
}

}  // namespace karvex::bundles
