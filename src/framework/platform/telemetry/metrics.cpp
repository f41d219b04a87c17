#include "framework/platform/telemetry/metrics.h"

#include "engine/scene/global.h"

namespace karvex::platform {

namespace {

class SilentInstrument : public ICounter, public IGauge, public IHistogram {
    void Add(int) override {}
    void Set(double) override {}
    void Observe(double, const Tags&) override {}
};

class SilentMetrics : public IMetrics {
    std::shared_ptr<IGauge> CreateGauge(const std::string&, const Tags&, const std::string&,
                                        const std::string&) override {
        return std::make_shared<SilentInstrument>();
    }

    std::shared_ptr<IHistogram> CreateHistogram(const std::string&, const Tags&, const std::string&,
                                                const std::string&) override {
        return std::make_shared<SilentInstrument>();
    }
};

Global<std::shared_ptr<IMetrics>> installed;

}  // namespace

std::shared_ptr<ICounter> IMetrics::CreateCounter(const std::string&, const Tags&, const std::string&,
                                                  const std::string&) {
    return std::make_shared<SilentInstrument>();
}

IMetrics& Metrics::Get() {
    if (!*installed) Install(std::make_shared<SilentMetrics>());
    return **installed;
}

void Metrics::Install(std::shared_ptr<IMetrics> metrics) {
    *installed = std::move(metrics);
}

}  // namespace karvex::platform
