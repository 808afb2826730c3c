#pragma once

namespace fd {

// `map [--reverse-y] [--title TEXT] TABLE.csv X Y VALUE OUT.png`: draws the envelope picture of
// column VALUE over columns X and Y of a sweep's table. Returns the exit status, 2 on a mistake.
int envelope_main(int argc, char** argv);

}  // namespace fd
