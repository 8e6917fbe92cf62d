// Points and directions in space, with the few vector operations of the tracer and the
// sampling. Each operation is written component by component in x, y, z order, so that an
// expression built from them rounds exactly like the same formula written out by hand.
#pragma once

#include <cmath>

namespace ziv {

struct Vec3 {
    double x = 0.0, y = 0.0, z = 0.0;
};

inline Vec3 operator+(const Vec3& a, const Vec3& b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
inline Vec3 operator-(const Vec3& a, const Vec3& b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
inline Vec3 operator*(double s, const Vec3& v) {
    return {s * v.x, s * v.y, s * v.z};
}

inline double dot(const Vec3& a, const Vec3& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
inline Vec3 cross(const Vec3& a, const Vec3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline double length(const Vec3& v) {
    return std::sqrt(dot(v, v));
}
// v divided by its length; a zero or non-finite v gives non-finite components.
inline Vec3 unit(const Vec3& v) {
    const double l = length(v);
    return {v.x / l, v.y / l, v.z / l};
}

} // namespace ziv
