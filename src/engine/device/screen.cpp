/*
 * Holds the size and properties of the game's surface in one global state and converts points
 * between it and the window. The stored width and height are the surface's; the window's size is
 * derived by swapping them when the surface is turned. SetSize and SetWindowSize both decide
 * whether it is turned, so the last one called wins.
 */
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
    // The lower inset holds left and bottom, the upper one right and top, so each applies to one
    // corner of the safe area.
    Vector2 lowerInset, upperInset;
    std::vector<Rect> cutouts;
    bool maySleep = true;
    bool isTurned = false;
    Screen::AutoRotation autoRotation;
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
    // SetSize keeps both sides at 1 or more, so this does not divide by zero.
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
    // On 1280 by 720, insets of left 40, right 20, bottom 10 and top 30 give the area from (40,
    // 10) to (1260, 690).
    return Rect::FromMinMax(screen->lowerInset, size - screen->upperInset);
}

bool Screen::IsTurned() {
    return screen->isTurned;
}
int Screen::WindowWidth() {
    return screen->isTurned ? screen->height : screen->width;
}
int Screen::WindowHeight() {
    return screen->isTurned ? screen->width : screen->height;
}

// Turned, the surface's left edge runs along the window's top and its bottom edge along the window's left, so that the
// pixel in a window's top left corner is the surface's bottom left one.
Vector2 Screen::FromWindow(Vector2 point) {
    if (!screen->isTurned) return point;
    // In a window 720 wide and 1280 high, the top left pixel (0, 1279) becomes (1279 - 1279, 0),
    // the surface's (0, 0).
    return {static_cast<float>(WindowHeight() - 1) - point.y, point.x};
}

// The exact inverse of FromWindow; a change to one needs the same change in the other.
Vector2 Screen::ToWindow(Vector2 point) {
    if (!screen->isTurned) return point;
    return {point.y, static_cast<float>(WindowHeight() - 1) - point.x};
}

void Screen::SetSize(int width, int height) {
    screen->width = std::max(width, 1);
    screen->height = std::max(height, 1);
    screen->isTurned = false;
}

void Screen::SetWindowSize(int width, int height) {
    const bool isTall = height > width;
    // A 720 by 1280 window gives a 1280 by 720 surface; a square one is not turned. SetSize clears
    // the turned mark, so it has to be set afterwards.
    SetSize(isTall ? height : width, isTall ? width : height);
    screen->isTurned = isTall;
}

void Screen::SetSafeInsets(float left, float right, float bottom, float top) {
    screen->lowerInset = {left, bottom};
    screen->upperInset = {right, top};
}

Screen::AutoRotation Screen::GetAutoRotation() {
    return screen->autoRotation;
}
void Screen::SetAutoRotation(AutoRotation rotation) {
    screen->autoRotation = rotation;
}

void Screen::SetMaySleep(bool maySleep) {
    screen->maySleep = maySleep;
}
void Screen::SetDpi(float dpi) {
    screen->dpi = dpi;
}
void Screen::SetCutouts(std::vector<Rect> cutouts) {
    // Cutouts() hands out a reference to this vector, so whoever holds it sees the new list, but
    // iterators into the old one end here.
    screen->cutouts = std::move(cutouts);
}

}  // namespace karvex
