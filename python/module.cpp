// The Python module `flightdeck`: a simulation as a Python object, over the same script commands
// the batch tool runs, so that Python and scripts fly byte for byte alike.
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <atomic>
#include <cmath>
#include <optional>
#include <string>
#include <tuple>
#include <variant>
#include <vector>

#include "core/name_table.h"
#include "core/state_fields.h"
#include "core/state_ranges.h"
#include "core/text_codec.h"
#include "deck/script_error.h"
#include "flights/flight_file.h"
#include "core/user_file.h"
#include "python/column_memory.h"
#include "python/session.h"
#include "sweep/csv.h"
#include "sweep/flight.h"
#include "sweep/sweep_error.h"
#include "sweep/sweep_table.h"

namespace py = pybind11;
using namespace pybind11::literals;

namespace fd {
namespace {

// One simulation, usable from one thread at a time: a second thread that calls it while the
// first is inside gets an error instead of a simulation torn between them.
class PySim {
 public:
  explicit PySim(std::optional<int> preset) : session_(std::make_unique<Session>(preset)) {}
  explicit PySim(std::unique_ptr<Session> s) : session_(std::move(s)) {}

  // Guard held for the span of one call. exchange() sets busy_ and returns its previous value, so
  // a caller that finds it already true throws without touching the session. It is a flag, not a
  // lock: a second caller fails instead of waiting, and taking a second Use on the same PySim
  // inside one call throws as well.
  class Use {
   public:
    explicit Use(PySim& sim) : sim_(sim) {
      if (sim_.busy_.exchange(true))
        throw std::runtime_error("this Sim is in use by another thread; give each thread its own");
    }
    // Runs only when the constructor succeeded, so a caller refused above never clears the flag
    // that another thread holds.
    ~Use() { sim_.busy_ = false; }
    Use(const Use&) = delete;
    Use& operator=(const Use&) = delete;

   private:
    PySim& sim_;
  };

  // A line run with the interpreter free for other threads; its printed text returned.
  std::string line(const std::string& text) {
    Use use(*this);
    // Released after the guard is taken. Destruction runs in reverse order, so the interpreter is
    // taken back before busy_ is cleared. Other Python threads run while the session flies.
    py::gil_scoped_release free;
    return session_->run_line(text);
  }

  Session& session() { return *session_; }
  std::atomic<bool>& busy() { return busy_; }

