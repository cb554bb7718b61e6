// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/sdl/scene_renderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "looks/looks.h"
#include "platform/display_list.h"
#include "platform/runtime.h"

namespace platform::sdl {

namespace {

// The looks' text style of a text item: laid out in a box of the item's size.
looks::TextStyle TextStyleOf(const DisplayItem& item) {
    looks::TextStyle style;
    style.pixelSize = item.text.pixelSize;
    style.bold = item.text.bold;
    style.r = item.text.color.r;
    style.g = item.text.color.g;
    style.b = item.text.color.b;
    style.a = item.text.color.a;
    style.boxWidth = item.rect.w;
    style.boxHeight = item.rect.h;
    style.align = item.text.align == TextAlign::Left    ? looks::Align::Left
                  : item.text.align == TextAlign::Right ? looks::Align::Right
                                                        : looks::Align::Center;
    return style;
}

// Multiplies the colours of a premultiplied bitmap by a tint, as colour modulation would.
void Tint(looks::Bitmap& bitmap, Uint8 r, Uint8 g, Uint8 b) {
    for (std::uint32_t& p : bitmap.pixels) {
        const std::uint32_t cr = ((p >> 16) & 0xFF) * r / 255, cg = ((p >> 8) & 0xFF) * g / 255,
                            cb = (p & 0xFF) * b / 255;
        p = (p & 0xFF000000u) | (cr << 16) | (cg << 8) | cb;
    }
}

// The opaque rectangle around the picture's centre: the widest run of opaque pixels through
// the middle row, grown up and down while every pixel of it stays opaque. Empty when the
// centre is not opaque (a text, a shadow).
SDL_Rect OpaqueBody(const std::uint32_t* pixels, int w, int h, int pitch) {
    auto opaque = [&](int x, int y) {
        return (pixels[static_cast<size_t>(y) * static_cast<size_t>(pitch / 4) +
                       static_cast<size_t>(x)] >>
                24) == 0xFF;
    };
    const int cy = h / 2;
    int x0 = w / 2, x1 = w / 2;
    if (!opaque(x0, cy)) return {0, 0, 0, 0};
    while (x0 > 0 && opaque(x0 - 1, cy)) --x0;
    while (x1 < w && opaque(x1, cy)) ++x1;
    auto rowOpaque = [&](int y) {
        for (int x = x0; x < x1; ++x)
            if (!opaque(x, y)) return false;
        return true;
    };
    int y0 = cy, y1 = cy + 1;
    while (y0 > 0 && rowOpaque(y0 - 1)) --y0;
    while (y1 < h && rowOpaque(y1)) ++y1;
    return {x0, y0, x1 - x0, y1 - y0};
}
SDL_Rect OpaqueBody(const looks::Bitmap& bitmap) {
    return OpaqueBody(bitmap.pixels.data(), bitmap.width, bitmap.height, bitmap.width * 4);
}

// The four strips of a w x h picture around its body b: the band above, the rims left and
// right of it, the band below.
void RimsAround(int w, int h, const SDL_Rect& b, SDL_Rect (&rims)[4]) {
    rims[0] = {0, 0, w, b.y};
    rims[1] = {0, b.y, b.x, b.h};
    rims[2] = {b.x + b.w, b.y, w - b.x - b.w, b.h};
    rims[3] = {0, b.y + b.h, w, h - b.y - b.h};
}

// The side of the tile kept for a picture of one colour.
constexpr int kTileSize = 128;

// A table is kept as squares of this side, at most kKeptTiles of them (4 MiB): what a drag
// or the clock paints again comes from them, and a whole redraw draws the rest anew. A tile
// of 256 x 256 pixels is large enough to be mapped memory of its own, which goes back to the
// system when the tile goes.
constexpr int kBoardTile = 256;
constexpr size_t kKeptTiles = 16;

// Texts no longer shown are kept up to this many pixels in all (1 MiB), for this many frames.
constexpr long kKeptTextPixels = 256L * 1024;
constexpr std::uint64_t kKeptTextFrames = 3600;

// Pictures of at least this many pixels (a quarter of a 1280x720 window) are not kept unseen.
constexpr long kLargePicture = 1280L * 720 / 4;

// min(255, channel * 255 / alpha) for every alpha and channel, row by alpha: window-sized
// translucent pictures (the veil) would otherwise cost three divisions a pixel.
const Uint8* UnpremultiplyTable() {
    static const std::vector<Uint8> table = [] {
        std::vector<Uint8> t(256 * 256, 0);
        for (std::uint32_t a = 1; a < 256; ++a)
            for (std::uint32_t c = 0; c < 256; ++c)
                t[a * 256 + c] = static_cast<Uint8>(std::min<std::uint32_t>(255, c * 255 / a));
        return t;
    }();
    return table.data();
}

SDL_Rect ToSdl(const PixelRect& r) {
    return {r.x, r.y, r.w, r.h};
}

bool Same(const SDL_Rect& a, const SDL_Rect& b) {
    return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}
long Area(const SDL_Rect& r) {
    return static_cast<long>(r.w) * r.h;
}

// A handful of rectangles covering the given ones: overlapping or nearby rectangles are
// joined while the join costs little more than drawing both.
void Merge(std::vector<SDL_Rect>& rects) {
    bool joined = true;
    while (joined) {
        joined = false;
        for (size_t i = 0; i < rects.size() && !joined; ++i) {
            for (size_t j = i + 1; j < rects.size(); ++j) {
                SDL_Rect u;
                SDL_UnionRect(&rects[i], &rects[j], &u);
                if (Area(u) <= (Area(rects[i]) + Area(rects[j])) * 5 / 4 + 4096) {
                    rects[i] = u;
                    rects.erase(rects.begin() + static_cast<long>(j));
                    joined = true;
                    break;
                }
            }
        }
    }
}

}  // namespace

void PairByKey(size_t beforeCount, const std::function<std::uint64_t(size_t)>& beforeKey,
               size_t nowCount, const std::function<std::uint64_t(size_t)>& nowKey,
               KeyPairs& pairs) {
    pairs.match.assign(nowCount, -1);
    pairs.taken.assign(beforeCount, 0);
    pairs.sorted.clear();
    size_t next = 0;  // where the next key is looked for first
    for (size_t j = 0; j < nowCount; ++j) {
        const std::uint64_t key = nowKey(j);
        if (next < beforeCount && !pairs.taken[next] && beforeKey(next) == key) {
            pairs.match[j] = static_cast<int>(next);
            pairs.taken[next++] = 1;
            continue;
        }
        // Out of order: the sorted keys are made once, at the first such key.
        if (pairs.sorted.empty() && beforeCount > 0) {
            for (size_t i = 0; i < beforeCount; ++i)
                pairs.sorted.emplace_back(beforeKey(i), static_cast<int>(i));
            std::sort(pairs.sorted.begin(), pairs.sorted.end());
        }
        const auto it = std::lower_bound(
            pairs.sorted.begin(), pairs.sorted.end(), key,
            [](const std::pair<std::uint64_t, int>& k, std::uint64_t v) { return k.first < v; });
        if (it == pairs.sorted.end() || it->first != key) continue;
        const auto i = static_cast<size_t>(it->second);
        if (pairs.taken[i]) continue;
        pairs.match[j] = it->second;
        pairs.taken[i] = 1;
        next = i + 1;
    }
}

bool SceneRenderer::Item::operator==(const Item& o) const {
    // The pieces are left out: they differ from the whole only where nearer opaque bodies
    // cover them, and those pixels come from the bodies (which are compared themselves).
    return key == o.key && texture == o.texture && r == o.r && g == o.g && b == o.b && a == o.a &&
           z == o.z && order == o.order && scaled == o.scaled && Same(clip, o.clip) &&
           Same(bounds, o.bounds);
}

SceneRenderer::SceneRenderer(SDL_Renderer* renderer) : renderer_(renderer) {}

SceneRenderer::~SceneRenderer() {
    for (auto& [key, entry] : cache_) DestroyTextures(entry);
}

void SceneRenderer::DestroyTextures(Entry& entry) {
    SDL_DestroyTexture(entry.texture);
    SDL_DestroyTexture(entry.bodyTexture);
    for (SDL_Texture*& rim : entry.rims) SDL_DestroyTexture(rim);
    entry.texture = entry.bodyTexture = nullptr;
    for (SDL_Texture*& rim : entry.rims) rim = nullptr;
    for (Tile& tile : entry.tiles) SDL_DestroyTexture(tile.texture);
    entry.tiles.clear();
}

long SceneRenderer::largestTexturePixels() const {
    long largest = 0;
    auto size = [](SDL_Texture* texture) {
        int w = 0, h = 0;
        if (texture) SDL_QueryTexture(texture, nullptr, nullptr, &w, &h);
        return static_cast<long>(w) * h;
    };
    for (const auto& [key, entry] : cache_) {
        largest = std::max({largest, size(entry.texture), size(entry.bodyTexture)});
        for (SDL_Texture* rim : entry.rims) largest = std::max(largest, size(rim));
        for (const Tile& tile : entry.tiles) largest = std::max(largest, size(tile.texture));
    }
    return largest;
}

namespace {
// Streaming, not static: the software renderer would run-length encode a static texture anew
// whenever its blend mode changes, and the body and the edges of a picture are copied with
// different modes.
SDL_Texture* StreamingTexture(SDL_Renderer* renderer, std::uint32_t format, int w, int h) {
    SDL_Texture* texture = SDL_CreateTexture(renderer, format, SDL_TEXTUREACCESS_STREAMING, w, h);
    if (texture) SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    return texture;
}

// The looks draw with premultiplied alpha; every renderer (the software one included) blends
// straight alpha, so the colours of the rectangle are divided back.
void Unpremultiply(looks::Bitmap& bitmap, const SDL_Rect& r) {
    const Uint8* unpremultiplied = UnpremultiplyTable();
    for (int y = r.y; y < r.y + r.h; ++y) {
        std::uint32_t* row =
            bitmap.pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(bitmap.width);
        for (int x = r.x; x < r.x + r.w; ++x) {
            std::uint32_t& p = row[x];
            const std::uint32_t a = p >> 24;
            if (a == 0 || a == 255) continue;
            const Uint8* byAlpha = unpremultiplied + a * 256;
            p = (a << 24) | (std::uint32_t{byAlpha[(p >> 16) & 0xFF]} << 16) |
                (std::uint32_t{byAlpha[(p >> 8) & 0xFF]} << 8) | byAlpha[p & 0xFF];
        }
    }
}

const void* PixelsAt(const looks::Bitmap& bitmap, int x, int y) {
    return bitmap.pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(bitmap.width) +
           static_cast<size_t>(x);
}
}  // namespace

SDL_Texture* SceneRenderer::NewTexture(std::uint32_t format, int w, int h) {
    ++texturesMade_;
    return StreamingTexture(renderer_, format, w, h);
}

bool SceneRenderer::RedrawTextInPlace(const std::string& before, const DisplayItem& d,
                                      const Item& shown) {
    auto old = cache_.find(before);
    if (old == cache_.end() || cache_.count(d.cacheKey) != 0) return false;
    Entry& entry = old->second;
    // A picture copied whole, of the same size, that no other item shows.
    if (!entry.text || !entry.texture || entry.bodyTexture || entry.width != d.rect.w ||
        entry.height != d.rect.h || shown.texture != entry.texture ||
        std::any_of(drawn_.begin(), drawn_.end(), [&](const Item& item) {
            return item.key != shown.key && item.texture == entry.texture;
        }))
        return false;
    looks::Bitmap bitmap = looks::DrawText(d.name, TextStyleOf(d));
    if (bitmap.width != entry.width || bitmap.height != entry.height) return false;
    Unpremultiply(bitmap, {0, 0, bitmap.width, bitmap.height});
    if (SDL_UpdateTexture(entry.texture, nullptr, bitmap.pixels.data(), bitmap.width * 4) != 0)
        return false;
    // The entry is the same (its address too); only its key says what it holds now.
    auto node = cache_.extract(old);
    node.key() = d.cacheKey;
    Entry& renamed = cache_.insert(std::move(node)).position->second;
    renamed.usedInFrame = frame_;
    ++generation_;  // items that knew it by its old key look it up anew
    Known& known = known_[d.key];
    known.entry = &renamed;
    known.cacheKey = d.cacheKey;
    known.generation = generation_;
    return true;
}

void SceneRenderer::MakeTextures(Entry& entry, looks::Bitmap& bitmap, bool whole) {
    const int w = bitmap.width, h = bitmap.height;
    const int pitch = w * 4;
    entry.width = w;
    entry.height = h;
    entry.body = OpaqueBody(bitmap);
    const SDL_Rect& b = entry.body;
    const bool split = cheapSprites_ && b.w > 0 && b.h > 0 && !entry.bodyTexture;
    if (split) {
        // Opaque pixels of the looks are already ARGB8888 or RGB888 (the only opaque formats
        // taken), so the rows are copied as they are.
        entry.bodyTexture = NewTexture(opaqueFormat_, b.w, b.h);
        if (entry.bodyTexture) {
            SDL_UpdateTexture(entry.bodyTexture, nullptr, PixelsAt(bitmap, b.x, b.y), pitch);
            SDL_SetTextureBlendMode(entry.bodyTexture, SDL_BLENDMODE_NONE);
        } else {
            whole = true;  // drawn whole after all
        }
    }
    // Opaque pixels stay as they are when divided, so the body is left out of the division
    // where only the strips need it.
    const bool all = whole || !split;
    if (all) Unpremultiply(bitmap, {0, 0, w, h});
    if (all && !entry.texture) {
        entry.texture = NewTexture(SDL_PIXELFORMAT_ARGB8888, w, h);
        if (entry.texture) {
            SDL_UpdateTexture(entry.texture, nullptr, bitmap.pixels.data(), pitch);
            SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
        }
    }
    if (!split || !entry.bodyTexture) return;
    RimsAround(w, h, b, entry.rimRects);
    for (int i = 0; i < 4; ++i) {
        const SDL_Rect& r = entry.rimRects[i];
        if (r.w <= 0 || r.h <= 0) continue;
        if (!all) Unpremultiply(bitmap, r);
        entry.rims[i] = NewTexture(SDL_PIXELFORMAT_ARGB8888, r.w, r.h);
        if (!entry.rims[i]) continue;
        SDL_UpdateTexture(entry.rims[i], nullptr, PixelsAt(bitmap, r.x, r.y), pitch);
        SDL_SetTextureBlendMode(entry.rims[i], SDL_BLENDMODE_BLEND);
    }
}

const SceneRenderer::Entry& SceneRenderer::Cached(
    const std::string& key, bool text, bool whole,
    const std::function<bool(looks::Bitmap&, bool&)>& draw) {
    auto it = cache_.find(key);
    if (it == cache_.end()) it = cache_.emplace(key, Entry{}).first;
    Entry& entry = it->second;
    const bool made = entry.missing || entry.identity();
    if (!made || (whole && !entry.texture && !entry.missing)) {
        // Drawn again for the whole picture when a body and strips were enough until now.
        looks::Bitmap bitmap;
        entry.text = text;
        textsToSweep_ = textsToSweep_ || text;
        bool tile = false;
        if (draw(bitmap, tile) && bitmap.width > 0) {
            entry.tile = tile;
            MakeTextures(entry, bitmap, whole || tile);
        } else
            entry.missing = true;
    }
    entry.usedInFrame = frame_;
    return entry;
}

void SceneRenderer::Sweep() {
    // Texts go unseen when others are made or much changes (a window closes); otherwise a
    // look now and then is enough, instead of one every frame of a drag.
    if (textsToSweep_ || frame_ % 64 == 0) {
        SweepTexts();
        textsToSweep_ = false;
    }
    // Items gone for a while (a closed window's) are forgotten.
    if (known_.size() > 2 * items_.size() + 64)
        std::erase_if(known_, [&](const auto& k) { return k.second.usedInFrame + 2 < frame_; });
    for (auto it = cache_.begin(); it != cache_.end();) {
        // Sprites are few and come back. Window-sized pictures (a window's veil and panel) are
        // dropped when unseen: they hold megabytes each and take a few milliseconds to draw
        // again when their window next opens. Texts are swept below.
        const bool large = static_cast<long>(it->second.width) * it->second.height >= kLargePicture;
        if (large && it->second.usedInFrame + 2 < frame_) {
            DestroyTextures(it->second);
            it = cache_.erase(it);
            ++generation_;
        } else {
            ++it;
        }
    }
}

void SceneRenderer::SweepTexts() {
    // Texts no longer shown are kept, the last shown first, while they hold few pixels: an undo
    // shows the counters' texts of a move ago again, and they are copied instead of laid out.
    // (The clock's seconds are drawn in place and leave none behind.)
    std::vector<std::pair<std::uint64_t, decltype(cache_)::iterator>> unseen;
    for (auto it = cache_.begin(); it != cache_.end(); ++it) {
        const Entry& entry = it->second;
        if (!entry.text || entry.usedInFrame + 2 >= frame_) continue;
        const SDL_Texture* shown = entry.identity();
        // The labels drawn anew alone do not mark what they show: the items on the screen do.
        if (shown && std::any_of(drawn_.begin(), drawn_.end(),
                                 [&](const Item& item) { return item.texture == shown; }))
            continue;
        unseen.emplace_back(entry.usedInFrame, it);
    }
    std::sort(unseen.begin(), unseen.end(),
              [](const auto& a, const auto& b) { return a.first > b.first; });
    long pixels = 0;
    for (auto& [used, it] : unseen) {
        pixels += static_cast<long>(it->second.width) * it->second.height;
        if (pixels <= kKeptTextPixels && used + kKeptTextFrames >= frame_) continue;
        DestroyTextures(it->second);
        cache_.erase(it);
        ++generation_;
    }
}

bool SceneRenderer::Uncovered(SDL_Rect& rect, const std::vector<SDL_Rect>& covers) const {
    if (!cheapSprites_) return rect.w > 0 && rect.h > 0;
    // Two passes: a cover can reach the edge only after another one has cut the rectangle.
    for (int pass = 0; pass < 2; ++pass) {
        for (const SDL_Rect& c : covers) {
            if (rect.w <= 0 || rect.h <= 0) return false;
            const int cx1 = c.x + c.w, cy1 = c.y + c.h, rx1 = rect.x + rect.w,
                      ry1 = rect.y + rect.h;
            if (c.x <= rect.x && cx1 >= rx1) {  // across the whole width: cut the top or bottom
                if (c.y <= rect.y && cy1 > rect.y) {
                    rect.h = std::max(0, ry1 - cy1);
                    rect.y = std::min(cy1, ry1);
                } else if (cy1 >= ry1 && c.y < ry1) {
                    rect.h = std::max(0, c.y - rect.y);
                }
            } else if (c.y <= rect.y && cy1 >= ry1) {  // across the whole height: cut a side
                if (c.x <= rect.x && cx1 > rect.x) {
                    rect.w = std::max(0, rx1 - cx1);
                    rect.x = std::min(cx1, rx1);
                } else if (cx1 >= rx1 && c.x < rx1) {
                    rect.w = std::max(0, c.x - rect.x);
                }
            }
        }
    }
    return rect.w > 0 && rect.h > 0;
}

void SceneRenderer::AddFill(std::uint64_t key, const SDL_Rect& rect, std::uint8_t r, std::uint8_t g,
                            std::uint8_t b) {
    Item item;
    item.key = key;
    item.r = r;
    item.g = g;
    item.b = b;
    item.clip = rect;
    SDL_Rect visible = rect;
    if (!Uncovered(visible, covers_)) return;
    item.pieces[0] = {visible, visible, false};
    item.pieceCount = 1;
    item.extent = visible;
    item.bounds = rect;
    item.cover = rect;
    items_.push_back(item);
    covers_.push_back(rect);
}

void SceneRenderer::AddTextureItem(std::uint64_t key, const SDL_Rect& rect, const SDL_Rect& clip,
                                   const std::function<const Entry&(bool whole)>& entryOf,
                                   std::uint8_t a) {
    SDL_Rect shown;
    if (!SDL_IntersectRect(&rect, &clip, &shown)) return;
    // Only the covers over the sprite matter for its parts.
    nearCovers_.clear();
    for (const SDL_Rect& c : covers_)
        if (c.x < shown.x + shown.w && shown.x < c.x + c.w && c.y < shown.y + shown.h &&
            shown.y < c.y + c.h)
            nearCovers_.push_back(c);
    if (!Uncovered(shown, nearCovers_)) return;  // nothing of it shows
    const Entry* entry = &entryOf(false);
    if (!entry->identity()) return;
    const bool scaled = !entry->tile && (entry->width != rect.w || entry->height != rect.h);
    const SDL_Rect& b = entry->body;
    const bool opaqueBody =
        cheapSprites_ && a == 255 && !scaled && b.w > 0 && b.h > 0 && entry->bodyTexture;
    if (!opaqueBody && !entry->texture) entry = &entryOf(true);  // drawn whole, blended
    if (!opaqueBody && !entry->texture) return;
    Item item;
    item.key = key;
    item.texture = entry->identity();
    item.entry = const_cast<Entry*>(entry);  // an entry of cache_, which is ours
    item.a = a;
    item.clip = clip;
    item.scaled = scaled;
    // Adds the part of the sprite at x, y (w x h, in the sprite's pixels) that shows, taken
    // from the texture that holds the part at origin.
    auto add = [&](int x, int y, int w, int h, bool blend, SDL_Texture* texture,
                   const SDL_Rect& origin) {
        SDL_Rect dst{rect.x + x, rect.y + y, w, h};
        if (w <= 0 || h <= 0 || !texture || !SDL_IntersectRect(&dst, &clip, &dst) ||
            !Uncovered(dst, nearCovers_))
            return;
        const SDL_Rect src{dst.x - rect.x - origin.x, dst.y - rect.y - origin.y, dst.w, dst.h};
        Entry* board = entry->tileColumns > 0 && texture == entry->bodyTexture
                           ? const_cast<Entry*>(entry)  // an entry of cache_, which is ours
                           : nullptr;
        item.pieces[item.pieceCount++] = {src,
                                          dst,
                                          blend,
                                          texture,
                                          entry->tile,
                                          board,
                                          entry->strip && texture == entry->bodyTexture};
    };
    if (item.scaled) {
        item.pieces[item.pieceCount++] = {
            {0, 0, entry->width, entry->height}, rect, true, entry->texture};
    } else if (!opaqueBody) {
        add(0, 0, rect.w, rect.h, true, entry->texture, {0, 0, 0, 0});
    } else {
        // The rows above and below the body, the columns beside it, blended; the body copied.
        const SDL_Rect* rims = entry->rimRects;
        add(0, 0, rect.w, b.y, true, entry->rims[0], rims[0]);
        add(0, b.y, b.x, b.h, true, entry->rims[1], rims[1]);
        // The body texture holds the body alone, or the whole picture (a large one).
        add(b.x, b.y, b.w, b.h, false, entry->bodyTexture,
            entry->bodyIsWhole ? SDL_Rect{0, 0, 0, 0} : b);
        add(b.x + b.w, b.y, rect.w - b.x - b.w, b.h, true, entry->rims[2], rims[2]);
        add(0, b.y + b.h, rect.w, rect.h - b.y - b.h, true, entry->rims[3], rims[3]);
    }
    if (item.pieceCount == 0) return;
    item.extent = item.pieces[0].dst;
    for (int i = 1; i < item.pieceCount; ++i)
        SDL_UnionRect(&item.extent, &item.pieces[i].dst, &item.extent);
    if (item.scaled) SDL_IntersectRect(&item.extent, &clip, &item.extent);
    SDL_IntersectRect(&rect, &clip, &item.bounds);
    if (opaqueBody) {
        SDL_Rect body{rect.x + b.x, rect.y + b.y, b.w, b.h};
        if (SDL_IntersectRect(&body, &clip, &body)) {
            covers_.push_back(body);
            item.cover = body;
        }
    }
    items_.push_back(item);
}

namespace {

// The same thing drawn at the same place in the same way.
bool SameDrawing(const DisplayItem& a, const DisplayItem& b) {
    return a.kind == b.kind && a.view == b.view && a.z == b.z && a.order == b.order &&
           a.rect == b.rect && a.clip == b.clip && a.r == b.r && a.g == b.g && a.b == b.b &&
           a.alpha == b.alpha && a.cacheKey == b.cacheKey && a.name == b.name;
}

// What of the item shows at all: its rectangle inside its clip.
SDL_Rect Shown(const DisplayItem& d) {
    return ToSdl(Intersection(d.rect, d.clip));
}

bool Meet(const SDL_Rect& a, const SDL_Rect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

// Past this many changed rectangles a frame cuts every item anew (a deal, a window opening):
// testing each item against them would cost as much.
constexpr size_t kMostDamage = 48;

}  // namespace

bool SceneRenderer::FindDamage() {
    damage_.clear();
    unchanged_.assign(list_.items.size(), -1);
    if (shownList_.items.empty() || shownList_.width != list_.width ||
        shownList_.height != list_.height || shownItem_.size() != shownList_.items.size())
        return false;
    PairByKey(
        shownList_.items.size(), [&](size_t i) { return shownList_.items[i].key; },
        list_.items.size(), [&](size_t j) { return list_.items[j].key; }, pairs_);
    auto damage = [&](const SDL_Rect& r) {
        if (r.w > 0 && r.h > 0) damage_.push_back(r);
    };
    for (size_t j = 0; j < list_.items.size(); ++j) {
        const DisplayItem& d = list_.items[j];
        if (const int i = pairs_.match[j]; i >= 0) {
            const DisplayItem& before = shownList_.items[static_cast<size_t>(i)];
            if (SameDrawing(d, before)) {
                unchanged_[j] = i;
                continue;
            }
            damage(Shown(before));
        }
        damage(Shown(d));
        if (damage_.size() > kMostDamage) return false;
    }
    for (size_t i = 0; i < shownList_.items.size(); ++i)
        if (!pairs_.taken[i]) damage(Shown(shownList_.items[i]));
    return damage_.size() <= kMostDamage;
}

const SceneRenderer::Item* SceneRenderer::Reusable(size_t index, bool& skipped) const {
    skipped = false;
    const int before = unchanged_[index];
    if (before < 0) return nullptr;
    const SDL_Rect shown = Shown(list_.items[index]);
    for (const SDL_Rect& r : damage_)
        if (Meet(shown, r)) return nullptr;
    const int drawn = shownItem_[static_cast<size_t>(before)];
    if (drawn < 0) {
        skipped = true;  // wholly covered then, and by the same things now
        return nullptr;
    }
    return &drawn_[static_cast<size_t>(drawn)];
}

void SceneRenderer::Build(const Runtime& runtime) {
    ++frame_;
    items_.clear();
    covers_.clear();
    int outW = 0, outH = 0;
    SDL_GetRendererOutputSize(renderer_, &outW, &outH);
    // The list the drawn items came from is kept to compare with; its storage is reused.
    std::swap(list_, shownList_);
    shownItem_.swap(listItem_);
    BuildDisplayList(runtime, outW, outH, list_);
    listItem_.assign(list_.items.size(), -1);
    // An item drawn as it was, where nothing over or under it changed, keeps its pieces: a
    // drag cuts again only the items about the dragged cards.
    const bool reuse = !invalid_ && FindDamage();
    textsToSweep_ = textsToSweep_ || !reuse;
    // Large pictures this frame no longer shows (the start window's panel as the table comes
    // into view) go before the new ones are made, so that both are never held at once.
    if (!reuse) DropUnlistedLarge();
    // Nearest first, so that what lies nearer can cover what lies under it.
    for (size_t n = list_.items.size(); n-- > 0;) {
        const DisplayItem& d = list_.items[n];
        const size_t before = items_.size();
        bool skipped = false;
        if (const Item* old = reuse ? Reusable(n, skipped) : nullptr) {
            items_.push_back(*old);
            if (old->entry) old->entry->usedInFrame = frame_;
            if (old->cover.w > 0) covers_.push_back(old->cover);
            listItem_[n] = static_cast<int>(before);
            ++itemsReused_;
            continue;
        }
        if (skipped) {
            ++itemsReused_;
            continue;
        }
        if (d.kind == DisplayItemKind::Fill) {
            AddFill(d.key, ToSdl(d.rect), d.r, d.g, d.b);
            if (items_.size() > before) listItem_[n] = static_cast<int>(before);
            continue;
        }
        AddTextureItem(
            d.key, ToSdl(d.rect), ToSdl(d.clip),
            [&](bool whole) -> const Entry& {
                Known& known = known_[d.key];
                known.usedInFrame = frame_;
                if (known.entry && known.generation == generation_ &&
                    known.cacheKey == d.cacheKey &&
                    (!whole || known.entry->texture || known.entry->missing)) {
                    known.entry->usedInFrame = frame_;
                    return *known.entry;
                }
                const Entry& entry = CachedFor(d, whole);
                known.entry = const_cast<Entry*>(&entry);  // an entry of cache_, which is ours
                known.cacheKey = d.cacheKey;
                known.generation = generation_;
                return entry;
            },
            d.alpha);
        if (items_.size() > before) {
            items_.back().z = d.z;
            items_.back().order = d.order;
            listItem_[n] = static_cast<int>(before);
        }
    }
}

const SceneRenderer::Entry* SceneRenderer::CachedBoard(const DisplayItem& d) {
    auto it = cache_.find(d.cacheKey);
    if (it != cache_.end()) {
        it->second.usedInFrame = frame_;
        return &it->second;
    }
    const int w = d.rect.w, h = d.rect.h;
    if (w < 1 || h < 1) return nullptr;
    // The stand-in texture is never drawn; it makes the table an item like any other.
    SDL_Texture* standIn = NewTexture(opaqueFormat_, 1, 1);
    if (!standIn) return nullptr;
    SDL_SetTextureBlendMode(standIn, SDL_BLENDMODE_NONE);
    Entry& entry = cache_[d.cacheKey];
    entry.bodyTexture = standIn;
    entry.width = w;
    entry.height = h;
    entry.body = {0, 0, w, h};
    entry.usedInFrame = frame_;
    entry.sprite = d.name;
    entry.tileColumns = (w + kBoardTile - 1) / kBoardTile;
    entry.tiles.assign(static_cast<size_t>(entry.tileColumns) *
                           static_cast<size_t>((h + kBoardTile - 1) / kBoardTile),
                       Tile{});
    return &entry;
}

void SceneRenderer::PaintBoard(Entry& board, const SDL_Rect& src, const SDL_Rect& dst) {
    const int rows = static_cast<int>(board.tiles.size()) / board.tileColumns;
    const int c0 = src.x / kBoardTile,
              c1 = std::min(board.tileColumns - 1, (src.x + src.w - 1) / kBoardTile);
    const int r0 = src.y / kBoardTile, r1 = std::min(rows - 1, (src.y + src.h - 1) / kBoardTile);
    for (int row = r0; row <= r1; ++row) {
        for (int col = c0; col <= c1; ++col) {
            Tile& tile = board.tiles[static_cast<size_t>(row * board.tileColumns + col)];
            const SDL_Rect at{col * kBoardTile, row * kBoardTile,
                              std::min(kBoardTile, board.width - col * kBoardTile),
                              std::min(kBoardTile, board.height - row * kBoardTile)};
            if (!tile.texture) {
                // A whole redraw paints every tile once: those painted already make room, so
                // that no more than a few are held at any moment.
                DropOldestTile(board, &tile);
                tile.texture = NewTexture(opaqueFormat_, at.w, at.h);
                if (!tile.texture) continue;
                void* pixels = nullptr;
                int pitch = 0;
                bool drawn = false;
                if (SDL_LockTexture(tile.texture, nullptr, &pixels, &pitch) == 0) {
                    drawn = looks::DrawSpritePart(board.sprite, board.width, board.height, at.x,
                                                  at.y, at.w, at.h,
                                                  static_cast<std::uint32_t*>(pixels), pitch);
                    SDL_UnlockTexture(tile.texture);
                }
                if (!drawn) {
                    SDL_DestroyTexture(tile.texture);
                    tile.texture = nullptr;
                    continue;
                }
                SDL_SetTextureBlendMode(tile.texture, SDL_BLENDMODE_NONE);
            }
            tile.usedInFrame = frame_;
            SDL_Rect part;
            if (!SDL_IntersectRect(&at, &src, &part)) continue;
            const SDL_Rect from{part.x - at.x, part.y - at.y, part.w, part.h};
            const SDL_Rect to{dst.x + part.x - src.x, dst.y + part.y - src.y, part.w, part.h};
            SDL_RenderCopy(renderer_, tile.texture, &from, &to);
        }
    }
}

void SceneRenderer::DropOldestTile(Entry& board, const Tile* keep) {
    size_t kept = 0;
    for (const Tile& tile : board.tiles) kept += tile.texture != nullptr;
    while (kept >= kKeptTiles) {
        // The tile painted longest ago goes (in a whole redraw, one painted earlier in it).
        Tile* oldest = nullptr;
        for (Tile& tile : board.tiles)
            if (tile.texture && &tile != keep &&
                (!oldest || tile.usedInFrame < oldest->usedInFrame))
                oldest = &tile;
        if (!oldest) break;
        SDL_DestroyTexture(oldest->texture);
        oldest->texture = nullptr;
        --kept;
    }
}

void SceneRenderer::DropUnlistedLarge() {
    auto listed = [&](const std::string& key) {
        return std::any_of(list_.items.begin(), list_.items.end(),
                           [&](const DisplayItem& d) { return d.cacheKey == key; });
    };
    for (auto it = cache_.begin(); it != cache_.end();) {
        Entry& entry = it->second;
        if (static_cast<long>(entry.width) * entry.height < kLargePicture || listed(it->first)) {
            ++it;
            continue;
        }
        // The last frame's items that showed it must not match a new texture made at the same
        // address: they are drawn again.
        for (Item& item : drawn_)
            if (item.texture && item.texture == entry.identity()) item.texture = nullptr;
        DestroyTextures(entry);
        it = cache_.erase(it);
        ++generation_;
    }
}

namespace {
// The width of the strip kept for the inside of a panel.
constexpr int kStripWidth = 64;
}  // namespace

const SceneRenderer::Entry* SceneRenderer::CachedRowUniform(const DisplayItem& d) {
    const int w = d.rect.w, h = d.rect.h;
    looks::PixelBox in;
    if (!looks::RowUniformInside(d.name, w, h, in)) return nullptr;
    const int stripW = std::min(in.width, kStripWidth);
    SDL_Texture* strip = NewTexture(opaqueFormat_, stripW, in.height);
    if (!strip) return nullptr;
    void* memory = nullptr;
    int pitch = 0;
    const bool drawn = SDL_LockTexture(strip, nullptr, &memory, &pitch) == 0 &&
                       looks::DrawSpritePart(d.name, w, h, in.x, in.y, stripW, in.height,
                                             static_cast<std::uint32_t*>(memory), pitch);
    if (memory) SDL_UnlockTexture(strip);
    if (!drawn) {
        SDL_DestroyTexture(strip);
        return nullptr;
    }
    SDL_SetTextureBlendMode(strip, SDL_BLENDMODE_NONE);
    Entry& entry = cache_[d.cacheKey];
    entry.width = w;
    entry.height = h;
    entry.body = {in.x, in.y, in.width, in.height};
    entry.bodyTexture = strip;
    entry.strip = true;
    entry.usedInFrame = frame_;
    RimsAround(w, h, entry.body, entry.rimRects);
    // The rims, each drawn alone and divided back to straight alpha.
    looks::Bitmap rim;
    for (int i = 0; i < 4; ++i) {
        const SDL_Rect& r = entry.rimRects[i];
        if (r.w <= 0 || r.h <= 0) continue;
        rim.width = r.w;
        rim.height = r.h;
        rim.pixels.assign(static_cast<size_t>(r.w) * static_cast<size_t>(r.h), 0);
        if (!looks::DrawSpritePart(d.name, w, h, r.x, r.y, r.w, r.h, rim.pixels.data(), r.w * 4))
            continue;
        Unpremultiply(rim, {0, 0, r.w, r.h});
        entry.rims[i] = NewTexture(SDL_PIXELFORMAT_ARGB8888, r.w, r.h);
        if (!entry.rims[i]) continue;
        SDL_UpdateTexture(entry.rims[i], nullptr, rim.pixels.data(), r.w * 4);
        SDL_SetTextureBlendMode(entry.rims[i], SDL_BLENDMODE_BLEND);
    }
    return &entry;
}

const SceneRenderer::Entry* SceneRenderer::CachedLarge(const DisplayItem& d) {
    const int w = d.rect.w, h = d.rect.h;
    SDL_Texture* texture = NewTexture(opaqueFormat_, w, h);
    if (!texture) return nullptr;
    void* memory = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(texture, nullptr, &memory, &pitch) != 0) {
        SDL_DestroyTexture(texture);
        return nullptr;
    }
    auto* pixels = static_cast<std::uint32_t*>(memory);
    const bool drawn = looks::DrawSpriteInto(d.name, w, h, pixels, pitch);
    const SDL_Rect b = drawn ? OpaqueBody(pixels, w, h, pitch) : SDL_Rect{0, 0, 0, 0};
    if (b.w <= 0 || b.h <= 0) {
        // Nothing opaque to copy: the picture is made the usual way.
        SDL_UnlockTexture(texture);
        SDL_DestroyTexture(texture);
        return nullptr;
    }
    Entry& entry = cache_[d.cacheKey];
    entry.width = w;
    entry.height = h;
    entry.body = b;
    entry.bodyIsWhole = true;
    entry.usedInFrame = frame_;
    RimsAround(w, h, b, entry.rimRects);
    // The strips around the body, divided back to straight alpha, each a texture of its own.
    looks::Bitmap strip;
    for (int i = 0; i < 4; ++i) {
        const SDL_Rect& r = entry.rimRects[i];
        if (r.w <= 0 || r.h <= 0) continue;
        strip.width = r.w;
        strip.height = r.h;
        strip.pixels.resize(static_cast<size_t>(r.w) * static_cast<size_t>(r.h));
        for (int y = 0; y < r.h; ++y)
            std::memcpy(strip.pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(r.w),
                        pixels + static_cast<size_t>(r.y + y) * static_cast<size_t>(pitch / 4) +
                            static_cast<size_t>(r.x),
                        static_cast<size_t>(r.w) * 4);
        Unpremultiply(strip, {0, 0, r.w, r.h});
        entry.rims[i] = NewTexture(SDL_PIXELFORMAT_ARGB8888, r.w, r.h);
        if (!entry.rims[i]) continue;
        SDL_UpdateTexture(entry.rims[i], nullptr, strip.pixels.data(), r.w * 4);
        SDL_SetTextureBlendMode(entry.rims[i], SDL_BLENDMODE_BLEND);
    }
    SDL_UnlockTexture(texture);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
    entry.bodyTexture = texture;
    return &entry;
}

const SceneRenderer::Entry& SceneRenderer::CachedFor(const DisplayItem& d, bool whole) {
    // Before a large picture is made, the large ones this frame no longer shows go (the start
    // window's when the next window opens), so that both are never held at once.
    if (static_cast<long>(d.rect.w) * d.rect.h >= kLargePicture &&
        cache_.find(d.cacheKey) == cache_.end())
        DropUnlistedLarge();
    // A table is kept as tiles drawn straight into their textures in the window's format: no
    // picture of the window's size to keep, clear, fill and copy.
    if (d.kind == DisplayItemKind::Sprite && !whole && cheapSprites_ && d.r == 255 && d.g == 255 &&
        d.b == 255 && looks::OpaqueSprite(d.name))
        if (const Entry* entry = CachedBoard(d)) return *entry;
    // A large picture with an opaque body (a window's panel) is drawn straight into a texture
    // of its own, which its body is copied from: no picture of its size made first and copied;
    // a panel, whose rows are each of one colour inside it, not even that.
    if (d.kind == DisplayItemKind::Sprite && !whole && cheapSprites_ && d.r == 255 && d.g == 255 &&
        d.b == 255 && static_cast<long>(d.rect.w) * d.rect.h >= kLargePicture &&
        !looks::UniformSprite(d.name) && cache_.find(d.cacheKey) == cache_.end()) {
        if (const Entry* entry = CachedRowUniform(d)) return *entry;
        if (const Entry* entry = CachedLarge(d)) return *entry;
    }
    if (d.kind == DisplayItemKind::Text)
        return Cached(d.cacheKey, true, whole, [&](looks::Bitmap& out, bool&) {
            out = looks::DrawText(d.name, TextStyleOf(d));
            return true;
        });
    return Cached(d.cacheKey, false, whole, [&](looks::Bitmap& out, bool& tile) {
        // A picture of one colour (the veil) is kept as a small tile, not window-sized.
        tile = looks::UniformSprite(d.name);
        const int w = tile ? std::min(d.rect.w, kTileSize) : d.rect.w;
        const int h = tile ? std::min(d.rect.h, kTileSize) : d.rect.h;
        if (!looks::DrawSprite(d.name, w, h, out)) return false;
        // A colour tint (a shaded card) is drawn into a texture of its own: copies without
        // colour modulation take the software renderer's fast path.
        if (d.r != 255 || d.g != 255 || d.b != 255) Tint(out, d.r, d.g, d.b);
        return true;
    });
}

void SceneRenderer::Paint(const SDL_Rect& region, const std::vector<Item>& items) {
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        const Item& item = *it;
        SDL_Rect area;
        if (!SDL_IntersectRect(&item.extent, &region, &area)) continue;
        for (int i = 0; i < item.pieceCount; ++i) {
            const Piece& p = item.pieces[i];
            SDL_Rect dst;
            if (!SDL_IntersectRect(&p.dst, &area, &dst)) continue;
            if (p.board) {
                const SDL_Rect src{p.src.x + dst.x - p.dst.x, p.src.y + dst.y - p.dst.y, dst.w,
                                   dst.h};
                PaintBoard(*p.board, src, dst);
                continue;
            }
            if (!item.texture) {
                SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
                SDL_SetRenderDrawColor(renderer_, item.r, item.g, item.b, 255);
                SDL_RenderFillRect(renderer_, &dst);
                continue;
            }
            // Each texture keeps the one blend mode it is made with (changing it costs the
            // software renderer a new blit mapping); only the alpha of a whole picture varies.
            if (p.blend) SDL_SetTextureAlphaMod(p.texture, item.a);
            if (p.tile) {
                // Every pixel of a tile is alike: copied side by side from its top left.
                int tw = 0, th = 0;
                SDL_QueryTexture(p.texture, nullptr, nullptr, &tw, &th);
                for (int y = dst.y; y < dst.y + dst.h; y += th) {
                    for (int x = dst.x; x < dst.x + dst.w; x += tw) {
                        const SDL_Rect to{x, y, std::min(tw, dst.x + dst.w - x),
                                          std::min(th, dst.y + dst.h - y)};
                        const SDL_Rect from{0, 0, to.w, to.h};
                        SDL_RenderCopy(renderer_, p.texture, &from, &to);
                    }
                }
            } else if (p.strip) {
                // Every column of the strip is alike: copied side by side, its rows as they are.
                int tw = 0;
                SDL_QueryTexture(p.texture, nullptr, nullptr, &tw, nullptr);
                const int fromY = p.src.y + dst.y - p.dst.y;
                for (int x = dst.x; x < dst.x + dst.w && tw > 0;) {
                    const int fromX = (p.src.x + x - p.dst.x) % tw;
                    const int run = std::min(tw - fromX, dst.x + dst.w - x);
                    const SDL_Rect from{fromX, fromY, run, dst.h}, to{x, dst.y, run, dst.h};
                    SDL_RenderCopy(renderer_, p.texture, &from, &to);
                    x += run;
                }
            } else if (item.scaled) {
                // Scaled copies are clipped by the renderer, so they are cut exactly as a whole
                // drawing cuts them.
                SDL_RenderSetClipRect(renderer_, &dst);
                SDL_RenderCopy(renderer_, p.texture, nullptr, &p.dst);
                SDL_RenderSetClipRect(renderer_, nullptr);
            } else {
                const SDL_Rect src{p.src.x + dst.x - p.dst.x, p.src.y + dst.y - p.dst.y, dst.w,
                                   dst.h};
                SDL_RenderCopy(renderer_, p.texture, &src, &dst);
            }
        }
    }
}

