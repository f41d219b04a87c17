#include "engine/device/screen.h"

#include <algorithm>
#include <utility>

#include "engine/scene/global.h"

namespace karvex {
namespace {

struct ScreenState {
    int width = 1280;
    int height = 720;
    float dpi = 160;
    Vector2 lowerInset, upperInset;
    std::vector<Rect> cutouts;
    bool maySleep = true;
};

Global<ScreenState> screen;

}  // namespace

int Screen::Width() {
    return screen->width;
}
int Screen::Height() {
    return screen->height;
}
float Screen::Aspect() {
    return static_cast<float>(Width()) / static_cast<float>(Height());
}
float Screen::Dpi() {
    return screen->dpi;
}
const std::vector<Rect>& Screen::Cutouts() {
    return screen->cutouts;
}
bool Screen::MaySleep() {
    return screen->maySleep;
}

ScreenOrientation Screen::Orientation() {
    return Width() >= Height() ? ScreenOrientation::Landscape : ScreenOrientation::Portrait;
}

Rect Screen::SafeArea() {
    const Vector2 size{static_cast<float>(Width()), static_cast<float>(Height())};
    return Rect::FromMinMax(screen->lowerInset, size - screen->upperInset);
}

void Screen::SetSize(int width, int height) {
    screen->width = std::max(width, 1);
    screen->height = std::max(height, 1);
}

void Screen::SetSafeInsets(float left, float right, float bottom, float top) {
    screen->lowerInset = {left, bottom};
    screen->upperInset = {right, top};
}

void Screen::SetMaySleep(bool maySleep) {
    screen->maySleep = maySleep;
}
void Screen::SetDpi(float dpi) {
    screen->dpi = dpi;
}
void Screen::SetCutouts(std::vector<Rect> cutouts) {
    screen->cutouts = std::move(cutouts);
}

}  // namespace karvex
