// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/display_list.h"

#include <algorithm>
#include <cmath>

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

// One thing a camera sees, in table space.
struct Drawable {
    float z;
    std::uint64_t order;  // creation order, then sprite before image before text
    const GameObject* object;
    enum class Kind { Sprite, Image, Text } kind;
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

std::string Number(double v) {
    return std::to_string(static_cast<int>(std::lround(v)));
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
        if (auto* s = o->GetComponent<SpriteRenderer>(); s && s->enabled && !s->sprite.empty())
            out.push_back({z, order, o, Drawable::Kind::Sprite});
        if (auto* im = o->GetComponent<Image>(); im && im->enabled && !im->sprite.empty())
            out.push_back({z, order + 1, o, Drawable::Kind::Image});
        if (auto* t = o->GetComponent<TextLabel>(); t && !t->text.empty())
            out.push_back({z, order + 2, o, Drawable::Kind::Text});
    }
    std::sort(out.begin(), out.end(), [](const Drawable& a, const Drawable& b) {
        return a.z != b.z ? a.z > b.z : a.order < b.order;
    });
}

// How a button's image shows: a chosen choice as chosen, any other button that is out of use
// darkened and faded, the button under a held press darkened.
void ButtonLook(const Runtime& runtime, const GameObject& object, std::string& sprite,
                Color& tint) {
    const Button* button = object.GetComponent<Button>();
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

// A sprite or a button's image, at whole pixels of its size on the output.
DisplayItem SpriteItem(const Runtime& runtime, const Drawable& d, const View& view) {
    DisplayItem item;
    item.kind = DisplayItemKind::Sprite;
    Vector2 size;
    Color tint;
    if (d.kind == Drawable::Kind::Sprite) {
        const SpriteRenderer* s = d.object->GetComponent<SpriteRenderer>();
        item.name = s->sprite;
        size = s->size;
        tint = s->color;
    } else {
        const Image* im = d.object->GetComponent<Image>();
        item.name = im->sprite;
        size = im->size;
        tint = im->color;
        ButtonLook(runtime, *d.object, item.name, tint);
    }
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
    item.cacheKey = item.name + "@" + std::to_string(pw) + "x" + std::to_string(ph);
    if (item.r != 255 || item.g != 255 || item.b != 255)
        item.cacheKey += "#" + std::to_string(item.r) + "," + std::to_string(item.g) + "," +
                         std::to_string(item.b);
    return item;
}

// A text label, in a box of whole pixels; a button's text that is out of use is faded.
DisplayItem TextItem(const Drawable& d, const View& view) {
    DisplayItem item;
    item.kind = DisplayItemKind::Text;
    const TextLabel* t = d.object->GetComponent<TextLabel>();
    const float px = view.PxPerUnit();
    const Vector3 scale = d.object->lossyScale();
    const float w = t->size.x * std::fabs(scale.x), h = t->size.y * std::fabs(scale.y);
    const int boxW = static_cast<int>(std::ceil(w * px)),
              boxH = static_cast<int>(std::ceil(h * px));
    item.rect = view.Rect(d.object->position(), boxW, boxH);
    item.name = t->text;
    item.text.pixelSize = t->fontSize * std::fabs(scale.y) * px;
    item.text.bold = t->bold;
    item.text.color = t->color;
    item.text.align = t->align;
    const Button* button = d.object->GetComponent<Button>();
    item.alpha = button && !button->interactable ? 150 : 255;
    const Color& c = t->color;
    item.cacheKey = "text|" + t->text + "|" +
                    Number(static_cast<double>(item.text.pixelSize) * 10) + "|" +
                    (t->bold ? "b" : "") + "|" + Number(c.r * 255) + "," + Number(c.g * 255) +
                    "," + Number(c.b * 255) + "," + Number(c.a * 255) + "|" +
                    std::to_string(boxW) + "x" + std::to_string(boxH) + "|" +
                    std::to_string(static_cast<int>(t->align));
    return item;
}

DisplayItem Fill(std::uint64_t key, int view, const PixelRect& rect, std::uint8_t r,
                 std::uint8_t g, std::uint8_t b) {
    DisplayItem item;
    item.kind = DisplayItemKind::Fill;
    item.key = key;
    item.view = view;
    item.rect = rect;
    item.clip = rect;
    item.r = r;
    item.g = g;
    item.b = b;
    return item;
}

}  // namespace

void BuildDisplayList(const Runtime& runtime, int width, int height, DisplayList& out) {
    out.width = width;
    out.height = height;
    out.views.clear();
    out.items.clear();
    const PixelRect output{0, 0, width, height};
    out.items.push_back(Fill(kBackdropKey, -1, output, 0, 0, 0));
    const auto& cameras = runtime.Cameras();
    const auto& objects = runtime.scene().Objects();
    std::vector<Drawable> drawables;
    for (size_t ci = 0; ci < cameras.size(); ++ci) {
        const Camera& camera = *cameras[ci];
        const View view = CameraView(camera, width, height);
        DisplayView& shown = out.views.emplace_back();
        shown.viewport = Intersection({static_cast<int>(std::lround(view.left)),
                                       static_cast<int>(std::lround(view.top)),
                                       static_cast<int>(std::lround(view.width)),
                                       static_cast<int>(std::lround(view.height))},
                                      output);
        shown.pxPerUnit = view.height > 0 ? view.PxPerUnit() : 0;
        shown.clears = camera.clearFlags == CameraClear::SolidColor;
        shown.clearR = Byte(camera.backgroundColor.r);
        shown.clearG = Byte(camera.backgroundColor.g);
        shown.clearB = Byte(camera.backgroundColor.b);
        if (shown.viewport.empty()) continue;
        const int viewIndex = static_cast<int>(ci);
        if (shown.clears)
            out.items.push_back(Fill(ClearKey(ci), viewIndex, shown.viewport, shown.clearR,
                                     shown.clearG, shown.clearB));
        if (camera.cullingMask == 0 || view.height <= 0) continue;
        CollectDrawables(camera, objects, drawables);
        for (const Drawable& d : drawables) {
            DisplayItem item =
                d.kind == Drawable::Kind::Text ? TextItem(d, view) : SpriteItem(runtime, d, view);
            if (Intersection(item.rect, shown.viewport).empty()) continue;
            item.key = ObjectKey(d.object->id(), d.kind, ci);
            item.view = viewIndex;
            item.z = d.z;
            item.order = d.order;
            item.clip = shown.viewport;
            out.items.push_back(std::move(item));
        }
    }
}

DisplayList BuildDisplayList(const Runtime& runtime, int width, int height) {
    DisplayList list;
    BuildDisplayList(runtime, width, height, list);
    return list;
}

}  // namespace platform