 private:
  std::unique_ptr<Session> session_;
  std::atomic<bool> busy_{false};
};

// A word of a line made from a Python argument: one line, no breaks, so that an argument can
// never add a command of its own.
std::string one_line(const std::string& text, const char* what) {
  // The NUL test is separate because a C string handed to find_first_of ends at its first NUL, so
  // '\0' cannot be listed there.
  if (text.find_first_of("\r\n") != std::string::npos || text.find('\0') != std::string::npos)
    throw py::value_error(std::string(what) + " must be one line of text");
  return text;
}

std::string name_word(const std::string& name) {
  // A name with a blank, a quote, a '#' or a line break would split or end the line, so it is
  // refused as a key_error, as an unknown key would be.
  if (name.empty() || name.find_first_of(" \t\r\n\"#") != std::string::npos ||
      name.find('\0') != std::string::npos)
    throw py::key_error("unknown name " + quoted_excerpt(name));
  return name;
}

// One word of a line, as a script's argument: no blanks, quotes or comment.
std::string word(const std::string& text) {
  // The same test as name_word, but failing as a value_error, for arguments such as a level or a
  // loop.
  if (text.empty() || text.find_first_of(" \t\r\n\"#") != std::string::npos ||
      text.find('\0') != std::string::npos)
    throw py::value_error("not one word: " + quoted_excerpt(text));
  return text;
}

// A number as a script's word, finite.
std::string number_word(double v) {
  // NaN and the infinities are refused here, before any line is built from them.
  if (!std::isfinite(v)) throw py::value_error("a number must be finite");
  return exact_number_text(v);
}

std::string ms_text(std::int64_t ms, const char* what) {
  // For example, ms_text(-5, "ms") throws "ms must be 0 or more, not -5"; zero passes.
  if (ms < 0) throw py::value_error(std::string(what) + " must be 0 or more, not " + std::to_string(ms));
  return std::to_string(ms);
}

py::object to_python(const Value& v) {
  return std::visit(
      [](const auto& x) -> py::object {
        using T = std::decay_t<decltype(x)>;
        if constexpr (std::is_same_v<T, double>) return py::float_(x);
        else if constexpr (std::is_same_v<T, std::int64_t>) return py::int_(x);
        else if constexpr (std::is_same_v<T, std::string>) return py::str(x);
        else if constexpr (std::is_same_v<T, bool>) return py::bool_(x);
        else if constexpr (std::is_same_v<T, std::monostate>) return py::none();
        else return py::str(format_value(Value(x)));  // a colour, as print writes it
      },
      v);
}

// The value as a script's `set` reads it.
std::string value_word(const py::handle& v) {
  // Python's bool is also an int, so it is tested first; either way True is written as 1.
  if (py::isinstance<py::bool_>(v)) return v.cast<bool>() ? "1" : "0";
  if (py::isinstance<py::int_>(v)) return std::to_string(v.cast<long long>());
  if (py::isinstance<py::float_>(v)) {
    const double d = v.cast<double>();
    if (!std::isfinite(d)) throw py::value_error("a value must be a finite number");
    return exact_number_text(d);
  }
  // A str goes in quoted through quote_text instead of being checked as one word, so text with
  // blanks stays one argument of `set`.
  if (py::isinstance<py::str>(v)) return quote_text(v.cast<std::string>());
  throw py::type_error("a value must be a number or a str");
}

// Lines that grade (`expect`, `run until … within`): true when the line's check passed.
bool graded_line(PySim& sim, const std::string& text) {
  // The line's printed text is dropped; only the report's failure count decides. For example, 2
  // failures before and 3 after gives False.
  const std::int64_t failed_before = sim.session().report().failures();
  sim.line(text);
  return sim.session().report().failures() == failed_before;
}

// Parses `key=value` rows, one per line. A row without '=' is skipped, and a later duplicate key
// overwrites an earlier one. A quoted value becomes a str, true or false becomes a bool, and a
// number becomes a float even when it is whole (x=1200 gives 1200.0). Anything else stays a str.
py::dict lines_to_dict(const std::string& printed) {
  py::dict d;
  std::size_t at = 0;
  while (at < printed.size()) {
    std::size_t end = printed.find('\n', at);
    if (end == std::string::npos) end = printed.size();
    const std::string_view row(printed.data() + at, end - at);
    // At the last row with no trailing newline, end is the size and at passes it, which ends the
    // loop.
    at = end + 1;
    const auto eq = row.find('=');
    if (eq == std::string_view::npos) continue;
    const std::string key(row.substr(0, eq));
    const std::string_view text = row.substr(eq + 1);
    if (!text.empty() && text.front() == '"') {
      d[py::str(key)] = py::str(unquote_text(text).text);
    } else if (text == "true" || text == "false") {
      d[py::str(key)] = py::bool_(text == "true");
    } else {
      double v = 0;
      if (number_from_text(text, v) == NumberProblem::None)
        d[py::str(key)] = py::float_(v);
      else
        d[py::str(key)] = py::str(std::string(text));
    }
  }
  return d;
}


// A column whose memory comes from, and goes back to, the memory kept between traces.
template <class T>
py::array_t<T> kept_column(py::ssize_t rows) {
  // The block comes from take() uninitialised, so every element must be written before the array
  // reaches Python.
  void* block = ColumnMemory::shared().take(static_cast<std::size_t>(rows) * sizeof(T));
  // The capsule becomes the array's base. The block goes back to the shared memory only when numpy
  // frees the array and every view of it.
  py::capsule owner(block, [](void* b) { ColumnMemory::shared().give_back(b); });
  // One dimension of rows elements, with a stride of one element, so the memory is read as a
  // contiguous column.
  return py::array_t<T>({rows}, {static_cast<py::ssize_t>(sizeof(T))}, static_cast<T*>(block),
                        owner);
}

// The columns of a trace, one value a row, as the batch tool's trace would write them.
py::dict trace_columns(PySim& sim, const std::vector<std::string>& names, std::int64_t duration_ms,
                       std::int64_t every_ms) {
  if (every_ms <= 0) throw py::value_error("every_ms must be 1 or more");
  if (duration_ms < 0) throw py::value_error("duration_ms must be 0 or more");
  // Rows are duration / every + 1, so at most 10,000,001 rows pass this test.
  if (duration_ms / every_ms > 10'000'000)
    throw py::value_error("a trace of more than 10,000,000 rows is refused");
  std::vector<NamedValue> columns;
  // Every name is resolved before the flight, so an unknown name fails as a key_error with the
  // clock unmoved.
  for (const std::string& n : names) {
    try {
      columns.push_back(sim.session().named(name_word(n)));
    } catch (const ScriptError& e) {
      throw py::key_error(e.what());
    }
  }
  // Numbers go straight into the arrays handed back, made before the flight with room for
  // every row; everything else is kept as values and turned into arrays afterwards.
  const auto rows = static_cast<py::ssize_t>(duration_ms / every_ms) + 1;
  py::array_t<std::int64_t> time_column = kept_column<std::int64_t>(rows);
  std::int64_t* times = time_column.mutable_data();
  std::vector<py::array_t<double>> number_columns(columns.size());
  std::vector<double*> numbers(columns.size(), nullptr);
  // A state variable's number is read in place, without the general reader's value.
  std::vector<double SimState::*> in_place(columns.size(), nullptr);
  std::vector<std::vector<Value>> others(columns.size());
  for (std::size_t c = 0; c < columns.size(); ++c) {
    if (columns[c].kind == ValueKind::number) {
      number_columns[c] = kept_column<double>(rows);
      numbers[c] = number_columns[c].mutable_data();
      // in_place stays null when the field gives no member; such a column is read through
      // columns[c].read() like any other.
      if (columns[c].field) in_place[c] = columns[c].field->number();
    } else {
      // Room for every row, reserved while the interpreter is held.
      others[c].reserve(static_cast<std::size_t>(rows));
    }
  }
  {
    // Inside this block no Python object may be touched, only the raw pointers and C++ vectors set
    // up above, because the interpreter is released for the flight.
    PySim::Use use(sim);
    py::gil_scoped_release free;
    Session& s = sim.session();
    py::ssize_t row = 0;
    // Writes row `row` of every column, then moves to the next row; it is called exactly rows
    // times.
    const auto sample = [&] {
      times[row] = s.now_ms();
      for (std::size_t c = 0; c < columns.size(); ++c) {
        if (in_place[c]) {
          numbers[c][row] = s.sim().s.*in_place[c];
          continue;
        }
        Value v = columns[c].read(s.sim());
        if (numbers[c]) {
          const auto* d = std::get_if<double>(&v);
          numbers[c][row] = d ? *d : std::nan("");  // a score item with no value yet
        } else {
          others[c].push_back(std::move(v));
        }
      }
      ++row;
    };
    sample();
    std::int64_t done = 0;
    // With 1200 and 500 the loop runs twice, reaching 1000, and the last 200 ms are flown below
    // without a sample, so the clock still ends at 1200.
    while (done + every_ms <= duration_ms) {
      s.run_for(every_ms);
      done += every_ms;
      sample();
    }
    if (done < duration_ms) s.run_for(duration_ms - done);
  }
  // Back with the interpreter held; number and time columns were filled in place, and the rest are
  // converted now.
  py::dict out;
  out["time"] = time_column;
  for (std::size_t c = 0; c < columns.size(); ++c) {
    // Each others[c] holds exactly rows values, one per sample.
    const py::ssize_t n = rows;
    switch (columns[c].kind) {
      case ValueKind::number:
        out[py::str(names[c])] = number_columns[c];
        break;
      case ValueKind::whole: {
        py::array_t<std::int64_t> a = kept_column<std::int64_t>(n);
        auto w = a.mutable_unchecked<1>();
        for (py::ssize_t i = 0; i < n; ++i) {
          // A value of another type than int64 becomes 0 in a whole column.
          const auto* d = std::get_if<std::int64_t>(&others[c][static_cast<std::size_t>(i)]);
          w(i) = d ? *d : 0;
        }
        out[py::str(names[c])] = a;
        break;
      }
      case ValueKind::flag: {
        py::array_t<bool> a = kept_column<bool>(n);
        auto w = a.mutable_unchecked<1>();
        for (py::ssize_t i = 0; i < n; ++i) {
          const auto* d = std::get_if<bool>(&others[c][static_cast<std::size_t>(i)]);
          // A value of another type than bool becomes false in a flag column.
          w(i) = d ? *d : false;
        }
        out[py::str(names[c])] = a;
        break;
      }
      default: {
        py::list texts;
        // Texts, colours and any other kind become a numpy object array of str, one per row.
        for (const Value& v : others[c]) texts.append(py::str(plain_value_text(v)));
        out[py::str(names[c])] =
            py::module_::import("numpy").attr("array")(texts, "dtype"_a = "object");
        break;
      }
    }
  }
  return out;
}

std::string read_flight_file(const std::string& path) {
  // A non-empty reason means failure. `opened` tells a file that could not be opened from one that
  // was opened but refused, for example by the size limit.
  const FileText file = read_regular_file(path, kMaxReadBytes, "a saved flight");
  if (!file.reason.empty())
    throw py::value_error(excerpt(path) + ": " + (file.opened ? "" : "cannot open: ") + file.reason);
  return file.text;
}

std::unique_ptr<PySim> from_text(const std::string& text) {
  try {
    // No preset is applied; the flight text alone decides the state.
    return std::make_unique<PySim>(std::make_unique<Session>(std::nullopt, text));
  } catch (const ScriptError& e) {
    throw py::value_error(e.what());
  }
}

// A sweep for a cluster's workers: made from the texts of its template and sweep file (so that
// it pickles to a worker that has neither file), its rows flown one by one in any order.
class PySweep {
 public:
  PySweep(std::string template_text, std::string template_file, std::string sweep_text,
          std::string sweep_file)
      : template_text_(std::move(template_text)),
        template_file_(std::move(template_file)),
        sweep_text_(std::move(sweep_text)),
        sweep_file_(std::move(sweep_file)),
        table_(read_sweep_table(template_text_, template_file_, sweep_text_, sweep_file_)) {
    // A flight's error names the template's line, as the sweep tool's does.
    options_.script_name = template_file_;
  }