void SceneRenderer::Draw(const Runtime& runtime) {
    Invalidate();
    DrawChanges(runtime);
}

bool SceneRenderer::DrawTextChanges(const Runtime& runtime) {
    const std::vector<std::uint64_t>& changes = runtime.scene().textChanges();
    if (textsSeen_ > changes.size()) return false;
    changed_.clear();
    std::vector<std::string> replaced;  // cache keys of the texts no longer shown
    // A label patched but not yet painted when the whole list must be built after all: the
    // comparison would find it drawn, so everything is drawn.
    auto rebuild = [&] {
        if (!replaced.empty()) invalid_ = true;
        return false;
    };
    for (size_t i = textsSeen_; i < changes.size(); ++i) {
        bool listed = false;
        for (size_t k = 0; k < list_.items.size(); ++k) {
            if (list_.items[k].object != changes[i] || list_.items[k].kind != DisplayItemKind::Text)
                continue;
            listed = true;
            const std::string before = list_.items[k].cacheKey;
            if (!RefreshText(runtime, list_, k)) return rebuild();
            const DisplayItem& d = list_.items[k];
            if (d.cacheKey == before) continue;
            auto drawn = std::find_if(drawn_.begin(), drawn_.end(),
                                      [&](const Item& item) { return item.key == d.key; });
            if (drawn == drawn_.end()) continue;  // wholly covered: nothing of it shows
            // The clock's next second: the same texture, its pixels drawn anew.
            if (RedrawTextInPlace(before, d, *drawn)) {
                changed_.push_back(drawn->bounds);
                continue;
            }
            const Entry& entry = CachedFor(d, true);
            if (!entry.texture || entry.width != d.rect.w || entry.height != d.rect.h)
                return rebuild();
            drawn->texture = entry.texture;
            drawn->entry = const_cast<Entry*>(&entry);  // an entry of cache_, which is ours
            drawn->a = d.alpha;
            for (int p = 0; p < drawn->pieceCount; ++p) drawn->pieces[p].texture = entry.texture;
            Known& known = known_[d.key];
            known.entry = const_cast<Entry*>(&entry);  // an entry of cache_, which is ours
            known.cacheKey = d.cacheKey;
            known.generation = generation_;
            replaced.push_back(before);
            changed_.push_back(drawn->bounds);
        }
        if (!listed) return rebuild();  // a label that had no item (its text was empty)
    }
    textsSeen_ = changes.size();
    ++textOnlyDrawings_;
    Merge(changed_);
    ++frame_;
    for (const SDL_Rect& r : changed_) Paint(r, drawn_);
    SweepTexts();
    return true;
}

