// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/scene_data.h"

#include <map>
#include <memory>
#include <sstream>
#include <vector>

#include "platform/audio.h"
#include "platform/console.h"
#include "platform/controls.h"
#include "platform/files.h"
#include "platform/game_object.h"
#include "platform/scene.h"
#include "platform/sprite.h"
#include "platform/xml.h"

namespace platform {
namespace {

// Turns template XML into builders that a Scene can run many times. LoadTemplates converts the
// text to Node trees and registers a closure for each; when Instantiate calls it, Build walks the
// tree, makes child objects and fills components from the attributes. Elements named "component"
// go to ComponentFactory, whose makers sit in this one table for the whole process. A maker is
// looked up when a template is built, so it must be registered by then, not when the XML is
// loaded.
std::map<std::string, ComponentFactory::Maker>& Makers() {
    static std::map<std::string, ComponentFactory::Maker> makers;
    return makers;
}

// One element of a template with its attributes, kept after parsing so that the template
// can be built any number of times.
struct Node {
    std::string element;
    std::map<std::string, std::string> attributes;
    std::vector<Node> children;

    // The fallback stands in only for a missing attribute; one that is present but empty gives the
    // empty text.
    std::string Get(const std::string& name, const std::string& fallback = "") const {
        const auto it = attributes.find(name);
        return it == attributes.end() ? fallback : it->second;
    }
    bool Has(const std::string& name) const { return attributes.count(name) != 0; }
};

// Copies every string, because the pugi document is gone once LoadTemplates returns. Text and
// comments between elements are dropped.
Node Convert(const pugi::xml_node& xml) {
    Node node;
    node.element = xml.name();
    for (const pugi::xml_attribute& a : xml.attributes()) node.attributes[a.name()] = a.value();
    for (const pugi::xml_node& child : xml.children())
        if (child.type() == pugi::node_element) node.children.push_back(Convert(child));
    return node;
}

// Reads numbers separated by spaces and stops at the first thing that is not one: "1 2 x 3" gives
// 1 and 2, and "1,2" gives only 1.
std::vector<float> Numbers(const std::string& text) {
    std::vector<float> values;
    std::istringstream in(text);
    // The classic locale keeps the point as decimal sign, whatever locale the process has set.
    in.imbue(std::locale::classic());
    float v;
    while (in >> v) values.push_back(v);
    return values;
}

// Two numbers take z from the fallback: a scale of "2 3" becomes (2, 3, 1). A single number counts
// as unreadable and gives the whole fallback.
Vector3 ToVector3(const std::string& text, Vector3 fallback) {
    const auto v = Numbers(text);
    if (v.size() >= 3) return {v[0], v[1], v[2]};
    if (v.size() == 2) return {v[0], v[1], fallback.z};
    return fallback;
}

Vector2 ToVector2(const std::string& text, Vector2 fallback) {
    const auto v = Numbers(text);
    return v.size() >= 2 ? Vector2{v[0], v[1]} : fallback;
}

Color ToColor(const std::string& text, Color fallback) {
    const auto v = Numbers(text);
    if (v.size() >= 4) return {v[0], v[1], v[2], v[3]};
    // Three numbers get 1 as the fourth value.
    if (v.size() == 3) return {v[0], v[1], v[2], 1};
    return fallback;
}

// Only these spellings count; "TRUE", "yes" or an empty text gives the fallback.
bool ToBool(const std::string& text, bool fallback) {
    if (text == "true" || text == "True" || text == "1") return true;
    if (text == "false" || text == "False" || text == "0") return false;
    return fallback;
}

void Build(const Node& node, GameObject& object, Scene& scene, int inheritedLayer, bool isRoot) {
    // A layer holds for the object and everything below it until a descendant sets its own: under
    // a root with layer 3, a child without the attribute gets 3, and a child with 5 passes 5 on.
    // Text that is no number counts as 0.
    object.layer = node.Has("layer") ? std::atoi(node.Get("layer").c_str()) : inheritedLayer;
    // A template's root stands where Instantiate puts it.
    if (!isRoot && node.Has("pos")) object.SetLocalPosition(ToVector3(node.Get("pos"), {}));
    if (node.Has("scale")) object.SetLocalScale(ToVector3(node.Get("scale"), {1, 1, 1}));
    if (node.Has("active")) object.SetActive(ToBool(node.Get("active"), true));
    for (const Node& child : node.children) {
        const std::string& e = child.element;
        if (e == "object") {
            GameObject* c = scene.CreateObject(child.Get("name", "Object"), &object);
            Build(child, *c, scene, object.layer, false);
        } else if (e == "sprite") {
            auto* s = object.AddComponent<SpriteRenderer>();
            s->sprite = child.Get("name");
            // The component's own value serves as the fallback, so a missing or unreadable
            // attribute leaves the default it was made with.
            s->size = ToVector2(child.Get("size"), s->size);
            s->color = ToColor(child.Get("color"), s->color);
            s->enabled = ToBool(child.Get("enabled"), true);
        } else if (e == "collider") {
            auto* c = object.AddComponent<BoxCollider>();
            c->size = ToVector2(child.Get("size"), c->size);
        } else if (e == "image") {
            auto* i = object.AddComponent<Image>();
            i->sprite = child.Get("sprite");
            i->size = ToVector2(child.Get("size"), i->size);
            i->color = ToColor(child.Get("color"), i->color);
            i->enabled = ToBool(child.Get("enabled"), true);
            // Off unless asked for, unlike enabled.
            i->raycastTarget = ToBool(child.Get("raycast"), false);
        } else if (e == "text") {
            auto* t = object.AddComponent<TextLabel>();
            t->text = child.Get("value");
            t->fontSize =
                child.Has("size") ? std::strtof(child.Get("size").c_str(), nullptr) : t->fontSize;
            t->size = ToVector2(child.Get("box"), t->size);
            t->color = ToColor(child.Get("color"), t->color);
            const std::string align = child.Get("align", "center");
            // Any value other than "left" or "right", a misspelt one included, is centred.
            t->align = align == "left"    ? TextAlign::Left
                       : align == "right" ? TextAlign::Right
                                          : TextAlign::Center;
            t->bold = ToBool(child.Get("bold"), false);
        } else if (e == "button") {
            auto* b = object.AddComponent<Button>();
            b->action = child.Get("action");
            // Without "arg" the argument stays empty, so the action can tell no argument from 0.
            if (child.Has("arg")) b->argument = std::atoi(child.Get("arg").c_str());
            b->size = ToVector2(child.Get("size"), b->size);
            b->interactable = ToBool(child.Get("interactable"), true);
            b->isDefault = ToBool(child.Get("default"), false);
        } else if (e == "audio") {
            auto* a = object.AddComponent<AudioSource>();
            a->loop = ToBool(child.Get("loop"), false);
            a->playOnAwake = ToBool(child.Get("playOnAwake"), false);
            if (child.Has("clip")) a->SetClip(child.Get("clip"));
        } else if (e == "component") {
            const std::string type = child.Get("type");
            // The error is reported and the loop goes on, so the rest of the template is still
            // built.
            if (!ComponentFactory::Make(type, object))
                Console::Error("template component type \"" + type + "\" is not registered");
        } else {
            Console::Warning("template element <" + e + "> is not known; ignored");
        }
    }
}

}  // namespace

void ComponentFactory::Register(const std::string& type, Maker maker) {
    // Registering a type again replaces its maker.
    Makers()[type] = std::move(maker);
}

// False means only that the type has no maker; what the maker did to the object is not reported.
bool ComponentFactory::Make(const std::string& type, GameObject& object) {
    const auto it = Makers().find(type);
    if (it == Makers().end()) return false;
    it->second(object);
    return true;
}

void ComponentFactory::Clear() {
    Makers().clear();
}

bool LoadTemplates(std::string_view xmlText, Scene& scene, std::string& error) {
    pugi::xml_document document;
    if (!ParseXml(xmlText, document, error)) return false;
    const pugi::xml_node root = document.document_element();
    if (std::string_view(root.name()) != "templates") {
        error = "root element is <" + std::string(root.name()) + ">, not <templates>";
        return false;
    }
    // Everything is checked and converted before anything is registered, so a bad template
    // anywhere in the text leaves the scene's templates as they were.
    std::vector<std::pair<std::string, std::shared_ptr<Node>>> parsed;
    for (const pugi::xml_node& t : root.children("template")) {
        const std::string name = t.attribute("name").value();
        // Instantiate names its objects name + "(Clone)", so without "(" in the name the template
        // can be read back from an object: "Card(Clone)" up to the first "(" is "Card".
        if (name.empty() || name.find('(') != std::string::npos) {
            error = "a template needs a name without \"(\"";
            return false;
        }
        parsed.emplace_back(name, std::make_shared<Node>(Convert(t)));
    }
    for (auto& [name, node] : parsed) {
        // The closure keeps a plain pointer to the scene, which holds for as long as the builder
        // stays in that scene's own table. The shared pointer lets copies of the closure use one
        // tree.
        Scene* target = &scene;
        std::shared_ptr<Node> description = node;
        scene.RegisterTemplate(name, [target, description](GameObject& root) {
            // The root starts on layer 0 unless it sets its own, and its "pos" is ignored.
            Build(*description, root, *target, 0, true);
        });
    }
    return true;
}

bool LoadTemplateFile(const std::string& path, Scene& scene, std::string& error) {
    std::string text;
    if (!Files::ReadAllText(path, text, error)) return false;
    if (!LoadTemplates(text, scene, error)) {
        // The path is put in front so that the message tells which file failed; a read error is
        // passed on as Files gave it.
        error = path + ": " + error;
        return false;
    }
    return true;
}

}  // namespace platform
