# The two quick-start commands, plus the pieces they are made of.
BUILD_DIR ?= build
JOBS ?= $(shell nproc)
# The desktop program's exit status when it finds no display (src/app/display_check.h).
NO_DISPLAY_STATUS = 3

.PHONY: run test deps package-deps build package clean

run: build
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

# tactivo_<version>_<arch>.deb in the build folder.
package: package-deps build
	cd $(BUILD_DIR) && cpack -G DEB

clean:
	rm -rf $(BUILD_DIR)
