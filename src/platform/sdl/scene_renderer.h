// SPDX-License-Identifier: GPL-3.0-or-later
// platform/sdl/scene_renderer: draws the scene's display list (platform/display_list) into an
// SDL renderer: the items from far to near, sprites and texts each drawn by the looks at their
// real pixel size and kept as a texture while that size stays.
//
// Each frame's display list is first turned into a list of pieces to copy. Comparing it with
// the last drawn one gives the rectangles that changed, and only those are drawn again.
// A sprite with transparent rounded corners is copied as an opaque body plus the blended
// strips around it, and the parts of a sprite that opaque bodies drawn after it cover wholly are
// left out. The body is kept in the window's own pixel format, so that it is copied without
// converting a pixel; the strips are small textures of their own.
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

// Which item of the last frame each item of this one is, by key.
struct KeyPairs {
    std::vector<int> match;   // by index now: the index before, or -1 (it is new)
    std::vector<char> taken;  // by index before: 1 when an item now is it
    std::vector<std::pair<std::uint64_t, int>> sorted;  // the keys before, when needed
};
// Pairs the items of two lists by key. The lists mostly keep their order from frame to frame,
// so each key is looked for first just after the last one found; only a list out of order
// costs a sort.
void PairByKey(size_t beforeCount, const std::function<std::uint64_t(size_t)>& beforeKey,
               size_t nowCount, const std::function<std::uint64_t(size_t)>& nowKey,
               KeyPairs& pairs);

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
    void SetCheapSprites(bool on) {
        cheapSprites_ = on;
        shownList_.items.clear();  // pieces cut the other way are not taken over
    }
    // Textures kept at the moment (sprites and texts).
    size_t cachedTextures() const { return cache_.size(); }
    // The pixels of the largest texture kept, tables' tiles counted one by one.
    long largestTexturePixels() const;
    // Textures made so far.
    size_t texturesMade() const { return texturesMade_; }
    // Drawings so far that redrew only labels whose text changed, without building the list.
    size_t textOnlyDrawings() const { return textOnlyDrawings_; }
    // Items so far whose pieces were taken over from the last frame instead of being cut anew.
    size_t itemsReused() const { return itemsReused_; }
    // The window's pixel format, in which opaque bodies are kept when the looks' pixels can
    // be copied into it as they are (ARGB8888, else RGB888, which any window converts from).
    void SetOpaqueFormat(std::uint32_t format) {
        opaqueFormat_ =
            format == SDL_PIXELFORMAT_ARGB8888 ? SDL_PIXELFORMAT_ARGB8888 : SDL_PIXELFORMAT_RGB888;
    }

  private:
    // A square of a table, in the window's format, drawn when first painted.
    struct Tile {
        SDL_Texture* texture = nullptr;
        std::uint64_t usedInFrame = 0;
    };
    struct Entry {
        SDL_Texture* texture = nullptr;      // the whole picture, straight alpha; made when needed
        SDL_Texture* bodyTexture = nullptr;  // the body, in the window's format
        SDL_Texture* rims[4] = {};           // the strips above, left of, right of and below it
        SDL_Rect rimRects[4] = {};           // where they lie in the picture
        std::uint64_t usedInFrame = 0;
        bool text = false;
        bool missing = false;  // the looks have no such picture
        bool tile = false;     // a tile of a picture of one colour, copied side by side
        bool strip = false;    // bodyTexture is a strip of a body whose rows are each of one
                               //   colour (a panel's inside), copied side by side
        int width = 0, height = 0;
        SDL_Rect body{0, 0, 0,
                      0};  // wholly opaque: copied without blending, and covers what lies under it
        // A table: kept as tiles of the picture (row by row), its bodyTexture a 1 x 1 stand-in
        // that only tells it apart in comparisons; the sprite's name draws the tiles.
        bool bodyIsWhole = false;  // bodyTexture holds the whole picture, not the body alone
        std::vector<Tile> tiles;
        int tileColumns = 0;
        std::string sprite;
        // A texture that stands for the picture in the display list.
        SDL_Texture* identity() const { return bodyTexture ? bodyTexture : texture; }
    };
    // One copy of part of a texture of the item (or a filled rectangle when it has none); src
    // in the piece's texture.
    struct Piece {
        SDL_Rect src, dst;
        bool blend;
        SDL_Texture* texture = nullptr;
        bool tile = false;       // the texture is a tile: copied side by side over dst
        Entry* board = nullptr;  // a table drawn from its tiles (src in the whole table)
        bool strip = false;      // the texture is a strip of columns alike: copied side by
                                 //   side along dst (src in the whole part it stands for)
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
        SDL_Rect cover{};      // its opaque part, which hides what lies under it; empty: none
        Entry* entry = nullptr;  // the pictures it is copied from (none for a fill)
        int pieceCount = 0;
        Piece pieces[5];
        bool operator==(const Item& other) const;
    };

    // The textures under key, drawn by draw the first time they are asked for: a picture with
    // an opaque body as its body and strips, any other as a whole; whole, the whole picture
    // too. (Its textures are null when the looks have no such picture.)
    // draw sets tile when it drew a tile of a picture of one colour.
    const Entry& Cached(const std::string& key, bool text, bool whole,
                        const std::function<bool(looks::Bitmap&, bool& tile)>& draw);
    // The textures of the item's picture, drawn by the looks the first time.
    const Entry& CachedFor(const DisplayItem& item, bool whole);
    // A picture opaque all over (a table), kept as tiles drawn by the looks straight into their
    // textures when first painted; null when that cannot be done (the picture is then made the
    // usual way).
    const Entry* CachedBoard(const DisplayItem& item);
    // A large picture with an opaque body drawn by the looks straight into a texture, whose
    // body part is copied, with its strips around it; null when it has no opaque body.
    const Entry* CachedLarge(const DisplayItem& item);
    // A large picture whose inside is of one colour along each row (a window's panel), kept
    // as its four rims and a narrow strip of the inside, each drawn alone by the looks: no
    // picture of its size is ever made. Null when the looks cannot draw it so.
    const Entry* CachedRowUniform(const DisplayItem& item);
    // Copies the part src of the table into dst (the same size), drawing the tiles it needs.
    void PaintBoard(Entry& board, const SDL_Rect& src, const SDL_Rect& dst);
    // Makes room for a new tile of the table: while it holds its most, the one painted longest
    // ago (but keep) goes.
    void DropOldestTile(Entry& board, const Tile* keep);
    // A new streaming texture, counted.
    SDL_Texture* NewTexture(std::uint32_t format, int w, int h);
    // Draws the label's new text into the texture its old text (cache key before) had, when
    // that is a whole picture of the same size shown by no other item; false otherwise.
    bool RedrawTextInPlace(const std::string& before, const DisplayItem& item, const Item& shown);
    // Drops the large pictures (a window's panel, a table) that this frame's list does not show.
    void DropUnlistedLarge();
    // Makes the entry's textures from the drawn picture.
    void MakeTextures(Entry& entry, looks::Bitmap& bitmap, bool whole);
    static void DestroyTextures(Entry& entry);
    // Builds the frame's display list and from it the pieces to copy into items_, nearest first.
    void Build(const Runtime& runtime);
    // Compares the frame's display list with the one drawn last: which items are as they were
    // (unchanged_, by index into list_, with their index in shownList_) and the rectangles
    // where anything appeared, went or changed (damage_). False when too much changed for
    // the last frame's pieces to be worth taking over.
    bool FindDamage();
    // The last frame's pieces of the item at index in list_, when it is as it was and nothing
    // changed over or under it; null otherwise (or when it was wholly covered: skipped true).
    const Item* Reusable(size_t index, bool& skipped) const;
    // Adds an item nearest-first: cuts off what the items nearer than it cover, skips it when
    // nothing is left, and takes its opaque body as a cover for the items farther away.
    void AddTextureItem(std::uint64_t key, const SDL_Rect& rect, const SDL_Rect& clip,
                        const std::function<const Entry&(bool whole)>& entry, std::uint8_t a);
    void AddFill(std::uint64_t key, const SDL_Rect& rect, std::uint8_t r, std::uint8_t g,
                 std::uint8_t b);
    // Cuts from the rectangle what the covers hide wholly across its width or height. False
    // when nothing is left.
    bool Uncovered(SDL_Rect& rect, const std::vector<SDL_Rect>& covers) const;
    // Draws the items (nearest first in the list), far to near, inside the region.
    void Paint(const SDL_Rect& region, const std::vector<Item>& items);
    // When only labels' texts changed since the last full drawing (Scene::MarkTextChanged),
    // draws just those labels anew into changed_ and returns true; false when the frame needs
    // the whole list built again.
    bool DrawTextChanges(const Runtime& runtime);
    // Drops pictures no longer shown: large ones at once, tiles beyond a few, texts beyond a few.
    void Sweep();
    // Keeps the texts no longer shown that were shown last, up to a few pixels' worth.
    void SweepTexts();

    SDL_Renderer* renderer_;
    std::unordered_map<std::string, Entry> cache_;
    // By item key, the entry its picture had when last asked for: an item whose cache key is
    // unchanged finds its textures without hashing the key.
    struct Known {
        std::string cacheKey;
        Entry* entry = nullptr;
        std::uint64_t generation = 0;  // of the cache: an entry dropped since makes it stale
        std::uint64_t usedInFrame = 0;
    };
    std::unordered_map<std::uint64_t, Known> known_;
    std::uint64_t generation_ = 1;      // grows whenever an entry of the cache is dropped
    DisplayList list_;                  // this frame's display list
    DisplayList shownList_;             // the list the drawn items were made from
    std::vector<int> shownItem_;        // by index into shownList_: its item in drawn_, or -1
    std::vector<int> listItem_;         // the same for list_ and items_, while building
    std::vector<int> unchanged_;        // by index into list_: its index in shownList_, or -1
    std::vector<SDL_Rect> damage_;      // where the two lists differ
    KeyPairs pairs_;                    // the items of two frames paired, while comparing
    std::vector<Item> items_, drawn_;   // this frame's display list and the one on the screen
    std::vector<SDL_Rect> covers_;      // opaque bodies of the items added so far
    std::vector<SDL_Rect> nearCovers_;  // those over the item being added
    std::vector<SDL_Rect> changed_;
    int drawnW_ = -1, drawnH_ = -1;
    bool invalid_ = true;
    bool cheapSprites_ = true;
    bool keepsPixels_ = true;
    std::uint32_t opaqueFormat_ = SDL_PIXELFORMAT_RGB888;
    std::uint64_t frame_ = 0;
    std::uint64_t builtLayout_ = ~0ull;  // the scene's layout changes at the last full drawing
    size_t textsSeen_ = 0;               // and how many of its text changes are drawn
    size_t textOnlyDrawings_ = 0;
    size_t texturesMade_ = 0;
    size_t itemsReused_ = 0;
    bool textsToSweep_ = false;  // texts were made or much changed since the texts' last sweep
};

}  // namespace platform::sdl
