#include "framework/net/mqtt/stream_factory.h"

#include "base/numbers.h"
#include "base/strings.h"
#include "framework/net/mqtt/mqtt_errors.h"
#include "framework/net/socket/tcp_stream.h"

namespace karvex::net::mqtt {

ConnectionString ConnectionString::Parse(std::string_view text) {
    const size_t schemeEnd = text.find("://");
    if (schemeEnd == std::string_view::npos) {
        throw MalformedConnectionStringException("Could not find :// in the connection string");
    }
    ConnectionString result{.scheme = ToUpper(text.substr(0, schemeEnd))};

    const std::vector<std::string> pieces = Split(text.substr(schemeEnd + 3), ';');
    for (size_t index = 1; index < pieces.size(); ++index) {
        const size_t equals = pieces[index].find('=');
        if (equals == 0 || equals == std::string::npos) continue;
        result.parameters[ToUpper(pieces[index].substr(0, equals))] = pieces[index].substr(equals + 1);
    }
    const std::string& address = pieces.front();
    const size_t colon = address.rfind(':');
    if (colon != std::string::npos) result.parameters["PORT"] = address.substr(colon + 1);
    result.parameters["HOST"] = address.substr(0, colon);
    return result;
}

std::unique_ptr<TcpStream> StreamFactory::Create(std::string_view connectionString) {
    auto [scheme, parameters] = ConnectionString::Parse(connectionString);
    if (scheme != "TCP") throw UnsupportedProtocolException(scheme + " is not supported at this time.");
    const auto port = TryParseInt(parameters["PORT"]);
    if (!port || *port < 0 || *port > UINT16_MAX)
        throw MalformedConnectionStringException("The port is not a port number");
    return std::make_unique<TcpStream>(parameters["HOST"], static_cast<uint16_t>(*port), std::nullopt);
}

}  // namespace karvex::net::mqtt