const std::vector<SDL_Rect>& SceneRenderer::DrawChanges(const Runtime& runtime) {
    SDL_RenderSetViewport(renderer_, nullptr);
    SDL_RenderSetClipRect(renderer_, nullptr);
    int outW = 0, outH = 0;
    SDL_GetRendererOutputSize(renderer_, &outW, &outH);
    if (!invalid_ && keepsPixels_ && outW == drawnW_ && outH == drawnH_ &&
        runtime.scene().layoutChangeCount() == builtLayout_ && DrawTextChanges(runtime))
        return changed_;
    Build(runtime);
    builtLayout_ = runtime.scene().layoutChangeCount();
    textsSeen_ = runtime.scene().textChanges().size();
    changed_.clear();
    const SDL_Rect output{0, 0, outW, outH};
    if (invalid_ || outW != drawnW_ || outH != drawnH_) {
        changed_.push_back(output);
    } else {
        // What appeared, went or changed: where it was and where it is.
        // (A sorted list kept from frame to frame: no allocation a frame, as a map would make.)
        PairByKey(
            drawn_.size(), [&](size_t i) { return drawn_[i].key; }, items_.size(),
            [&](size_t j) { return items_[j].key; }, pairs_);
        for (size_t j = 0; j < items_.size(); ++j) {
            const Item& item = items_[j];
            if (const int i = pairs_.match[j]; i >= 0) {
                const Item& old = drawn_[static_cast<size_t>(i)];
                if (old == item) continue;
                changed_.push_back(old.bounds);
            }
            changed_.push_back(item.bounds);
        }
        for (size_t i = 0; i < drawn_.size(); ++i)
            if (!pairs_.taken[i]) changed_.push_back(drawn_[i].bounds);
        changed_.erase(std::remove_if(changed_.begin(), changed_.end(),
                                      [](const SDL_Rect& r) { return r.w <= 0 || r.h <= 0; }),
                       changed_.end());
        Merge(changed_);
        long area = 0;
        for (const SDL_Rect& r : changed_) area += Area(r);
        if (!changed_.empty() &&
            (!keepsPixels_ || changed_.size() > 32 || area * 10 > Area(output) * 7)) {
            changed_.assign(1, output);
        }
    }
    for (SDL_Rect& r : changed_) {
        SDL_IntersectRect(&r, &output, &r);
        Paint(r, items_);
    }
    drawn_.swap(items_);
    drawnW_ = outW;
    drawnH_ = outH;
    invalid_ = false;
    Sweep();
    return changed_;
}

}  // namespace platform::sdl
