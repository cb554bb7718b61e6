// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/runtime.h"

#include <algorithm>
#include <cmath>

#include "platform/console.h"
#include "platform/controls.h"

namespace platform {
namespace {

// Sound output that plays nothing, until a backend provides one.
class SilentAudioOutput : public AudioOutput {
  public:
    // No clip ever gets a usable number and none is ever playing, so code that waits for a sound
    // to end is not held up.
    int LoadClip(const std::string&) override { return -1; }
    void Play(int, int, float, bool) override {}
    void SetVolume(int, float) override {}
    bool IsPlaying(int) const override { return false; }
    void Stop(int) override {}
};

}  // namespace

Runtime& Runtime::Get() {
    static Runtime runtime;
    return runtime;
}

// The three outputs exist from the start and the setters replace a null with a default, so audio()
// and banner() can dereference without a check.
Runtime::Runtime()
    : audio_(std::make_unique<SilentAudioOutput>()),
      banner_(std::make_unique<LocalBannerService>()),
      reader_(std::make_unique<KeptReaderOutput>()) {}

// Puts the one process-wide runtime back to its starting state. A field added to Runtime needs its
// starting value here too, or it carries over into the next run. The outputs are replaced, so
// references taken earlier from audio() or banner() are no longer valid afterwards.
void Runtime::Reset() {
    scene_.Clear();
    scene_.FlushDestroyed();
    // The empty pair stands for "nothing remembered". UpdateComponents compares it only while
    // components are unstarted, so a first number of 0 can never match and the next scene is
    // searched.
    nothingToStart_ = {};
    scene_.SetDeferAwake(false);
    animations_.StopAll();
    animations_.SetMotion(-1);
    animations_.SetSystemReducesMotion(false);
    timeScale_ = 1;
    scaledTime_ = realTime_ = 0;
    deltaTime_ = 0;
    frames_ = 0;
    screenWidth_ = 1920;
    screenHeight_ = 1080;
    screenDpi_ = 160;
    pointerHeld_ = pointerDownThisFrame_ = pointerUpThisFrame_ = false;
    pointerPosition_ = {};
    keysUp_.clear();
    keysDown_.clear();
    pointerClicks_ = 1;
    secondaryDown_ = pointerMoved_ = false;
    windowTitle_.clear();
    pressedButton_ = 0;
    events_.clear();
    routines_.clear();
    buttonActions_.clear();
    audio_ = std::make_unique<SilentAudioOutput>();
    banner_ = std::make_unique<LocalBannerService>();
    reader_ = std::make_unique<KeptReaderOutput>();
    touchScreen_ = false;
    nextChannel_ = 0;
    quitRequested_ = false;
    frameWanted_ = -1;
    applicationPaused_ = false;
    // Forces a new search, as allCameras_ may still point to cameras of the cleared scene.
    camerasFound_ = false;
}

void Runtime::SetScreen(int width, int height, float dpi) {
    screenWidth_ = std::max(width, 1);
    screenHeight_ = std::max(height, 1);
    // Zero, negative and NaN values all fail the comparison and give the same 160 that Reset sets.
    screenDpi_ = dpi > 0 ? dpi : 160;
    scene_.MarkChanged();
}

bool Runtime::keyReleasedThisFrame(Key key) const {
    return std::find(keysUp_.begin(), keysUp_.end(), key) != keysUp_.end();
}

// The Queue methods only store the event; state changes and handlers run when the next Frame calls
// DispatchInput, in the order of queueing.
void Runtime::QueuePointerDown(Vector2 screen, int clicks) {
    InputEvent e{InputEvent::Type::Down, screen};
    e.clicks = clicks;
    events_.push_back(e);
}
void Runtime::QueuePointerMove(Vector2 screen) {
    events_.push_back({InputEvent::Type::Move, screen});
}
void Runtime::QueuePointerUp() {
    // DispatchInput does not read the position of an Up event: the pointer stays where the events
    // before it put it.
    events_.push_back({InputEvent::Type::Up, pointerPosition_});
}
void Runtime::QueueKeyUp(Key key) {
    events_.push_back({InputEvent::Type::KeyUp, {}, key});
}
void Runtime::QueueKeyDown(KeyPress press) {
    InputEvent e{InputEvent::Type::KeyDown, {}};
    e.press = press;
    events_.push_back(e);
}
void Runtime::QueueSecondaryPress(Vector2 screen) {
    events_.push_back({InputEvent::Type::SecondaryDown, screen});
}

// Adds to whatever the scene already holds. The count taken first tells the new objects from the
// old, so only the new ones are woken.
void Runtime::LoadScene(const std::function<void(Scene&)>& build) {
    const size_t before = scene_.Objects().size();
    scene_.SetDeferAwake(true);
    build(scene_);
    scene_.SetDeferAwake(false);
    // Every object of the scene exists before the first Awake runs.
    std::vector<std::uint64_t> roots;
    const auto& objects = scene_.Objects();
    for (size_t i = before; i < objects.size(); ++i)
        if (!objects[i]->parent()) roots.push_back(objects[i]->id());
    // An Awake may destroy another root or make new objects, which changes the scene's list. The
    // ids were therefore collected beforehand and each is looked up again just before use.
    for (std::uint64_t id : roots)
        if (GameObject* root = scene_.FindById(id)) scene_.AwakeHierarchy(root);
}

Camera* Runtime::MainCamera() const {
    for (GameObject* o : scene_.Objects()) {
        if (!o->activeInHierarchy()) continue;
        if (Camera* c = o->GetComponent<Camera>(); c && c->isMain) return c;
    }
    return nullptr;
}

std::vector<Camera*> Runtime::Cameras() const {
    // The scene's cameras are looked for again only when its objects changed in kind: every
    // frame's display list asks for them, and a search casts every component of the scene.
    if (cameraSearch_ != scene_.structureChangeCount() || !camerasFound_) {
        allCameras_.clear();
        for (GameObject* o : scene_.Objects())
            if (Camera* c = o->GetComponent<Camera>()) allCameras_.push_back(c);
        cameraSearch_ = scene_.structureChangeCount();
        camerasFound_ = true;
    }
    // The cached list also holds cameras on inactive objects. Activity is asked on each call, so
    // switching a camera on or off needs no new search.
    std::vector<Camera*> cameras;
    for (Camera* c : allCameras_)
        if (c->gameObject()->activeInHierarchy()) cameras.push_back(c);
    // The sort is stable, so cameras of equal depth keep the order of the scene's objects.
    std::stable_sort(cameras.begin(), cameras.end(),
                     [](Camera* a, Camera* b) { return a->depth < b->depth; });
    return cameras;
}

Hit Runtime::HitAtScreen(Vector2 screen) const {
    const Camera* camera = MainCamera();
    if (!camera) return {};
    // On a touch screen a button reacts within a fingertip's 44 CSS pixels (96 to the inch).
    float minTarget = 0;
    if (touchScreen_) {
        // At 160 dots per inch the 44 CSS pixels become 44 × 160 / 96, about 73 screen pixels. Two
        // points that far apart are then mapped to the table, so the reach in table units follows
        // the camera's zoom.
        const float pixels = TouchTargetCssPixels * screenDpi_ / 96.f;
        const Vector3 a = TablePointUnder(*camera, {0, 0});
        const Vector3 b = TablePointUnder(*camera, {pixels, 0});
        minTarget = std::fabs(b.x - a.x);
    }
    return HitTestAt(scene_, *camera, TablePointUnder(*camera, screen), minTarget);
}

void Runtime::RegisterButtonAction(const std::string& name, ButtonAction action) {
    buttonActions_[name] = std::move(action);
}

void Runtime::PressButton(Button& button) {
    if (!button.interactable) return;
    const auto it = buttonActions_.find(button.action);
    if (it == buttonActions_.end()) {
        Console::Warning("button \"" +
                         (button.gameObject() ? button.gameObject()->name() : std::string()) +
                         "\" calls unknown action \"" + button.action + "\"");
        return;
    }
    // Copy: the action may replace the registry entry or destroy the button's window.
    const ButtonAction action = it->second;
    // Copied as well, so that nothing of the button is read once the action runs.
    const std::optional<int> argument = button.argument;
    action(argument);
}

// walking_ is the number of walks under way and picks the list: the outermost walk uses walks_[0],
// one begun inside it walks_[1]. The lists are emptied but kept, so later walks reuse their
// memory.
template <typename Call>
void Runtime::ForEachComponent(const Call& call) {
    // The objects as they stand when the walk begins: one made on the way waits for the next
    // walk. A destroyed object stays in memory until the end of the frame, so its pointer is
    // good for asking whether it was destroyed. A walk begun inside another has a list of
    // its own.
    if (walks_.size() <= walking_) walks_.emplace_back();
    std::vector<GameObject*>& objects = walks_[walking_];
    // The guard refers to walking_ itself, so the depth raised here goes down again on every way
    // out, an exception from a call included.
    struct Walk {
        size_t& walking;
        std::vector<GameObject*>& objects;
        ~Walk() {
            objects.clear();
            --walking;
        }
    } walk{++walking_, objects};
    objects.assign(scene_.Objects().begin(), scene_.Objects().end());
    for (GameObject* o : objects) {
        if (o->destroyed() || !o->activeInHierarchy()) continue;
        // The size is read anew each time because a call may add components to its own object;
        // those are visited in this same walk. Activity was asked once per object, so a component
        // that switches its object off does not keep the remaining ones from being called.
        for (size_t i = 0; i < o->components().size(); ++i) {
            call(*o->components()[i]);
            if (o->destroyed()) break;  // the call destroyed its own object
        }
    }
}

// Turns the queued events into the state that components read during this frame. The flags and key
// lists describe one frame only and are cleared first, even when no event waits; pointerHeld_
// lasts from one frame to the next.
void Runtime::DispatchInput() {
    pointerDownThisFrame_ = pointerUpThisFrame_ = false;
    secondaryDown_ = pointerMoved_ = false;
    pointerClicks_ = 1;
    keysUp_.clear();
    keysDown_.clear();
    std::vector<InputEvent> events;
    // The queue is emptied before any handler runs, so an event queued by a handler waits for the
    // next frame and the loop's list does not change under it.
    events.swap(events_);
    for (const InputEvent& e : events) {
        switch (e.type) {
            case InputEvent::Type::Down: {
                pointerPosition_ = e.position;
                pointerHeld_ = true;
                pointerDownThisFrame_ = true;
                pointerMoved_ = true;
                pointerClicks_ = e.clicks;
                const Hit hit = HitAtScreen(e.position);
                if (hit.kind == Hit::Kind::Button) {
                    // Stored before the action runs, since the action may destroy the button.
                    // Buttons act on the press, not on the release.
                    pressedButton_ = hit.object->id();
                    if (Button* button = hit.object->GetComponent<Button>()) PressButton(*button);
                } else if (hit.kind == Hit::Kind::Object) {
                    // The id is taken first: a handler may destroy the object, and the lookup by
                    // id then ends the loop before the object is touched again.
                    const std::uint64_t id = hit.object->id();
                    for (size_t i = 0; i < hit.object->components().size(); ++i) {
                        Component& c = *hit.object->components()[i];
                        if (c.HandlesPointerDown()) c.OnPointerDown();
                        if (!scene_.FindById(id)) break;
                    }
                }
                scene_.MarkChanged();
                break;
            }
            case InputEvent::Type::Move:
                // Once set, the flag stays for the frame, so moving away and back between two
                // frames still counts as movement.
                pointerMoved_ = pointerMoved_ || e.position.x != pointerPosition_.x ||
                                e.position.y != pointerPosition_.y;
                pointerPosition_ = e.position;
                break;
            case InputEvent::Type::Up:
                // A release without a press before it is not reported. A press and release in one
                // frame set both frame flags and leave pointerHeld_ false.
                if (pointerHeld_) pointerUpThisFrame_ = true;
                pointerHeld_ = false;
                pressedButton_ = 0;
                scene_.MarkChanged();
                break;
            case InputEvent::Type::KeyUp:
                keysUp_.push_back(e.key);
                break;
            case InputEvent::Type::KeyDown:
                keysDown_.push_back(e.press);
                break;
            case InputEvent::Type::SecondaryDown:
                pointerPosition_ = e.position;
                secondaryDown_ = pointerMoved_ = true;
                break;
        }
    }
}

void Runtime::UpdateComponents() {
    // Components made since the last frame start before anything updates. Those left
    // unstarted on inactive objects wait for an object to be switched on or moved: until then
    // (and while no component is made or goes) there is nothing to look for.
    const std::pair<std::size_t, std::uint64_t> state{Component::unstarted_,
                                                      scene_.activityChangeCount()};
    if (Component::unstarted_ > 0 && state != nothingToStart_) {
        bool startedAny = false;
        ForEachComponent([&startedAny](Component& c) {
            if (!c.started_) {
                // Marked before Start runs, so that a walk begun from inside Start does not start
                // the component a second time.
                c.started_ = true;
                --Component::unstarted_;
                startedAny = true;
                c.Start();
            }
        });
        const std::pair<std::size_t, std::uint64_t> after{Component::unstarted_,
                                                          scene_.activityChangeCount()};
        // The state is remembered only if the walk started nothing and changed nothing. With 3
        // components left on inactive objects and an activity count of 12, {3, 12} is kept and
        // later frames skip the walk until either number changes.
        nothingToStart_ = !startedAny && after == state ? state : decltype(state){};
    }
    ForEachComponent([](Component& c) {
        // A component made during this walk has not started yet, so its first Update waits until
        // the next frame has started it.
        if (c.started_ && c.updates_) c.Update();
    });
}

// The routine is tied to the id of the owner's object and is dropped once that object is
// destroyed. Without a wait condition it resumes at the next poll.
void Runtime::StartRoutine(Component* owner, std::unique_ptr<WaitCondition> wait,
                           std::function<void()> resume) {
    if (!owner || !owner->gameObject()) return;
    routines_.push_back({owner->gameObject()->id(), owner, std::move(wait), std::move(resume)});
}

void Runtime::PollRoutines() {
    // Routines started while polling wait for the next frame.
    std::vector<Routine> current;
    current.swap(routines_);
    std::vector<Routine> waiting;
    for (Routine& r : current) {
        if (!scene_.FindById(r.object)) continue;  // its object was destroyed
        if (r.wait && r.wait->KeepWaiting()) {
            waiting.push_back(std::move(r));
            continue;
        }
        // The routine is already off the list, so each resume runs once. One that wants to go on
        // calls StartRoutine again, which puts the next part into routines_.
        if (r.resume) r.resume();
    }
    // Those still waiting come first and those started during this poll after them, which keeps
    // the order in which they were started.
    for (Routine& r : routines_) waiting.push_back(std::move(r));
    routines_ = std::move(waiting);
}

// One step of the whole runtime: clocks, input, components, animations, routines, then removal.
// Input comes before the updates, so components see a press in the frame that delivers it.
void Runtime::Frame(float dt) {
    // Written as a negation because NaN fails every comparison; it becomes 0 like negative and
    // infinite steps and cannot spoil the clocks.
    if (!(dt >= 0) || !std::isfinite(dt)) dt = 0;
    ++frames_;
    frameWanted_ = -1;
    realTime_ += dt;
    // A step of 0.02 at time scale 0.5 advances scaled time by 0.01 and real time by 0.02. While
    // paused the scaled step is 0, yet input and Update still run.
    deltaTime_ = applicationPaused_ ? 0 : dt * timeScale_;
    scaledTime_ += deltaTime_;
    DispatchInput();
    UpdateComponents();
    animations_.Advance(deltaTime_, scene_);
    if (!applicationPaused_) PollRoutines();
    // Has to stay last: ForEachComponent relies on destroyed objects remaining in memory until the
    // frame's work is done.
    scene_.FlushDestroyed();
}

void Runtime::ApplicationPause(bool paused) {
    // Set before the components are told, so a handler that steps the runtime already finds it
    // paused. Components on inactive objects are not told, as the walk skips them.
    applicationPaused_ = paused;
    ForEachComponent([paused](Component& c) { c.OnApplicationPause(paused); });
}

void Runtime::ApplicationQuit() {
    ForEachComponent([](Component& c) { c.OnApplicationQuit(); });
}

AudioOutput& Runtime::audio() {
    return *audio_;
}
void Runtime::SetAudio(std::unique_ptr<AudioOutput> audio) {
    // The previous output is destroyed here, so a reference from an earlier audio() call must not
    // be used afterwards.
    audio_ = audio ? std::move(audio) : std::make_unique<SilentAudioOutput>();
}

BannerService& Runtime::banner() {
    return *banner_;
}
void Runtime::SetBanner(std::unique_ptr<BannerService> banner) {
    banner_ = banner ? std::move(banner) : std::make_unique<LocalBannerService>();
}

void Runtime::SetReader(std::unique_ptr<ReaderOutput> reader) {
    reader_ = reader ? std::move(reader) : std::make_unique<KeptReaderOutput>();
}

}  // namespace platform
