# The two quick-start commands, plus the pieces they are made of.
BUILD_DIR ?= build
JOBS ?= $(shell nproc)

.PHONY: run test deps build clean

run: build
	@if [ -x $(BUILD_DIR)/tactivo ]; then \
	  exec $(BUILD_DIR)/tactivo; \
	else \
	  echo "The desktop program is not built yet; playing the click track in the terminal instead."; \
	  echo "Press q to quit, space to stop and start, + and - to change the tempo."; \
	  exec $(BUILD_DIR)/tactivo-cli play; \
	fi

test: build
	cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS)

deps:
	@scripts/install-deps

build: deps
	cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BUILD_DIR) -j $(JOBS)

clean:
	rm -rf $(BUILD_DIR)
