// SPDX-License-Identifier: GPL-3.0-or-later
// platform/scene: the scene graph: objects in creation order, named templates, find, destroy.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/game_object.h"
#include "platform/math.h"

namespace platform {

// A named builder that fills a freshly made root object with children and components.
using TemplateBuilder = std::function<void(GameObject& root)>;

class Scene {
  public:
    Scene() = default;
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // A new empty active object, a root or a child of parent. Its components are awoken by
    // whoever adds them: Instantiate and the scene loader do it for their objects.
    GameObject* CreateObject(const std::string& name, GameObject* parent = nullptr);

    void RegisterTemplate(const std::string& name, TemplateBuilder builder);
    bool HasTemplate(const std::string& name) const;
    std::vector<std::string> TemplateNames() const;
    // Makes an object from the template at a world position, without rotation, named
    // name + "(Clone)", and awakes its components. A missing template gives an empty object
    // of that name and a console error, so that callers never get nothing.
    GameObject* Instantiate(const std::string& templateName, const Vector3& position);

    // Takes the object and its children out of the scene at once (Find no longer sees them,
    // their routines and animations end); the memory is released at the end of the frame.
    void Destroy(GameObject* object);
    // Frees the objects destroyed since the last call.
    void FlushDestroyed();

    // The first active object (in creation order) with this exact name, or nullptr.
    GameObject* Find(const std::string& name) const;
    // The live object with this id, or nullptr once it was destroyed.
    GameObject* FindById(std::uint64_t id) const;
    // Every live object in creation order, active or not.
    const std::vector<GameObject*>& Objects() const { return order_; }
    size_t Count() const { return order_.size(); }

    // Calls Awake on every component of the hierarchy that has not been awoken yet.
    void AwakeHierarchy(GameObject* root);
    // While deferring, Instantiate leaves Awake to the caller (scene loading).
    void SetDeferAwake(bool defer) { deferAwake_ = defer; }

    // Grows whenever something that is drawn changed; renderers redraw when it moved on.
    std::uint64_t changeCount() const { return changes_; }
    void MarkChanged() {
        ++changes_;
        ++layoutChanges_;
        textChanges_.clear();
    }
    // Only the text of the object's label changed (a counter, the clock): a change as above,
    // after which a front end that keeps its last display list may redraw that label alone.
    void MarkTextChanged(const GameObject& object);
    // Grows whenever an object is switched on or off or gets another parent: what is active
    // in the hierarchy may have changed.
    std::uint64_t activityChangeCount() const { return activityChanges_; }
    void MarkActivityChanged() {
        ++activityChanges_;
        ++structureChanges_;
    }
    // Grows whenever an object is made, destroyed, switched on or off or gets another parent
    // or a component: what kinds of objects there are may have changed (its cameras).
    std::uint64_t structureChangeCount() const { return structureChanges_; }
    void MarkStructureChanged() { ++structureChanges_; }
    // Grows with every change but those of MarkTextChanged.
    std::uint64_t layoutChangeCount() const { return layoutChanges_; }
    // The objects whose text changed since layoutChangeCount last grew, in order (repeats
    // kept).
    const std::vector<std::uint64_t>& textChanges() const { return textChanges_; }

    // Removes every object and template.
    void Clear();

  private:
    void DetachFromParent(GameObject* object);
    std::uint64_t nextId_ = 1;
    std::unordered_map<std::uint64_t, std::unique_ptr<GameObject>> objects_;
    std::vector<GameObject*> order_;
    std::vector<std::unique_ptr<GameObject>> graveyard_;
    std::map<std::string, TemplateBuilder> templates_;
    bool deferAwake_ = false;
    std::uint64_t changes_ = 0;
    std::uint64_t layoutChanges_ = 0;
    std::uint64_t activityChanges_ = 0;
    std::uint64_t structureChanges_ = 0;
    std::vector<std::uint64_t> textChanges_;
};

}  // namespace platform
