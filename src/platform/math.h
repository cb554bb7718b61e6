// SPDX-License-Identifier: GPL-3.0-or-later
// platform/math: the small value types shared by the game and the runtime.
#pragma once

#include <cmath>

namespace platform {

// A point or offset in table units, single precision like the scene runtime keeps it.
struct Vector3 {
    float x = 0, y = 0, z = 0;

    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}

    constexpr Vector3 operator+(const Vector3& o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vector3 operator-(const Vector3& o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    Vector3& operator+=(const Vector3& o) { return *this = *this + o; }
    Vector3& operator-=(const Vector3& o) { return *this = *this - o; }

    float Magnitude() const { return std::sqrt(x * x + y * y + z * z); }
    static float Distance(const Vector3& a, const Vector3& b) { return (a - b).Magnitude(); }

    // Approximate equality: points less than about 0.00001 apart count as equal.
    bool operator==(const Vector3& o) const {
        const Vector3 d = *this - o;
        return d.x * d.x + d.y * d.y + d.z * d.z < 9.99999944e-11f;
    }
    bool operator!=(const Vector3& o) const { return !(*this == o); }
};

// Multiplies component by component (how scales combine).
constexpr Vector3 Scale(const Vector3& a, const Vector3& b) {
    return {a.x * b.x, a.y * b.y, a.z * b.z};
}

struct Vector2 {
    float x = 0, y = 0;
};

// A colour with red, green, blue and alpha from 0 to 1.
struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    bool operator==(const Color& o) const = default;
};

// A rectangle; as a camera viewport it is normalised: 0 to 1 with (0, 0) at the lower left.
struct Rect {
    float x = 0, y = 0, width = 1, height = 1;
    bool operator==(const Rect& o) const = default;
};

struct Ray {
    Vector3 origin;
    Vector3 direction;
};

}  // namespace platform
