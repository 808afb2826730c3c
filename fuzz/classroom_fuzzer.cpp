// What the classroom's servers read from the network: a request head, a command line, a JSON
// message, a WebSocket frame and a room file. Each is taken or refused; none may crash, read out
// of bounds or take a command outside the instructor's list.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "classroom/http_head.h"
#include "classroom/instructor_line.h"
#include "classroom/json_text.h"
#include "classroom/room_file.h"
#include "classroom/websocket_frames.h"

namespace {

// A line taken is either the window's own or one of the listed script lines: never one that
// names a file or runs the clock.
void check_taken(const fd::InstructorReading& r, std::string_view line) {
  if (!r.command) return;
  if (r.command->kind != fd::InstructorCommand::Kind::script) return;
  for (std::string_view refused : {"save", "load", "trace", "snapshot", "plot", "debrief", "run",
                                   "when", "whenever", "dump", "print", "step", "tick"}) {
    std::string_view first = line.substr(line.find_first_not_of(" \t") == std::string_view::npos
                                             ? line.size()
                                             : line.find_first_not_of(" \t"));
    first = first.substr(0, first.find_first_of(" \t"));
    if (first == refused) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);

  const fd::HeadReading head = fd::read_http_head(bytes);
  if (head.state == fd::HeadReading::State::complete) {
    if (head.head_bytes > bytes.size() || head.head_bytes > fd::kMaxHeadBytes) std::abort();
    (void)head.head.token();
    (void)head.head.wants_websocket();
  }

  const fd::InstructorReading line = fd::read_instructor_line(bytes);
  check_taken(line, bytes);

  std::string error;
  if (const auto object = fd::read_json_object(bytes, error)) {
    if (const std::string* text = fd::json_string(*object, "line"))
      check_taken(fd::read_instructor_line(*text), *text);
    (void)fd::json_strings(*object, "names");
    (void)fd::json_number(*object, "rate");
  }
  (void)fd::json_quoted(bytes);

  const fd::WebSocketFrame frame = fd::read_websocket_frame(bytes, 4096);
  if (frame.state == fd::WebSocketFrame::State::complete &&
      (frame.frame_bytes > bytes.size() || frame.payload.size() > 4096))
    std::abort();

  (void)fd::read_room(bytes, error);
  (void)fd::read_listen_address(bytes, error);
  return 0;
}
