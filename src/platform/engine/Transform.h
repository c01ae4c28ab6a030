#pragma once
// The placement of a game object: local position, rotation about the view axis (z, degrees) and
// scale, relative to the parent. World values compose the parents' (rotation adds up; positions are
// rotated and scaled by the parents). Not a component: every GameObject has exactly one.

#include "platform/engine/Vector3.h"

namespace engine {

class GameObject;

class Transform {
public:
    Vector3 localPosition{};
    float localRotationZ{0};  // degrees, counter-clockwise
    Vector3 localScale{1, 1, 1};

    GameObject* gameObject() const { return m_owner; }

    Vector3 position() const;  // world position
    void SetPosition(const Vector3& world);
    float rotationZ() const;  // world rotation about the view axis, degrees
    void SetRotationZ(float worldDegrees);
    Vector3 lossyScale() const;  // product of the scales up the chain
    void Rotate(float degreesZ) { localRotationZ += degreesZ; }

    // Maps a point between this object's local space and world space.
    Vector3 TransformPoint(const Vector3& local) const;
    Vector3 InverseTransformPoint(const Vector3& world) const;

private:
    friend class GameObject;
    explicit Transform(GameObject* owner) : m_owner(owner) {}
    GameObject* m_owner{nullptr};
};

}  // namespace engine
