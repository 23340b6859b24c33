// Matrix4x4: a 4x4 float transform stored column-major, as the engine and OpenGL keep it: m[c * 4 + r]
// holds row r, column c (the engine's mRC), and (r, c) reads it. Points are column vectors, so
// A * B applies B first. Projections follow OpenGL: view space looks down -z and clip depth runs
// from -1 (near) to +1 (far). A default-constructed matrix is the identity (the engine's is zero).
#pragma once

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

namespace vessa {

struct Matrix4x4 {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    constexpr Matrix4x4() = default;
    // From four columns.
    constexpr Matrix4x4(const Vector4& c0, const Vector4& c1, const Vector4& c2, const Vector4& c3)
        : m{c0.x, c0.y, c0.z, c0.w, c1.x, c1.y, c1.z, c1.w, c2.x, c2.y, c2.z, c2.w, c3.x, c3.y, c3.z, c3.w} {}

    static constexpr Matrix4x4 identity() { return {}; }
    static constexpr Matrix4x4 zero() { return {Vector4(), Vector4(), Vector4(), Vector4()}; }

    // Row r, column c, both 0..3 (other values are masked into range, never out of the array).
    constexpr float& operator()(int r, int c) { return m[(c & 3) * 4 + (r & 3)]; }
    constexpr float operator()(int r, int c) const { return m[(c & 3) * 4 + (r & 3)]; }
    // Column-major index 0..15, masked into range like operator().
    constexpr float& operator[](int i) { return m[i & 15]; }
    constexpr float operator[](int i) const { return m[i & 15]; }

    constexpr Vector4 GetColumn(int c) const {
        c &= 3;
        return {m[c * 4], m[c * 4 + 1], m[c * 4 + 2], m[c * 4 + 3]};
    }
    constexpr Vector4 GetRow(int r) const {
        r &= 3;
        return {m[r], m[4 + r], m[8 + r], m[12 + r]};
    }
    constexpr void SetColumn(int c, const Vector4& v) {
        c &= 3;
        m[c * 4] = v.x, m[c * 4 + 1] = v.y, m[c * 4 + 2] = v.z, m[c * 4 + 3] = v.w;
    }
    constexpr void SetRow(int r, const Vector4& v) {
        r &= 3;
        m[r] = v.x, m[4 + r] = v.y, m[8 + r] = v.z, m[12 + r] = v.w;
    }
    constexpr Vector3 GetPosition() const { return {m[12], m[13], m[14]}; }
    constexpr bool isIdentity() const {
        for (int i = 0; i < 16; ++i)
            if (m[i] != ((i % 5 == 0) ? 1.0f : 0.0f)) return false;
        return true;
    }

    // Full 4x4 inverse; a singular matrix gives the zero matrix.
    Matrix4x4 inverse() const;
    constexpr Matrix4x4 transpose() const {
        Matrix4x4 t;
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c) t.m[r * 4 + c] = m[c * 4 + r];
        return t;
    }
    float determinant() const;
    // Rotation and scale of a TRS matrix (without shear). A mirroring matrix reports a negative x scale
    // and the matching proper rotation, so TRS(GetPosition(), rotation(), lossyScale()) rebuilds it.
    Quaternion rotation() const;
    Vector3 lossyScale() const;

    // Transforms a point, dividing by the resulting w (projections).
    Vector3 MultiplyPoint(const Vector3& p) const;
    // Transforms a point by the upper 3x4 part only (affine transforms; no divide).
    constexpr Vector3 MultiplyPoint3x4(const Vector3& p) const {
        return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12], m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
                m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
    }
    // Transforms a direction (no translation).
    constexpr Vector3 MultiplyVector(const Vector3& v) const {
        return {m[0] * v.x + m[4] * v.y + m[8] * v.z, m[1] * v.x + m[5] * v.y + m[9] * v.z,
                m[2] * v.x + m[6] * v.y + m[10] * v.z};
    }

    static Matrix4x4 TRS(const Vector3& pos, const Quaternion& q, const Vector3& s);
    static constexpr Matrix4x4 Translate(const Vector3& v) {
        Matrix4x4 t;
        t.m[12] = v.x, t.m[13] = v.y, t.m[14] = v.z;
        return t;
    }
    static Matrix4x4 Rotate(const Quaternion& q) { return TRS(Vector3::zero(), q, Vector3::one()); }
    static constexpr Matrix4x4 Scale(const Vector3& v) {
        Matrix4x4 t;
        t.m[0] = v.x, t.m[5] = v.y, t.m[10] = v.z;
        return t;
    }
    // OpenGL perspective projection; fov is the vertical field of view in degrees.
    static Matrix4x4 Perspective(float fov, float aspect, float zNear, float zFar);
    static Matrix4x4 Ortho(float left, float right, float bottom, float top, float zNear, float zFar);
    // Object-to-world transform of something standing at from and facing to: its +z points at to and
    // its +y leans towards up (the engine's LookAt, not a view matrix; invert it for a camera's view).
    static Matrix4x4 LookAt(const Vector3& from, const Vector3& to, const Vector3& up);
};

constexpr Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b) {
    Matrix4x4 r = Matrix4x4::zero();
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 4; ++row) {
            float s = 0.0f;
            for (int k = 0; k < 4; ++k) s += a.m[k * 4 + row] * b.m[c * 4 + k];
            r.m[c * 4 + row] = s;
        }
    return r;
}

constexpr Vector4 operator*(const Matrix4x4& a, const Vector4& v) {
    return {a.m[0] * v.x + a.m[4] * v.y + a.m[8] * v.z + a.m[12] * v.w,
            a.m[1] * v.x + a.m[5] * v.y + a.m[9] * v.z + a.m[13] * v.w,
            a.m[2] * v.x + a.m[6] * v.y + a.m[10] * v.z + a.m[14] * v.w,
            a.m[3] * v.x + a.m[7] * v.y + a.m[11] * v.z + a.m[15] * v.w};
}

// Exact element-wise comparison.
constexpr bool operator==(const Matrix4x4& a, const Matrix4x4& b) {
    for (int i = 0; i < 16; ++i)
        if (a.m[i] != b.m[i]) return false;
    return true;
}
constexpr bool operator!=(const Matrix4x4& a, const Matrix4x4& b) {
    return !(a == b);
}

}  // namespace vessa
