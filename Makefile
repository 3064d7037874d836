# Two entry points: `make run` builds and starts Quenda, `make test` builds and runs every test.
# Each installs what it needs first.

BUILD_DIR ?= build
JOBS ?= $(shell nproc)

.PHONY: run test deps build clean

deps:
	@scripts/install-deps.sh --all

build: deps
	@scripts/build.sh $(BUILD_DIR) $(JOBS)

run: build
	@scripts/run.sh $(BUILD_DIR)

test: build
	@scripts/run-tests.sh $(BUILD_DIR) $(JOBS)

clean:
	rm -rf $(BUILD_DIR)
