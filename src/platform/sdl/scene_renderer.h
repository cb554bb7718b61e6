// platform/sdl/scene_renderer: draws the scene into an SDL renderer: for each camera its
// viewport, then the objects it sees from far to near, sprites, images and texts, each drawn
// by the looks at its real pixel size and kept as a texture while that size stays.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Rect;

namespace looks {
struct Bitmap;
}
namespace platform {
class Runtime;
}

namespace platform::sdl {

class SceneRenderer {
public:
    explicit SceneRenderer(SDL_Renderer* renderer);
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    // Draws one frame of the runtime's scene (without presenting it).
    void Draw(const Runtime& runtime) { DrawScene(runtime, nullptr); }
    // Draws again only where label texts changed since they were last drawn (the clock's
    // second). False when that is not enough: a label the last drawing did not show.
    bool DrawChangedTexts(const Runtime& runtime);
    // Textures kept at the moment (sprites and texts).
    size_t cachedTextures() const { return cache_.size(); }

private:
    struct Entry {
        SDL_Texture* texture = nullptr;
        std::uint64_t usedInFrame = 0;
        bool text = false;
        bool opaque = false;  // every pixel opaque: drawn by plain copy, without blending
    };
    // The texture under key, drawn by draw the first time it is asked for.
    // (Its texture is null when the looks have no such picture.)
    const Entry& Cached(const std::string& key, bool text, const std::function<bool(looks::Bitmap&)>& draw);
    // Copies an opaque texture drawn at full alpha plainly; blends everything else.
    void SetBlend(const Entry& entry, float alpha);
    void DrawScene(const Runtime& runtime, const SDL_Rect* region);
    // Drops text textures no longer shown, so a running clock does not pile them up.
    void Sweep();

    SDL_Renderer* renderer_;
    std::unordered_map<std::string, Entry> cache_;
    // What each label showed at the last drawing, and where.
    struct DrawnText {
        std::string text;
        int x, y, w, h;
    };
    std::unordered_map<std::uint64_t, DrawnText> drawnTexts_;
    std::uint64_t frame_ = 0;
};

}  // namespace platform::sdl
