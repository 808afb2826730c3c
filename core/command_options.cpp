/*
 * Wraps getopt_long for every program: read_command_line builds an option table and a short-option
 * string from the program's options plus help and version, collects options and operands in order
 * and keeps the first mistake; options_help and help_entry lay out the help text, and the rest
 * word the answers. getopt_long's globals are shared process state, so optind is reset before and
 * after the loop.
 */
#include "core/command_options.h"

#include <getopt.h>

#include <algorithm>
#include <iostream>

namespace fd {

namespace {

constexpr std::size_t kColumns = 80;

const ProgramOption kHelp{"help", 'h', "", "print this help and exit"};
const ProgramOption kVersion{"version", 0, "", "print the version and exit"};

// Every option with the two each program has, and the value getopt_long returns for each.
std::vector<ProgramOption> with_common(std::span<const ProgramOption> options) {
  // Help and version are appended after the program's own options, which is why they come last in
  // the help text.
  std::vector<ProgramOption> all(options.begin(), options.end());
  all.push_back(kHelp);
  all.push_back(kVersion);
  return all;
}

// Codes for options without a letter start above any char value, at 256 plus the option's index,
// so they never clash with a letter's code.
constexpr int kFirstLongOnly = 256;

}  // namespace

CommandLineWords read_command_line(int argc, char** argv, std::span<const ProgramOption> options) {
  const std::vector<ProgramOption> all = with_common(options);
  std::vector<std::string> names;
  names.reserve(all.size());
  // The names are copied into strings so that each c_str is null-terminated and stays valid for
  // the table getopt_long reads; a string_view need not end in a null.
  for (const ProgramOption& o : all) names.emplace_back(o.name);
  std::vector<option> table;
  // A leading ':' asks for ':' on a missing value; '-' keeps operands in order among options.
  std::string letters = "-:";
  for (std::size_t i = 0; i < all.size(); ++i) {
    const int code = all[i].letter != 0 ? all[i].letter : kFirstLongOnly + static_cast<int>(i);
    table.push_back(
        {names[i].c_str(), all[i].value.empty() ? no_argument : required_argument, nullptr, code});
    if (all[i].letter != 0) {
      letters += all[i].letter;
      if (!all[i].value.empty()) letters += ':';
    }
  }
  table.push_back({nullptr, 0, nullptr, 0});

  CommandLineWords words;
  std::string mistake;
  bool help = false, version = false;
  // With opterr at 0 getopt_long prints nothing itself; the mistake is worded here instead.
  opterr = 0;
  optind = 0;  // glibc starts afresh
  for (;;) {
    int index = -1;
    const int code = getopt_long(argc, argv, letters.c_str(), table.data(), &index);
    if (code == -1) break;
    const char* arg = argv[optind - 1];
    // Code 1 is an operand, returned in place because of the leading '-' in the short-option
    // string.
    if (code == 1) {
      words.operands.emplace_back(optarg);
      continue;
    }
    if (code == '?' || code == ':') {
      // Only the first mistake is kept; later ones are read past so that operands and help are
      // still collected.
      if (!mistake.empty()) continue;
      const std::string given(arg);
      const bool long_form = given.starts_with("--");
      if (code == ':')
        mistake =
            long_form
                ? "option '" + given.substr(0, given.find('=')) + "' requires an argument"
                : std::string("option requires an argument -- '") + static_cast<char>(optopt) + "'";
      else if (long_form && optopt != 0)
        mistake = "option '" + given.substr(0, given.find('=')) + "' doesn't allow an argument";
      else if (long_form)
        mistake = "unrecognized option '" + given + "'";
      else
        mistake = std::string("invalid option -- '") + static_cast<char>(optopt) + "'";
      continue;
    }
    // A long option reports its index in the table, which matches `all`; a short one is looked up
    // by its letter.
    const auto found = index >= 0
                           ? all.begin() + index
                           : std::find_if(all.begin(), all.end(),
                                          [&](const ProgramOption& o) { return o.letter == code; });
    if (found == all.end()) continue;
    if (found->name == kHelp.name) {
      help = true;
    } else if (found->name == kVersion.name) {
      version = true;
    } else {
      words.options.push_back(
          {found->name, optarg != nullptr ? std::string(optarg) : std::string()});
    }
  }
  // What getopt_long left after `--`.
  for (int i = optind; i < argc; ++i) words.operands.emplace_back(argv[i]);
  // Reset so that a later call starts afresh.
  optind = 0;

  // Help outranks version and both outrank a mistake, so `prog --bogus --help` prints the help.
  if (help)
    words.answer = CommandLineWords::Answer::help;
  else if (version)
    words.answer = CommandLineWords::Answer::version;
  else if (!mistake.empty()) {
    words.answer = CommandLineWords::Answer::mistake;
    words.mistake = mistake;
  }
  return words;
}

std::string options_help(std::span<const ProgramOption> options) {
  const std::vector<ProgramOption> all = with_common(options);
  const auto left_of = [](const ProgramOption& o) {
    std::string left = o.letter != 0 ? std::string("-") + o.letter + ", " : "    ";
    left += "--" + std::string(o.name);
    if (!o.value.empty()) left += "=" + std::string(o.value);
    return left;
  };
  std::size_t width = 0;
  for (const ProgramOption& o : all) width = std::max(width, left_of(o).size());
  // The left column is at most 28 wide; a longer left part puts its help on the next line, through
  // help_entry.
  width = std::min<std::size_t>(width, 28);
  std::string text;
  for (const ProgramOption& o : all) text += help_entry(left_of(o), o.help, 2 + width + 2);
  return text;
}

std::string help_entry(std::string_view left, std::string_view help, std::size_t indent) {
  std::string text;
  std::string line = "  " + std::string(left);
  // When LEFT leaves fewer than two blanks before the indent, it gets a line of its own and the
  // help starts on a fresh indented line.
  if (line.size() + 2 > indent) {
    text += line + "\n";
    line.clear();
  }
  line.resize(indent, ' ');
  // The help's words, wrapped at 80 columns under one another.
  std::string_view rest = help;
  while (!rest.empty()) {
    const std::size_t room = kColumns - indent;
    std::size_t cut = rest.size();
    if (cut > room) {
      // Cut at the last blank among the first room plus one characters, so a word ending exactly
      // at the edge still fits; with no blank, or one only at the start, the text is cut hard at
      // room.
      cut = rest.substr(0, room + 1).rfind(' ');
      if (cut == std::string_view::npos || cut == 0) cut = room;
    }
    line += std::string(rest.substr(0, cut));
    text += line + "\n";
    rest.remove_prefix(std::min(rest.size(), cut));
    while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
    line.assign(indent, ' ');
  }
  return text;
}

std::string command_line_mistake(std::string_view program, std::string_view mistake) {
  const std::string p(program);
  return p + ": " + std::string(mistake) + "\nTry '" + p + " --help' for more information.\n";
}

std::string version_words(std::string_view program, std::string_view version) {
  return std::string(program) + " " + std::string(version) +
         "\n"
         "Copyright (C) 2026 flightdeck developers\n"
         "License Expat (MIT): <https://spdx.org/licenses/MIT.html>\n"
         "This is free software: you are free to change and redistribute it.\n"
         "There is NO WARRANTY, to the extent permitted by law.\n";
}

std::optional<int> answer_without_running(const CommandLineWords& words, std::string_view program,
                                          std::string_view help, std::string_view version) {
  switch (words.answer) {
    case CommandLineWords::Answer::help:
      std::cout << help;
      return 0;
    case CommandLineWords::Answer::version:
      std::cout << version;
      return 0;
    case CommandLineWords::Answer::mistake:
      std::cerr << command_line_mistake(program, words.mistake);
      return 2;
    case CommandLineWords::Answer::run:
      break;
  }
  return std::nullopt;
}

std::string cannot_write(std::string_view file, std::string_view reason) {
  return "cannot write " + std::string(file) + (reason.empty() ? "" : ": " + std::string(reason));
}

}  // namespace fd
