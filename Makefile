# The two entry points: `make run` and `make test`. Both install what is missing first.
BUILD_DIR ?= build
# The same tree built with AddressSanitizer and UndefinedBehaviorSanitizer; `make test` runs
# every test in both builds.
SANITIZE_DIR ?= build-sanitize
JOBS ?= $(shell nproc)

.PHONY: run test deps build build-sanitize prepared

deps:
	./scripts/install-deps.sh

build: deps
	cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BUILD_DIR) -j $(JOBS)

# Its end-to-end tests build the same programs as the normal tree's, from its object cache.
build-sanitize: deps
	cmake -S . -B $(SANITIZE_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DNARVO_SANITIZE=ON \
	  -DNARVO_TEST_OBJECT_CACHE=$(abspath $(BUILD_DIR))/tests/e2e/work/object-cache
	cmake --build $(SANITIZE_DIR) -j $(JOBS)

# The objects every new program shares, compiled ahead of the user's first build.
prepared: build
	cmake --build $(BUILD_DIR) --target prepared_objects

run: build prepared
	./scripts/run-main.sh $(BUILD_DIR)

test: build build-sanitize
	cd $(BUILD_DIR) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)
	cd $(SANITIZE_DIR) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)
