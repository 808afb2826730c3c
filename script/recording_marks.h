#pragma once

#include <string>
#include <string_view>

namespace fd {

// The comments with which a recording tells whose its lines are, so that a lesson recorded in
// the window can be graded again: the student's inputs are the unmarked lines between the
// lesson's beginning and its end. The batch tool skips them as it skips every comment.

// Written before each line a played script or a lesson made: `# by approach.fds:12`.
std::string by_line(std::string_view place);
bool is_by_line(std::string_view line);

// Written where a played script or a lesson begins and ends.
enum class PlayKind { script, lesson };
std::string begins_line(PlayKind kind, std::string_view name);
std::string ends_line(PlayKind kind, std::string_view name);
bool is_lesson_begins_line(std::string_view line);
bool is_lesson_ends_line(std::string_view line);

}  // namespace fd
