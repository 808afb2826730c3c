#pragma once

namespace fd {

// Gives the toolkit a private runtime folder when the session has none (XDG_RUNTIME_DIR unset,
// as under su, cron or a bare ssh login): /tmp/flightdeck-runtime-UID, made with mode 0700 and
// used only when this user owns it with that mode. Left as it is otherwise, so the toolkit's own
// warning about a folder it cannot trust still reaches the user. Call before the application
// object is made.
void provide_runtime_dir();

}  // namespace fd
