/*
 * Builds, combines and takes apart 4x4 transformations. Compose lies beneath the translations,
 * rotations, scalings and the orthographic projection, and Perspective starts from a scaling and
 * overwrites two rows' entries. Determinant and Inverse go through glm, which also stores column
 * after column, so the values pass over without transposing. TransformPoint and TransformVector
 * leave out the bottom row, so a perspective matrix needs ProjectPoint.
 */
#include "engine/math/matrix.h"

#include "engine/math/scalar.h"

#include <glm/gtc/type_ptr.hpp>
#include <glm/matrix.hpp>

#include <cmath>
#include <cstring>

namespace karvex {

Matrix4 Matrix4::Translation(Vector3 offset) {
    return Compose(offset, Quaternion::Identity, Vector3::One);
}
Matrix4 Matrix4::Rotation(Quaternion rotation) {
    return Compose(Vector3::Zero, rotation, Vector3::One);
}
Matrix4 Matrix4::Scaling(Vector3 scale) {
    return Compose(Vector3::Zero, Quaternion::Identity, scale);
}

// The columns are the rotated X, Y and Z axes, each times its own scale, followed by the position.
// The formulas hold for a quaternion of length 1; any other length distorts the axes.
Matrix4 Matrix4::Compose(Vector3 position, Quaternion rotation, Vector3 scale) {
    const auto [x, y, z, w] = rotation;
    // clang-format off
    return {{(1 - 2 * (y * y + z * z)) * scale.x, 2 * (x * y + z * w) * scale.x, 2 * (x * z - y * w) * scale.x, 0,
             2 * (x * y - z * w) * scale.y, (1 - 2 * (x * x + z * z)) * scale.y, 2 * (y * z + x * w) * scale.y, 0,
             2 * (x * z + y * w) * scale.z, 2 * (y * z - x * w) * scale.z, (1 - 2 * (x * x + y * y)) * scale.z, 0,
             position.x, position.y, position.z, 1}};
    // clang-format on
}

Matrix4 Matrix4::Perspective(float fieldOfView, float aspect, float near, float far) {
    const float focalLength = 1 / std::tan(fieldOfView * DegreesToRadians / 2);
    // With near 1 and far 3, the depth row becomes 2z - 3. After the division by w, z = 1 gives -1
    // / 1 = -1 and z = 3 gives 3 / 3 = 1.
    Matrix4 result = Scaling({focalLength / aspect, focalLength, (far + near) / (far - near)});
    result(2, 3) = -2 * far * near / (far - near);
    // Copies z into w, so that the later division by w makes distant things smaller.
    result.SetRow(3, {0, 0, 1, 0});
    return result;
}

Matrix4 Matrix4::Orthographic(float left, float right, float bottom, float top, float near, float far) {
    const Vector3 scale{2 / (right - left), 2 / (top - bottom), 2 / (far - near)};
    const Vector3 center = Vector3{left + right, bottom + top, near + far} / 2;
    // The offset acts after the scale, so the centre has to be scaled too. For left 0 and right 10
    // the scale is 0.2 and the offset -1, which takes 0 to -1 and 10 to 1.
    return Compose(-Vector3::Scale(center, scale), Quaternion::Identity, scale);
}

Vector4 Matrix4::Row(int row) const {
    return {values[row], values[row + 4], values[row + 8], values[row + 12]};
}

Vector4 Matrix4::Column(int column) const {
    const float* start = values + column * 4;
    return {start[0], start[1], start[2], start[3]};
}

void Matrix4::SetRow(int row, Vector4 value) {
    for (int column = 0; column < 4; ++column) {
        (*this)(row, column) = value[column];
    }
}

void Matrix4::SetColumn(int column, Vector4 value) {
    for (int row = 0; row < 4; ++row) {
        (*this)(row, column) = value[row];
    }
}

void Matrix4::Decompose(Vector3& position, Quaternion& rotation, Vector3& scale) const {
    const Vector3 up = Column(1).XYZ();
    const Vector3 forward = Column(2).XYZ();
    position = Position();
    // The rotation comes from the Z and Y axes alone; X adds only its length and, through the
    // determinant, the sign. A Y scale of -1 therefore returns as an X scale of -1 with a half
    // turn about Z. Normalizing `up` keeps a small Y scale from making the cross product in
    // LookRotation count as zero.
    rotation = Quaternion::LookRotation(forward, up.Normalized());
    scale = {Column(0).XYZ().Length() * Sign(Determinant()), up.Length(), forward.Length()};
}

float Matrix4::Determinant() const {
    return glm::determinant(glm::make_mat4(values));
}

Matrix4 Matrix4::Inverse() const {
    const glm::mat4 inverse = glm::inverse(glm::make_mat4(values));
    // A zero determinant makes glm multiply by an infinite reciprocal. Infinity times any
    // cofactor, even zero, is not finite, so testing one entry is enough.
    if (!std::isfinite(inverse[0][0])) {
        return Scaling(Vector3::Zero);
    }
    Matrix4 result;
    std::memcpy(result.values, glm::value_ptr(inverse), sizeof(values));
    return result;
}

Matrix4 Matrix4::Transposed() const {
    Matrix4 result;
    for (int index = 0; index < 4; ++index) {
        result.SetColumn(index, Row(index));
    }
    return result;
}

bool Matrix4::Mirrors() const {
    // The signed volume spanned by the three axes. Position and bottom row have no part in it, and
    // a flattened matrix, with volume 0, does not count as mirroring.
    return Vector3::Dot(Vector3::Cross(Column(0).XYZ(), Column(1).XYZ()), Column(2).XYZ()) < 0;
}

Matrix4 Matrix4::ForNormals() const {
    const Vector3 x = Column(0).XYZ();
    const Vector3 y = Column(1).XYZ();
    const Vector3 z = Column(2).XYZ();
    const float volume = Vector3::Dot(Vector3::Cross(x, y), z);
    // Cross products of the axes over the volume form the inverse transpose. An X scale of 2 gives
    // volume 2 and an X column of 0.5, which keeps normals perpendicular to the stretched surface.
    // Dividing also carries over the sign of a mirroring. With volume 0 the bare cross products
    // remain, so a shape flattened along Z still has its Z normal.
    const float factor = volume == 0 ? 1 : 1 / volume;
    Matrix4 result;
    result.SetColumn(0, Vector4::From(Vector3::Cross(y, z) * factor));
    result.SetColumn(1, Vector4::From(Vector3::Cross(z, x) * factor));
    result.SetColumn(2, Vector4::From(Vector3::Cross(x, y) * factor));
    return result;
}

Vector3 Matrix4::TransformPoint(Vector3 point) const {
    return {values[0] * point.x + values[4] * point.y + values[8] * point.z + values[12],
            values[1] * point.x + values[5] * point.y + values[9] * point.z + values[13],
            values[2] * point.x + values[6] * point.y + values[10] * point.z + values[14]};
}

Vector3 Matrix4::TransformVector(Vector3 vector) const {
    return {values[0] * vector.x + values[4] * vector.y + values[8] * vector.z,
            values[1] * vector.x + values[5] * vector.y + values[9] * vector.z,
            values[2] * vector.x + values[6] * vector.y + values[10] * vector.z};
}

Vector3 Matrix4::ProjectPoint(Vector3 point) const {
    const Vector4 projected = *this * Vector4::From(point, 1);
    // A w of 0 has no finite projection and gives the origin. Points behind a perspective view
    // have a negative w and are still divided, so they come out mirrored.
    return projected.w == 0 ? Vector3::Zero : projected.XYZ() / projected.w;
}

Matrix4 Matrix4::operator*(const Matrix4& other) const {
    Matrix4 result;
    for (int start = 0; start < 16; start += 4) {
        const float* column = other.values + start;
        for (int row = 0; row < 4; ++row) {
            // Each result column is this matrix applied to the same column of `other`, which is
            // why `other` acts first.
            result.values[start + row] = values[row] * column[0] + values[row + 4] * column[1] +
                                         values[row + 8] * column[2] + values[row + 12] * column[3];
        }
    }
    return result;
}

Vector4 Matrix4::operator*(Vector4 vector) const {
    return {Vector4::Dot(Row(0), vector), Vector4::Dot(Row(1), vector), Vector4::Dot(Row(2), vector),
            Vector4::Dot(Row(3), vector)};
}

}  // namespace karvex
