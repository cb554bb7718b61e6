#include "platform/sdl/scene_renderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "looks/looks.h"
#include "platform/camera.h"
#include "platform/controls.h"
#include "platform/runtime.h"
#include "platform/sprite.h"

namespace platform::sdl {

// Maps table points to pixels of the renderer's output for one camera.
struct View {
    float left, top, width, height;  // the viewport in output pixels, top-left origin
    float eyeX, eyeY, halfW, halfH;
    float PxPerUnit() const { return height / (2 * halfH); }
    // The pixel rectangle of a texture of pw x ph pixels centred on a table point: whole pixels
    // of the texture's own size, so that it is copied without scaling (the fast path).
    SDL_Rect Rect(const Vector3& centre, int pw, int ph) const {
        const float cx = left + (centre.x - eyeX + halfW) / (2 * halfW) * width;
        const float cy = top + (1 - (centre.y - eyeY + halfH) / (2 * halfH)) * height;
        return {static_cast<int>(std::lround(cx - static_cast<float>(pw) / 2)),
                static_cast<int>(std::lround(cy - static_cast<float>(ph) / 2)), pw, ph};
    }
};

namespace {

// One thing to draw, in table space.
struct Drawable {
    float z;
    size_t order;  // creation order, then sprite before text
    const GameObject* object;
    enum class Kind { Sprite, Image, Text } kind;
};

std::string Number(float v) { return std::to_string(static_cast<int>(std::lround(v))); }

}  // namespace

SceneRenderer::SceneRenderer(SDL_Renderer* renderer) : renderer_(renderer) {}

void SceneRenderer::SetBlend(const Entry& entry, float alpha) {
    SDL_SetTextureBlendMode(entry.texture, entry.opaque && alpha >= 1 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
}

SceneRenderer::~SceneRenderer() {
    for (auto& [key, entry] : cache_) SDL_DestroyTexture(entry.texture);
}

const SceneRenderer::Entry& SceneRenderer::Cached(const std::string& key, bool text,
                                                  const std::function<bool(looks::Bitmap&)>& draw) {
    auto it = cache_.find(key);
    if (it == cache_.end()) {
        looks::Bitmap bitmap;
        Entry entry;
        entry.text = text;
        if (draw(bitmap) && bitmap.width > 0) {
            entry.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                              bitmap.width, bitmap.height);
            if (entry.texture) {
                // The looks draw with premultiplied alpha; every renderer (the software one
                // included) blends straight alpha, so the colours are divided back.
                for (std::uint32_t& p : bitmap.pixels) {
                    const std::uint32_t a = p >> 24;
                    if (a == 0 || a == 255) continue;
                    auto channel = [&](int shift) { return std::min<std::uint32_t>(255, ((p >> shift) & 0xFF) * 255 / a); };
                    p = (a << 24) | (channel(16) << 16) | (channel(8) << 8) | channel(0);
                }
                SDL_UpdateTexture(entry.texture, nullptr, bitmap.pixels.data(), bitmap.width * 4);
                SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
                SDL_SetTextureScaleMode(entry.texture, SDL_ScaleModeLinear);
                entry.opaque = std::all_of(bitmap.pixels.begin(), bitmap.pixels.end(),
                                           [](std::uint32_t p) { return (p >> 24) == 0xFF; });
            }
        }
        it = cache_.emplace(key, entry).first;
    }
    it->second.usedInFrame = frame_;
    return it->second;
}

void SceneRenderer::Sweep() {
    for (auto it = cache_.begin(); it != cache_.end();) {
        // Sprites are few and come back; texts change (the clock) and are dropped when unseen.
        if (it->second.text && it->second.usedInFrame + 2 < frame_) {
            SDL_DestroyTexture(it->second.texture);
            it = cache_.erase(it);
        } else {
            ++it;
        }
    }
}

bool SceneRenderer::DrawChangedTexts(const Runtime& runtime) {
    SDL_Rect region{0, 0, 0, 0};
    bool any = false;
    for (const GameObject* o : runtime.scene().Objects()) {
        const TextLabel* t = o->GetComponent<TextLabel>();
        if (!t || !o->activeInHierarchy()) continue;
        const auto it = drawnTexts_.find(o->id());
        if (it == drawnTexts_.end()) {
            if (t->text.empty()) continue;
            return false;  // never drawn: its place is not known
        }
        if (it->second.text == t->text) continue;
        const SDL_Rect r{it->second.x, it->second.y, it->second.w, it->second.h};
        if (any)
            SDL_UnionRect(&region, &r, &region);
        else
            region = r;
        any = true;
    }
    if (any) DrawScene(runtime, &region);
    return true;
}

void SceneRenderer::DrawScene(const Runtime& runtime, const SDL_Rect* region) {
    ++frame_;
    int outW = 0, outH = 0;
    SDL_GetRendererOutputSize(renderer_, &outW, &outH);
    SDL_RenderSetViewport(renderer_, nullptr);
    if (!region) {
        drawnTexts_.clear();
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
    }

    for (const Camera* camera : runtime.Cameras()) {
        View view;
        view.left = camera->rect.x * static_cast<float>(outW);
        view.width = camera->rect.width * static_cast<float>(outW);
        view.height = camera->rect.height * static_cast<float>(outH);
        view.top = static_cast<float>(outH) - camera->rect.y * static_cast<float>(outH) - view.height;
        const Vector3 eye = camera->gameObject()->position();
        view.eyeX = eye.x;
        view.eyeY = eye.y;
        view.halfH = camera->orthographicSize;
        view.halfW = view.height > 0 ? camera->orthographicSize * view.width / view.height : 0;
        SDL_Rect clip{static_cast<int>(std::lround(view.left)), static_cast<int>(std::lround(view.top)),
                      static_cast<int>(std::lround(view.width)), static_cast<int>(std::lround(view.height))};
        // A partial drawing touches only the region (the rest of the window keeps its pixels).
        if (region && !SDL_IntersectRect(&clip, region, &clip)) continue;
        SDL_RenderSetClipRect(renderer_, &clip);
        if (camera->clearFlags == CameraClear::SolidColor) {
            const Color c = camera->backgroundColor;
            SDL_SetRenderDrawColor(renderer_, static_cast<Uint8>(c.r * 255), static_cast<Uint8>(c.g * 255),
                                   static_cast<Uint8>(c.b * 255), 255);
            SDL_RenderFillRect(renderer_, &clip);
        }
        if (camera->cullingMask == 0 || view.height <= 0) continue;

        std::vector<Drawable> drawables;
        const auto& objects = runtime.scene().Objects();
        for (size_t i = 0; i < objects.size(); ++i) {
            const GameObject* o = objects[i];
            if (!o->activeInHierarchy() || !camera->DrawsLayer(o->layer)) continue;
            const float z = o->position().z;
            if (!camera->InDepthRange(z)) continue;
            if (auto* s = o->GetComponent<SpriteRenderer>(); s && s->enabled && !s->sprite.empty())
                drawables.push_back({z, i * 3, o, Drawable::Kind::Sprite});
            if (auto* im = o->GetComponent<Image>(); im && im->enabled && !im->sprite.empty())
                drawables.push_back({z, i * 3 + 1, o, Drawable::Kind::Image});
            if (auto* t = o->GetComponent<TextLabel>(); t && !t->text.empty())
                drawables.push_back({z, i * 3 + 2, o, Drawable::Kind::Text});
        }
        // Far to near; at equal depth, what was made later is drawn on top.
        std::sort(drawables.begin(), drawables.end(), [](const Drawable& a, const Drawable& b) {
            return a.z != b.z ? a.z > b.z : a.order < b.order;
        });

        const float px = view.PxPerUnit();
        for (const Drawable& d : drawables) {
            const Vector3 scale = d.object->lossyScale();
            const Vector3 at = d.object->position();
            if (d.kind == Drawable::Kind::Text) {
                const TextLabel* t = d.object->GetComponent<TextLabel>();
                const float w = t->size.x * std::fabs(scale.x), h = t->size.y * std::fabs(scale.y);
                const int boxW = static_cast<int>(std::ceil(w * px)), boxH = static_cast<int>(std::ceil(h * px));
                looks::TextStyle style;
                style.pixelSize = t->fontSize * std::fabs(scale.y) * px;
                style.bold = t->bold;
                style.r = t->color.r;
                style.g = t->color.g;
                style.b = t->color.b;
                style.a = t->color.a;
                style.boxWidth = boxW;
                style.boxHeight = boxH;
                style.align = t->align == TextAlign::Left ? looks::Align::Left
                              : t->align == TextAlign::Right ? looks::Align::Right
                                                             : looks::Align::Center;
                const bool dimmed = d.object->GetComponent<Button>() && !d.object->GetComponent<Button>()->interactable;
                const std::string key = "text|" + t->text + "|" + Number(style.pixelSize * 10) + "|" + (t->bold ? "b" : "") +
                                        "|" + Number(t->color.r * 255) + "," + Number(t->color.g * 255) + "," +
                                        Number(t->color.b * 255) + "," + Number(t->color.a * 255) + "|" +
                                        std::to_string(boxW) + "x" + std::to_string(boxH) + "|" +
                                        std::to_string(static_cast<int>(t->align));
                const Entry& entry = Cached(key, true, [&](looks::Bitmap& out) {
                    out = looks::DrawText(t->text, style);
                    return true;
                });
                SDL_Texture* texture = entry.texture;
                if (!texture) continue;
                SetBlend(entry, 0);
                SDL_SetTextureColorMod(texture, 255, 255, 255);
                SDL_SetTextureAlphaMod(texture, dimmed ? 150 : 255);
                const SDL_Rect r = view.Rect(at, boxW, boxH);
                SDL_RenderCopy(renderer_, texture, nullptr, &r);
                drawnTexts_[d.object->id()] = {t->text, r.x, r.y, r.w, r.h};
                continue;
            }
            std::string sprite;
            Vector2 size;
            Color tint;
            if (d.kind == Drawable::Kind::Sprite) {
                const SpriteRenderer* s = d.object->GetComponent<SpriteRenderer>();
                sprite = s->sprite;
                size = s->size;
                tint = s->color;
            } else {
                const Image* im = d.object->GetComponent<Image>();
                sprite = im->sprite;
                size = im->size;
                tint = im->color;
                if (const Button* b = d.object->GetComponent<Button>()) {
                    if (!b->interactable) {
                        // A chosen choice shows as chosen; any other button as out of use.
                        if (sprite == "choice")
                            sprite = "choice:selected";
                        else
                            tint = {tint.r * 0.62f, tint.g * 0.62f, tint.b * 0.62f, tint.a * 0.8f};
                    } else if (runtime.pressedButtonObject() == d.object->id()) {
                        tint = {tint.r * 0.78f, tint.g * 0.78f, tint.b * 0.78f, tint.a};
                    }
                }
            }
            const float w = size.x * std::fabs(scale.x), h = size.y * std::fabs(scale.y);
            const int pw = std::max(1, static_cast<int>(std::lround(w * px)));
            const int ph = std::max(1, static_cast<int>(std::lround(h * px)));
            const Entry& entry = Cached(sprite + "@" + std::to_string(pw) + "x" + std::to_string(ph), false,
                                        [&](looks::Bitmap& out) { return looks::DrawSprite(sprite, pw, ph, out); });
            SDL_Texture* texture = entry.texture;
            if (!texture) continue;
            SetBlend(entry, tint.a);
            SDL_SetTextureColorMod(texture, static_cast<Uint8>(tint.r * 255), static_cast<Uint8>(tint.g * 255),
                                   static_cast<Uint8>(tint.b * 255));
            SDL_SetTextureAlphaMod(texture, static_cast<Uint8>(tint.a * 255));
            const SDL_Rect r = view.Rect(at, pw, ph);
            SDL_RenderCopy(renderer_, texture, nullptr, &r);
        }

    }
    SDL_RenderSetClipRect(renderer_, nullptr);
    Sweep();
}

}  // namespace platform::sdl
