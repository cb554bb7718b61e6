// SPDX-License-Identifier: GPL-3.0-or-later
// platform/scene_data: templates described as data. A template file lists templates; each is
// a root object with components and child objects:
//
//   <templates>
//     <template name="Pause" layer="5">
//       <image sprite="panel" size="6 4" raycast="true"/>
//       <object name="Continue" pos="0 1 -0.01">
//         <button action="Continue" size="3 0.6"/>
//         <text value="Continue" size="0.3" box="3 0.6" color="1 1 1 1"/>
//       </object>
//     </template>
//   </templates>
//
// Elements inside a template or object: object (a child), sprite, collider, image, text,
// button, audio, component (a game component made by a registered factory, by type name).
// Attributes: vectors as numbers separated by spaces, colours as four numbers 0 to 1.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace platform {

class GameObject;
class Scene;

// Makes game components named in template files (`<component type="CardsMove"/>`).
class ComponentFactory {
  public:
    using Maker = std::function<void(GameObject& object)>;
    static void Register(const std::string& type, Maker maker);
    // Adds the component; false when no maker is registered under the type.
    static bool Make(const std::string& type, GameObject& object);
    static void Clear();
};

// Reads templates from XML text and registers each with the scene. Returns false with a
// description (and registers nothing) when the text is not a readable template file.
bool LoadTemplates(std::string_view xmlText, Scene& scene, std::string& error);
// The same for a file.
bool LoadTemplateFile(const std::string& path, Scene& scene, std::string& error);

}  // namespace platform
