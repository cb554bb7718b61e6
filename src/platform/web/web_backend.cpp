// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/web/web_backend.h"

#include <cairo.h>
#include <emscripten.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "looks/looks.h"
#include "platform/banner.h"
#include "platform/display_list.h"
#include "platform/files.h"
#include "platform/keys.h"
#include "platform/runtime.h"
#include "sounds/sound_clips.h"

namespace platform::web {
namespace {

// --- sound ------------------------------------------------------------------------------

EM_JS(int, sp_audio_load,
      (const char* name, const std::int16_t* samples, int count, int rate, int channels), {
          return Module.spiderAudio
                     ? Module.spiderAudio.load(
                           UTF8ToString(name),
                           HEAP16.subarray(samples >> 1, (samples >> 1) + count), rate, channels)
                     : -1;
      });
EM_JS(void, sp_audio_play, (int channel, int clip, double volume, int loop), {
    if (Module.spiderAudio) Module.spiderAudio.play(channel, clip, volume, !!loop);
});
EM_JS(void, sp_audio_volume, (int channel, double volume), {
    if (Module.spiderAudio) Module.spiderAudio.volume(channel, volume);
});
EM_JS(int, sp_audio_playing, (int channel),
      { return Module.spiderAudio && Module.spiderAudio.playing(channel) ? 1 : 0; });
EM_JS(void, sp_audio_stop, (int channel), {
    if (Module.spiderAudio) Module.spiderAudio.stop(channel);
});

// --- the screen reader ----------------------------------------------------------------

EM_JS(void, sp_reader_say, (const char* words), {
    if (Module.spiderPage && Module.spiderPage.say) Module.spiderPage.say(UTF8ToString(words));
});
EM_JS(void, sp_reader_columns, (const char* lines), {
    if (Module.spiderPage && Module.spiderPage.columns)
        Module.spiderPage.columns(UTF8ToString(lines).split("\n"));
});

// The words go to the page's live region and the columns to its hidden list (web/page.js).
class WebReaderOutput : public ReaderOutput {
  public:
    void Say(const std::string& words) override { sp_reader_say(words.c_str()); }
    void ShowColumns(const std::vector<std::string>& lines) override {
        std::string joined;
        for (const std::string& line : lines) joined += (joined.empty() ? "" : "\n") + line;
        sp_reader_columns(joined.c_str());
    }
};

// The synthesised clips played through Web Audio (web/audio.js): one voice per channel, so
// that a sound cuts off its own last start and different ones mix, as on the desktop. A clip is
// synthesised when it is first played, not when the game asks for it at the start: the eight
// clips would cost the first frame a tenth of its time.
class WebAudioOutput : public AudioOutput {
  public:
    int LoadClip(const std::string& name) override {
        const auto known = ids_.find(name);
        if (known != ids_.end()) return known->second;
        const std::vector<std::string>& names = sound_clips::Names();
        if (std::find(names.begin(), names.end(), name) == names.end()) return -1;
        const int id = static_cast<int>(clips_.size());
        clips_.push_back({name, NotMade});
        ids_[name] = id;
        return id;
    }
    void Play(int channel, int clip, float volume, bool loop) override {
        if (clip < 0 || clip >= static_cast<int>(clips_.size())) return;
        Clip& c = clips_[clip];
        if (c.page == NotMade) {
            const std::vector<std::int16_t> samples = sound_clips::Synthesize(c.name);
            c.page = samples.empty()
                         ? -1
                         : sp_audio_load(c.name.c_str(), samples.data(),
                                         static_cast<int>(samples.size()), sound_clips::SampleRate,
                                         sound_clips::Channels);
        }
        if (c.page >= 0) sp_audio_play(channel, c.page, volume, loop);
    }
    void SetVolume(int channel, float volume) override { sp_audio_volume(channel, volume); }
    bool IsPlaying(int channel) const override { return sp_audio_playing(channel) != 0; }
    void Stop(int channel) override { sp_audio_stop(channel); }

