#pragma once

#include <functional>
#include <map>
#include <string>

#include "base/signal.h"
#include "engine/content/asset.h"

namespace karvex {

class Texture;

/// Pictures by name that are loaded together, and may come from a bundle long after start-up.
class SpriteAtlas : public Asset {
public:
    using Callback = std::function<void(const Ref<SpriteAtlas>&)>;

    /// Calls back with the shipped atlas of that name, or else asks Requested; a request may stay unanswered.
    static void Request(const std::string& tag, const Callback& callback);
    static Signal<const std::string&, const Callback&>& Requested();

    void Describe(Fields& fields) override;
    /// Empty when the atlas has no such picture.
    Ref<Texture> Find(const std::string& name) const;

private:
    std::map<std::string, Ref<Texture>> _sprites;
};

}  // namespace karvex
