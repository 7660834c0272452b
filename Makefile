# Two commands do all the set-up on a fresh Debian 12 machine:
#   make run    installs what is missing, builds, and starts the calculator window
#   make test   installs what is missing, builds, and runs every test headless
# and one more builds the calculator as WebAssembly, for a browser and for node:
#   make web    installs emscripten, node and chromium when missing, builds the page
#               build-web/safety-valve-calc.html and the node batch build-web/svc.mjs
BUILD_DIR ?= build
GENERATOR ?= Ninja

# Debian packages the build, the tests and the window need. fonts-droid-fallback is a second
# Chinese family for the tests' run with WenQuanYi hidden (common image and PDF tools bring it
# onto users' machines too). python3-iapws: the independent IAPWS-IF97 oracle of the
# water and steam tests, run by /usr/bin/python3; python3-fluids: the independent API 520/526
# oracle of the cross-check and the valve selection, likewise. libcsv-dev: only the tests' reference
# for the CSV tokens (cases/CsvTokens), which read tables as libcsv's strict mode does; the
# program itself needs no libcsv, and without it that comparison is skipped.
PACKAGES := cmake ninja-build g++ make dpkg-dev \
  qt6-base-dev qt6-base-dev-tools libqt6test6 \
  libgtest-dev libgmock-dev libbenchmark-dev \
  fonts-wqy-microhei fonts-droid-fallback xvfb xauth \
  desktop-file-utils appstream shared-mime-info qt6-translations-l10n poppler-utils \
  clang libclang-rt-14-dev libcsv-dev \
  python3-iapws python3-fluids ccache

# What make test-platforms needs besides: GoogleTest's source, the aarch64 cross compiler, QEMU,
# the 64-bit Windows cross compiler and Wine.
PLATFORM_PACKAGES := googletest g++-aarch64-linux-gnu qemu-user g++-mingw-w64-x86-64-posix wine wine64

# What make web needs besides: Debian's emscripten (3.1.6, with its clang) and node; chromium,
# in which the page's tests run (never a downloaded browser), and npm for their driver
# (puppeteer-core, pinned by web/tests/package-lock.json). npm only where no npm command is
# installed: NodeSource's node brings its own and conflicts with Debian's package.
WEB_PACKAGES := emscripten nodejs chromium

SUDO := $(shell [ "$$(id -u)" = 0 ] || echo sudo)

