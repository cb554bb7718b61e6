// SPDX-License-Identifier: GPL-3.0-or-later
// game/scene/table_scene: the table scene as data the runtime builds: the card templates (52 faces,
// three backs, the column placeholder) and the objects of the table (camera, controller,
// table surface, sound, the score, moves and clock labels).
#pragma once

#include "game/controller/card_size.h"  // table_scene::CardWidth, CardHeight: the card size in table units

namespace platform {
class Scene;
}

namespace table_scene {

// Registers the templates of the table: the cards "KierA" ... "TreflK", the backs "Back1" to
// "Back3", the placeholder "Bottom1" and the backgrounds "BoardGreen", "BoardBlue", "BoardViolet".
void RegisterTableTemplates(platform::Scene& scene);
// Creates the objects of the table. Run inside Runtime::LoadScene so that every object exists
// before the first Awake.
void Build(platform::Scene& scene);

}  // namespace table_scene
