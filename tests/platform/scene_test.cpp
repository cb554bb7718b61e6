// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/controls.h"
#include "platform/scene_data.h"
#include "platform/sprite.h"
#include "support/headless_fixture.h"

using platform::GameObject;
using platform::Vector3;

namespace {

// Records the hooks the runtime calls, in order.
class Probe : public platform::Component {
  public:
    // The log is borrowed, not owned, and several probes may write to the same one, so the vector
    // has to outlive every component that holds it.
    explicit Probe(std::vector<std::string>* log) : log_(log) {}
    void Awake() override { log_->push_back(gameObject()->name() + ".Awake"); }
    void Start() override { log_->push_back(gameObject()->name() + ".Start"); }
    void Update() override { log_->push_back(gameObject()->name() + ".Update"); }
    // Pause, resume and quit are logged without the object's name. With two probes in a scene each
    // word turns up twice, and the log does not tell which object came first.
    void OnApplicationPause(bool paused) override { log_->push_back(paused ? "pause" : "resume"); }
    void OnApplicationQuit() override { log_->push_back("quit"); }

  private:
    std::vector<std::string>* log_;
};

}  // namespace

// Fixture for the scene tests: RegisterWindow supplies a small template to clone, and its probe
// reports into the log member, which a test compares with the exact sequence of hooks it expects.
class SceneTest : public HeadlessTest {
  protected:
    // Only stores the builder under the name "Pause"; the tests get their objects from
    // Instantiate. The builder makes a root with a Panel child and a Secret below that. The probe
    // sits on the root alone, so the children never add entries to the log.
    void RegisterWindow() {
        scene().RegisterTemplate("Pause", [this](GameObject& root) {
            GameObject* panel = scene().CreateObject("Panel", &root);
            panel->SetLocalPosition({0, 1, 0});
            GameObject* hidden = scene().CreateObject("Secret", panel);
            // Switched off by itself while both its parents stay active, so a lookup that skips it
            // does so because of its own state.
            hidden->SetActive(false);
            root.AddComponent<Probe>(&log);
        });
    }
    // Shared by all probes of a test, so the order of entries is the order of calls across
    // objects, not just within one.
    std::vector<std::string> log;
};

TEST_F(SceneTest, instantiate_namesTheCloneAndAwakesAtOnce) {
    RegisterWindow();
    GameObject* window = scene().Instantiate("Pause", {0, 0, -20});
    EXPECT_EQ(window->name(), "Pause(Clone)");
    EXPECT_EQ(window->position(), Vector3(0, 0, -20));
    // World position is the parent's plus the local one: (0, 0, -20) and (0, 1, 0) give (0, 1,
    // -20).
    EXPECT_EQ(window->FindInHierarchy("Panel")->position(), Vector3(0, 1, -20));
    // No frame has run yet, so Awake belongs to Instantiate itself, while Start is still
    // outstanding.
    EXPECT_EQ(log, std::vector<std::string>{"Pause(Clone).Awake"});
    backend->Step();
    backend->Step();
    // The first frame runs Start and then Update, the second only Update: Start happens once.
    EXPECT_EQ(log, (std::vector<std::string>{"Pause(Clone).Awake", "Pause(Clone).Start",
                                             "Pause(Clone).Update", "Pause(Clone).Update"}));
    // Children move with their parent.
    window->SetPosition({0, 0, -4});
    EXPECT_EQ(window->FindInHierarchy("Panel")->position(), Vector3(0, 1, -4));
}

TEST_F(SceneTest, find_seesActiveObjectsOnly_hierarchyWalkSeesInactiveToo) {
    RegisterWindow();
    GameObject* window = scene().Instantiate("Pause", {});
    EXPECT_EQ(scene().Find("Secret"), nullptr);
    EXPECT_NE(window->FindInHierarchy("Secret"), nullptr);
    // The root counts as part of its own hierarchy, and so does the inactive object: window, Panel
    // and Secret make three.
    EXPECT_EQ(window->Hierarchy().size(), 3u);
    EXPECT_EQ(scene().Find("Panel"), window->FindInHierarchy("Panel"));
    window->SetActive(false);
    EXPECT_EQ(scene().Find("Panel"), nullptr);  // inactive through its parent
    EXPECT_EQ(scene().Find("Pause(Clone)"), nullptr);
}

