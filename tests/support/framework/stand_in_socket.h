#pragma once

#include <optional>
#include <string>

#include "backend/backend.h"
#include "base/json.h"
#include "framework/net/socket/pelorn_client_wrapper.h"
#include "support/engine/engine_test.h"

namespace karvex {

/// A stand-in of the test's own and one socket connected to it, as a game would talk to the stand-in's routes; each
/// request steps the engine until its answer has come.
class StandInSocketTest : public EngineTest {
protected:
    /// The shipped content of the stand-in, on the test's clock.
    backend::Options ShippedOptions();
    /// Starts the stand-in, or starts it again in place of the last, and connects a new socket to it.
    void StartStandIn(backend::Options options);
    /// Sends "metagame." + action and answers what came back.
    JsonValue Ask(const std::string& action, const JsonValue& body = JsonValue::Object());

    std::optional<backend::Backend> server;
    std::optional<net::PelornClientWrapper> socket;
};

}  // namespace karvex
