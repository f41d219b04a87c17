/*
 * Keeps one process-wide record map, replaced whole and only then signalled, so listeners already
 * find the new records.
 */
#include "framework/remoteconfig/backend_sections.h"

#include "engine/scene/global.h"

namespace karvex::remoteconfig {
namespace {

Global<RemoteConfigRecords> published;
Global<Signal<>> refreshing;

}  // namespace

const BaseRemoteConfig* BackendSections::Find(std::string_view key) {
    const auto found = published->find(key);
    // Also null when the key is present but its record is absent.
    return found == published->end() ? nullptr : found->second.get();
}

const RemoteConfigRecords& BackendSections::All() {
    return *published;
}

// Pointers from an earlier `Find` may dangle afterwards, as the old map's shares are released.
void BackendSections::Publish(RemoteConfigRecords records) {
    *published = std::move(records);
    Refreshing()();
}

Signal<>& BackendSections::Refreshing() {
    return *refreshing;
}

}  // namespace karvex::remoteconfig
