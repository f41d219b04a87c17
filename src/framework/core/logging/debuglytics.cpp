/*
 * Joins an event name and a message into one "name: message" line, which goes to the performance
 * monitor on every call.
 */
#include "framework/core/logging/debuglytics.h"

#include <fmt/core.h>

#include "engine/scene/global.h"
#include "engine/sdk/monitoring.h"
#include "engine/sdk/sdk.h"

namespace karvex::core {

namespace {

Global<Ref<IFirebaseWrapper>> firebaseWrapper;

}  // namespace

void Debuglytics::AddFirebaseWrapper(const Ref<IFirebaseWrapper>& wrapper) {
    *firebaseWrapper = wrapper;
}

void Debuglytics::LogMessage(std::string_view eventName, std::string_view message) {
    const std::string text = fmt::format("{}: {}", eventName, message);
    // The wrapper is null until one is added, and it gets no lines before it reports itself
    // initialized.
    if (IFirebaseWrapper* wrapper = *firebaseWrapper; wrapper && wrapper->Initialized()) wrapper->Log(text);
    sdk::Get<sdk::Monitoring>().LogBreadcrumb(text);
}

}  // namespace karvex::core
