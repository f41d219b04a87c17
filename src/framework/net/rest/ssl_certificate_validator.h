#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace karvex::net {

/// Knows the game's own servers by their public keys. Certificates are X.509, in PEM or DER.
/// Each validator keeps its own pins, so that making one for another connection cannot change what an earlier one
/// accepts.
class SslCertificateValidator {
public:
    /// Throws FormatError for a certificate that cannot be read.
    explicit SslCertificateValidator(const std::vector<std::string>& serverCertificates);

    /// The check of a TLS connection (see `CertificateCheck`): true exactly when the presented certificate's key is
    /// pinned, whoever signed it and whatever its dates. The sender, the chain and the library's faults are not
    /// looked at.
    bool ValidateServerCertificate(const std::string& sender, std::string_view certificate,
                                   const std::vector<std::string>& chain, const std::string& sslPolicyErrors) const;

private:
    std::vector<std::string> _pinnedKeys;
};

}  // namespace karvex::net
