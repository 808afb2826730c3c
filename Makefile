# make run      install what is missing, build the three programs (the window, the batch tool,
#               the sweep tool) and the Python module in Release, start the panel (with ARGS,
#               e.g. ARGS="--quit-after 5000")
# make test     the same set-up, build everything, then every test (headless), then the core
#               tests under ASan+UBSan, then the sweep's threaded runner under TSan
#               (FD_WERROR=ON, as CI builds, makes every warning an error in all three builds)
# make install  the programs, desktop entry, MIME types, AppStream metainfo, icon, manual pages
#               and documentation under PREFIX
# make package  the Debian package, $(BUILD)/package/flightdeck_VERSION_amd64.deb
# `make run`, `make install` and `make programs` install only what building and running need;
# `make test` (and `make build`, `make bench`, `make fuzz`) add the test and packaging tools, and
# `make package` the packaging tools (scripts/install-deps.sh). Every build of the programs
# leaves links to them in the checkout's bin/ (scripts/link-programs.sh).
BUILD      ?= build
ASAN_BUILD ?= build-asan
TSAN_BUILD ?= build-tsan
FD_WERROR  ?= OFF
JOBS       ?= $(shell nproc)
PREFIX     ?= /usr/local
PROGRAMS   := flightdeck flightdeck-batch flightdeck-sweep
ARGS       ?=

.PHONY: all deps test-deps package-deps build programs run install package test test-release \
  test-asan test-tsan bench clean

all: build

deps:
	@scripts/install-deps.sh

test-deps:
	@scripts/install-deps.sh test

package-deps:
	@scripts/install-deps.sh package

$(BUILD)/CMakeCache.txt:
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release -DFD_WERROR=$(FD_WERROR)

# A build configured with the other FD_WERROR, or before GoogleTest was installed, is configured
# again.
build: test-deps $(BUILD)/CMakeCache.txt
	@grep -qx 'FD_WERROR:BOOL=$(FD_WERROR)' $(BUILD)/CMakeCache.txt && \
	  grep -qx 'FD_TESTS_BUILT:INTERNAL=ON' $(BUILD)/CMakeCache.txt || \
	  cmake -S . -B $(BUILD) -DFD_WERROR=$(FD_WERROR)
	cmake --build $(BUILD) -j $(JOBS)
	@scripts/link-programs.sh $(BUILD)

# Only what runs and what is installed: the test programs are left to `make test`.
programs: deps $(BUILD)/CMakeCache.txt
	@cmake --build $(BUILD) -j $(JOBS) --target $(PROGRAMS) \
	  $$(grep -qx 'FD_PYTHON_BUILT:INTERNAL=ON' $(BUILD)/CMakeCache.txt && echo fd_python)
	@scripts/link-programs.sh $(BUILD)

run: programs
	@scripts/run-panel.sh $(BUILD) $(ARGS)

install: programs
	cmake --install $(BUILD) --prefix $(PREFIX) --strip

package: package-deps programs
	cd $(BUILD) && cpack -G DEB -B package

test: build
	$(MAKE) --no-print-directory test-release test-asan test-tsan

test-release:
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

# The sanitizer build also compares long scenarios' output with the Release build's batch tool.
test-asan:
	cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DFD_SANITIZE=ON -DFD_WITH_QT=OFF \
	  -DFD_OTHER_BATCH=$(abspath $(BUILD))/batch/flightdeck-batch -DFD_WERROR=$(FD_WERROR)
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	cd $(ASAN_BUILD) && ctest --output-on-failure -j $(JOBS)

