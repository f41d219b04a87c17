#pragma once

#include "framework/platform/social/social_interactor.h"

namespace karvex::app {

/// What the game does around a sign-in to the store's game services: its events, its user property, its rewards.
platform::SocialInteractor::Hooks SocialInteractorHooks();

}  // namespace karvex::app
