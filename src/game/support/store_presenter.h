#pragma once

#include <memory>

namespace karvex::support {

/// Opens the game's page in the store that it came from.
class IStorePresenter {
public:
    virtual ~IStorePresenter() = default;

    virtual void Present() = 0;
};

/// Opens it in the browser.
class WebStorePresenter : public IStorePresenter {
public:
    void Present() override;
};

/// Makes the store presenter of this platform. Every platform opens the page in the browser: there is no store
/// application to hand the page to.
class StorePresenterFactory {
public:
    std::shared_ptr<IStorePresenter> CreateStorePresenter() const;
};

}  // namespace karvex::support