# The sweep's flights on worker threads under ThreadSanitizer: a headless Debug build of only
# what its runner's test needs.
test-tsan:
	cmake -S . -B $(TSAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DFD_TSAN=ON -DFD_WITH_QT=OFF \
	  -DFD_WERROR=$(FD_WERROR)
	cmake --build $(TSAN_BUILD) -j $(JOBS) --target run_flights_test
	TSAN_OPTIONS=halt_on_error=1 $(TSAN_BUILD)/tests/sweep/run_flights_test

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(TSAN_BUILD) bin

# make bench  Release build with the benchmarks, then runs them (the raster ones offscreen), and
#             times 100 simulated hours of the window build's batch tool beside the headless one's
#             and beside a bare kernel of the same numeric work, and the Python module's costs
#             beside the batch tool's (bench/python/bench.py)
# make fuzz   builds the fuzzers of the script, saved-flight and sweep-file readers and of the
#             classroom's request, command, JSON and WebSocket readers with clang and
#             runs each for FUZZ_SECONDS (FUZZERS="flight" to run only some)
BENCH_BUILD  ?= build-bench
# The headless build's batch tool, timed beside the window build's.
HEADLESS_BENCH_BUILD ?= build-bench-headless
FUZZ_BUILD   ?= build-fuzz
FUZZ_SECONDS ?= 60
# A hang is an input that runs longer than this; raise it on a loaded machine.
FUZZ_TIMEOUT ?= 10
FUZZ_CORPUS  ?= $(FUZZ_BUILD)/corpus
FUZZERS      ?= script flight sweep classroom
# No input may take more than this; libFuzzer reports one that does.
FUZZ_RSS_MB  ?= 1024

.PHONY: fuzz soak

# make soak   100 simulated hours from each preset under the seeded random operator, checked
#             after every tick (SOAK_HOURS to change)
SOAK_HOURS ?= 100
soak: build
	cd $(BUILD) && FD_SOAK_HOURS=$(SOAK_HOURS) /usr/bin/time -v tests/soak_test \
	  --gtest_filter='EveryPreset/*' > soak.log 2>&1; status=$$?; \
	  grep -E '^preset|OK|FAILED|PASSED|Failure|breach|Elapsed|Maximum resident|User time' soak.log; \
	  exit $$status

bench: test-deps
	cmake -S . -B $(BENCH_BUILD) -DCMAKE_BUILD_TYPE=Release -DFD_BENCH=ON
	cmake --build $(BENCH_BUILD) -j $(JOBS) --target benchmarks flightdeck-batch
	$(BENCH_BUILD)/bench/flightdeck-bench
	if [ -x $(BENCH_BUILD)/bench/flightdeck-bench-raster ]; then \
	  QT_QPA_PLATFORM=offscreen $(BENCH_BUILD)/bench/flightdeck-bench-raster; fi
	if [ -x $(BENCH_BUILD)/bench/flightdeck-bench-window ]; then \
	  QT_QPA_PLATFORM=offscreen $(BENCH_BUILD)/bench/flightdeck-bench-window; fi
	cmake -S . -B $(HEADLESS_BENCH_BUILD) -DCMAKE_BUILD_TYPE=Release -DFD_WITH_QT=OFF
	cmake --build $(HEADLESS_BENCH_BUILD) -j $(JOBS) --target flightdeck-batch
	bench/batch/builds.sh $(BENCH_BUILD)/batch/flightdeck-batch \
	  $(HEADLESS_BENCH_BUILD)/batch/flightdeck-batch
	bench/kernel/whole_run.sh $(BENCH_BUILD)/batch/flightdeck-batch \
	  $(BENCH_BUILD)/bench/flightdeck-bench-kernel
	if grep -qx 'FD_PYTHON_BUILT:INTERNAL=ON' $(BENCH_BUILD)/CMakeCache.txt; then \
	  cmake --build $(BENCH_BUILD) -j $(JOBS) --target fd_python && \
	  PYTHONPATH=$(BENCH_BUILD)/python /usr/bin/python3 bench/python/bench.py \
	    $(BENCH_BUILD)/batch/flightdeck-batch; fi

fuzz: test-deps
	cmake -S fuzz -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target $(addsuffix _fuzzer,$(FUZZERS))
	@for f in $(FUZZERS); do \
	  mkdir -p $(FUZZ_CORPUS)/$$f && \
	  echo "== $${f}_fuzzer, $(FUZZ_SECONDS) s" && \
	  $(FUZZ_BUILD)/$${f}_fuzzer -max_total_time=$(FUZZ_SECONDS) -timeout=$(FUZZ_TIMEOUT) \
	    -rss_limit_mb=$(FUZZ_RSS_MB) -dict=fuzz/$$f.dict $(FUZZ_CORPUS)/$$f fuzz/seeds/$$f || exit 1; \
	done