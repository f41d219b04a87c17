#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace karvex::net {
class TcpStream;
}

namespace karvex::net::mqtt {

/// "tcp://broker:1883;keepalive=10", taken apart. The scheme and the names, "HOST" and "PORT" among them, are in
/// capitals.
struct ConnectionString {
    std::string scheme;
    std::map<std::string, std::string> parameters;

    static ConnectionString Parse(std::string_view text);
};

namespace StreamFactory {
/// Starts a plain TCP connection. The engine's streams never block, so it comes back still connecting, and a failure to
/// connect shows as the stream closing rather than as an error here.
std::unique_ptr<TcpStream> Create(std::string_view connectionString);
}  // namespace StreamFactory

}  // namespace karvex::net::mqtt
