#pragma once

#include <string_view>
#include <utility>
#include <vector>

#include "base/ref.h"
#include "engine/math/color.h"
#include "engine/math/geometry.h"

namespace karvex {
class Animator;
class RectTransform;
struct Gradient;
}  // namespace karvex

namespace karvex::core::ExtensionMethods {

// An animator that lacks the parameter or the state is left alone. Our animators ignore a name they do not know without
// a warning, so there are no warnings to switch off around the call.
void SetBool(const std::vector<Ref<Animator>>& animators, std::string_view name, bool value);
void SetTrigger(const std::vector<Ref<Animator>>& animators, std::string_view name);
void SetFloat(const std::vector<Ref<Animator>>& animators, std::string_view name, float value);
void Play(const std::vector<Ref<Animator>>& animators, std::string_view stateName);

/// Spreads the colours evenly from 0 to 1. Throws for none; a list is never missing, so there is no missing one to
/// refuse apart.
Gradient& SetColors(Gradient& gradient, const std::vector<Color32>& colors);

// A position here is the rectangle's centre, whatever its pivot.
Rect GetWorldRect(const RectTransform& rectTransform);
Vector2 GetWorldPos(const RectTransform& rectTransform);
Vector2 GetWorldSize(const RectTransform& rectTransform);
void SetWorldRect(RectTransform& rectTransform, const Rect& rect);
void SetWorldPos(RectTransform& rectTransform, Vector2 pos);
void SetWorldSize(RectTransform& rectTransform, Vector2 size);

}  // namespace karvex::core::ExtensionMethods

namespace karvex::core::PrimitiveExtensions {

/// Halves go to the even neighbour. All three give the smallest integer for an infinite value.
int RoundToInt(float value);
int FloorToInt(float value);
int CeilToInt(float value);

template <class T>
std::vector<T> Add(std::vector<T> array, T newValue) {
    array.push_back(std::move(newValue));
    return array;
}

template <class T>
std::vector<T>& Swap(std::vector<T>& list, int indexA, int indexB) {
    std::swap(list.at(indexA), list.at(indexB));
    return list;
}

}  // namespace karvex::core::PrimitiveExtensions
