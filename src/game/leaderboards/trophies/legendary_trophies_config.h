/*
 * A remote configuration under the key "LegendaryTrophies" with one flag, which is false until a
 * received value replaces it.
 */
#pragma once

#include "framework/remoteconfig/typed_config.h"

namespace karvex::leaderboards::trophies {

/// Switches the legendary-trophies currency on.
struct LegendaryTrophiesConfig : remoteconfig::ClientConfig<LegendaryTrophiesConfig, "LegendaryTrophies"> {
    bool Enabled = false;

    void Describe(Fields& fields) { fields("Enabled", Enabled); }
};

}  // namespace karvex::leaderboards::trophies
