#pragma once

#include <string_view>

#include "engine/sdk/monitoring.h"

namespace karvex {

/// A crash reporter that drops everything: a test double derives from it and keeps only the reports it looks at.
class SilentMonitoring : public sdk::Monitoring {
public:
    void Start(bool) override {}
    void EndAppStartup() override {}
    void SetUserIdentifier(std::string_view) override {}
    void AddSessionProperty(std::string_view, std::string_view, bool) override {}
    void StartView(std::string_view) override {}
    void EndView(std::string_view) override {}
    void LogBreadcrumb(std::string_view) override {}
    void LogMessage(std::string_view, sdk::Severity, const sdk::Properties&, bool) override {}
    void SendEvent(std::string_view, const sdk::Properties&) override {}
};

}  // namespace karvex
