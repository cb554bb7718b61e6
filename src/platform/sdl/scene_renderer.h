// SPDX-License-Identifier: GPL-3.0-or-later
// platform/sdl/scene_renderer: draws the scene's display list (platform/display_list) into an
// SDL renderer: the items from far to near, sprites and texts each drawn by the looks at their
// real pixel size and kept as a texture while that size stays.
//
// Each frame's display list is first turned into a list of pieces to copy. Comparing it with
// the last drawn one gives the rectangles that changed, and only those are drawn again.
// A sprite with transparent rounded corners is copied as an opaque body plus the blended
// strips around it, and the parts of a sprite that opaque bodies drawn after it cover wholly are
// left out.
#pragma once

#include <SDL_rect.h>
#include <SDL_render.h>

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/display_list.h"

struct SDL_Renderer;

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

    // Draws the whole frame of the runtime's scene (without presenting it).
    void Draw(const Runtime& runtime);
    // Draws only what changed since the last drawing (everything after Invalidate or a change
    // of the output size) and returns the rectangles drawn, empty when nothing changed.
    const std::vector<SDL_Rect>& DrawChanges(const Runtime& runtime);
    // The next drawing redraws everything (the window's pixels were lost).
    void Invalidate() { invalid_ = true; }
    // Off (a GPU's back buffer, undefined after presenting): any change redraws everything.
    void SetKeepsPixels(bool on) { keepsPixels_ = on; }
    // Off: every sprite is blended whole and nothing is left out, the plain way to draw the
    // same pixels (for comparison).
    void SetCheapSprites(bool on) { cheapSprites_ = on; }
    // Textures kept at the moment (sprites and texts).
    size_t cachedTextures() const { return cache_.size(); }

private:
    struct Entry {
        SDL_Texture* texture = nullptr;
        std::uint64_t usedInFrame = 0;
        bool text = false;
        int width = 0, height = 0;
        SDL_Rect body{0, 0, 0,
                      0};  // wholly opaque: copied without blending, and covers what lies under it
    };
    // One copy of part of the item's texture (or a filled rectangle when it has none).
    struct Piece {
        SDL_Rect src, dst;
        bool blend;
    };
    // One thing drawn: a sprite, image, text or a camera's clear.
    struct Item {
        std::uint64_t key;  // the object and what of it is drawn
        float z = 0;        // depth and creation order: what changes when it goes over or under
        std::uint64_t order = 0;
        SDL_Texture* texture = nullptr;
        std::uint8_t r = 255, g = 255, b = 255,
                     a = 255;  // colour and alpha modulation, or the fill
        bool scaled = false;   // the texture's size differs from the rectangle: one piece, clipped
        SDL_Rect clip{};       // the camera's viewport
        SDL_Rect bounds{};     // where it is (inside the viewport)
        SDL_Rect extent{};     // the union of the pieces, what of it shows
        int pieceCount = 0;
        Piece pieces[5];
        bool operator==(const Item& other) const;
    };

    // The texture under key, drawn by draw the first time it is asked for.
    // (Its texture is null when the looks have no such picture.)
    const Entry& Cached(const std::string& key, bool text,
                        const std::function<bool(looks::Bitmap&)>& draw);
    // Builds the frame's display list and from it the pieces to copy into items_, nearest first.
    void Build(const Runtime& runtime);
    // Adds an item nearest-first: cuts off what the items nearer than it cover, skips it when
    // nothing is left, and takes its opaque body as a cover for the items farther away.
    void AddTextureItem(std::uint64_t key, const SDL_Rect& rect, const SDL_Rect& clip,
                        const std::function<const Entry&()>& entry, std::uint8_t a);
    void AddFill(std::uint64_t key, const SDL_Rect& rect, std::uint8_t r, std::uint8_t g,
                 std::uint8_t b);
    // Cuts from the rectangle what the covers hide wholly across its width or height. False
    // when nothing is left.
    bool Uncovered(SDL_Rect& rect, const std::vector<SDL_Rect>& covers) const;
    // Draws the items, far to near, inside the region.
    void Paint(const SDL_Rect& region);
    // Drops text textures no longer shown, so a running clock does not pile them up.
    void Sweep();

    SDL_Renderer* renderer_;
    std::unordered_map<std::string, Entry> cache_;
    DisplayList list_;                  // this frame's display list
    std::vector<Item> items_, drawn_;   // this frame's display list and the one on the screen
    std::vector<SDL_Rect> covers_;      // opaque bodies of the items added so far
    std::vector<SDL_Rect> nearCovers_;  // those over the item being added
    std::vector<SDL_Rect> changed_;
    std::unordered_map<std::uint64_t, const Item*>
        before_;  // the drawn items by key, while comparing
    int drawnW_ = -1, drawnH_ = -1;
    bool invalid_ = true;
    bool cheapSprites_ = true;
    bool keepsPixels_ = true;
    std::uint64_t frame_ = 0;
};

}  // namespace platform::sdl
