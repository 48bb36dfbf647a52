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

# The normal tree's tests run while the sanitizer tree builds: the tests spend part of their time
# waiting for Wine and for windows, and the compiles take that time. The build's lines go to a log
# of their own, shown when it fails; its tests then run as before.
SANITIZE_LOG = $(BUILD_DIR)/build-sanitize.log

# The sanitizer tree's tests wait more than they compute (instrumented programs starting Wine and
# waiting for windows): one more of them runs than there are processors.
SANITIZE_TEST_JOBS ?= $(shell echo $$(( $(JOBS) + 1 )))

test: build
	@$(MAKE) --no-print-directory -j 2 test-normal build-sanitize-aside
	cd $(SANITIZE_DIR) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(SANITIZE_TEST_JOBS)

.PHONY: test-normal build-sanitize-aside
test-normal:
	cd $(BUILD_DIR) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

build-sanitize-aside:
	@echo "Building the sanitizer tree beside the tests (lines in $(SANITIZE_LOG))"
	@if $(MAKE) --no-print-directory build-sanitize > $(SANITIZE_LOG) 2>&1; then \
	  echo "The sanitizer tree is built"; \
	else \
	  tail -n 200 $(SANITIZE_LOG); echo "The sanitizer tree's build failed (whole log: $(SANITIZE_LOG))"; exit 1; \
	fi