TEST_F(SceneTest, destroy_removesTheObjectAndItsChildrenAtOnce) {
    RegisterWindow();
    GameObject* window = scene().Instantiate("Pause", {});
    // The id is taken while the panel still exists. Looking it up later shows whether the object
    // is gone without touching a pointer to a destroyed object.
    const auto panelId = window->FindInHierarchy("Panel")->id();
    scene().Destroy(window);
    EXPECT_EQ(scene().Find("Pause(Clone)"), nullptr);
    EXPECT_EQ(scene().FindById(panelId), nullptr);
    backend->Step();  // memory released; no hooks of the destroyed window run
    // The window went before its first frame, so its pending Start was dropped along with it, and
    // only the Awake from Instantiate remains.
    EXPECT_EQ(log, std::vector<std::string>{"Pause(Clone).Awake"});
    scene().Destroy(nullptr);  // harmless
}

TEST_F(SceneTest, missingTemplate_givesAnEmptyObjectNotNothing) {
    // No template has this name, yet the caller gets an object with the usual clone name and the
    // requested position, so it can go on using the pointer.
    GameObject* o = scene().Instantiate("NoSuchWindow", {1, 2, 3});
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->name(), "NoSuchWindow(Clone)");
    EXPECT_EQ(o->position(), Vector3(1, 2, 3));
}

TEST_F(SceneTest, loadScene_awakesEverythingAfterAllExist_thenPauseAndQuitReachComponents) {
    // "built" is logged last in the builder but stands first in the expected log: no Awake runs
    // until the builder has returned. A's Awake can therefore count on B being there. Start then
    // runs for both objects before either one's Update.
    runtime().LoadScene([this](platform::Scene& s) {
        s.CreateObject("A")->AddComponent<Probe>(&log);
        s.CreateObject("B")->AddComponent<Probe>(&log);
        log.push_back("built");
    });
    backend->Step();
    backend->Pause();
    backend->Resume();
    backend->Quit();
    EXPECT_EQ(log, (std::vector<std::string>{"built", "A.Awake", "B.Awake", "A.Start", "B.Start",
                                             "A.Update", "B.Update", "pause", "pause", "resume",
                                             "resume", "quit", "quit"}));
}

TEST_F(SceneTest, templateFile_buildsObjectsControlsAndRegisteredComponents) {
    // Ties the type attribute "Probe" in the text below to this function, which receives the
    // object that is to carry the component. It is registered before the templates are loaded and
    // built.
    platform::ComponentFactory::Register("Probe",
                                         [this](GameObject& o) { o.AddComponent<Probe>(&log); });
    const char* xml = R"(<?xml version="1.0"?>
<templates>
  <template name="StartWindow" layer="5">
    <image sprite="panel" size="8 5" raycast="true"/>
    <object name="Continue" pos="0 1 -0.1">
      <button action="Continue" arg="2" size="3 0.6" interactable="false"/>
      <text value="Continue" size="0.3" box="3 0.6" color="1 0 0 1"/>
    </object>
    <object name="Card" pos="2 0 0" scale="2 2 1" active="false">
      <sprite name="KierA" size="1 1.4"/>
      <collider/>
      <component type="Probe"/>
    </object>
  </template>
</templates>)";
    std::string error;
    ASSERT_TRUE(platform::LoadTemplates(xml, scene(), error)) << error;
    GameObject* w = scene().Instantiate("StartWindow", {0, 0, -4});
    // The layer is written on the template only. The root takes it, and the child Continue, which
    // names no layer of its own, is expected to have the same one further down.
    EXPECT_EQ(w->layer, 5);
    ASSERT_NE(w->GetComponent<platform::Image>(), nullptr);
    EXPECT_TRUE(w->GetComponent<platform::Image>()->raycastTarget);
    GameObject* cont = w->FindInHierarchy("Continue");
    // The child's z of -0.1 is added to the root's -4, giving -4.1.
    EXPECT_EQ(cont->position(), Vector3(0, 1, -4.1f));
    EXPECT_EQ(cont->layer, 5);
    const auto* button = cont->GetComponent<platform::Button>();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->action, "Continue");
    EXPECT_EQ(button->argument, 2);
    EXPECT_FALSE(button->interactable);
    EXPECT_EQ(cont->GetComponent<platform::TextLabel>()->text, "Continue");
    EXPECT_EQ(cont->GetComponent<platform::TextLabel>()->color, (platform::Color{1, 0, 0, 1}));
    GameObject* card = w->FindInHierarchy("Card");
    EXPECT_FALSE(card->activeSelf());
    EXPECT_EQ(card->lossyScale(), Vector3(2, 2, 1));
    EXPECT_EQ(card->GetComponent<platform::SpriteRenderer>()->sprite, "KierA");
    // Card is inactive, yet its component has had Awake: being switched off holds back Start and
    // Update, not Awake.
    EXPECT_EQ(log, std::vector<std::string>{"Card.Awake"});
}