  private:
    static constexpr int NotMade = -2;
    struct Clip {
        std::string name;
        int page = NotMade;  // the page's clip, -1 when it could not be made
    };
    std::vector<Clip> clips_;
    std::map<std::string, int> ids_;
};

// --- pictures ---------------------------------------------------------------------------

EM_JS(void, sp_tint, (int surface, int r, int g, int b),
      { Module.spiderPage.tint(surface, r, g, b); });
EM_JS(void, sp_keep_picture, (int surface),
      { Module.spiderPage.keep(surface, Module.canvasCairo.canvasOf(surface)); });
EM_JS(void, sp_forget_picture, (int surface), { Module.spiderPage.forget(surface); });
EM_JS(void, sp_draw,
      (const std::int32_t* items, int count, int width, int height, int bannerShown, int bx, int by,
       int bw, int bh),
      {
          Module.spiderPage.draw(HEAP32.subarray(items >> 2, (items >> 2) + count), width, height,
                                 bannerShown ? {x : bx, y : by, w : bw, h : bh} : null);
      });
EM_JS(void, sp_title, (const char* title), { document.title = UTF8ToString(title); });

// The pictures painted so far, by the display list's key for their pixels; each is a canvas of
// web/canvas_cairo.js, drawn by the page as it is.
struct Picture {
    int surface = 0;
    std::uint64_t usedInFrame = 0;
};

struct Page {
    DisplayList list;
    std::map<std::string, Picture> pictures;
    std::vector<std::int32_t> items;  // what is sent to the page, ItemFields ints an item
    std::uint64_t frame = 0;
    std::uint64_t drawnChanges = ~0ull;
    int drawnWidth = 0, drawnHeight = 0;
    LocalBannerService* banner = nullptr;
    std::string shownTitle;
};

Page& P() {
    static Page* page = new Page;
    return *page;
}

constexpr int ItemFields = 14;
// Pictures not shown for this many drawn frames are dropped (old sizes after a resize).
constexpr std::uint64_t PictureKeptFrames = 600;

// Paints the item's picture at its pixel size: a sprite by the looks, a text by the looks' text
// layout, the tint laid over by multiplying. 0 when the looks know no such picture.
int Paint(const DisplayItem& item) {
    const int w = std::max(item.rect.w, 1), h = std::max(item.rect.h, 1);
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* cr = cairo_create(surface);
    bool known = true;
    if (item.kind == DisplayItemKind::Sprite) {
        known = looks::PaintSprite(cr, item.name, w, h);
    } else {
        looks::TextStyle style;
        style.pixelSize = item.text.pixelSize;
        style.bold = item.text.bold;
        style.r = item.text.color.r;
        style.g = item.text.color.g;
        style.b = item.text.color.b;
        style.a = item.text.color.a;
        style.boxWidth = w;
        style.boxHeight = h;
        style.align = item.text.align == TextAlign::Left    ? looks::Align::Left
                      : item.text.align == TextAlign::Right ? looks::Align::Right
                                                            : looks::Align::Center;
        looks::PaintText(cr, item.name, style);
    }
    cairo_destroy(cr);
    const int id = canvas_cairo_surface_id(surface);
    if (known && item.kind == DisplayItemKind::Sprite &&
        (item.r != 255 || item.g != 255 || item.b != 255))
        sp_tint(id, item.r, item.g, item.b);
    // The page keeps the canvas; the surface record goes.
    sp_keep_picture(id);
    cairo_surface_destroy(surface);
    return known ? id : 0;
}

// Builds the display list of the frame and hands it to the page, painting the pictures it
// has not seen yet.
void Draw(int width, int height) {
    Page& p = P();
    Runtime& rt = Runtime::Get();
    BuildDisplayList(rt, width, height, p.list);
    p.frame += 1;
    p.items.clear();
    bool bannerShown = false;
    PixelRect bannerRect;
    for (const DisplayItem& item : p.list.items) {
        int picture = 0;
        if (item.kind != DisplayItemKind::Fill) {
            if (item.rect.empty() || item.alpha == 0) continue;
            Picture& known = p.pictures[item.cacheKey];
            if (!known.surface) known.surface = Paint(item);
            known.usedInFrame = p.frame;
            picture = known.surface;
            if (!picture) continue;
            if (item.kind == DisplayItemKind::Sprite && item.name == "banner") {
                bannerShown = true;
                bannerRect = Intersection(item.rect, item.clip);
            }
        }
        const std::int32_t fields[ItemFields] = {static_cast<std::int32_t>(item.kind),
                                                 item.rect.x,
                                                 item.rect.y,
                                                 item.rect.w,
                                                 item.rect.h,
                                                 item.clip.x,
                                                 item.clip.y,
                                                 item.clip.w,
                                                 item.clip.h,
                                                 item.r,
                                                 item.g,
                                                 item.b,
                                                 item.alpha,
                                                 picture};
        p.items.insert(p.items.end(), fields, fields + ItemFields);
    }
    sp_draw(p.items.data(), static_cast<int>(p.items.size()), width, height, bannerShown,
            bannerRect.x, bannerRect.y, bannerRect.w, bannerRect.h);
    for (auto it = p.pictures.begin(); it != p.pictures.end();) {
        if (p.frame - it->second.usedInFrame > PictureKeptFrames) {
            if (it->second.surface) sp_forget_picture(it->second.surface);
            it = p.pictures.erase(it);
        } else {
            ++it;
        }
    }
    if (rt.windowTitle() != p.shownTitle) {
        p.shownTitle = rt.windowTitle();
        sp_title(p.shownTitle.c_str());
    }
}

Vector2 FromPage(double x, double y) {
    // The page gives output pixels from the top left; the runtime counts from the lower left.
    return {static_cast<float>(x), static_cast<float>(Runtime::Get().screenHeight() - y)};
}

}  // namespace

void StartPage(const std::function<void(Scene&)>& build) {
    Runtime& rt = Runtime::Get();
    rt.Reset();
    const int width = EM_ASM_INT({ return Module.spiderPage.outputWidth(); });
    const int height = EM_ASM_INT({ return Module.spiderPage.outputHeight(); });
    const double dpi = EM_ASM_DOUBLE({ return 96 * (window.devicePixelRatio || 1); });
    rt.SetScreen(width, height, static_cast<float>(dpi));
    // The page has mounted its IndexedDB folder here and read it back before the start.
    Files::SetPersistentDataPath("/data");
    std::string error;
    Files::PrepareDataDirectory("/data", error);
    rt.SetAudio(std::make_unique<WebAudioOutput>());
    rt.SetReader(std::make_unique<WebReaderOutput>());
    auto banner = std::make_unique<LocalBannerService>();
    P().banner = banner.get();
    rt.SetBanner(std::move(banner));
    rt.LoadScene(build);
    EM_ASM({ Module.spiderPage.started(); });
}

}  // namespace platform::web

