#pragma once

#include <string_view>

#include "engine/sdk/reporting.h"

namespace karvex::sdk {

/// Records the course of a run: who plays, which views they pass and what goes wrong. No call ever fails; those
/// before `Start` are lost. Locally the record goes to "reports/monitoring.jsonl" in the data folder.
class Monitoring {
public:
    virtual ~Monitoring() = default;

    /// An integration-testing run is marked as such in the record.
    virtual void Start(bool integrationTesting) = 0;
    virtual void EndAppStartup() = 0;
    virtual void SetUserIdentifier(std::string_view userId) = 0;
    /// Lasts for this session, or for every later one too when it is permanent.
    virtual void AddSessionProperty(std::string_view key, std::string_view value, bool permanent) = 0;
    virtual void StartView(std::string_view name) = 0;
    virtual void EndView(std::string_view name) = 0;
    virtual void LogBreadcrumb(std::string_view text) = 0;
    /// A message can be marked apart from the others in the record; every report of the game leaves the mark off.
    virtual void LogMessage(std::string_view message, Severity severity, const Properties& properties = {},
                            bool marked = false) = 0;
    /// A module's health event; it needs no `Start`.
    virtual void SendEvent(std::string_view eventId, const Properties& parameters) = 0;
};

}  // namespace karvex::sdk
