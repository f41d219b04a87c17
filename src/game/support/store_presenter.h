#pragma once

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

}  // namespace karvex::support
