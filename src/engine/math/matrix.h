#pragma once

#include "engine/math/quaternion.h"
#include "engine/math/vector.h"

namespace karvex {

/// A transformation of column vectors, the identity by default; `a * b` applies `b` first.
struct Matrix4 {
    /// Column after column.
    float values[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    static const Matrix4 Identity;

    static Matrix4 Translation(Vector3 offset);
    static Matrix4 Rotation(Quaternion rotation);
    static Matrix4 Scaling(Vector3 scale);
    /// Scales, then rotates, then moves.
    static Matrix4 Compose(Vector3 position, Quaternion rotation, Vector3 scale);
    /// For a view along +Z, with depth mapped to -1..1. The field of view is vertical.
    static Matrix4 Perspective(float fieldOfView, float aspect, float near, float far);
    static Matrix4 Orthographic(float left, float right, float bottom, float top, float near, float far);

    constexpr float& operator()(int row, int column) { return values[column * 4 + row]; }
    constexpr float operator()(int row, int column) const { return values[column * 4 + row]; }
    Vector4 Row(int row) const;
    Vector4 Column(int column) const;
    void SetRow(int row, Vector4 value);
    void SetColumn(int column, Vector4 value);

    Vector3 Position() const { return {values[12], values[13], values[14]}; }
    /// The reverse of `Compose`; a mirroring comes back as a negative X scale.
    void Decompose(Vector3& position, Quaternion& rotation, Vector3& scale) const;
    float Determinant() const;
    /// A matrix that has no inverse gives one that maps everything to the origin.
    Matrix4 Inverse() const;
    Matrix4 Transposed() const;
    /// Whether it turns left hands into right hands.
    bool Mirrors() const;
    /// What surface normals are transformed by, up to their length.
    Matrix4 ForNormals() const;

    Vector3 TransformPoint(Vector3 point) const;
    /// Ignores the translation.
    Vector3 TransformVector(Vector3 vector) const;
    /// Transforms and divides by w.
    Vector3 ProjectPoint(Vector3 point) const;

    Matrix4 operator*(const Matrix4& other) const;
    Vector4 operator*(Vector4 vector) const;
    bool operator==(const Matrix4&) const = default;
};

inline constexpr Matrix4 Matrix4::Identity{};

}  // namespace karvex
