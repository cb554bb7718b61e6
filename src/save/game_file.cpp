// The saved game, game.xml. Not built yet: SaveGame writes nothing and LoadGame finds no game.
#include "game/general.h"

void General::SaveGame() {}
void General::LoadGame() {}
