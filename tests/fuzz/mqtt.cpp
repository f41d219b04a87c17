/*
 * Cuts the input into MQTT messages until one is refused, reading each SUBACK's granted QoS.
 */
#include "framework/net/mqtt/mqtt_errors.h"
#include "framework/net/mqtt/mqtt_message.h"

using namespace karvex::net::mqtt;

// Takes the view by reference so one call's progress carries to the next; null ends the caller's
// loop.
static std::unique_ptr<MqttMessage> Next(std::string_view& bytes) {
    try {
        return MessageFactory::CreateMessage(bytes);
    } catch (const MqttException&) {
        return nullptr;
    }
}

/// What the reader lets through must be readable without another check.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    while (const auto message = Next(bytes)) {
        if (const auto* suback = dynamic_cast<const MqttSubackMessage*>(message.get())) (void)suback->GrantedQos();
    }
    return 0;
}
