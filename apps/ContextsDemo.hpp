#pragma once

// Builds the project context, enters the bootstrap scene and switches to the metagame and twice
// to the level through the scene service, printing what each switch announces; true when every
// switch completed.
bool RunContextsDemo();
