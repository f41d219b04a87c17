#pragma once

#include <cstdint>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <string>

#include "engine/http/network_io.h"

namespace karvex {

struct DatagramResult {
    enum class Outcome { Answered, LookupFailed, NoAddress, SocketError };

    Outcome outcome = Outcome::Answered;
    std::string answer;
    std::string error;
};

/// Sends one UDP datagram over IPv4 and waits, without a time-out, for one answer. The callback runs on the main
/// thread in a later frame, unless the exchange has been destroyed by then.
class DatagramExchange : public IoSource {
public:
    using Callback = std::function<void(const DatagramResult&)>;

    static std::shared_ptr<DatagramExchange> Start(const std::string& host, int port, std::string request,
                                                   Callback onDone);

    /// For Start, which also has the exchange served.
    DatagramExchange(const std::string& host, int port, std::string request, Callback onDone);
    ~DatagramExchange() override;

    bool IsDone() const { return !_onDone; }

    bool Transfer() override;
    void Deliver() override;
    bool AwaitsLoopback() const override;

private:
    struct Lookup {
        int status = 0;
        std::uint32_t address = 0;
    };

    static Lookup LookUp(const std::string& host, int flags);
    void Send(Lookup lookup);
    void Receive();
    void FailWithSocketError();

    int _port;
    std::string _request;
    Callback _onDone;
    std::future<Lookup> _lookup;
    int _socket = -1;
    bool _isLoopback = false;
    std::optional<DatagramResult> _result;
};

}  // namespace karvex
