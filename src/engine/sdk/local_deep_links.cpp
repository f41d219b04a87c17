#include <optional>
#include <string>
#include <utility>

#include "engine/sdk/deep_links.h"
#include "engine/sdk/local_services.h"

namespace karvex::sdk {
namespace {

/// Keeps the latest link opened before the game was ready and hands it over once it is.
class LocalDeepLinks : public DeepLinks {
public:
    void SetReceiver(Receiver receiver) override {
        _receiver = std::move(receiver);
        if (_receiver && _pending) {
            const std::string uri = std::move(*_pending);
            _pending.reset();
            _receiver(uri);
        }
    }

    void Open(std::string_view uri) override {
        if (_receiver)
            _receiver(uri);
        else
            _pending = std::string(uri);
    }

private:
    Receiver _receiver;
    std::optional<std::string> _pending;
};

}  // namespace

template <>
std::unique_ptr<DeepLinks> MakeLocal() {
    return std::make_unique<LocalDeepLinks>();
}

}  // namespace karvex::sdk
