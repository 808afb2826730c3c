/*
 * Builds an instructor's CSV gradebook and appends runs to it. gradebook_header and gradebook_line
 * both walk score_items() in the same order, so each score column lines up under its title.
 * append_to_gradebook writes the header only when the file is empty, sending header and row
 * together under an exclusive flock. gradebook_date and student_name_of supply the date and
 * student fields of a row.
 */
#include "script/gradebook.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/name_table.h"
#include "core/text_codec.h"
#include "deck/values.h"

namespace fd {

namespace {

// Each field goes through csv_field and is separated by a comma, with a newline at the end; an
// empty vector gives just "\n".
std::string joined(const std::vector<std::string>& fields) {
  std::string line;
  for (std::size_t i = 0; i < fields.size(); ++i)
    line += (i == 0 ? "" : ",") + csv_field(fields[i]);
  return line + "\n";
}

// "line 29 failed; line 39 passed": every kept check in one field, so that every run of a lesson
// has the same columns whatever it graded.
std::string each_check(const std::vector<CheckResult>& checks) {
  std::string text;
  for (const CheckResult& c : checks)
    text += (text.empty() ? "" : "; ") + ("line " + std::to_string(c.line)) +
            (c.passed ? " passed" : " failed");
  return text;
}

// write may take fewer bytes than asked, so the loop drops what was written and tries again. It
// retries on EINTR and returns strerror text on any other failure; an empty result means
// everything was written.
std::string write_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return std::strerror(errno);
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return {};
}

}  // namespace

std::string gradebook_header() {
  std::vector<std::string> fields{"lesson",        "student",       "date",      "result",
                                  "checks passed", "checks failed", "each check"};
  // A label with a unit gives "label [unit]". The label is dereferenced unchecked, so every score
  // item needs one.
  for (const ScoreItem& item : score_items()) {
    const PlainLabel* words = state_label(item.name);
    std::string field(words->label);
    if (!words->unit.empty()) field += " [" + std::string(words->unit) + "]";
    fields.push_back(std::move(field));
  }
  return joined(fields);
}

std::string gradebook_line(const GradebookRow& row) {
  // The result is "passed" whenever the failed count is zero, which includes a run with no checks.
  std::vector<std::string> fields{row.lesson,
                                  row.student,
                                  row.date,
                                  row.failed == 0 ? "passed" : "failed",
                                  whole_number_text(row.passed),
                                  whole_number_text(row.failed),
                                  each_check(row.checks)};
  for (const ScoreItem& item : score_items())
    fields.push_back(plain_value_text(item.read(row.score)));
  return joined(fields);
}

std::string append_to_gradebook(const std::string& path, const GradebookRow& row) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) return std::strerror(errno);
  // One run at a time decides whether the header is still to come.
  ::flock(fd, LOCK_EX);
  struct stat info {};
  std::string error;
  // The size is read only after the lock is taken, so two runs appending at once cannot both see
  // an empty file and both write the header.
  if (::fstat(fd, &info) != 0)
    error = std::strerror(errno);
  else if (!S_ISREG(info.st_mode))
    error = "not a regular file";
  else
    error = write_all(
        fd, (info.st_size == 0 ? gradebook_header() : std::string()) + gradebook_line(row));
  ::flock(fd, LOCK_UN);
  // A close failure is reported only when nothing failed before it, so the first error is the one
  // returned.
  if (::close(fd) != 0 && error.empty()) error = std::strerror(errno);
  return error;
}

std::optional<std::string> gradebook_date() {
  std::int64_t seconds = 0;
  if (const char* epoch = std::getenv("SOURCE_DATE_EPOCH")) {
    const std::string_view text(epoch);
    const auto [end, problem] = std::from_chars(text.data(), text.data() + text.size(), seconds);
    // Rejects empty text and trailing characters, so "12x" gives nullopt. A leading minus is
    // accepted: "-86400" gives 1969-12-31.
    if (problem != std::errc() || end != text.data() + text.size() || text.empty())
      return std::nullopt;
  } else {
    seconds = std::chrono::duration_cast<std::chrono::seconds>(
                  std::chrono::system_clock::now().time_since_epoch())
                  .count();
  }
  // floor rounds toward earlier days, so negative seconds fall on the day before. For example,
  // 86399 gives 1970-01-01 and 86400 gives 1970-01-02.
  const std::chrono::sys_days day{std::chrono::floor<std::chrono::days>(
      std::chrono::sys_seconds{std::chrono::seconds{seconds}})};
  const std::chrono::year_month_day ymd{day};
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(ymd.year()),
                static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()));
  return std::string(text);
}

std::string student_name_of(std::string_view path) {
  const auto slash = path.rfind('/');
  std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  // Only an exact lowercase ".fds" is removed, so "/a/ann.fds" gives "ann". A path ending in '/'
  // gives an empty name.
  if (name.ends_with(".fds")) name.remove_suffix(4);
  return std::string(name);
}

}  // namespace fd
