#include "framework/net/mqtt/mqtt_errors.h"
#include "framework/net/mqtt/mqtt_message.h"

using namespace karvex::net::mqtt;

static std::optional<MqttMessage> Next(std::string_view& bytes) {
    try {
        return MessageFactory::CreateMessage(bytes);
    } catch (const MqttException&) {
        return std::nullopt;
    }
}

/// What the reader lets through must be readable without another check.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    while (const auto message = Next(bytes)) {
        if (message->type == MessageType::Publish) message->Parcel();
        if (message->type == MessageType::Connack) message->Response();
    }
    return 0;
}
