# vkdoran: `make run` and `make test` install what is missing, build, then run or test.
BUILD ?= build
BUILD_TYPE ?= RelWithDebInfo
CMAKE_FLAGS ?=

# Debian 12 packages the build, the tests and the test oracles need.
PACKAGES := cmake ninja-build g++ pkg-config \
	qt6-base-dev qt6-serialport-dev qt6-qpa-plugins libqt6svg6 qt6-translations-l10n \
	libfmt-dev libfftw3-dev libxlsxwriter-dev zlib1g-dev \
	libgtest-dev libgmock-dev libbenchmark-dev \
	python3 python3-numpy python3-scipy python3-pil python3-openpyxl \
	socat curl xvfb xauth xdotool fonts-dejavu-core locales

# The fuzz build's compiler and libFuzzer (clang 14's runtime libraries).
FUZZ_PACKAGES := clang libclang-rt-14-dev
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
# Extra cmake flags for the fuzz build (CI asks for line tables only).
FUZZ_CMAKE_FLAGS ?=

# Tests mostly wait on timers, sockets and child programs: two at a time per processor.
TEST_JOBS ?= $(shell echo $$(( 2 * $$(nproc) )))

.PHONY: install install-fuzz build test run clean fuzz fuzz-build

install-fuzz: PACKAGES := $(PACKAGES) $(FUZZ_PACKAGES)
install install-fuzz:
	@missing=""; \
	for p in $(PACKAGES); do \
		dpkg-query -W -f='$${Status}\n' $$p 2>/dev/null | grep -q 'install ok installed' || missing="$$missing $$p"; \
	done; \
	if [ -n "$$missing" ]; then \
		echo "Installing:$$missing"; \
		sudo=""; [ "$$(id -u)" -ne 0 ] && sudo="sudo"; \
		$$sudo env DEBIAN_FRONTEND=noninteractive apt-get update -q && \
		$$sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -q $$missing; \
	fi

build: install
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) $(CMAKE_FLAGS)
	cmake --build $(BUILD)

test: build
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j$(TEST_JOBS)

# Without a display the program runs inside a virtual X server.
run: build
	@if [ -n "$$DISPLAY" ] || [ -n "$$WAYLAND_DISPLAY" ] || [ -n "$$QT_QPA_PLATFORM" ]; then \
		./$(BUILD)/vkdoran; \
	else \
		echo "No display: starting vkdoran under Xvfb"; xvfb-run -a ./$(BUILD)/vkdoran; \
	fi

# Every fuzz/*_fuzz.cpp built with clang, libFuzzer, ASan and UBSan, then run FUZZ_SECONDS each,
# one target per processor at a time.
fuzz-build: install-fuzz
	cmake -S . -B $(FUZZ_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
		-DVKDORAN_FUZZ=ON -DVKDORAN_WERROR=OFF $(FUZZ_CMAKE_FLAGS)
	cmake --build $(FUZZ_BUILD) --target fuzz_targets

fuzz: fuzz-build
	fuzz/run.sh $(FUZZ_BUILD) $(FUZZ_SECONDS)

clean:
	rm -rf $(BUILD) $(FUZZ_BUILD)
