# The two commands of the README: `make play` and `make test`.
JOBS ?= $(shell nproc)
ARGS ?=

.PHONY: play test build-release build-test deps bench fuzz format clean

deps:
	@scripts/install-deps

build-release: deps
	@cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
	@cmake --build build/release -j $(JOBS)

play: build-release
	./build/release/apps/traffic-racer $(ARGS)

build-test: deps
	@cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTR_SANITIZE=ON >/dev/null
	@cmake --build build/test -j $(JOBS)

test: build-test
	cd build/test && ctest --output-on-failure -j $(JOBS) --timeout 600

# The fuzz targets run a few seconds each inside `make test`; here each runs FUZZ_SECONDS.
FUZZ_SECONDS ?= 120
fuzz: build-test
	TR_FUZZ_SECONDS=$(FUZZ_SECONDS) ./build/test/test_fuzz

bench: build-release
	@for b in build/release/bench/bench_*; do $$b; done

# Rewrites every C++ file the way the repo's .clang-format wants it (CI checks this).
format:
	@scripts/install-deps clang-format
	@scripts/check-format --fix

clean:
	rm -rf build
