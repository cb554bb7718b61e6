// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/scene.h"

#include <algorithm>

#include "platform/console.h"

namespace platform {

// Keeps the scene's objects under two lookups that must change together: objects_ owns each live
// object by id, and order_ holds raw pointers in creation order. Destroy and Clear take objects
// out of both but move ownership to graveyard_, so pointers held elsewhere stay valid until
// FlushDestroyed. Ids only count up, so the id of a destroyed object finds nothing rather than a
// newer object.
GameObject* Scene::CreateObject(const std::string& name, GameObject* parent) {
    const std::uint64_t id = nextId_++;
    auto object = std::make_unique<GameObject>(*this, id, name);
    GameObject* raw = object.get();
    objects_.emplace(id, std::move(object));
    order_.push_back(raw);
    if (parent) raw->SetParent(parent);
    MarkStructureChanged();
    MarkChanged();
    return raw;
}

void Scene::RegisterTemplate(const std::string& name, TemplateBuilder builder) {
    templates_[name] = std::move(builder);
}

bool Scene::HasTemplate(const std::string& name) const {
    return templates_.count(name) != 0;
}

std::vector<std::string> Scene::TemplateNames() const {
    std::vector<std::string> names;
    for (const auto& [name, builder] : templates_) names.push_back(name);
    return names;
}

GameObject* Scene::Instantiate(const std::string& templateName, const Vector3& position) {
    GameObject* root = CreateObject(templateName + "(Clone)");
    root->SetPosition(position);
    const auto it = templates_.find(templateName);
    if (it == templates_.end()) {
        Console::Error("no template named \"" + templateName + "\"; made an empty object instead");
    } else {
        // The builder runs after the root is placed and before the awakening below, so Awake can
        // rely on the position and the finished children.
        it->second(*root);
    }
    if (!deferAwake_) AwakeHierarchy(root);
    return root;
}

void Scene::AwakeHierarchy(GameObject* root) {
    // Awake may create or destroy objects, so walk a snapshot by id.
    std::vector<std::uint64_t> ids;
    for (GameObject* o : root->Hierarchy()) ids.push_back(o->id());
    for (std::uint64_t id : ids) {
        GameObject* o = FindById(id);
        if (!o) continue;
        o->awoken_ = true;
        // Index and size are read anew each round because Awake may add components to this object;
        // those are then reached by this same loop.
        for (size_t i = 0; i < o->components().size(); ++i) {
            Component* c = o->components()[i].get();
            if (c->awoken_) continue;
            // Set before the call, so a nested walk started from Awake does not awake this
            // component twice.
            c->awoken_ = true;
            c->Awake();
            if (!FindById(id)) break;
        }
    }
}

void Scene::DetachFromParent(GameObject* object) {
    if (!object->parent_) return;
    auto& siblings = object->parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), object), siblings.end());
    object->parent_ = nullptr;
}

void Scene::Destroy(GameObject* object) {
    if (!object || object->destroyed_) return;
    const auto it = objects_.find(object->id());
    if (it == objects_.end()) return;
    // Children first, so that every one of them leaves the lookups too.
    const std::vector<GameObject*> children = object->children_;
    // Walks a copy because each child removes itself from children_ on the way. The iterator found
    // above survives these erasures, as an unordered_map invalidates only iterators to erased
    // elements.
    for (GameObject* child : children) Destroy(child);
    DetachFromParent(object);
    object->destroyed_ = true;
    order_.erase(std::remove(order_.begin(), order_.end(), object), order_.end());
    graveyard_.push_back(std::move(it->second));
    objects_.erase(it);
    MarkStructureChanged();
    MarkChanged();
}

void Scene::FlushDestroyed() {
    graveyard_.clear();
}

void Scene::MarkTextChanged(const GameObject& object) {
    ++changes_;
    // A long idle clock would grow the list without end: past this many the change counts as
    // any other.
    constexpr size_t kMostTextChanges = 4096;
    if (textChanges_.size() >= kMostTextChanges) {
        // This also empties the list: with 4096 ids held, the next call leaves none and raises
        // layoutChanges_, so a reader of the list knows to start over.
        MarkChanged();
        return;
    }
    textChanges_.push_back(object.id());
}

GameObject* Scene::Find(const std::string& name) const {
    for (GameObject* o : order_)
        if (o->name() == name && o->activeInHierarchy()) return o;
    return nullptr;
}

GameObject* Scene::FindById(std::uint64_t id) const {
    const auto it = objects_.find(id);
    return it == objects_.end() ? nullptr : it->second.get();
}

void Scene::Clear() {
    // With the flag set, a later Destroy on a pointer still held returns at once.
    for (auto& [id, object] : objects_) object->destroyed_ = true;
    // Keep the objects alive until the next flush: callers may still hold pointers this frame.
    for (auto& [id, object] : objects_) graveyard_.push_back(std::move(object));
    objects_.clear();
    order_.clear();
    templates_.clear();
    MarkStructureChanged();
    MarkChanged();
}

}  // namespace platform