# Compilations go through ccache (installed with the packages): a rebuild, another build folder
# or another clone of the sources compiles only what changed. Paths below the sources are hashed
# relative to them, so clones in other folders share the cache.
CCACHE_LAUNCHER = $(if $(shell command -v ccache),-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
export CCACHE_BASEDIR := $(CURDIR)
export CCACHE_NOHASHDIR := 1

.PHONY: package run test build setup platforms-setup web-setup web bench-web configure sanitize-build bench bench-batch-memory bench-batch-cli bench-sheets clean test-platforms

setup:
	@$(call install-missing,$(PACKAGES))

platforms-setup: setup
	@$(call install-missing,$(PLATFORM_PACKAGES))

web-setup:
	@$(call install-missing,$(WEB_PACKAGES))
	@if ! command -v npm >/dev/null; then $(call install-missing,npm); fi
	@# The page tests' driver, exactly as locked; no install scripts run (it downloads nothing).
	@[ web/tests/node_modules/.package-lock.json -nt web/tests/package-lock.json ] || \
	  (cd web/tests && npm ci --ignore-scripts --no-audit --no-fund)

# $(call install-missing,<packages>): apt-get installs those that are not installed yet.
define install-missing
missing=""; for p in $(1); do \
	  dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q 'install ok installed' || missing="$$missing $$p"; \
	done; \
	if [ -n "$$missing" ]; then \
	  echo "Installing:$$missing"; \
	  $(SUDO) apt-get update -qq && \
	  DEBIAN_FRONTEND=noninteractive $(SUDO) apt-get install -y -qq --no-install-recommends $$missing; \
	fi
endef

configure: setup
	@[ -f $(BUILD_DIR)/build.ninja ] || cmake -S . -B $(BUILD_DIR) -G "$(GENERATOR)" $(CCACHE_LAUNCHER)

build: configure
	cmake --build $(BUILD_DIR)

SANITIZE_DIR ?= build-asan
WEB_DIR ?= build-web

# The calculator as WebAssembly (web/): the page $(WEB_DIR)/safety-valve-calc.html, one file with
# everything inside, and the batch for node, $(WEB_DIR)/svc.mjs, with emscripten's loader
# svc-core.js and the program svc-core.wasm beside it. The tests of the desktop build compare
# both with the desktop (tests/web/). Compiled through ccache like the other builds.
web: web-setup
	@[ -f $(WEB_DIR)/build.ninja ] || emcmake cmake -S web -B $(WEB_DIR) -G "$(GENERATOR)" \
	  $(if $(shell command -v ccache),-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
	cmake --build $(WEB_DIR)

# Every test in both builds (with the node batch against the desktop's), then a short run of
# each fuzz target.
test: build web sanitize-build fuzz-build
	cd $(BUILD_DIR) && ctest --output-on-failure -j2
	cd $(SANITIZE_DIR) && ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
	  ctest --output-on-failure -j2
	$(call run-fuzzers,$(FUZZ_SMOKE_SECONDS))

# The whole suite again under AddressSanitizer and UndefinedBehaviorSanitizer.
sanitize-build: setup
	@[ -f $(SANITIZE_DIR)/build.ninja ] || cmake -S . -B $(SANITIZE_DIR) -G "$(GENERATOR)" \
	  -DCMAKE_BUILD_TYPE=Debug -DSVC_SANITIZE=ON -DSVC_BUILD_BENCH=OFF $(CCACHE_LAUNCHER)
	cmake --build $(SANITIZE_DIR)

run: build
	@if [ -z "$$DISPLAY" ] && [ -z "$$WAYLAND_DISPLAY" ]; then \
	  echo "No display: starting the window under Xvfb"; xvfb-run -a $(BUILD_DIR)/app/safety-valve-calc; \
	else $(BUILD_DIR)/app/safety-valve-calc; fi

# A Debian package of the calculator in build/ (CPack).
package: build
	cd $(BUILD_DIR) && cpack -G DEB

bench: build
	$(BUILD_DIR)/bench/calc_bench --benchmark_repetitions=9 --benchmark_report_aggregates_only=true
	$(BUILD_DIR)/bench/batch_bench --benchmark_repetitions=15 --benchmark_enable_random_interleaving=true \
	  --benchmark_report_aggregates_only=true

# The node batch beside the desktop's over the same table, and one calculation's rate in
# WebAssembly beside native (medians of runs taken in turn).
bench-web: build web
	bench/web.sh $(BUILD_DIR) $(WEB_DIR) 20000 7

# Time and peak memory of the plant-wide calculation sheets of 100 and 1,000 rows.
bench-sheets: build
	bench/sheets.sh $(BUILD_DIR) 100 1000

# Peak memory and time of a batch over a 1,000,000-row table.
bench-batch-memory: build
	bench/batch_memory.sh $(BUILD_DIR) 1000000

# The command-line batch over a 1,000,000-row table with every column beside the bare calculation
# (medians of runs taken in turn); BASELINE=path/to/safety-valve-calc adds another build's program.
bench-batch-cli: build
	bench/batch_cli.sh $(BUILD_DIR) 1000000 5 $(BASELINE)

clean:
	rm -rf $(BUILD_DIR) $(SANITIZE_DIR) $(PLATFORMS_DIR) $(WEB_DIR)

# The layers without Qt (runtime/, calc/) and their tests where long double is not x86-64's
# 80-bit format, so the number reading must not lean on it: aarch64 Linux (binary128), cross
# built and run under QEMU, and x86-64 with -mlong-double-64 (long double = double); on
# Windows' C runtime: MinGW-w64, run under Wine; and without a 128-bit integer type. Each
# builds GoogleTest from Debian's source with its own compiler and flags (platforms/*.cmake).
PLATFORMS_DIR ?= build-platforms
PLATFORMS := aarch64-linux-gnu x86_64-long-double-64 x86_64-w64-mingw32 x86_64-no-int128
GTEST_SOURCE := /usr/src/googletest

.PHONY: $(addprefix test-,$(PLATFORMS))

test-platforms: $(addprefix test-,$(PLATFORMS))

$(addprefix test-,$(PLATFORMS)): test-%: platforms-setup
	cmake -S $(GTEST_SOURCE) -B $(PLATFORMS_DIR)/$*/googletest -G "$(GENERATOR)" \
	  -DCMAKE_TOOLCHAIN_FILE=$(CURDIR)/platforms/$*.cmake -DCMAKE_BUILD_TYPE=Release -DBUILD_GMOCK=OFF \
	  -DCMAKE_INSTALL_PREFIX=$(CURDIR)/$(PLATFORMS_DIR)/$*/gtest -DCMAKE_INSTALL_LIBDIR=lib >/dev/null
	cmake --build $(PLATFORMS_DIR)/$*/googletest --target install >/dev/null
	cmake -S . -B $(PLATFORMS_DIR)/$*/svc -G "$(GENERATOR)" -DCMAKE_TOOLCHAIN_FILE=$(CURDIR)/platforms/$*.cmake \
	  -DSVC_BUILD_GUI=OFF -DSVC_BUILD_BENCH=OFF -DGTest_DIR=$(CURDIR)/$(PLATFORMS_DIR)/$*/gtest/lib/cmake/GTest \
	  $(CCACHE_LAUNCHER)
	cmake --build $(PLATFORMS_DIR)/$*/svc
	$(or $(RUN_TESTS_$*),cd $(PLATFORMS_DIR)/$*/svc && ctest --output-on-failure -j2)

# Under Wine each test program runs once with all its tests: a Wine start for every test, as
# CTest makes them, costs minutes. (CTest in that folder runs them one by one, also under Wine.)
RUN_TESTS_x86_64-w64-mingw32 = for t in $(PLATFORMS_DIR)/x86_64-w64-mingw32/svc/tests/*.exe; do \
	  echo "$$t (under Wine)"; platforms/wine-run.sh $$t --gtest_brief=1 || exit 1; done

# Fuzzing with libFuzzer, AddressSanitizer and UndefinedBehaviorSanitizer (clang): the number
# reader, the result text, the calculate command, the case-file reader, the CSV reader and the
# whole batch on standard input, one
# after another, each for FUZZ_SECONDS on a copy of its seed corpus in $(FUZZ_DIR) (fuzz/corpus/
# is left as it is) together with the inputs of fuzz/regressions/. A finding is saved in $(FUZZ_DIR)/artifacts/<target>/.
FUZZ_DIR ?= build-fuzz
FUZZ_SECONDS ?= 60
FUZZ_SMOKE_SECONDS := 10
FUZZ_TARGETS := number_reader_fuzz result_text_fuzz calculation_fuzz case_file_fuzz csv_table_fuzz batch_fuzz

.PHONY: fuzz fuzz-smoke fuzz-build clean-fuzz

fuzz-build: setup
	@[ -f $(FUZZ_DIR)/build.ninja ] || cmake -S fuzz -B $(FUZZ_DIR) -G "$(GENERATOR)" -DCMAKE_CXX_COMPILER=clang++ \
	  $(CCACHE_LAUNCHER)
	cmake --build $(FUZZ_DIR)

# $(call run-fuzzers,<seconds>): each target in turn; a finding prints the end of its log and fails.
define run-fuzzers
@for t in $(FUZZ_TARGETS); do \
  mkdir -p $(FUZZ_DIR)/corpus/$$t $(FUZZ_DIR)/artifacts/$$t && cp fuzz/corpus/$$t/* $(FUZZ_DIR)/corpus/$$t/ || exit 1; \
  regressions=""; if [ -d fuzz/regressions/$$t ]; then regressions=fuzz/regressions/$$t; fi; \
  echo "fuzzing $$t for $(1) s (log: $(FUZZ_DIR)/$$t.log)"; \
  if $(FUZZ_DIR)/$$t -max_total_time=$(1) -print_final_stats=1 -artifact_prefix=$(FUZZ_DIR)/artifacts/$$t/ \
       $(FUZZ_DIR)/corpus/$$t $$regressions >$(FUZZ_DIR)/$$t.log 2>&1; then \
    grep -E '^(#[0-9]+[[:space:]]+DONE|stat::number_of_executed_units|stat::average_exec_per_sec)' $(FUZZ_DIR)/$$t.log; \
  else \
    tail -n 40 $(FUZZ_DIR)/$$t.log; echo "$$t: finding saved in $(FUZZ_DIR)/artifacts/$$t/"; exit 1; \
  fi; \
done
endef

fuzz: fuzz-build
	$(call run-fuzzers,$(FUZZ_SECONDS))

# A short run of every target (make test does the same after the test suites).
fuzz-smoke: fuzz-build
	$(call run-fuzzers,$(FUZZ_SMOKE_SECONDS))

clean-fuzz:
	rm -rf $(FUZZ_DIR)

clean: clean-fuzz
