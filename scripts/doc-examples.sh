#!/usr/bin/env bash
# Runs the examples of one document as a reader would copy them, and checks that each ends as
# the text says: scripts/doc-examples.sh BUILD_DIR DOCUMENT
#
# DOCUMENT is a Markdown file (README.md, docs/..., relative to the source tree or absolute) or a
# manual page by its name (flightdeck-sweep.1), read as `cmake --install` writes it, with the
# paths of that installation.
#
# Every example block carries a marker on the line just before it. In Markdown, an HTML comment
# before the fence:        <!-- example: KIND ... -->
# In a manual page, a comment line before .nf:   .\" example: KIND ...
# KIND is one of
#   sh [status N]     run the block with bash -e; it must end with status N (default 0)
#   file NAME         write the block to NAME, for the blocks after it
#   output [of CMD]   the block is exactly the standard output of the last sh block (or of CMD)
#   stderr [of CMD]   the same for standard error
#   skip REASON       not run here: it needs a display, root, other hosts, a scheduler...
#   text              not a command: a syntax, a layout, a template of a message
# A block without a marker fails the check, so a new example cannot be left unchecked.
#
# Markdown examples run, in order, in a copy of the source tree (with `build` leading to
# BUILD_DIR), as from a clone after `make run`: its bin/ of links to the programs first on PATH,
# as the README tells the reader to put it. A manual page's run in an empty folder with the
# installation's bin/ first on PATH, as an installed program is found. No build folder is on
# PATH. Both in the C.UTF-8 locale, with no display (QT_QPA_PLATFORM=offscreen) and a scratch
# HOME.
set -uo pipefail

