#include "sweep/envelope_main.h"

#include <charconv>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "core/text_codec.h"
#include "core/user_file.h"
#include "deck/script_error.h"
#include "deck/sim.h"
#include "names/names.h"
#include "sweep/csv.h"
#include "sweep/envelope.h"
#include "sweep/flight.h"

namespace fd {

namespace {

// A table is read whole to draw it: some 600,000 flights' rows, far more than a picture shows.
constexpr std::size_t kMaxTableBytes = 64 * 1024 * 1024;

constexpr std::string_view kUsage =
    "usage: flightdeck-sweep map [--title TEXT] [--reverse-y] [--x-title TEXT] [--x-origin V]\n"
    "         [--x-scale F] [--y-title TEXT] [--y-origin V] [--y-scale F]\n"
    "         TABLE.csv X Y VALUE OUT.png\n";

double option_number(std::string_view option, const char* text) {
  double v = 0;
  const std::string_view t = text;
  if (number_from_text(t, v) != NumberProblem::None)
    throw std::invalid_argument(std::string(option) + " needs a number, not \"" + text + "\"");
  return v;
}

std::size_t column(const std::vector<std::string>& header, const std::string& name) {
  for (std::size_t i = 0; i < header.size(); ++i)
    if (header[i] == name) return i;
  throw std::invalid_argument("the table has no column " + excerpt(name));
}

double number(const std::string& text, const std::string& column, std::size_t row) {
  double v = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec != std::errc{} || end != text.data() + text.size())
    throw std::invalid_argument("row " + std::to_string(row) + ": " + excerpt(column) + " = " +
                                quoted_excerpt(text) + " is not a number");
  return v;
}

int draw(int argc, char** argv) {
  EnvelopeOptions options;
  bool x_titled = false, y_titled = false;
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) {
    const std::string_view a = argv[i];
    const auto value = [&]() -> const char* {
      if (i + 1 >= argc) throw std::invalid_argument(std::string(a) + " needs a value");
      return argv[++i];
    };
    if (a == "--reverse-y") {
      options.reverse_y = true;
    } else if (a == "--title") {
      options.title = QString::fromUtf8(value());
    } else if (a == "--x-title" || a == "--y-title") {
      (a[2] == 'x' ? options.x : options.y).title = QString::fromUtf8(value());
      (a[2] == 'x' ? x_titled : y_titled) = true;
    } else if (a == "--x-origin" || a == "--y-origin") {
      (a[2] == 'x' ? options.x : options.y).origin = option_number(a, value());
    } else if (a == "--x-scale" || a == "--y-scale") {
      const double f = option_number(a, value());
      if (f == 0) throw std::invalid_argument(std::string(a) + " cannot be 0");
      (a[2] == 'x' ? options.x : options.y).scale = f;
    } else {
      args.emplace_back(a);
    }
  }
  if (args.size() != 5) throw std::invalid_argument("expected TABLE.csv X Y VALUE OUT.png");
  const std::string& table = args[0];
  if (!args[4].ends_with(".png")) throw std::invalid_argument("the picture is a .png file");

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
  const std::size_t status = column(header, "status");

  std::vector<EnvelopeCell> cells;
  for (std::size_t r = 1; r < rows.size(); ++r) {
    const std::vector<std::string>& row = rows[r];
    if (row == header) continue;  // the header of a part joined without removing it
    if (row.size() != header.size())
      throw std::invalid_argument("row " + std::to_string(r) + " has " +
                                  std::to_string(row.size()) + " fields, the header " +
                                  std::to_string(header.size()));
    // A flight whose checks failed flew to its end: its values stand.
    const bool flew = row[status] == "ok" || row[status].starts_with(kFailedChecks);
    cells.push_back(
        {number(row[x], args[1], r), number(row[y], args[2], r), flew ? row[value] : kFailedCell});
  }
  if (!x_titled) options.x.title = QString::fromStdString(args[1]);
  if (!y_titled) options.y.title = QString::fromStdString(args[2]);
  // The collected value in the user's words, and its texts as the legend says them.
  Sim sim;
  NamedValue named;
  named.name = args[3];
  named.label = args[3];
  try {
    named = find_name(args[3], sim.p);
  } catch (const ScriptError&) {
    // A column that is no name of the panel keeps its own words.
  }
  options.value_name = QString::fromStdString(
      named.unit.empty() ? named.label : named.label + " [" + named.unit + "]");
  for (const EnvelopeCell& c : cells) {
    if (c.value == kFailedCell) continue;
    const std::string words = plain_value_words(named, c.value, sim.p);
    if (words != c.value) options.words.emplace(c.value, QString::fromStdString(words));
  }
  const EnvelopePicture picture(std::move(cells), options);
  if (!picture.render().save(QString::fromStdString(args[4]), "PNG"))
    throw std::invalid_argument("cannot write " + excerpt(args[4]));
  return 0;
}

}  // namespace

int envelope_main(int argc, char** argv) {
  try {
    return draw(argc, argv);
  } catch (const std::invalid_argument& e) {
    std::cerr << "flightdeck-sweep map: " << e.what() << "\n" << kUsage;
    return 2;
  } catch (const std::exception& e) {
    std::cerr << "flightdeck-sweep map: internal error: " << e.what() << "\n";
    return 2;
  }
}

}  // namespace fd
