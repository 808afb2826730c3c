#pragma once

#include <QIcon>

namespace fd {

// The program's own icon, drawn from the SVG built into the program at the sizes desktops ask
// for, so the window shows it even where no icon theme has it installed.
QIcon flightdeck_icon();

}  // namespace fd
