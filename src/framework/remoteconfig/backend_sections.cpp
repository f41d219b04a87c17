#include "framework/remoteconfig/backend_sections.h"

#include "engine/scene/global.h"

namespace karvex::remoteconfig {
namespace {

Global<JsonValue> published;
Global<Signal<>> refreshing;

}  // namespace

JsonValue BackendSections::Section(std::string_view member) {
    return (*published)[member];
}

void BackendSections::Publish(JsonValue sections) {
    *published = std::move(sections);
    Refreshing()();
}

Signal<>& BackendSections::Refreshing() {
    return *refreshing;
}

}  // namespace karvex::remoteconfig
