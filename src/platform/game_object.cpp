// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/game_object.h"

#include <algorithm>

#include "platform/scene.h"

namespace platform {

// Keeps the tree of scene objects consistent and works out world position, scale and activity on
// demand by walking up the parent pointers, so no cached value can go stale. Changes to transform,
// activity, parent or components reach the scene through Touch, and the last three raise a further
// mark there. Parent and child links are plain pointers; an object owns only its components.
GameObject::GameObject(Scene& scene, std::uint64_t id, std::string name)
    : scene_(scene), id_(id), name_(std::move(name)) {}

GameObject::~GameObject() = default;

void GameObject::Touch() const {
    scene_.MarkChanged();
}

void GameObject::SetName(std::string name) {
    name_ = std::move(name);
}

// An ancestor's destroyed flag is not looked at, only its active flag.
bool GameObject::activeInHierarchy() const {
    for (const GameObject* o = this; o; o = o->parent_)
        if (!o->active_) return false;
    return !destroyed_;
}

void GameObject::SetActive(bool active) {
    if (active_ == active) return;
    active_ = active;
    scene_.MarkActivityChanged();
    Touch();
}

Vector3 GameObject::lossyScale() const {
    Vector3 scale = localScale_;
    for (const GameObject* p = parent_; p; p = p->parent_) scale = Scale(scale, p->localScale_);
    return scale;
}

// A root parent at x 10 with scale 2 puts a child with local x 3 at 10 + 3 * 2 = 16.
Vector3 GameObject::position() const {
    if (!parent_) return localPosition_;
    return parent_->position() + Scale(localPosition_, parent_->lossyScale());
}

void GameObject::SetPosition(const Vector3& world) {
    if (!parent_) {
        SetLocalPosition(world);
        return;
    }
    const Vector3 offset = world - parent_->position();
    const Vector3 s = parent_->lossyScale();
    // An axis with zero parent scale cannot be inverted, so its local offset becomes 0 instead of
    // infinity or NaN.
    auto divide = [](float a, float b) { return b == 0 ? 0 : a / b; };
    SetLocalPosition({divide(offset.x, s.x), divide(offset.y, s.y), divide(offset.z, s.z)});
}

void GameObject::SetLocalPosition(const Vector3& local) {
    localPosition_ = local;
    Touch();
}

void GameObject::SetLocalScale(const Vector3& scale) {
    localScale_ = scale;
    Touch();
}

void GameObject::SetParent(GameObject* parent) {
    if (parent == parent_ || parent == this) return;
    for (GameObject* p = parent; p; p = p->parent_)
        if (p == this) return;  // would make a cycle
    if (parent_) {
        auto& siblings = parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    // A new parent can change activeInHierarchy although active_ stays the same.
    scene_.MarkActivityChanged();
    Touch();
}

std::vector<GameObject*> GameObject::Hierarchy() {
    std::vector<GameObject*> out;
    std::vector<GameObject*> stack{this};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        out.push_back(o);
        // Pushed in reverse so the first child is popped first: with children A and B, A's whole
        // subtree precedes B.
        for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it) stack.push_back(*it);
    }
    return out;
}

GameObject* GameObject::FindInHierarchy(const std::string& name) {
    for (GameObject* o : Hierarchy())
        if (o->name() == name) return o;
    return nullptr;
}

void GameObject::AttachComponent(std::unique_ptr<Component> component) {
    component->owner_ = this;
    Component* raw = component.get();
    components_.push_back(std::move(component));
    scene_.MarkStructureChanged();
    Touch();
    // By now the owner is set and the component is listed, so Awake can rely on both.
    if (awoken_) {
        raw->awoken_ = true;
        raw->Awake();
    }
}

}  // namespace platform
