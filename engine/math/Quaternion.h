// Quaternion: a rotation in the engine's left-handed space. Euler angles are in degrees and apply
// about z, then x, then y (q = qy * qx * qz); a * b rotates by b first, then a. Equality is the
// engine's: the rotations' dot product exceeds 1 - 1e-6 (so q and -q compare unequal); Equals is exact.
// Unlike the engine's all-zero default, a default-constructed Quaternion is the identity, so a
// forgotten initialiser still rotates nothing instead of collapsing every point to the origin.
#pragma once

#include "engine/math/Vector3.h"

namespace vessa {

struct Quaternion {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;

    constexpr Quaternion() = default;
    constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

    static constexpr Quaternion identity() { return {0.0f, 0.0f, 0.0f, 1.0f}; }

    // Indices 0..2 are x, y, z; any other index reads or writes w (never other memory).
    constexpr float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : w)); }
    constexpr float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : w)); }
    constexpr bool Equals(const Quaternion& o) const { return x == o.x && y == o.y && z == o.z && w == o.w; }

    // Degrees, each in [0, 360). At the poles (x = +/-90) the z angle is 0 and y carries the turn.
    Vector3 eulerAngles() const;
    Quaternion normalized() const { return Normalize(*this); }
    void Normalize() { *this = Normalize(*this); }
    // Angle in degrees and unit axis; the identity gives angle 0 and axis (1, 0, 0).
    void ToAngleAxis(float& angle, Vector3& axis) const;

    static Quaternion Euler(float x, float y, float z);
    static Quaternion Euler(const Vector3& euler) { return Euler(euler.x, euler.y, euler.z); }
    // Rotation of angle degrees about axis; a zero axis gives the identity.
    static Quaternion AngleAxis(float angle, const Vector3& axis);
    // Rotation whose +z points along forward and whose +y lies in the plane of forward and up. A zero
    // forward gives the identity; an up parallel to forward falls back to the shortest turn from +z.
    static Quaternion LookRotation(const Vector3& forward, const Vector3& up = Vector3::up());
    // Shortest rotation turning from's direction onto to's; a zero vector gives the identity.
    static Quaternion FromToRotation(const Vector3& from, const Vector3& to);
    // Inverse rotation (the conjugate over the squared norm); a zero quaternion stays zero.
    static Quaternion Inverse(const Quaternion& q);
    static constexpr float Dot(const Quaternion& a, const Quaternion& b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
    // Angle in degrees between two rotations, [0, 180].
    static float Angle(const Quaternion& a, const Quaternion& b);
    // Spherical interpolation along the shorter arc; t clamped to [0, 1].
    static Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);
    static Quaternion SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
    // Normalised linear interpolation along the shorter arc; t clamped to [0, 1].
    static Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t);
    static Quaternion LerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
    // Turns from towards to by at most maxDegreesDelta (a negative delta turns away).
    static Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegreesDelta);
    // Unit-length copy; a (near) zero quaternion gives the identity.
    static Quaternion Normalize(const Quaternion& q);
};

constexpr Quaternion operator*(const Quaternion& a, const Quaternion& b) {
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
            a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

// Rotates point by q (q is taken to be unit length).
constexpr Vector3 operator*(const Quaternion& q, const Vector3& point) {
    Vector3 u(q.x, q.y, q.z);
    Vector3 t = Vector3::Cross(u, point) * 2.0f;
    return point + t * q.w + Vector3::Cross(u, t);
}

constexpr bool operator==(const Quaternion& a, const Quaternion& b) {
    return Quaternion::Dot(a, b) > 1.0f - 1e-6f;
}
constexpr bool operator!=(const Quaternion& a, const Quaternion& b) {
    return !(a == b);
}

}  // namespace vessa
