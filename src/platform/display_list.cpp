// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/display_list.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>
#include <typeinfo>

#include "platform/camera.h"
#include "platform/game_object.h"
#include "platform/runtime.h"
#include "platform/sprite.h"

namespace platform {

PixelRect Intersection(const PixelRect& a, const PixelRect& b) {
    if (a.empty() || b.empty()) return {};
    const int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const int x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    if (x1 <= x0 || y1 <= y0) return {};
    return {x0, y0, x1 - x0, y1 - y0};
}

namespace {

// Maps table points to output pixels for one camera.
struct View {
    float left = 0, top = 0, width = 0, height = 0;  // the viewport in output pixels, top left
    float eyeX = 0, eyeY = 0, halfW = 0, halfH = 0;
    float PxPerUnit() const { return height / (2 * halfH); }
    // The pixel rectangle of a picture of pw x ph pixels centred on a table point: whole pixels
    // of the picture's own size, so that a front end copies it without scaling.
    PixelRect Rect(const Vector3& centre, int pw, int ph) const {
        const float cx = left + (centre.x - eyeX + halfW) / (2 * halfW) * width;
        const float cy = top + (1 - (centre.y - eyeY + halfH) / (2 * halfH)) * height;
        return {static_cast<int>(std::lround(cx - static_cast<float>(pw) / 2)),
                static_cast<int>(std::lround(cy - static_cast<float>(ph) / 2)), pw, ph};
    }
};

// One thing a camera sees, in table space, with the components that say how it looks (looked
// up once a frame).
struct Drawable {
    float z;
    std::uint64_t order;  // creation order, then sprite before image before text
    const GameObject* object;
    enum class Kind { Sprite, Image, Text } kind;
    const Component* look;  // the SpriteRenderer, Image or TextLabel
    const Button* button;   // the object's button, if it has one (images and texts)
};

// Keys of the items: an object's drawable under the camera that draws it, a camera's clear and
// the black behind everything.
constexpr std::uint64_t kCameraSlots = 16;
std::uint64_t ObjectKey(std::uint64_t id, Drawable::Kind kind, size_t camera) {
    return ((id * 4 + static_cast<std::uint64_t>(kind)) * kCameraSlots + camera % kCameraSlots)
           << 2;
}
std::uint64_t ClearKey(size_t camera) {
    return (camera << 2) | 2;
}
constexpr std::uint64_t kBackdropKey = 3;

// Appends the number (rounded to a whole one) to the text.
void AppendNumber(std::string& to, double v) {
    char digits[24];
    const auto end =
        std::to_chars(digits, digits + sizeof digits, static_cast<int>(std::lround(v))).ptr;
    to.append(digits, end);
}
void AppendNumber(std::string& to, int v) {
    AppendNumber(to, static_cast<double>(v));
}

// Sets the text to the scratch's when they differ: an item's strings keep their storage from
// frame to frame, and an unchanged key costs a comparison, not an allocation.
void SetText(std::string& text, const std::string& scratch) {
    if (text != scratch) text.assign(scratch);
}
std::uint8_t Byte(float v) {
    return static_cast<std::uint8_t>(std::clamp(v, 0.f, 1.f) * 255);
}

// The camera's view on an output of outW x outH pixels.
View CameraView(const Camera& camera, int outW, int outH) {
    View view;
    view.left = camera.rect.x * static_cast<float>(outW);
    view.width = camera.rect.width * static_cast<float>(outW);
    view.height = camera.rect.height * static_cast<float>(outH);
    view.top = static_cast<float>(outH) - camera.rect.y * static_cast<float>(outH) - view.height;
    const Vector3 eye = camera.gameObject()->position();
    view.eyeX = eye.x;
    view.eyeY = eye.y;
    view.halfH = camera.orthographicSize;
    view.halfW = view.height > 0 ? camera.orthographicSize * view.width / view.height : 0;
    return view;
}

// What the camera sees, far to near; at equal depth, what was made later is nearer.
void CollectDrawables(const Camera& camera, const std::vector<GameObject*>& objects,
                      std::vector<Drawable>& out) {
    out.clear();
    for (size_t i = 0; i < objects.size(); ++i) {
        const GameObject* o = objects[i];
        if (!o->activeInHierarchy() || !camera.DrawsLayer(o->layer)) continue;
        const float z = o->position().z;
        if (!camera.InDepthRange(z)) continue;
        const std::uint64_t order = static_cast<std::uint64_t>(i) * 3;
        // One pass over the object's components instead of a search for each kind; the four
        // kinds are final classes, so that the exact type tells them.
        const SpriteRenderer* s = nullptr;
        const Image* im = nullptr;
        const TextLabel* t = nullptr;
        const Button* button = nullptr;
        for (const auto& c : o->components()) {
            const Component* component = c.get();
            const std::type_info& type = typeid(*component);
            if (type == typeid(SpriteRenderer)) {
                if (!s) s = static_cast<const SpriteRenderer*>(component);
            } else if (type == typeid(Image)) {
                if (!im) im = static_cast<const Image*>(component);
            } else if (type == typeid(TextLabel)) {
                if (!t) t = static_cast<const TextLabel*>(component);
            } else if (type == typeid(Button)) {
                if (!button) button = static_cast<const Button*>(component);
            }
        }
        if (s && s->enabled && !s->sprite.empty())
            out.push_back({z, order, o, Drawable::Kind::Sprite, s, nullptr});
        if (im && im->enabled && !im->sprite.empty())
            out.push_back({z, order + 1, o, Drawable::Kind::Image, im, button});
        if (t && !t->text.empty())
            out.push_back({z, order + 2, o, Drawable::Kind::Text, t, button});
    }
    std::sort(out.begin(), out.end(), [](const Drawable& a, const Drawable& b) {
        return a.z != b.z ? a.z > b.z : a.order < b.order;
    });
}

// How a button's image shows: a chosen choice as chosen, any other button that is out of use
// darkened and faded, the button under a held press darkened.
void ButtonLook(const Runtime& runtime, const GameObject& object, const Button* button,
                std::string& sprite, Color& tint) {
    if (!button) return;
    if (!button->interactable) {
        if (sprite == "choice")
            sprite = "choice:selected";
        else
            tint = {tint.r * 0.62f, tint.g * 0.62f, tint.b * 0.62f, tint.a * 0.8f};
    } else if (runtime.pressedButtonObject() == object.id()) {
        tint = {tint.r * 0.78f, tint.g * 0.78f, tint.b * 0.78f, tint.a};
    }
}

// A sprite or a button's image, at whole pixels of its size on the output, into item (every
// field of a sprite set; scratch is room for its key).
void SpriteItem(const Runtime& runtime, const Drawable& d, const View& view, DisplayItem& item,
                std::string& scratch) {
    item.kind = DisplayItemKind::Sprite;
    Vector2 size;
    Color tint;
    scratch.clear();
    if (d.kind == Drawable::Kind::Sprite) {
        const auto* s = static_cast<const SpriteRenderer*>(d.look);
        scratch = s->sprite;
        size = s->size;
        tint = s->color;
    } else {
        const auto* im = static_cast<const Image*>(d.look);
        scratch = im->sprite;
        size = im->size;
        tint = im->color;
        ButtonLook(runtime, *d.object, d.button, scratch, tint);
    }
    SetText(item.name, scratch);
    const float px = view.PxPerUnit();
    const Vector3 scale = d.object->lossyScale();
    const float w = size.x * std::fabs(scale.x), h = size.y * std::fabs(scale.y);
    const int pw = std::max(1, static_cast<int>(std::lround(w * px)));
    const int ph = std::max(1, static_cast<int>(std::lround(h * px)));
    item.rect = view.Rect(d.object->position(), pw, ph);
    item.r = Byte(tint.r);
    item.g = Byte(tint.g);
    item.b = Byte(tint.b);
    item.alpha = Byte(tint.a);
    item.text = DisplayTextStyle{};
    scratch += '@';
    AppendNumber(scratch, pw);
    scratch += 'x';
    AppendNumber(scratch, ph);
    if (item.r != 255 || item.g != 255 || item.b != 255) {
        scratch += '#';
        AppendNumber(scratch, item.r);
        scratch += ',';
        AppendNumber(scratch, item.g);
        scratch += ',';
        AppendNumber(scratch, item.b);
    }
    SetText(item.cacheKey, scratch);
}

// A text label, in a box of whole pixels, into item; a button's text that is out of use is
// faded.
void TextItem(const Drawable& d, const View& view, DisplayItem& item, std::string& scratch) {
    item.kind = DisplayItemKind::Text;
    const auto* t = static_cast<const TextLabel*>(d.look);
    const float px = view.PxPerUnit();
    const Vector3 scale = d.object->lossyScale();
    const float w = t->size.x * std::fabs(scale.x), h = t->size.y * std::fabs(scale.y);
    const int boxW = static_cast<int>(std::ceil(w * px)),
              boxH = static_cast<int>(std::ceil(h * px));
    item.rect = view.Rect(d.object->position(), boxW, boxH);
    SetText(item.name, t->text);
    item.text.pixelSize = t->fontSize * std::fabs(scale.y) * px;
    item.text.bold = t->bold;
    item.text.color = t->color;
    item.text.align = t->align;
    item.r = item.g = item.b = 255;
    item.alpha = d.button && !d.button->interactable ? 150 : 255;
    const Color& c = t->color;
    scratch.assign("text|");
    scratch += t->text;
    scratch += '|';
    AppendNumber(scratch, static_cast<double>(item.text.pixelSize) * 10);
    scratch += t->bold ? "|b|" : "||";
    AppendNumber(scratch, c.r * 255);
    scratch += ',';
    AppendNumber(scratch, c.g * 255);
    scratch += ',';
    AppendNumber(scratch, c.b * 255);
    scratch += ',';
    AppendNumber(scratch, c.a * 255);
    scratch += '|';
    AppendNumber(scratch, boxW);
    scratch += 'x';
    AppendNumber(scratch, boxH);
    scratch += '|';
    AppendNumber(scratch, static_cast<int>(t->align));
    SetText(item.cacheKey, scratch);
}

// A fill into item (every field of a fill set).
void Fill(std::uint64_t key, int view, const PixelRect& rect, std::uint8_t r, std::uint8_t g,
          std::uint8_t b, DisplayItem& item) {
    item.kind = DisplayItemKind::Fill;
    item.key = key;
    item.view = view;
    item.z = 0;
    item.order = 0;
    item.rect = rect;
    item.clip = rect;
    item.r = r;
    item.g = g;
    item.b = b;
    item.alpha = 255;
    item.name.clear();
    item.text = DisplayTextStyle{};
    item.cacheKey.clear();
    item.object = 0;
}

}  // namespace

void BuildDisplayList(const Runtime& runtime, int width, int height, DisplayList& out) {
    out.width = width;
    out.height = height;
    out.views.clear();
    // The items of the last frame are written over in place, so that their strings keep their
    // storage; what is left over at the end goes.
    size_t used = 0;
    auto next = [&]() -> DisplayItem& {
        if (used == out.items.size()) out.items.emplace_back();
        return out.items[used++];
    };
    const PixelRect output{0, 0, width, height};
    Fill(kBackdropKey, -1, output, 0, 0, 0, next());
    const auto& cameras = runtime.Cameras();
    const auto& objects = runtime.scene().Objects();
    thread_local std::vector<Drawable> drawables;
    thread_local std::string scratch;
    for (size_t ci = 0; ci < cameras.size(); ++ci) {
        const Camera& camera = *cameras[ci];
        const View view = CameraView(camera, width, height);
        DisplayView& shown = out.views.emplace_back();
        shown.viewport = Intersection(
            {static_cast<int>(std::lround(view.left)), static_cast<int>(std::lround(view.top)),
             static_cast<int>(std::lround(view.width)), static_cast<int>(std::lround(view.height))},
            output);
        shown.pxPerUnit = view.height > 0 ? view.PxPerUnit() : 0;
        shown.clears = camera.clearFlags == CameraClear::SolidColor;
        shown.clearR = Byte(camera.backgroundColor.r);
        shown.clearG = Byte(camera.backgroundColor.g);
        shown.clearB = Byte(camera.backgroundColor.b);
        if (shown.viewport.empty()) continue;
        const int viewIndex = static_cast<int>(ci);
        if (shown.clears)
            Fill(ClearKey(ci), viewIndex, shown.viewport, shown.clearR, shown.clearG, shown.clearB,
                 next());
        if (camera.cullingMask == 0 || view.height <= 0) continue;
        CollectDrawables(camera, objects, drawables);
        for (const Drawable& d : drawables) {
            DisplayItem& item = next();
            if (d.kind == Drawable::Kind::Text)
                TextItem(d, view, item, scratch);
            else
                SpriteItem(runtime, d, view, item, scratch);
            if (Intersection(item.rect, shown.viewport).empty()) {
                --used;  // shows nothing: its place is taken by the next one
                continue;
            }
            item.key = ObjectKey(d.object->id(), d.kind, ci);
            item.object = d.object->id();
            item.view = viewIndex;
            item.z = d.z;
            item.order = d.order;
            item.clip = shown.viewport;
        }
    }
    out.items.resize(used);
}

bool RefreshText(const Runtime& runtime, DisplayList& list, size_t index) {
    if (index >= list.items.size()) return false;
    DisplayItem& item = list.items[index];
    if (item.kind != DisplayItemKind::Text) return false;
    const GameObject* o = runtime.scene().FindById(item.object);
    const auto cameras = runtime.Cameras();
    if (!o || !o->activeInHierarchy() || item.view < 0 ||
        static_cast<size_t>(item.view) >= cameras.size())
        return false;
    const TextLabel* t = o->GetComponent<TextLabel>();
    if (!t || t->text.empty()) return false;
    const Drawable d{item.z, item.order, o, Drawable::Kind::Text, t, o->GetComponent<Button>()};
    const View view = CameraView(*cameras[static_cast<size_t>(item.view)], list.width, list.height);
    DisplayItem fresh = item;
    thread_local std::string scratch;
    TextItem(d, view, fresh, scratch);
    if (!(fresh.rect == item.rect)) return false;
    item = std::move(fresh);
    return true;
}

DisplayList BuildDisplayList(const Runtime& runtime, int width, int height) {
    DisplayList list;
    BuildDisplayList(runtime, width, height, list);
    return list;
}

}  // namespace platform