if [[ $# -ne 2 ]]; then
  echo "usage: $0 BUILD_DIR DOCUMENT" >&2
  exit 2
fi
source_dir=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "$1" && pwd) || exit 2
document=$2
cmake=${CMAKE:-cmake}

scratch=$(mktemp -d "${TMPDIR:-/tmp}/fd-doc-examples.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
blocks=$scratch/blocks
mkdir -p "$blocks" "$scratch/home"

# The blocks of the document, each as NNN.meta (its line, then its marker) and NNN.body.
extract_markdown() {
  awk -v out="$blocks" -v name="$name" '
    function problem(line, what) {
      print "FAILED " name ":" line ": " what > "/dev/stderr"
      bad = 1
    }
    function start(   file) {
      n++
      file = sprintf("%s/%03d", out, n)
      print NR > (file ".meta")
      print (pending_line == NR - 1 ? pending : "") > (file ".meta")
      close(file ".meta")
      body = file ".body"
      printf "" > body
      inside = NR
    }
    inside && /^```[ \t]*$/ { inside = 0; close(body); next }
    inside { print > body; next }
    /^<!-- example:.*-->[ \t]*$/ {
      pending = $0
      sub(/^<!-- example:[ \t]*/, "", pending)
      sub(/[ \t]*-->[ \t]*$/, "", pending)
      pending_line = NR
      next
    }
    /^```/ { start(); next }
    pending_line && pending_line == NR - 1 { problem(pending_line, "an example marker with no block after it") }
    END { if (inside) problem(inside, "the block is not closed"); exit bad }
  ' "$1"
}

extract_man_page() {
  awk -v out="$blocks" -v name="$name" '
    function problem(line, what) {
      print "FAILED " name ":" line ": " what > "/dev/stderr"
      bad = 1
    }
    function start(   file) {
      n++
      file = sprintf("%s/%03d", out, n)
      print NR > (file ".meta")
      print (pending_line == NR - 1 ? pending : "") > (file ".meta")
      close(file ".meta")
      body = file ".body"
      printf "" > body
      inside = NR
    }
    inside && /^\.fi/ { inside = 0; close(body); next }
    inside { print > body; next }
    /^\.\\" example:/ {
      pending = $0
      sub(/^\.\\" example:[ \t]*/, "", pending)
      pending_line = NR
      next
    }
    /^\.nf/ { start(); next }
    pending_line && pending_line == NR - 1 { problem(pending_line, "an example marker with no .nf after it") }
    END { if (inside) problem(inside, "the .nf block is not closed"); exit bad }
  ' "$1"
  # The escapes the pages use inside examples, as man shows them.
  for body in "$blocks"/*.body; do
    [[ -e "$body" ]] || continue
    sed -i -e 's/\\-/-/g' -e "s/\\\\(aq/'/g" -e 's/\\&//g' -e 's/\\e/\\/g' "$body"
  done
}

name=$(basename "$document")
if [[ "$document" == *.md ]]; then
  [[ "$document" == /* ]] || document=$source_dir/$document
  work=$scratch/tree
  mkdir -p "$work"
  tar -C "$source_dir" --exclude='./build*' --exclude=./.git -cf - . | tar -C "$work" -xf -
  ln -sfn "$build" "$work/build"
  # The links `make run` leaves in the checkout's bin/.
  "$work/scripts/link-programs.sh" build || exit 1
  programs=$work/bin
  extract_markdown "$document" || exit 1
else
  prefix=$scratch/prefix
  if ! "$cmake" --install "$build" --prefix "$prefix" > "$scratch/install.log" 2>&1; then
    cat "$scratch/install.log" >&2
    exit 1
  fi
  programs=$prefix/bin
  page=$prefix/share/man/man1/$document.gz
  [[ -f "$page" ]] || { echo "$document: no such manual page installed" >&2; exit 1; }
  gzip -dc "$page" > "$scratch/page"
  work=$scratch/work
  mkdir -p "$work"
  extract_man_page "$scratch/page" || exit 1
  # Every page has an EXAMPLES section; none found means the page or this reader went wrong.
  if ! compgen -G "$blocks/*.meta" > /dev/null; then
    echo "FAILED $name: no .nf block found, not even in EXAMPLES" >&2
    exit 1
  fi
fi

export PATH="$programs:$PATH"
export LC_ALL=C.UTF-8 HOME=$scratch/home QT_QPA_PLATFORM=offscreen
unset DISPLAY WAYLAND_DISPLAY

failures=0 ran=0 skipped=0
last=""
fail() {
  echo "FAILED $name:$1: $2" >&2
  failures=$((failures + 1))
}
# Runs a shell text in the working folder: NNN.out, NNN.err, and the status.
run_in_work() {
  (cd "$work" && bash -e "$1") > "$2.out" 2> "$2.err"
}

for meta in "$blocks"/*.meta; do
  [[ -e "$meta" ]] || break
  n=${meta%.meta}
  { read -r line; read -r marker; } < "$meta"
  read -ra words <<< "$marker"
  case "${words[0]:-}" in
    sh)
      expected=0
      if [[ "${words[1]:-}" == status ]]; then expected=${words[2]:-}; fi
      run_in_work "$n.body" "$n"
      status=$?
      ran=$((ran + 1))
      last=$n
      if [[ "$status" != "$expected" ]]; then
        fail "$line" "ended with status $status, the text says $expected; its standard error:"
        sed 's/^/    /' "$n.err" >&2
      fi
      ;;
    file)
      if [[ -z "${words[1]:-}" ]]; then fail "$line" "file needs a NAME"; continue; fi
      mkdir -p "$(dirname "$work/${words[1]}")"
      cp "$n.body" "$work/${words[1]}"
      ;;
    output | stderr)
      stream=out
      [[ "${words[0]}" == stderr ]] && stream=err
      if [[ "${words[1]:-}" == of ]]; then
        printf '%s\n' "${marker#*of }" > "$n.command"
        run_in_work "$n.command" "$n"
        status=$?
        ran=$((ran + 1))
        [[ $status == 0 ]] || fail "$line" "${marker#*of } ended with status $status"
        source_run=$n
      elif [[ -n "$last" ]]; then
        source_run=$last
      else
        fail "$line" "${words[0]} with no sh block before it"
        continue
      fi
      if ! diff -u --label "the text" --label "what ran" "$n.body" "$source_run.$stream" > "$n.diff"; then
        fail "$line" "the ${words[0]} differs from the text:"
        sed 's/^/    /' "$n.diff" >&2
      fi
      ;;
    skip)
      if [[ -z "${words[1]:-}" ]]; then fail "$line" "skip needs a reason"; continue; fi
      echo "skipped $name:$line: ${marker#skip }"
      skipped=$((skipped + 1))
      ;;
    text) ;;
    "") fail "$line" "a block with no example marker (see scripts/doc-examples.sh)" ;;
    *) fail "$line" "unknown example marker: $marker" ;;
  esac
done

echo "$name: $ran run, $skipped skipped, $failures failed"
[[ $failures -eq 0 ]]
