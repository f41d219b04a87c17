#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace karvex::net {

/// What a connection over TLS asks of the server it has reached, and which alone decides whether the server is trusted:
/// `sender` is the host the connection asked for, `certificate` the server's own certificate and `chain` the others
/// that the server sent with it, all in DER, and `sslPolicyErrors` what the TLS library's own verification found wrong,
/// one line for each fault, empty when it found none.
using CertificateCheck = std::function<bool(const std::string& sender, std::string_view certificate,
                                            const std::vector<std::string>& chain, const std::string& sslPolicyErrors)>;

}  // namespace karvex::net
