#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace karvex::net {

/// Knows the game's own servers by their public keys. Certificates are X.509, in PEM or DER.
/// Each validator keeps its own pins, so that making one for another connection cannot change what an earlier one
/// accepts. Only the presented certificate is looked at, never the chain or the platform's verdict, so neither is
/// passed.
class SslCertificateValidator {
public:
    /// Throws FormatError for a certificate that cannot be read.
    explicit SslCertificateValidator(const std::vector<std::string>& serverCertificates);

    /// True exactly when the certificate's key is pinned, whoever signed it and whatever its dates.
    bool ValidateServerCertificate(std::string_view certificate) const;

private:
    std::vector<std::string> _pinnedKeys;
};

}  // namespace karvex::net
