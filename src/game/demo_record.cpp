#include "game/demo_record.h"

bool DemoRecord::UsedThisGame = false;
