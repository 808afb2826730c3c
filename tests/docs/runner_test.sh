#!/usr/bin/env bash
# The examples' runner passes a document whose examples end as written, and fails, naming the
# line and the reason, each way one can go wrong: tests/docs/runner_test.sh RUNNER BUILD_DIR
set -uo pipefail
runner=$1
build=$2
dir=$(mktemp -d "${TMPDIR:-/tmp}/fd-doc-runner.XXXXXX")
trap 'rm -rf "$dir"' EXIT
checks=0 failures=0

# check NAME STATUS MESSAGE: the document on standard input, run by the runner, ends with STATUS
# and prints MESSAGE (a fixed text).
check() {
  cat > "$dir/$1.md"
  checks=$((checks + 1))
  local out status
  out=$(bash "$runner" "$build" "$dir/$1.md" 2>&1)
  status=$?
  if [[ $status != "$2" ]] || [[ "$out" != *"$3"* ]]; then
    echo "FAILED $1: status $status (expected $2), output:" >&2
    echo "$out" | sed 's/^/    /' >&2
    echo "    expected to hold: $3" >&2
    failures=$((failures + 1))
  fi
}

check good 0 "good.md: 3 run, 1 skipped, 0 failed" <<'DOC'
<!-- example: file in.txt -->
```
two words
```
<!-- example: sh -->
```sh
wc -w < in.txt
```
<!-- example: output -->
```
2
```
<!-- example: sh status 3 -->
```sh
echo oops >&2
exit 3
```
<!-- example: stderr -->
```
oops
```
<!-- example: output of cat in.txt -->
```
two words
```
<!-- example: skip needs another host -->
```sh
ssh elsewhere true
```
<!-- example: text -->
```
usage: anything [at all]
```
DOC

check wrong_output 1 "FAILED wrong_output.md:6: the output differs from the text" <<'DOC'
<!-- example: sh -->
```sh
echo 1
```
<!-- example: output -->
```
2
```
DOC

check wrong_stderr 1 "FAILED wrong_stderr.md:6: the stderr differs from the text" <<'DOC'
<!-- example: sh -->
```sh
echo 1 >&2
```
<!-- example: stderr -->
```
2
```
DOC

check wrong_status 1 "FAILED wrong_status.md:2: ended with status 1, the text says 0" <<'DOC'
<!-- example: sh -->
```sh
true
false
true
```
DOC

check unmarked 1 "FAILED unmarked.md:3: a block with no example marker" <<'DOC'
Some text.

```sh
true
```
DOC

check marker_far_from_block 1 \
  "FAILED marker_far_from_block.md:1: an example marker with no block after it" <<'DOC'
<!-- example: sh -->

```sh
true
```
DOC

check reasonless_skip 1 "FAILED reasonless_skip.md:2: skip needs a reason" <<'DOC'
<!-- example: skip -->
```sh
true
```
DOC

check unknown_kind 1 "FAILED unknown_kind.md:2: unknown example marker: run" <<'DOC'
<!-- example: run -->
```sh
true
```
DOC

check unclosed 1 "FAILED unclosed.md:2: the block is not closed" <<'DOC'
<!-- example: sh -->
```sh
true
DOC

# The programs are found as a reader finds them after `make run`: through the checkout's bin/,
# links into the build, and through no build folder on PATH.
check found_in_bin 0 "found_in_bin.md: 2 run, 0 skipped, 0 failed" <<'DOC'
<!-- example: sh -->
```sh
for program in flightdeck flightdeck-batch flightdeck-sweep; do
  test "$(command -v "$program")" = "$PWD/bin/$program"
  test -L "bin/$program" && test -x "bin/$program"
done
case ":$PATH:" in *"/build"*) exit 1 ;; esac
```
<!-- example: sh -->
```sh
flightdeck-batch --version | head -n 1 | cut -d' ' -f1
```
DOC

echo "$((checks - failures)) passed, $failures failed"
[[ $failures -eq 0 ]]