TEST_F(SceneTest, templateFile_rejectsUnreadableText) {
    std::string error;
    EXPECT_FALSE(platform::LoadTemplates("<templates><template", scene(), error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(platform::LoadTemplates("<windows/>", scene(), error));
    // This text is well-formed and has the right root element, so the refusal concerns the
    // template it declares, not the syntax. The two texts before it fail on a cut-off tag and on a
    // wrong root.
    EXPECT_FALSE(
        platform::LoadTemplates("<templates><template name='A(1)'/></templates>", scene(), error));
    // None of the three refused texts may leave a template behind in the scene.
    EXPECT_TRUE(scene().TemplateNames().empty());
}

// A component on an inactive object starts in the first frame after its object, or a parent
// of it, is switched on, or after it is moved under an active parent; frames in between, with
// nothing to start, leave it waiting.
TEST_F(SceneTest, start_waitsForTheObjectToBecomeActive_howeverItDoes) {
    // One way for a component to be held back and then woken. The two flags choose which object is
    // switched off and what brings the component to life.
    struct Case {
        const char* name;
        bool underInactiveParent;  // else the object itself is switched off
        bool byMoving;             // woken by a move under an active parent, else by SetActive
    };
    const Case cases[] = {
        {"Off", false, false},
        {"Child", true, false},
        {"Moved", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        GameObject* parent = scene().CreateObject("Parent");
        // Without underInactiveParent the object stands at the top level and Parent is an unused
        // bystander, so the same steps serve all three cases.
        GameObject* object = scene().CreateObject(c.name, c.underInactiveParent ? parent : nullptr);
        (c.underInactiveParent ? parent : object)->SetActive(false);
        object->AddComponent<Probe>(&log);
        // Several frames rather than one, so that a pending Start that was forgotten after the
        // first idle frame would show up below.
        for (int i = 0; i < 3; ++i) backend->Step();
        // Not even Awake is logged: the component is added directly to an existing object, not
        // through Instantiate or LoadScene as in the tests above.
        EXPECT_TRUE(log.empty());
        // Moving to the top level leaves the inactive parent behind. The parent itself stays
        // switched off, so only the move can have woken the object.
        if (c.byMoving)
            object->SetParent(nullptr);
        else
            (c.underInactiveParent ? parent : object)->SetActive(true);
        backend->Step();
        EXPECT_EQ(log, (std::vector<std::string>{std::string(c.name) + ".Start",
                                                 std::string(c.name) + ".Update"}));
        // In the "Child" case the object already goes with its parent and is then destroyed again.
        // Both calls must come before the Step, which releases the memory.
        scene().Destroy(parent);
        scene().Destroy(object);
        backend->Step();
    }
}
