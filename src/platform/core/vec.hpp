/*
 * Small float vectors passed by value, with the component-wise and length arithmetic that
 * positions and scales need. Only the compound operators change an operand.
 */
#pragma once

#include <cmath>

namespace platform {

struct Vec2 {
    float x = 0;
    float y = 0;

    friend Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
    friend Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
    friend Vec2 operator*(Vec2 a, float s) { return {a.x * s, a.y * s}; }
    friend bool operator==(Vec2, Vec2) = default;
};

struct Vec3 {
    float x = 0;
    float y = 0;
    float z = 0;

    friend Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
    friend Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
    friend Vec3 operator*(Vec3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
    friend Vec3 operator*(float s, Vec3 a) { return a * s; }
    // Compares exactly, without a tolerance: the smallest difference counts as a change, and a NaN
    // is unequal even to itself.
    friend bool operator==(Vec3, Vec3) = default;
    Vec3& operator*=(float s) { return *this = *this * s; }
    Vec3& operator+=(Vec3 o) { return *this = *this + o; }
};

// Component-wise product and quotient: how scales compose through the hierarchy.
inline Vec3 scaled(Vec3 a, Vec3 b) {
    return {a.x * b.x, a.y * b.y, a.z * b.z};
}
inline Vec3 divided(Vec3 a, Vec3 b) {
    // A zero divisor gives 0 instead of infinity or NaN, so (6, 5, 8) divided by (2, 0, 4) is (3,
    // 0, 2).
    auto safe = [](float n, float d) { return d == 0.0f ? 0.0f : n / d; };
    return {safe(a.x, b.x), safe(a.y, b.y), safe(a.z, b.z)};
}
inline float dot(Vec3 a, Vec3 b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
inline float length(Vec3 a) {
    // (3, 4, 0) gives the root of 25, which is 5.
    return std::sqrt(dot(a, a));
}
inline float distance(Vec3 a, Vec3 b) {
    return length(a - b);
}

}  // namespace platform
