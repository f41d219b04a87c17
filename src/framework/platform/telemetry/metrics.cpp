/*
 * Gives access to the installed metrics registry and supplies a silent one as long as none is
 * installed. Callers go through Metrics::Get and then the IPlatformMetrics interface, so they need
 * no check for a missing registry. An instrument stays with the registry that made it: one made by
 * the silent registry goes on dropping measurements after a later Install.
 */
#include "framework/platform/telemetry/metrics.h"

#include "engine/scene/global.h"

namespace karvex::platform {

namespace {

// Serves as gauge and histogram alike, since neither interface has anything to read back.
class SilentInstrument : public IGauge, public IHistogram {
    void Set(std::int32_t) override {}
    void Observe(double, const Tags&) override {}
};

class SilentCounter : public ICounter {
public:
    // The texts are kept because ICounter returns them by reference, so they must live as long as
    // the counter does.
    SilentCounter(std::string name, std::optional<std::string> description, std::optional<std::string> unit)
        : _name(std::move(name)), _description(std::move(description)), _unit(std::move(unit)) {}

    void Add(int) override {}
    const std::string& Name() const override { return _name; }
    const std::optional<std::string>& Description() const override { return _description; }
    const std::optional<std::string>& Unit() const override { return _unit; }
    // There is no clock here, so the start time is 0, as is the record however much is added.
    std::int64_t StartTime() const override { return 0; }
    std::int32_t Record() const override { return 0; }

private:
    std::string _name;
    std::optional<std::string> _description;
    std::optional<std::string> _unit;
};

/// Drops every measurement, and keeps no instrument.
class SilentMetrics : public IPlatformMetrics {
    std::shared_ptr<ICounter> CreateCounter(const std::string& name, const std::optional<std::string>& description,
                                            const std::optional<std::string>& unit, const Tags&) override {
        return std::make_shared<SilentCounter>(name, description, unit);
    }
    std::shared_ptr<IGauge> CreateGauge(const std::string&, const std::optional<std::string>&,
                                        const std::optional<std::string>&, const Tags&) override {
        return std::make_shared<SilentInstrument>();
    }
    std::shared_ptr<IHistogram> CreateHistogram(const std::string&, const std::optional<std::string>&,
                                                const std::optional<std::string>&, const Tags&,
                                                const std::optional<std::vector<double>>&) override {
        return std::make_shared<SilentInstrument>();
    }
    // Stays empty even after CreateCounter, as the caller's pointer is the only owner of a silent
    // counter.
    std::vector<std::shared_ptr<ICounter>> GetCounterList() const override { return {}; }
};

Global<std::shared_ptr<IPlatformMetrics>> installed;

}  // namespace

IPlatformMetrics& Metrics::Get() {
    // Installing the fallback, instead of returning a temporary, gives the returned reference an
    // owner. Install may release that owner, so call Get again after it.
    if (!*installed) Install(std::make_shared<SilentMetrics>());
    return **installed;
}

// Replaces whatever was there, the silent registry included. After a null pointer, the next Get
// installs a silent registry again.
void Metrics::Install(std::shared_ptr<IPlatformMetrics> metrics) {
    *installed = std::move(metrics);
}

}  // namespace karvex::platform
