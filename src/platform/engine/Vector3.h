/*
 * Provides small value types that start at zero, with component-wise arithmetic for positions and
 * scales. Equality is exact, so results that differ by a rounding error are not equal.
 */
#pragma once
// Plain 2D/3D vectors for transforms, colliders and layout.

namespace engine {

struct Vector2 {
    float x{0};
    float y{0};
    friend bool operator==(const Vector2&, const Vector2&) = default;
};

struct Vector3 {
    float x{0};
    float y{0};
    float z{0};
    friend bool operator==(const Vector3&, const Vector3&) = default;
    Vector3 operator+(const Vector3& o) const { return {x + o.x, y + o.y, z + o.z}; }
    Vector3 operator-(const Vector3& o) const { return {x - o.x, y - o.y, z - o.z}; }
    Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
};

}  // namespace engine
