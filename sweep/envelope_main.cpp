/*
 * Runs the map subcommand. It gathers option words into EnvelopeOptions, reads a sweep's CSV
 * table, and turns each data row into an EnvelopeCell from the X, Y and VALUE columns. Rows that
 * did not fly carry kFailedCell. It then words the axis titles and the legend values, and renders
 * an EnvelopePicture to a PNG file. CommandLineMistake marks a misuse of the command line and
 * std::invalid_argument marks bad input. envelope_main reports either one, or any other
 * std::exception as an internal error, and exits with status 2.
 */
#include "sweep/envelope_main.h"

#include <fcntl.h>
#include <unistd.h>

#include <QBuffer>
#include <QByteArray>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "core/command_options.h"
#include "core/text_codec.h"
#include "core/user_file.h"
#include "deck/script_error.h"
#include "deck/sim.h"
#include "flightdeck_version.h"
#include "names/names.h"
#include "sweep/csv.h"
#include "sweep/envelope.h"
#include "sweep/flight.h"

namespace fd {

namespace {

// A table is read whole to draw it: some 600,000 flights' rows, far more than a picture shows.
constexpr std::size_t kMaxTableBytes = 64 * 1024 * 1024;

constexpr std::string_view kProgram = "flightdeck-sweep map";

constexpr std::string_view kUsage =
    "Usage: flightdeck-sweep map [OPTIONS] TABLE.csv X Y VALUE OUT.png\n"
    "Draws the collected VALUE of a sweep's table over its placeholders X and Y\n"
    "into a PNG picture.\n\n";

// reverse-y is the only option with an empty value word, and draw() treats it as a flag.
constexpr ProgramOption kOptions[] = {
    {"title", 0, "TEXT", "the picture's title (default: the value's plain name)"},
    {"reverse-y", 0, "", "put small Y at the top"},
    {"x-title", 0, "TEXT", "the X axis's title (default: X as scaled)"},
    {"x-origin", 0, "V", "the X value shown as 0 (default 0)"},
    {"x-scale", 0, "F", "X axis units per placeholder unit (default 1)"},
    {"y-title", 0, "TEXT", "the Y axis's title (default: Y as scaled)"},
    {"y-origin", 0, "V", "the Y value shown as 0 (default 0)"},
    {"y-scale", 0, "F", "Y axis units per placeholder unit (default 1)"},
};

// A mistake on the command line, worded as GNU tools word theirs.
struct CommandLineMistake {
  // This is the bare message; command_line_mistake adds the program's wording around it.
  std::string what;
};

double option_number(std::string_view option, const std::string& text) {
  double v = 0;
  // Any outcome other than NumberProblem::None is reported the same way, naming the option.
  if (number_from_text(text, v) != NumberProblem::None)
    throw CommandLineMistake{"--" + std::string(option) + " needs a number, not " +
                             quoted_excerpt(text)};
  return v;
}

std::size_t column(const std::vector<std::string>& header, const std::string& name) {
  // The first column whose header matches exactly is taken, so a duplicate name resolves to its
  // leftmost column.
  for (std::size_t i = 0; i < header.size(); ++i)
    if (header[i] == name) return i;
  throw std::invalid_argument("the table has no column " + excerpt(name));
}

double number(const std::string& text, const std::string& column, std::size_t row) {
  double v = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  // The whole text must be consumed, so "" or "12 " fails. "inf" or "nan" passes here, but
  // EnvelopePicture's finiteness check refuses it.
  if (ec != std::errc{} || end != text.data() + text.size())
    throw std::invalid_argument("row " + std::to_string(row) + ": " + excerpt(column) + " = " +
                                quoted_excerpt(text) + " is not a number");
  return v;
}

// The picture is encoded in memory and written here, so that a failed write says why.
void write_png(const QImage& image, const std::string& path) {
  QByteArray png;
  QBuffer buffer(&png);
  if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG"))
    throw std::invalid_argument(cannot_write(excerpt(path), ""));
  // The file is opened only after encoding succeeds, so a failed encoding leaves any existing file
  // untouched.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  bool written = fd >= 0 && write_all(fd, {png.constData(), static_cast<std::size_t>(png.size())});
  // errno is saved at once, because close may overwrite it.
  int error = errno;
  // A failed close after a good write still counts as a failure, with close's errno. After a
  // failed write, the write's error is kept.
  if (fd >= 0 && ::close(fd) != 0 && written) {
    written = false;
    error = errno;
  }
  if (!written) throw std::invalid_argument(cannot_write(excerpt(path), std::strerror(error)));
}

int draw(const CommandLineWords& words) {
  EnvelopeOptions options;
  bool x_titled = false, y_titled = false;
  for (const GivenOption& given : words.options) {
    const std::string_view a = given.name;
    // Any option not starting with "x-" selects the y axis, which is harmless for title and
    // reverse-y since they never use it.
    const bool x = a.starts_with("x-");
    EnvelopeAxis& axis = x ? options.x : options.y;
    if (a == "reverse-y") {
      options.reverse_y = true;
    } else if (a == "title") {
      options.title = QString::fromStdString(given.value);
    } else if (a.ends_with("-title")) {
      axis.title = QString::fromStdString(given.value);
      (x ? x_titled : y_titled) = true;
    } else if (a.ends_with("-origin")) {
      axis.origin = option_number(a, given.value);
    } else if (a.ends_with("-scale")) {
      const double f = option_number(a, given.value);
      // A zero scale would put every value at 0, so it is refused. A negative scale is allowed.
      if (f == 0) throw CommandLineMistake{"--" + std::string(a) + " cannot be 0"};
      axis.scale = f;
    }
  }
  const std::vector<std::string>& args = words.operands;
  if (args.size() != 5)
    throw CommandLineMistake{"expected TABLE.csv X Y VALUE OUT.png, not " +
                             std::to_string(args.size()) + " arguments"};
  const std::string& table = args[0];
  // Only the output's extension is checked.
  if (!args[4].ends_with(".png"))
    throw CommandLineMistake{"the picture is a .png file, not " + quoted_excerpt(args[4])};

  const FileText file = read_regular_file(table, kMaxTableBytes, "a table to draw");
  if (!file.reason.empty())
    throw std::invalid_argument("cannot read " + excerpt(table) + ": " + file.reason);
  std::istringstream in(file.text);
  const std::vector<std::vector<std::string>> rows = read_csv(in);
  if (rows.empty()) throw std::invalid_argument(excerpt(table) + " is empty");
  const std::vector<std::string>& header = rows[0];
  const std::size_t x = column(header, args[1]);
  const std::size_t y = column(header, args[2]);
  const std::size_t value = column(header, args[3]);
  // The status column is required, though it is not an operand.
  const std::size_t status = column(header, "status");

  std::vector<EnvelopeCell> cells;
  // r counts CSV records with the header as row 0, so a quoted line break makes row numbers differ
  // from text lines.
  for (std::size_t r = 1; r < rows.size(); ++r) {
    const std::vector<std::string>& row = rows[r];
    if (row == header) continue;  // the header of a part joined without removing it
    if (row.size() != header.size())
      throw std::invalid_argument("row " + std::to_string(r) + " has " +
                                  std::to_string(row.size()) + " fields, the header " +
                                  std::to_string(header.size()));
    // A flight whose checks failed flew to its end: its values stand.
    const bool flew = row[status] == "ok" || row[status].starts_with(kFailedChecks);
    // The value text is kept as the table holds it, and a flight that did not fly is marked
    // kFailedCell whatever its value column says.
    cells.push_back(
        {number(row[x], args[1], r), number(row[y], args[2], r), flew ? row[value] : kFailedCell});
  }
  // An axis nobody titled says how its values were scaled, rather than naming the placeholder
  // as if they were its own.
  if (!x_titled)
    options.x.title =
        scaled_title(QString::fromStdString(args[1]), options.x.origin, options.x.scale);
  if (!y_titled)
    options.y.title =
        scaled_title(QString::fromStdString(args[2]), options.y.origin, options.y.scale);
  // The collected value in the user's words, and its texts as the legend says them.
  Sim sim;
  // The column's own name is the default label and has no unit, and it stays so when find_name
  // throws.
  NamedValue named;
  named.name = args[3];
  named.label = args[3];
  try {
    named = find_name(args[3], sim.p);
  } catch (const ScriptError&) {
    // A column that is no name of the panel keeps its own words.
  }
  // A unit goes in brackets after the label, as in "label [unit]".
  options.value_name = QString::fromStdString(
      named.unit.empty() ? named.label : named.label + " [" + named.unit + "]");
  for (const EnvelopeCell& c : cells) {
    if (c.value == kFailedCell) continue;
    // Only values whose plain words differ from the raw text get a legend entry, and emplace keeps
    // the first for repeats.
    const std::string said = plain_value_words(named, c.value, sim.p);
    if (said != c.value) options.words.emplace(c.value, QString::fromStdString(said));
  }
  // The constructor throws std::invalid_argument when every row was a repeated header, leaving no
  // cell.
  const EnvelopePicture picture(std::move(cells), options);
  write_png(picture.render(), args[4]);
  return 0;
}

}  // namespace

int envelope_main(int argc, char** argv) {
  const CommandLineWords words = read_command_line(argc, argv, kOptions);
  const std::string help = std::string(kUsage).append(options_help(kOptions));
  // When a status comes back, that status is returned and nothing is drawn.
  if (const auto status = answer_without_running(words, kProgram, help,
                                                 version_words("flightdeck-sweep", FD_VERSION)))
    return *status;
  try {
    return draw(words);
  } catch (const CommandLineMistake& e) {
    std::cerr << command_line_mistake(kProgram, e.what);
    return 2;
  } catch (const std::invalid_argument& e) {
    std::cerr << kProgram << ": " << e.what() << "\n";
    return 2;
  } catch (const std::exception& e) {
    // Other exceptions are still reported, and they exit with the same status 2.
    std::cerr << kProgram << ": internal error: " << e.what() << "\n";
    return 2;
  }
}

}  // namespace fd
