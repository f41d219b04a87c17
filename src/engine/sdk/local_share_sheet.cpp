#include "base/json.h"
#include "engine/device/data_folder.h"
#include "engine/device/device.h"
#include "engine/scene/time.h"
#include "engine/sdk/event_file.h"
#include "engine/sdk/local_services.h"
#include "engine/sdk/social.h"

namespace karvex::sdk {
namespace {

/// Puts the shared text on the clipboard, where the player can paste it, and writes down what was shared.
class ClipboardShareSheet : public ShareSheet {
public:
    void Share(std::string_view title, std::string_view text) override {
        Device::SetClipboard(text);
        _file.Append(JsonValue::Object({{"title", title}, {"text", text}, {"utcTicks", Time::UtcTicks()}}).Dump());
    }

private:
    EventFile _file{DataFolder::Path() / "reports/share.jsonl"};
};

}  // namespace

template <>
std::unique_ptr<ShareSheet> MakeLocal() {
    return std::make_unique<ClipboardShareSheet>();
}

}  // namespace karvex::sdk
