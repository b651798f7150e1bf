# The two quick-start commands, plus the pieces they are made of.
BUILD_DIR ?= build
JOBS ?= $(shell nproc)
# The desktop program's exit status when it finds no display (src/app/display_check.h).
NO_DISPLAY_STATUS = 3

.PHONY: run test deps package-deps build quiet-build package package-check clean ci odr-check \
        sanitize-test fuzz-check

run: quiet-build
	@if [ -x $(BUILD_DIR)/tactivo ]; then \
	  status=0; $(BUILD_DIR)/tactivo || status=$$?; \
	  [ $$status -eq $(NO_DISPLAY_STATUS) ] || exit $$status; \
	  echo "No display here; playing the click track in the terminal instead."; \
	else \
	  echo "The desktop program is not built yet; playing the click track in the terminal instead."; \
	fi; \
	echo "Press q to quit, space to stop and start, + and - to change the tempo."; \
	exec $(BUILD_DIR)/tactivo-cli play --fallback-device "Silent Output"

test: build
	cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS)

deps:
	@scripts/install-deps

package-deps:
	@scripts/install-deps --package

build: deps
	cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BUILD_DIR) -j $(JOBS)

# The build that `make run` starts with: what running needs (not the tests), and only the lines
# about work done, so nothing is printed when nothing needed rebuilding. The build reconfigures
# itself when CMake's files change.
RUN_TARGETS = tactivo tactivo-cli tactivo_manual tactivo_own_library
QUIET_LINES = ^(\[ *[0-9]+%\] (Built target|Automatic [A-Z]+ for target)|Consolidate compiler generated dependencies)
quiet-build: deps
	@[ -f $(BUILD_DIR)/CMakeCache.txt ] || cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo
	@{ cmake --build $(BUILD_DIR) -j $(JOBS) --target $(RUN_TARGETS) -- --no-print-directory 2>&1; echo $$? > $(BUILD_DIR)/.quiet-build-status; } | \
	  { grep -v -E '$(QUIET_LINES)' || true; }
	@exit $$(cat $(BUILD_DIR)/.quiet-build-status)

# tactivo_<version>_<arch>.deb in the build folder.
package: package-deps build
	cd $(BUILD_DIR) && rm -f tactivo_*.deb && cpack -G DEB

# The package held to Debian's own checks: no tag at all, pedantic ones included.
package-check: package
	lintian --pedantic --fail-on error,warning,info,pedantic $(BUILD_DIR)/tactivo_*.deb

clean:
	rm -rf $(BUILD_DIR) build-odr build-sanitize build-fuzz

# What .ci/run runs after installing: the tests, then the checks that need trees of their own.
# Those trees carry line tables at most: a sanitizer report still names file and line, and
# debug info is most of what their compiler and linker write.
ci: test odr-check sanitize-test fuzz-check package-check

# Two definitions of one name compile cleanly one file at a time and only meet at link time: link
# the core and tactivo-cli with LTO, where -Wodr compares them. The comparison needs no optimiser.
odr-check: deps
	cmake -S . -B build-odr -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTACTIVO_LTO_ODR_CHECK=ON \
	  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O0 -DNDEBUG" -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O0 -DNDEBUG" \
	  -DTACTIVO_BUILD_UI=OFF -DTACTIVO_BUILD_TESTS=OFF -DTACTIVO_BUILD_BENCH=OFF
	cmake --build build-odr -j $(JOBS) --target tactivo-cli

# Every test under AddressSanitizer and UndefinedBehaviorSanitizer, leaks included. Any report
# fails its test: ASan and UBSan stop at the first, LeakSanitizer fails the exit.
sanitize-test: deps
	cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTACTIVO_SANITIZE=ON \
	  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG" -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG" \
	  -DTACTIVO_BUILD_BENCH=OFF
	cmake --build build-sanitize -j $(JOBS)
	ASAN_OPTIONS=detect_leaks=1:strict_string_checks=1:detect_stack_use_after_return=1 \
	UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	LSAN_OPTIONS="suppressions=$(CURDIR)/.ci/lsan.supp:print_suppressions=0" \
	  ctest --test-dir build-sanitize --output-on-failure -j $(JOBS)

# The fuzz targets, built with clang, run over the inputs they once failed on. Only the targets
# that have such inputs are built here; fuzz/CMakeLists.txt shows how to fuzz with all of them.
FUZZ_TARGETS = fuzz_sound_file fuzz_hive_format fuzz_record_file
fuzz-check: deps
	CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTACTIVO_FUZZ=ON \
	  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG" -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG" \
	  -DTACTIVO_BUILD_UI=OFF -DTACTIVO_BUILD_TESTS=OFF -DTACTIVO_BUILD_BENCH=OFF
	cmake --build build-fuzz -j $(JOBS) --target $(FUZZ_TARGETS)
	build-fuzz/fuzz/fuzz_sound_file tests/fixtures/fuzz/*
	build-fuzz/fuzz/fuzz_hive_format tests/fixtures/fuzz_settings/hive_*
	build-fuzz/fuzz/fuzz_record_file tests/fixtures/fuzz_settings/record_*
