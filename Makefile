# make run      installs what is missing, builds and starts the program
# make test     installs what is missing, builds and runs every test
# make test SANITIZE=1   the same suite under AddressSanitizer and UBSan (build-asan/)
# make test-portable     the library without processor-specific forms (build-portable/): the
#                        tests of the layers without Qt, then a check of its instructions
# make bench    builds and runs the benchmarks against peer libraries
# make fuzz     runs the fuzz targets for longer
JOBS ?= $(shell nproc)
GEN := $(shell command -v ninja >/dev/null 2>&1 && echo "-G Ninja")
ifeq ($(SANITIZE),1)
BUILD ?= build-asan
CMAKE_FLAGS += -DKEPLO_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug
else
BUILD ?= build
endif

.PHONY: deps build test test-portable run bench fuzz clean format

deps:
	@bash scripts/install-deps.sh test

build: deps
	cmake -S . -B $(BUILD) $(GEN) $(CMAKE_FLAGS)
	cmake --build $(BUILD) -j $(JOBS)

test: build
	bash scripts/run-tests.sh $(BUILD)

test-portable: deps
	cmake -S . -B build-portable $(GEN) -DKEPLO_PORTABLE=ON -DKEPLO_BUILD_UI=OFF
	cmake --build build-portable -j $(JOBS)
	ctest --test-dir build-portable --output-on-failure -j $(JOBS)
	JOBS=$(JOBS) bash scripts/check-portable.sh build-portable

# Only the program is built for it, not the tests; without a display Qt could only abort.
run:
	@if [ -z "$$DISPLAY$$WAYLAND_DISPLAY$$QT_QPA_PLATFORM" ]; then \
	  echo "make run: Keplo is a desktop program and needs a graphical session, but no display is set (DISPLAY and WAYLAND_DISPLAY are empty). Run it from a desktop session, or over ssh -X." >&2; \
	  exit 1; \
	fi
	@bash scripts/install-deps.sh test
	cmake -S . -B $(BUILD) $(GEN) $(CMAKE_FLAGS)
	cmake --build $(BUILD) -j $(JOBS) --target keplo
	$(BUILD)/src/ui/keplo

bench:
	@bash scripts/install-deps.sh bench
	cmake -S . -B build-bench $(GEN) -DCMAKE_BUILD_TYPE=Release -DKEPLO_BUILD_BENCH=ON -DKEPLO_BUILD_TESTS=OFF
	cmake --build build-bench -j $(JOBS)
	bash scripts/run-bench.sh build-bench

fuzz: deps
	FUZZ_SECONDS=$${FUZZ_SECONDS:-600} bash scripts/run-fuzz.sh

format:
	find src tests bench fuzz -name '*.cpp' -o -name '*.h' | xargs clang-format -i

clean:
	rm -rf build build-asan build-portable build-bench build-fuzz
