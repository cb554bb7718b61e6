// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/sdl/scene_renderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <vector>

#include "looks/looks.h"
#include "platform/display_list.h"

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
SDL_Rect OpaqueBody(const looks::Bitmap& bitmap) {
    const int w = bitmap.width, h = bitmap.height;
    auto opaque = [&](int x, int y) {
        return (bitmap.pixels[static_cast<size_t>(y) * static_cast<size_t>(w) +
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

bool SceneRenderer::Item::operator==(const Item& o) const {
    // The pieces are left out: they differ from the whole only where nearer opaque bodies
    // cover them, and those pixels come from the bodies (which are compared themselves).
    return key == o.key && texture == o.texture && r == o.r && g == o.g && b == o.b && a == o.a &&
           z == o.z && order == o.order && scaled == o.scaled && Same(clip, o.clip) &&
           Same(bounds, o.bounds);
}

SceneRenderer::SceneRenderer(SDL_Renderer* renderer) : renderer_(renderer) {}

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
            const int w = bitmap.width, h = bitmap.height;
            // Streaming, not static: the software renderer would run-length encode a static
            // texture anew whenever its blend mode changes, and the body and the edges of a
            // picture are copied with different modes.
            entry.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                              SDL_TEXTUREACCESS_STREAMING, w, h);
            if (entry.texture) {
                // The looks draw with premultiplied alpha; every renderer (the software one
                // included) blends straight alpha, so the colours are divided back.
                const Uint8* unpremultiplied = UnpremultiplyTable();
                for (std::uint32_t& p : bitmap.pixels) {
                    const std::uint32_t a = p >> 24;
                    if (a == 0 || a == 255) continue;
                    const Uint8* row = unpremultiplied + a * 256;
                    p = (a << 24) | (std::uint32_t{row[(p >> 16) & 0xFF]} << 16) |
                        (std::uint32_t{row[(p >> 8) & 0xFF]} << 8) | row[p & 0xFF];
                }
                SDL_UpdateTexture(entry.texture, nullptr, bitmap.pixels.data(), w * 4);
                SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
                SDL_SetTextureScaleMode(entry.texture, SDL_ScaleModeLinear);
                entry.width = w;
                entry.height = h;
                entry.body = OpaqueBody(bitmap);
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
        // Window-sized pictures (a window's veil and panel) are dropped too: they hold megabytes
        // each and take a few milliseconds to draw again when their window next opens.
        const bool large = static_cast<long>(it->second.width) * it->second.height >= kLargePicture;
        if ((it->second.text || large) && it->second.usedInFrame + 2 < frame_) {
            SDL_DestroyTexture(it->second.texture);
            it = cache_.erase(it);
        } else {
            ++it;
        }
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
    items_.push_back(item);
    covers_.push_back(rect);
}

void SceneRenderer::AddTextureItem(std::uint64_t key, const SDL_Rect& rect, const SDL_Rect& clip,
                                   const std::function<const Entry&()>& entryOf, std::uint8_t a) {
    SDL_Rect shown;
    if (!SDL_IntersectRect(&rect, &clip, &shown)) return;
    // Only the covers over the sprite matter for its parts.
    nearCovers_.clear();
    for (const SDL_Rect& c : covers_)
        if (c.x < shown.x + shown.w && shown.x < c.x + c.w && c.y < shown.y + shown.h &&
            shown.y < c.y + c.h)
            nearCovers_.push_back(c);
    if (!Uncovered(shown, nearCovers_)) return;  // nothing of it shows
    const Entry& entry = entryOf();
    if (!entry.texture) return;
    Item item;
    item.key = key;
    item.texture = entry.texture;
    item.a = a;
    item.clip = clip;
    item.scaled = entry.width != rect.w || entry.height != rect.h;
    // Adds the part of the sprite at x, y (w x h, in the sprite's pixels) that shows.
    auto add = [&](int x, int y, int w, int h, bool blend) {
        SDL_Rect dst{rect.x + x, rect.y + y, w, h};
        if (w <= 0 || h <= 0 || !SDL_IntersectRect(&dst, &clip, &dst) ||
            !Uncovered(dst, nearCovers_))
            return;
        const SDL_Rect src{dst.x - rect.x, dst.y - rect.y, dst.w, dst.h};
        item.pieces[item.pieceCount++] = {src, dst, blend};
    };
    const SDL_Rect& b = entry.body;
    const bool opaqueBody = cheapSprites_ && a == 255 && !item.scaled && b.w > 0 && b.h > 0;
    if (item.scaled) {
        item.pieces[item.pieceCount++] = {{0, 0, entry.width, entry.height}, rect, true};
    } else if (!opaqueBody) {
        add(0, 0, rect.w, rect.h, true);
    } else {
        // The rows above and below the body, the columns beside it, blended; the body copied.
        add(0, 0, rect.w, b.y, true);
        add(0, b.y, b.x, b.h, true);
        add(b.x, b.y, b.w, b.h, false);
        add(b.x + b.w, b.y, rect.w - b.x - b.w, b.h, true);
        add(0, b.y + b.h, rect.w, rect.h - b.y - b.h, true);
    }
    if (item.pieceCount == 0) return;
    item.extent = item.pieces[0].dst;
    for (int i = 1; i < item.pieceCount; ++i)
        SDL_UnionRect(&item.extent, &item.pieces[i].dst, &item.extent);
    if (item.scaled) SDL_IntersectRect(&item.extent, &clip, &item.extent);
    SDL_IntersectRect(&rect, &clip, &item.bounds);
    items_.push_back(item);
    if (opaqueBody) {
        SDL_Rect body{rect.x + b.x, rect.y + b.y, b.w, b.h};
        if (SDL_IntersectRect(&body, &clip, &body)) covers_.push_back(body);
    }
}

void SceneRenderer::Build(const Runtime& runtime) {
    ++frame_;
    items_.clear();
    covers_.clear();
    int outW = 0, outH = 0;
    SDL_GetRendererOutputSize(renderer_, &outW, &outH);
    BuildDisplayList(runtime, outW, outH, list_);
    // Nearest first, so that what lies nearer can cover what lies under it.
    for (auto it = list_.items.rbegin(); it != list_.items.rend(); ++it) {
        const DisplayItem& d = *it;
        if (d.kind == DisplayItemKind::Fill) {
            AddFill(d.key, ToSdl(d.rect), d.r, d.g, d.b);
            continue;
        }
        const size_t before = items_.size();
        AddTextureItem(d.key, ToSdl(d.rect), ToSdl(d.clip), [&]() -> const Entry& {
            if (d.kind == DisplayItemKind::Text) return Cached(d.cacheKey, true, [&](looks::Bitmap& out) {
                out = looks::DrawText(d.name, TextStyleOf(d));
                return true;
            });
            return Cached(d.cacheKey, false, [&](looks::Bitmap& out) {
                if (!looks::DrawSprite(d.name, d.rect.w, d.rect.h, out)) return false;
                // A colour tint (a shaded card) is drawn into a texture of its own: copies
                // without colour modulation take the software renderer's fast path.
                if (d.r != 255 || d.g != 255 || d.b != 255) Tint(out, d.r, d.g, d.b);
                return true;
            });
        }, d.alpha);
        if (items_.size() > before) {
            items_.back().z = d.z;
            items_.back().order = d.order;
        }
    }
}

void SceneRenderer::Paint(const SDL_Rect& region) {
    for (auto it = items_.rbegin(); it != items_.rend(); ++it) {
        const Item& item = *it;
        SDL_Rect area;
        if (!SDL_IntersectRect(&item.extent, &region, &area)) continue;
        for (int i = 0; i < item.pieceCount; ++i) {
            const Piece& p = item.pieces[i];
            SDL_Rect dst;
            if (!SDL_IntersectRect(&p.dst, &area, &dst)) continue;
            if (!item.texture) {
                SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
                SDL_SetRenderDrawColor(renderer_, item.r, item.g, item.b, 255);
                SDL_RenderFillRect(renderer_, &dst);
                continue;
            }
            SDL_SetTextureBlendMode(item.texture,
                                    p.blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
            SDL_SetTextureAlphaMod(item.texture, item.a);
            if (item.scaled) {
                // Scaled copies are clipped by the renderer, so they are cut exactly as a whole
                // drawing cuts them.
                SDL_RenderSetClipRect(renderer_, &dst);
                SDL_RenderCopy(renderer_, item.texture, nullptr, &p.dst);
                SDL_RenderSetClipRect(renderer_, nullptr);
            } else {
                const SDL_Rect src{p.src.x + dst.x - p.dst.x, p.src.y + dst.y - p.dst.y, dst.w,
                                   dst.h};
                SDL_RenderCopy(renderer_, item.texture, &src, &dst);
            }
        }
    }
}

void SceneRenderer::Draw(const Runtime& runtime) {
    Invalidate();
    DrawChanges(runtime);
}

const std::vector<SDL_Rect>& SceneRenderer::DrawChanges(const Runtime& runtime) {
    SDL_RenderSetViewport(renderer_, nullptr);
    SDL_RenderSetClipRect(renderer_, nullptr);
    Build(runtime);
    int outW = 0, outH = 0;
    SDL_GetRendererOutputSize(renderer_, &outW, &outH);
    changed_.clear();
    const SDL_Rect output{0, 0, outW, outH};
    if (invalid_ || outW != drawnW_ || outH != drawnH_) {
        changed_.push_back(output);
    } else {
        // What appeared, went or changed: where it was and where it is.
        std::unordered_map<std::uint64_t, const Item*>& before = before_;
        before.clear();
        for (const Item& item : drawn_) before.emplace(item.key, &item);
        for (const Item& item : items_) {
            const auto it = before.find(item.key);
            if (it != before.end()) {
                const Item* old = it->second;
                before.erase(it);
                if (*old == item) continue;
                changed_.push_back(old->bounds);
            }
            changed_.push_back(item.bounds);
        }
        for (const auto& [key, old] : before) changed_.push_back(old->bounds);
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
        Paint(r);
    }
    drawn_.swap(items_);
    drawnW_ = outW;
    drawnH_ = outH;
    invalid_ = false;
    Sweep();
    return changed_;
}

}  // namespace platform::sdl
