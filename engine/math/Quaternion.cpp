// Quaternion's out-of-line parts. Conversions that lose precision near their singular points (Euler
// extraction, basis to quaternion) work in double.
#include "engine/math/Quaternion.h"

#include <algorithm>
#include <cmath>

namespace vessa {

namespace {

constexpr double kDeg2Rad = 3.14159265358979323846 / 180.0;
constexpr double kRad2Deg = 180.0 / 3.14159265358979323846;

float WrapDegrees(double degrees) {
    double d = std::fmod(degrees, 360.0);
    if (d < 0.0) d += 360.0;
    float f = static_cast<float>(d) + 0.0f;  // + 0.0f turns -0 into 0
    return f >= 360.0f ? 0.0f : f;
}

// Rotation from an orthonormal basis given as the matrix columns (right, up, forward).
Quaternion FromBasis(const Vector3& c0, const Vector3& c1, const Vector3& c2) {
    double m00 = c0.x, m10 = c0.y, m20 = c0.z;
    double m01 = c1.x, m11 = c1.y, m21 = c1.z;
    double m02 = c2.x, m12 = c2.y, m22 = c2.z;
    double trace = m00 + m11 + m22;
    double qx, qy, qz, qw;
    if (trace > 0.0) {
        double s = std::sqrt(trace + 1.0) * 2.0;
        qw = 0.25 * s, qx = (m21 - m12) / s, qy = (m02 - m20) / s, qz = (m10 - m01) / s;
    } else if (m00 > m11 && m00 > m22) {
        double s = std::sqrt(1.0 + m00 - m11 - m22) * 2.0;
        qw = (m21 - m12) / s, qx = 0.25 * s, qy = (m01 + m10) / s, qz = (m02 + m20) / s;
    } else if (m11 > m22) {
        double s = std::sqrt(1.0 + m11 - m00 - m22) * 2.0;
        qw = (m02 - m20) / s, qx = (m01 + m10) / s, qy = 0.25 * s, qz = (m12 + m21) / s;
    } else {
        double s = std::sqrt(1.0 + m22 - m00 - m11) * 2.0;
        qw = (m10 - m01) / s, qx = (m02 + m20) / s, qy = (m12 + m21) / s, qz = 0.25 * s;
    }
    double n = std::sqrt(qx * qx + qy * qy + qz * qz + qw * qw);
    return {static_cast<float>(qx / n), static_cast<float>(qy / n), static_cast<float>(qz / n),
            static_cast<float>(qw / n)};
}

}  // namespace

Vector3 Quaternion::eulerAngles() const {
    double n = std::sqrt(double(x) * x + double(y) * y + double(z) * z + double(w) * w);
    if (!(n > 0.0)) return Vector3::zero();
    double qx = x / n, qy = y / n, qz = z / n, qw = w / n;
    // Rotation matrix entries mRC of R = Ry * Rx * Rz.
    double m00 = 1 - 2 * (qy * qy + qz * qz), m01 = 2 * (qx * qy - qw * qz), m02 = 2 * (qx * qz + qw * qy);
    double m20 = 2 * (qx * qz - qw * qy), m21 = 2 * (qy * qz + qw * qx), m22 = 1 - 2 * (qx * qx + qy * qy);
    double m12 = 2 * (qy * qz - qw * qx);
    // y first: from the forward column, or at the poles (where that column has no horizontal part)
    // from the right column with z taken as 0.
    double yaw = std::hypot(m02, m22) > 1e-9 ? std::atan2(m02, m22) : std::atan2(-m20, m00);
    // Undo the yaw and read x and z from what is left (Rx * Rz); z then absorbs any error in the yaw,
    // so the three angles rebuild the rotation even close to the poles.
    double cy = std::cos(yaw), sy = std::sin(yaw);
    double r00 = cy * m00 - sy * m20, r01 = cy * m01 - sy * m21, r22 = sy * m02 + cy * m22;
    double roll = std::atan2(-r01, r00);
    double pitch = std::atan2(-m12, std::max(0.0, r22));
    return {WrapDegrees(pitch * kRad2Deg), WrapDegrees(yaw * kRad2Deg), WrapDegrees(roll * kRad2Deg)};
}

void Quaternion::ToAngleAxis(float& angle, Vector3& axis) const {
    Quaternion q = Normalize(*this);
    double qw = std::clamp(double(q.w), -1.0, 1.0);
    double s = std::sqrt(double(q.x) * q.x + double(q.y) * q.y + double(q.z) * q.z);
    if (s < 1e-7) {
        angle = 0.0f;
        axis = Vector3::right();
        return;
    }
    angle = static_cast<float>(2.0 * std::atan2(s, qw) * kRad2Deg);
    axis = Vector3(static_cast<float>(q.x / s), static_cast<float>(q.y / s), static_cast<float>(q.z / s));
}

Quaternion Quaternion::Euler(float ex, float ey, float ez) {
    double hx = ex * kDeg2Rad * 0.5, hy = ey * kDeg2Rad * 0.5, hz = ez * kDeg2Rad * 0.5;
    double sx = std::sin(hx), cx = std::cos(hx), sy = std::sin(hy), cy = std::cos(hy);
    double sz = std::sin(hz), cz = std::cos(hz);
    // qy * qx * qz, expanded.
    double qx = cy * sx * cz + sy * cx * sz;
    double qy = sy * cx * cz - cy * sx * sz;
    double qz = cy * cx * sz - sy * sx * cz;
    double qw = cy * cx * cz + sy * sx * sz;
    return {static_cast<float>(qx), static_cast<float>(qy), static_cast<float>(qz), static_cast<float>(qw)};
}

Quaternion Quaternion::AngleAxis(float angle, const Vector3& axis) {
    double len = std::sqrt(double(axis.x) * axis.x + double(axis.y) * axis.y + double(axis.z) * axis.z);
    if (!(len > 1e-12)) return identity();
    double h = angle * kDeg2Rad * 0.5;
    double s = std::sin(h) / len;
    return {static_cast<float>(axis.x * s), static_cast<float>(axis.y * s), static_cast<float>(axis.z * s),
            static_cast<float>(std::cos(h))};
}

Quaternion Quaternion::LookRotation(const Vector3& forward, const Vector3& up) {
    Vector3 f = forward.normalized();
    if (f.sqrMagnitude() == 0.0f) return identity();
    Vector3 r = Vector3::Cross(up, f);
    if (r.sqrMagnitude() < 1e-12f) return FromToRotation(Vector3::forward(), f);
    r.Normalize();
    return FromBasis(r, Vector3::Cross(f, r), f);
}

Quaternion Quaternion::FromToRotation(const Vector3& from, const Vector3& to) {
    Vector3 a = from.normalized(), b = to.normalized();
    if (a.sqrMagnitude() == 0.0f || b.sqrMagnitude() == 0.0f) return identity();
    float d = Vector3::Dot(a, b);
    if (d < -0.999999f) {
        // Opposite directions: any axis at right angles works; pick one that is well defined.
        Vector3 axis = Vector3::Cross(Vector3::right(), a);
        if (axis.sqrMagnitude() < 1e-6f) axis = Vector3::Cross(Vector3::up(), a);
        axis.Normalize();
        return {axis.x, axis.y, axis.z, 0.0f};
    }
    Vector3 c = Vector3::Cross(a, b);
    return Normalize(Quaternion(c.x, c.y, c.z, 1.0f + d));
}

Quaternion Quaternion::Inverse(const Quaternion& q) {
    float n = Dot(q, q);
    if (n == 0.0f) return q;
    return {-q.x / n, -q.y / n, -q.z / n, q.w / n};
}

float Quaternion::Angle(const Quaternion& a, const Quaternion& b) {
    float d = std::min(std::fabs(Dot(a, b)), 1.0f);
    if (d > 1.0f - 1e-6f) return 0.0f;
    return static_cast<float>(std::acos(double(d)) * 2.0 * kRad2Deg);
}

Quaternion Quaternion::SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
    double d = Dot(a, b);
    double sign = 1.0;
    if (d < 0.0) d = -d, sign = -1.0;
    double wa, wb;
    if (d > 0.9999) {
        // Nearly the same rotation: the sine ratio is unstable, and linear weights are exact enough.
        wa = 1.0 - t, wb = t;
    } else {
        double theta = std::acos(std::min(d, 1.0));
        double s = std::sin(theta);
        wa = std::sin((1.0 - t) * theta) / s, wb = std::sin(t * theta) / s;
    }
    wb *= sign;
    return Normalize(
        Quaternion(static_cast<float>(wa * a.x + wb * b.x), static_cast<float>(wa * a.y + wb * b.y),
                   static_cast<float>(wa * a.z + wb * b.z), static_cast<float>(wa * a.w + wb * b.w)));
}

Quaternion Quaternion::Slerp(const Quaternion& a, const Quaternion& b, float t) {
    return SlerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quaternion::LerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
    float s = Dot(a, b) < 0.0f ? -1.0f : 1.0f;
    float u = 1.0f - t;
    return Normalize(Quaternion(u * a.x + s * t * b.x, u * a.y + s * t * b.y, u * a.z + s * t * b.z,
                                u * a.w + s * t * b.w));
}

Quaternion Quaternion::Lerp(const Quaternion& a, const Quaternion& b, float t) {
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quaternion::RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegreesDelta) {
    float angle = Angle(from, to);
    if (angle == 0.0f) return to;
    return SlerpUnclamped(from, to, std::min(1.0f, maxDegreesDelta / angle));
}

Quaternion Quaternion::Normalize(const Quaternion& q) {
    float m = std::sqrt(Dot(q, q));
    if (!(m > 1e-30f) || !std::isfinite(m)) return identity();
    return {q.x / m, q.y / m, q.z / m, q.w / m};
}

}  // namespace vessa