using platform::Runtime;
using platform::web::P;

extern "C" {

// One frame of dt seconds; draws when something changed (or draw is set). Returns when the
// next frame is wanted: 0 at the next display refresh (something moves), a number of
// milliseconds (the clock's next second, or a worker's answer), or -1: only on input.
EMSCRIPTEN_KEEPALIVE double spider_frame(double dt, int draw) {
    Runtime& rt = Runtime::Get();
    rt.Frame(static_cast<float>(std::clamp(dt, 0.0, 2.0)));
    const int width = rt.screenWidth(), height = rt.screenHeight();
    if (draw || rt.scene().changeCount() != P().drawnChanges || width != P().drawnWidth ||
        height != P().drawnHeight) {
        P().drawnChanges = rt.scene().changeCount();
        P().drawnWidth = width;
        P().drawnHeight = height;
        platform::web::Draw(width, height);
    }
    if (rt.quitRequested()) return -2;
    if (rt.animations().Count() > 0 || rt.routineCount() > 0 || rt.pointerHeld()) return 0;
    double wait = -1;
    if (rt.timeScale() > 0 && !rt.applicationPaused()) {
        const double t = rt.scaledTime();
        wait = (std::floor(t) + 1 - t) * 1000 / rt.timeScale() + 1;
    }
    if (const float within = rt.frameWantedWithin(); within >= 0)
        wait = wait < 0 ? within * 1000 + 1 : std::min(wait, within * 1000.0 + 1);
    return wait;
}

// The output's size in pixels and its density.
EMSCRIPTEN_KEEPALIVE void spider_resize(int width, int height, double dpi) {
    Runtime::Get().SetScreen(width, height, static_cast<float>(dpi));
}

// Pointer events in output pixels from the top left. kind: 0 down, 1 move, 2 up, 3 secondary.
EMSCRIPTEN_KEEPALIVE void spider_pointer(int kind, double x, double y, int clicks) {
    Runtime& rt = Runtime::Get();
    const platform::Vector2 at = platform::web::FromPage(x, y);
    switch (kind) {
        case 0:
            if (rt.applicationPaused()) rt.ApplicationPause(false);
            rt.QueuePointerDown(at, clicks >= 2 ? 2 : 1);
            break;
        case 1:
            rt.QueuePointerMove(at);
            break;
        case 2:
            rt.QueuePointerMove(at);
            rt.QueuePointerUp();
            break;
        case 3:
            rt.QueueSecondaryPress(at);
            break;
        default:
            break;
    }
}

// A key by its name in the script form ("f1", "left", "3", "?"); down or up. False for a key
// the game does not read (the page then leaves it to the browser).
EMSCRIPTEN_KEEPALIVE int spider_key(const char* name, int ctrl, int shift, int down) {
    platform::KeyPress press;
    if (!platform::ParseKeyPress(name, press)) return 0;
    press.ctrl = ctrl != 0;
    press.shift = shift != 0;
    Runtime& rt = Runtime::Get();
    if (down)
        rt.QueueKeyDown(press);
    else if (press.key == platform::Key::Escape)
        rt.QueueKeyUp(press.key);
    return 1;
}

// The page was hidden or shown again (the game saves on pause).
EMSCRIPTEN_KEEPALIVE void spider_pause(int paused) {
    Runtime& rt = Runtime::Get();
    if ((paused != 0) != rt.applicationPaused()) rt.ApplicationPause(paused != 0);
}

// The screen is a touch screen (its main pointer is a finger), or no longer is.
EMSCRIPTEN_KEEPALIVE void spider_touch_screen(int touch) {
    Runtime::Get().SetTouchScreen(touch != 0);
}

// The system asks for reduced motion, or no longer does (prefers-reduced-motion): followed by
// the cards' flights while the player has chosen no animation speed.
EMSCRIPTEN_KEEPALIVE void spider_reduced_motion(int reduce) {
    Runtime::Get().animations().SetSystemReducesMotion(reduce != 0);
}

EMSCRIPTEN_KEEPALIVE void spider_quit() {
    Runtime::Get().ApplicationQuit();
}

}  // extern "C"
