// SPDX-License-Identifier: GPL-3.0-or-later
// platform/game_object: a scene object with a transform, a hierarchy and components.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/math.h"

namespace platform {

class Scene;

class GameObject {
  public:
    GameObject(Scene& scene, std::uint64_t id, std::string name);
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    std::uint64_t id() const { return id_; }
    const std::string& name() const { return name_; }
    void SetName(std::string name);

    // The object's own active flag, and whether it and all its parents are active.
    bool activeSelf() const { return active_; }
    bool activeInHierarchy() const;
    void SetActive(bool active);
    // Set once Destroy was asked for; the object is then out of the scene.
    bool destroyed() const { return destroyed_; }

    // World position (table units); children move with their parent.
    Vector3 position() const;
    void SetPosition(const Vector3& world);
    const Vector3& localPosition() const { return localPosition_; }
    void SetLocalPosition(const Vector3& local);
    const Vector3& localScale() const { return localScale_; }
    void SetLocalScale(const Vector3& scale);
    // The scale of the object in the world: its own times its parents'.
    Vector3 lossyScale() const;

    GameObject* parent() const { return parent_; }
    // Makes this object a child of parent (nullptr: a root), keeping its local position.
    void SetParent(GameObject* parent);
    // Direct children, inactive ones included, in the order they were added.
    const std::vector<GameObject*>& children() const { return children_; }
    // This object and all its descendants, inactive ones included, parents before children.
    std::vector<GameObject*> Hierarchy();
    // The first object of Hierarchy() with this exact name, or nullptr.
    GameObject* FindInHierarchy(const std::string& name);

    // Drawing and hit-testing layer; cameras draw the layers of their culling mask.
    int layer = 0;

    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = component.get();
        AttachComponent(std::move(component));
        return raw;
    }
    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_)
            if (auto* typed = dynamic_cast<T*>(c.get())) return typed;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  private:
    friend class Scene;
    void AttachComponent(std::unique_ptr<Component> component);
    void Touch() const;

    Scene& scene_;
    std::uint64_t id_;
    std::string name_;
    bool active_ = true;
    bool destroyed_ = false;
    bool awoken_ = false;  // its components were awoken; later ones wake when added
    Vector3 localPosition_;
    Vector3 localScale_{1, 1, 1};
    GameObject* parent_ = nullptr;
    std::vector<GameObject*> children_;
    std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace platform