  static PySweep from_files(const std::string& template_file, const std::string& sweep_file) {
    const auto read = [](const std::string& path, std::string_view what) {
      FileText file = read_regular_file(path, kMaxReadBytes, what);
      if (!file.reason.empty())
        throw SweepError("cannot read " + excerpt(path) + ": " + file.reason);
      return std::move(file.text);
    };
    return PySweep(read(template_file, "a template"), template_file,
                   read(sweep_file, "a sweep file"), sweep_file);
  }

  std::int64_t count() const { return table_.plan.count(); }
  std::string header() const { return csv_row(table_.header()); }
  std::string row(std::int64_t index) const {
    // The index is checked with the interpreter held, so a bad index raises IndexError before any
    // flight.
    if (index < 0 || index >= count())
      throw py::index_error("flight " + std::to_string(index) + " of a sweep of " +
                            std::to_string(count()));
    // Each row flies its own flight from the plan's script, so the interpreter is free for other
    // threads meanwhile.
    py::gil_scoped_release free;
    return csv_row(table_.row(index, fly(table_.plan.script(index), table_.plan.collected(), options_)));
  }
  std::string script(std::int64_t index) const {
    if (index < 0 || index >= count())
      throw py::index_error("flight " + std::to_string(index) + " of a sweep of " +
                            std::to_string(count()));
    return table_.plan.script(index);
  }
  py::tuple state() const {
    // The pickled state is the texts and file names. Unpickling builds the table anew from them,
    // and the template's name keeps flight errors naming its lines.
    return py::make_tuple(template_text_, template_file_, sweep_text_, sweep_file_);
  }

