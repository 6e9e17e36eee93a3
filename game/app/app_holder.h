#pragma once
// The process-wide owner of the one GameApp the native start-up hook creates.
#include "app/game_app.h"

// Destroys the GameApp held so far (if any), then creates and keeps a new one. Null only when
// the allocation failed.
GameApp* replaceGameApp();
// The GameApp held now, or null before the first start-up.
GameApp* currentGameApp();
