#pragma once

#include <QString>

#include "app/script_player.h"

namespace fd {

// What the status line says of a script played in the window and followed there.

// While it plays: "NAME: line N of M".
QString play_progress(const ScriptPlayer& player);
// At its end: played to its end, stopped because the user took over, or why it failed.
QString play_end(const ScriptPlayer& player, ScriptPlayer::End how);

}  // namespace fd
