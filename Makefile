# Two commands do all the set-up on a fresh Debian 12 machine:
#   make run    installs what is missing, builds, and starts the calculator window
#   make test   installs what is missing, builds, and runs every test headless
BUILD_DIR ?= build
GENERATOR ?= Ninja

# Debian packages the build, the tests and the window need.
PACKAGES := cmake ninja-build g++ make \
  qt6-base-dev qt6-base-dev-tools libqt6test6 \
  libgtest-dev libgmock-dev libbenchmark-dev \
  fonts-wqy-microhei xvfb xauth \
  desktop-file-utils appstream qt6-translations-l10n poppler-utils

SUDO := $(shell [ "$$(id -u)" = 0 ] || echo sudo)

.PHONY: package run test build setup configure sanitize-build bench clean

setup:
	@missing=""; for p in $(PACKAGES); do \
	  dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q 'install ok installed' || missing="$$missing $$p"; \
	done; \
	if [ -n "$$missing" ]; then \
	  echo "Installing:$$missing"; \
	  $(SUDO) apt-get update -qq && \
	  DEBIAN_FRONTEND=noninteractive $(SUDO) apt-get install -y -qq --no-install-recommends $$missing; \
	fi

configure: setup
	@[ -f $(BUILD_DIR)/build.ninja ] || cmake -S . -B $(BUILD_DIR) -G "$(GENERATOR)"

build: configure
	cmake --build $(BUILD_DIR)

SANITIZE_DIR ?= build-asan

test: build sanitize-build
	cd $(BUILD_DIR) && ctest --output-on-failure -j2
	cd $(SANITIZE_DIR) && ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
	  ctest --output-on-failure -j2

# The whole suite again under AddressSanitizer and UndefinedBehaviorSanitizer.
sanitize-build: setup
	@[ -f $(SANITIZE_DIR)/build.ninja ] || cmake -S . -B $(SANITIZE_DIR) -G "$(GENERATOR)" \
	  -DCMAKE_BUILD_TYPE=Debug -DSVC_SANITIZE=ON -DSVC_BUILD_BENCH=OFF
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

clean:
	rm -rf $(BUILD_DIR) $(SANITIZE_DIR)