 private:
  std::string template_text_, template_file_, sweep_text_, sweep_file_;
  SweepTable table_;
  BatchOptions options_;
};

}  // namespace
}  // namespace fd

PYBIND11_MODULE(flightdeck, m) {
  using fd::PySim;
  m.doc() =
      "A twin-engine transport's flight-deck panel simulator: the flight model, the autopilot "
      "and the ILS approach, flown on a virtual clock.\n\n"
      "Each Sim flies as the batch tool's script would: the same names, the same commands, "
      "byte-identical results.";

  // Script errors reach Python as flightdeck.Error, a subclass of ValueError, so `except
  // ValueError` catches them too.
  auto& script_error = py::register_exception<fd::ScriptError>(m, "Error", PyExc_ValueError);
  script_error.doc() = "A command that cannot be carried out, with the batch tool's message.";

  py::class_<PySim>(m, "Sim", R"(One simulation, started as the panel starts.

Sim(preset=None) starts a fresh flight, then applies preset 0 ... 9 if one is given.
A Sim may be used from one thread at a time; the interpreter is free for other threads
while it flies, so two threads each with their own Sim fly side by side.)")
      .def(py::init<std::optional<int>>(), "preset"_a = py::none())
      .def_property_readonly(
          "time", [](PySim& s) { PySim::Use u(s); return s.session().now_ms(); },
          "The virtual clock, in ms since the start.")
      .def("run", [](PySim& s, std::int64_t ms) { s.line("run " + fd::ms_text(ms, "ms")); },
           "ms"_a, "Runs the clock `ms` milliseconds forward, firing the timers due.")
      .def("tick", [](PySim& s, std::int64_t n) { s.line("tick " + fd::ms_text(n, "n")); },
           "n"_a = 1, "Runs the main tick `n` times without moving the clock.")
      .def("fire",
           [](PySim& s, const std::string& timer, std::int64_t n) {
             // The timer's name passes name_word, so it stays one word of the line.
             s.line("fire " + fd::name_word(timer) + " " + fd::ms_text(n, "n"));
           },
           "timer"_a, "n"_a = 1, "Runs a timer's handler `n` times, enabled or not ('Timer2' ...).")
      .def("restart",
           [](PySim& s, std::optional<int> preset) {
             // Without a preset the bare word `restart` is sent.
             s.line(preset ? "restart " + std::to_string(*preset) : std::string("restart"));
           },
           "preset"_a = py::none(), "Starts again as at launch, then applies `preset` if given.")
      .def("__getitem__",
           [](PySim& s, const std::string& name) {
             PySim::Use u(s);
             try {
               return fd::to_python(s.session().value(fd::name_word(name)));
             } catch (const fd::ScriptError& e) {
               // An unknown name surfaces as KeyError, as a mapping lookup would.
               throw py::key_error(e.what());
             }
           },
           "name"_a, "The value of any name `print` takes, plain or own: a float, int, bool or str.")
      .def("__setitem__",
           [](PySim& s, const std::string& name, const py::object& value) {
             {
               // The name is checked for existence under its own guard, and the scope ends before
               // s.line(), which takes a second guard that would otherwise find busy_ set and
               // throw.
               PySim::Use u(s);
               try {
                 s.session().named(fd::name_word(name));
               } catch (const fd::ScriptError& e) {
                 throw py::key_error(e.what());
               }
             }
             // The name is used raw here because name_word above has already refused blanks,
             // quotes and '#' in it.
             s.line("set " + name + " " + fd::value_word(value));
           },
           "name"_a, "value"_a,
           "Assigns a state variable as `set` does: the same ranges, the same messages.")
      .def("click",
           [](PySim& s, const std::string& name, std::optional<std::int64_t> index) {
             // Without an index the line is just `click <name>`.
             s.line("click " + fd::name_word(name) + (index ? " " + std::to_string(*index) : ""));
           },
           "name"_a, "index"_a = py::none(), "Clicks a display, caption or preset label.")
      .def("press",
           [](PySim& s, const std::string& name, std::int64_t index) {
             s.line("press " + fd::name_word(name) + " " + std::to_string(index));
           },
           "name"_a, "index"_a, "Presses the mouse button over a caption label.")
      .def("release",
           [](PySim& s, const std::string& name, std::int64_t index) {
             s.line("release " + fd::name_word(name) + " " + std::to_string(index));
           },
           "name"_a, "index"_a, "Releases the mouse button over a caption label.")
      .def("scroll",
           [](PySim& s, const std::string& bar, std::int64_t value) {
             s.line("scroll " + fd::name_word(bar) + " " + std::to_string(value));
           },
           "bar"_a, "value"_a, "Moves a setpoint bar ('heading_bar', 'VScroll1' ...) as the operator does.")
      .def("wind",
           [](PySim& s, double from_deg, double kmh, const std::vector<std::tuple<double, double, double>>& layers) {
             // Each layer adds ` at <altitude> <from> <speed>` after the ground wind.
             std::string line = "wind " + fd::number_word(from_deg) + " " + fd::number_word(kmh);
             for (const auto& [altitude, from, speed] : layers)
               line += " at " + fd::number_word(altitude) + " " + fd::number_word(from) + " " +
                       fd::number_word(speed);
             s.line(line);
           },
           "from_deg"_a, "kmh"_a, "layers"_a = std::vector<std::tuple<double, double, double>>{},
           "Sets the wind as `wind` does: from a direction (degrees, as the map's headings) at\n"
           "km/h, and `layers` of (altitude m, from degrees, km/h) above it. wind(0, 0) is still air.")
      .def("turbulence",
           [](PySim& s, const std::string& level, std::optional<std::int64_t> seed) {
             // The seed, when given, goes after the word `seed`.
             s.line("turbulence " + fd::word(level) +
                    (seed ? " seed " + std::to_string(*seed) : std::string()));
           },
           "level"_a, "seed"_a = py::none(),
           "Sets the turbulence as `turbulence` does: 'none', 'light', 'moderate' or 'severe',\n"
           "with the gusts' seed if given.")
      .def("fail",
           [](PySim& s, const std::string& what, std::optional<std::int64_t> which) {
             // Without `which` the part is named alone, as in fail('ils').
             s.line("fail " + fd::word(what) +
                    (which ? " " + std::to_string(*which) : std::string()));
           },
           "what"_a, "which"_a = py::none(),
           "Fails a part as `fail` does: fail('engine', 2), fail('ils'), fail('window', 14),\n"
           "fail('flaps'), fail('gear'), fail('fuel').")
      .def("repair",
           [](PySim& s, const std::string& what, std::optional<std::int64_t> which) {
             // The default `repair all` sends the word all as the part.
             s.line("repair " + fd::word(what) +
                    (which ? " " + std::to_string(*which) : std::string()));
           },
           "what"_a = "all", "which"_a = py::none(), "Repairs a part as `repair` does; 'all' by default.")
      .def("tune",
           [](PySim& s, const std::string& loop, const std::string& param, double value) {
             s.line("tune " + fd::word(loop) + " " + fd::word(param) + " " + fd::number_word(value));
           },
           "loop"_a, "param"_a, "value"_a,
           "Gives a loop's gain the student's own value as `tune` does: tune('altitude', 'kp', 0.8).")
      .def("untune",
           [](PySim& s, std::optional<std::string> loop, std::optional<std::string> param) {
             // The words after `untune` are positional, so a parameter without its loop would be
             // read as a loop name.
             if (param && !loop) throw py::value_error("untune names a parameter of a loop");
             s.line("untune" + (loop ? " " + fd::word(*loop) : std::string()) +
                    (param ? " " + fd::word(*param) : std::string()));
           },
           "loop"_a = py::none(), "param"_a = py::none(),
           "Gives the gains back to the laws as `untune` does: all, a loop's, or one.")
      .def("response",
           [](PySim& s, const std::string& loop) {
             // The guard covers every value read in the loop below.
             PySim::Use u(s);
             const std::string prefix = "response_" + fd::word(loop) + "_";
             py::dict d;
             // Keys are what follows the prefix. For example, loop "altitude" and own name
             // response_altitude_overshoot give the key "overshoot".
             for (const fd::NameWords& w : fd::name_table())
               if (w.own.starts_with(prefix))
                 d[py::str(std::string(w.own.substr(prefix.size())))] =
                     fd::to_python(s.session().value(w.own));
             // No own name with the prefix means the loop does not exist or answers no steps.
             if (d.empty()) throw py::value_error("no loop " + fd::quoted_excerpt(loop) + " answers steps");
             return d;
           },
           "loop"_a,
           "How a loop answered its latest setpoint step, as `response` prints it: step,\n"
           "rise_time, overshoot, settling_time, steady_state_error, peak_output, saturated,\n"
           "settled (None before any step).")
      .def("command",
           [](PySim& s, const std::string& line) { return s.line(fd::one_line(line, "a command")); },
           "line"_a,
           "Carries out one line of the script language and returns what it printed.")
      .def("run_until",
           [](PySim& s, const std::string& cond, std::optional<std::int64_t> within) {
             // The default within is 120,000 ms. None sends no `within` clause at all.
             return fd::graded_line(
                 s, "run until " + fd::one_line(cond, "a condition") +
                        (within ? " within " + fd::ms_text(*within, "within") : std::string()));
           },
           "condition"_a, "within"_a = 120'000,
           "Runs the clock until the condition holds (the script's grammar); False when it did\n"
           "not hold within `within` ms (None: as long as one line may run).")
      .def("expect",
           [](PySim& s, const std::string& cond) {
             // True only when the report's failure count did not grow.
             return fd::graded_line(s, "expect " + fd::one_line(cond, "a condition"));
           },
           "condition"_a, "Checks the condition now: True when it holds.")
      .def("rewind",
           [](PySim& s, std::int64_t ms) { s.line("rewind " + fd::ms_text(ms, "ms")); }, "ms"_a,
           "Goes back to the latest mark at least `ms` before now.")
      .def("trace", &fd::trace_columns, "names"_a, "duration_ms"_a, "every_ms"_a = 500,
           "Runs the clock `duration_ms` forward and returns the named values at once and every\n"
           "`every_ms`: a dict of 1-D numpy arrays with a 'time' column (ms), the values the\n"
           "batch tool's trace of the same run writes.")
      .def("dump", [](PySim& s) { return fd::lines_to_dict(s.line("dump")); },
           "Every state variable and the time, as a dict.")
      .def("score",
           [](PySim& s) {
             PySim::Use u(s);
             py::dict d;
             // Keys are the plain names and values are read by own name; an item with no value yet
             // comes back as None.
             for (const fd::NameWords& w : fd::name_table())
               if (w.own.starts_with("score_"))
                 d[py::str(std::string(w.plain))] = fd::to_python(s.session().value(w.own));
             return d;
           },
           "The approach's score, by plain name; None for an item with no value yet.")
      .def("save",
           [](PySim& s, std::optional<std::string> path) -> py::object {
             PySim::Use u(s);
             // Without a path nothing is written to disk; the flight text comes back as bytes.
             if (!path) return py::bytes(s.session().flight_text());
             const std::string error = fd::save_flight(s.session().sim(), *path);
             // save_flight reports failure as a non-empty message, raised here as ValueError.
             if (!error.empty()) throw py::value_error(error);
             return py::none();
           },
           "path"_a = py::none(),
           "The saved-flight text as bytes; or, given a path, the flight saved to that file.")
      .def_static(
          "load",
          [](const py::object& data) {
            // A bytes object is always taken as flight text, never as a path; anything else goes
            // through os.fspath, so str and path objects both work.
            if (py::isinstance<py::bytes>(data)) return fd::from_text(data.cast<std::string>());
            const std::string path = py::str(py::module_::import("os").attr("fspath")(data));
            return fd::from_text(fd::read_flight_file(path));
          },
          "data_or_path"_a, "A Sim flying on from a saved flight: its bytes, or a file's path.")
      .def(py::pickle(
          [](PySim& s) {
            // The tuple holds the flight bytes, the count of lines read, and a 4-tuple per waiting
            // condition: its text, line, whether it held, and the saved time or None.
            PySim::Use u(s);
            // The saved flight, the count of lines read and the `when` lines still waiting.
            const fd::Session::Lines lines = s.session().lines();
            py::list in_force;
            for (const fd::ConditionInForce& c : lines.in_force)
              in_force.append(py::make_tuple(c.text, c.line, c.held,
                                             c.saved_at_ms ? py::object(py::int_(*c.saved_at_ms)) : py::object(py::none())));
            return py::make_tuple(py::bytes(s.session().flight_text()), lines.read, in_force);
          },
          [](const py::tuple& t) {
            // A 1-tuple gives a Sim from its flight text alone, with no line state; a 3-tuple also
            // restores the lines.
            if (t.size() != 1 && t.size() != 3) throw std::runtime_error("not a pickled Sim");
            std::unique_ptr<PySim> sim = fd::from_text(t[0].cast<std::string>());
            if (t.size() == 3) {
              fd::Session::Lines lines{.read = t[1].cast<long long>(), .in_force = {}};
              for (const py::handle& h : t[2].cast<py::list>()) {
                const auto c = h.cast<py::tuple>();
                lines.in_force.push_back(
                    {.text = c[0].cast<std::string>(), .line = c[1].cast<long long>(),
                     .held = c[2].cast<bool>(),
                     .saved_at_ms = c[3].is_none() ? std::nullopt
                                                   : std::optional(c[3].cast<std::int64_t>())});
              }
              // Hands back the count and the waiting conditions, so `when` lines go on as they
              // stood when pickled.
              sim->session().take_lines(lines);
            }
            return sim;
          }));

  // Sweep errors also reach Python as a subclass of ValueError.
  py::register_exception<fd::SweepError>(m, "SweepError", PyExc_ValueError);

  using fd::PySweep;
  py::class_<PySweep>(m, "Sweep", R"(A sweep: many flights of one template, as flightdeck-sweep flies them.

Sweep(template_path, sweep_path) reads both files. `header` and `row(i)` are the lines of the
table flightdeck-sweep writes (row i is flight i, flown when asked), so that flights may be
flown anywhere (threads, processes, a Dask cluster) and their rows laid in order make the same
table, byte for byte. A Sweep pickles with the texts of both files.)")
      .def(py::init(&PySweep::from_files), "template_path"_a, "sweep_path"_a)
      .def_property_readonly("count", &PySweep::count, "How many flights the sweep has.")
      .def_property_readonly("header", &PySweep::header, "The table's first line, with its end.")
      .def("row", &PySweep::row, "index"_a,
           "Flies flight `index` (0 ... count - 1) and returns its line of the table.")
      .def("script", &PySweep::script, "index"_a, "The script flight `index` runs.")
      .def(py::pickle([](const PySweep& s) { return s.state(); },
                      [](const py::tuple& t) {
                        // Exactly the four strings from state() are accepted, in the same order.
                        if (t.size() != 4) throw std::runtime_error("not a pickled Sweep");
                        return PySweep(t[0].cast<std::string>(), t[1].cast<std::string>(),
                                       t[2].cast<std::string>(), t[3].cast<std::string>());
                      }));

  m.def(
      "names",
      [] {
        // One dict per entry of the name table, in the table's order.
        py::list rows;
        for (const fd::NameWords& w : fd::name_table()) {
          py::dict row;
          row["plain"] = std::string(w.plain);
          row["own"] = std::string(w.own);
          row["description"] = std::string(w.words.label);
          row["unit"] = std::string(w.words.unit);
          const fd::StateField* f = fd::find_state_field(w.own);
          // A range is given only for a state field with a number member; every other name gets
          // None.
          if (f && f->number()) {
            const fd::ValueRange r = fd::state_range(w.own);
            row["range"] = py::make_tuple(r.low, r.high);
          } else {
            row["range"] = py::none();
          }
          rows.append(row);
        }
        return rows;
      },
      "The table of names: plain name, own name, description, unit and the range `set` takes.");
}
