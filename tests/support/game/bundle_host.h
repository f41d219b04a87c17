#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/bundles/manifest.h"
#include "support/base/scratch_folder.h"

namespace karvex {

/// A content host on loopback, with bundles and a manifest that the test makes up.
class BundleHost {
public:
    BundleHost();
    ~BundleHost();

    /// Lists a bundle to download, and answers its file.
    std::string Add(const std::string& name, std::map<std::string, std::string> files = {{"Note.txt", "Hello"}});
    /// Lists a bundle whose file is exactly these bytes.
    void AddFile(const std::string& name, const std::string& bytes, std::vector<std::string> assets = {});
    /// Serves other bytes than those listed.
    void Serve(const std::string& name, std::string bytes);
    /// Requests for it get no answer for as long as it is stalled.
    void Stall(const std::string& name, bool isStalled = true);
    /// Sends it without a length, and no more of it than its first `bytes` until told more. While an answer is under
    /// way, waits until those bytes have been sent, so that the game's next frame takes them in.
    void Trickle(const std::string& name, std::size_t bytes);

    /// Call it in each new engine, before the application is created.
    void PointGameAtIt();
    /// The names that were asked for, oldest first.
    std::vector<std::string> Requests() const;
    /// The path and query of the latest request.
    std::string LastTarget() const;

private:
    struct Server;

    ScratchFolder _folder;
    bundles::Manifest _manifest;
    std::unique_ptr<Server> _server;
};

}  // namespace karvex
