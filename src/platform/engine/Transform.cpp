/*
 * Converts between an object's local placement and world space by recursing up the parents until
 * an object has none. Only local values are stored: world getters recompute the whole chain on
 * each call, and world setters convert into the parent's space and write the local field. A moved
 * parent therefore carries its children with no update step.
 */
#include "platform/engine/Transform.h"

#include "platform/engine/GameObject.h"

#include <cmath>

namespace engine {
namespace {

constexpr float kDegToRad = 3.14159265358979323846f / 180.0f;

Vector3 RotateZ(const Vector3& v, float degrees) {
    if (degrees == 0) return v;  // most objects are not turned: no sine or cosine to work out
    float r = degrees * kDegToRad;
    float c = std::cos(r);
    float s = std::sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c, v.z};
}

const Transform* ParentTransform(const GameObject* o) { return o && o->parent() ? &o->parent()->transform() : nullptr; }

}  // namespace

// Scale, then rotate, then move; another order gives another point. With scale 2, rotation 90 and
// position (10, 0, 0), local (1, 0, 0) becomes (2, 0, 0), then (0, 2, 0), then (10, 2, 0).
Vector3 Transform::TransformPoint(const Vector3& local) const {
    Vector3 scaled{local.x * localScale.x, local.y * localScale.y, local.z * localScale.z};
    Vector3 inParent = localPosition + RotateZ(scaled, localRotationZ);
    const Transform* parent = ParentTransform(m_owner);
    return parent ? parent->TransformPoint(inParent) : inParent;
}

// Undoes TransformPoint in reverse, outermost ancestor first. An axis with scale 0 cannot be
// inverted and gives 0 instead of a division by zero.
Vector3 Transform::InverseTransformPoint(const Vector3& world) const {
    const Transform* parent = ParentTransform(m_owner);
    Vector3 inParent = parent ? parent->InverseTransformPoint(world) : world;
    Vector3 v = RotateZ(inParent - localPosition, -localRotationZ);
    auto div = [](float a, float b) { return b != 0 ? a / b : 0.0f; };
    return {div(v.x, localScale.x), div(v.y, localScale.y), div(v.z, localScale.z)};
}

// The object's own scale and rotation do not move its origin, so only the parents' apply.
Vector3 Transform::position() const {
    const Transform* parent = ParentTransform(m_owner);
    return parent ? parent->TransformPoint(localPosition) : localPosition;
}

void Transform::SetPosition(const Vector3& world) {
    const Transform* parent = ParentTransform(m_owner);
    localPosition = parent ? parent->InverseTransformPoint(world) : world;
}

// The sum is not wrapped: a parent at 350 and a local 20 give 370.
float Transform::rotationZ() const {
    const Transform* parent = ParentTransform(m_owner);
    return localRotationZ + (parent ? parent->rotationZ() : 0.0f);
}

void Transform::SetRotationZ(float worldDegrees) {
    const Transform* parent = ParentTransform(m_owner);
    localRotationZ = worldDegrees - (parent ? parent->rotationZ() : 0.0f);
}

// Multiplied axis by axis, ignoring any rotation between the levels.
Vector3 Transform::lossyScale() const {
    const Transform* parent = ParentTransform(m_owner);
    if (!parent) return localScale;
    Vector3 p = parent->lossyScale();
    return {p.x * localScale.x, p.y * localScale.y, p.z * localScale.z};
}

}  // namespace engine
