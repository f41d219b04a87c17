/*
 * Holds the current bundle provider and a fallback that has nothing to give, so callers of Get
 * need no null check.
 */
#include "framework/core/assets/bundle_provider.h"

#include "engine/scene/global.h"

namespace karvex::core {

namespace {

class NoBundles : public Tracked, public IBundleProvider {
public:
    Signal<const std::string&>& BundleReady() override { return _neverRaised; }
    bool IsReady(const std::string&) override { return false; }
    bool IsCached(const std::string&) override { return false; }
    bool Request(const std::string&) override { return false; }
    // The default state is ErrorNoBundles, an error, so code that polls until a bundle is ready or
    // failed stops instead of waiting forever.
    BundlesDownloadState GetDownloadState(const std::vector<std::string>&) override { return {}; }
    Ref<Object> LoadAssetSync(const std::string&, const std::string&, ObjectType) override { return nullptr; }
    Ref<Object> LoadAsset(const std::string&, const std::string&, ObjectType) override { return nullptr; }

private:
    Signal<const std::string&> _neverRaised;
};

Global<Ref<IBundleProvider>> current;
Global<NoBundles> noBundles;

}  // namespace

void BundleProvider::Set(const Ref<IBundleProvider>& provider) {
    *current = provider;
}
bool BundleProvider::IsSet() {
    return static_cast<bool>(*current);
}
IBundleProvider& BundleProvider::Get() {
    // The choice is made at the time of the call: a reference or subscription taken from the
    // fallback does not move to a provider set later.
    return IsSet() ? **current : *noBundles;
}

}  // namespace karvex::core
