# Entry points: `make demo` installs what is needed, builds the module and runs
# an example; `make test` runs every test, natively and on an emulated CPU
# without AVX2 (so the portable paths run end to end and any AVX leak fails),
# the C++ suite again under AddressSanitizer and UndefinedBehaviorSanitizer,
# and the Python suite on every CPython 3.11 or newer found here.

PYTHON ?= python3
JOBS ?= $(shell nproc)
BUILD ?= build-tests
ASAN_BUILD ?= build-asan
VENVS ?= build-venvs
SANITIZE = -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer
QEMU_CPU ?= Westmere

APT_PACKAGES = build-essential cmake ninja-build libfftw3-dev libgtest-dev qemu-user
PIP_PACKAGES = numpy scipy pytest scikit-build-core

.PHONY: deps module demo test test-cpp test-asan test-python test-pythons test-qemu test-generated bench
.PHONY: tools bench-core test-tools

deps:
	apt-get update -qq
	DEBIAN_FRONTEND=noninteractive apt-get install -y -qq $(APT_PACKAGES) >/dev/null
	$(PYTHON) -m pip install -q --upgrade $(PIP_PACKAGES)

module:
	$(PYTHON) -m pip install -q --no-build-isolation .

demo: deps module
	$(PYTHON) examples/demo.py

$(BUILD)/kelto_tests: FORCE
	cmake -S . -B $(BUILD) -G Ninja -DKELTO_BUILD_TESTS=ON -DKELTO_BUILD_TOOLS=ON -DKELTO_BUILD_PYTHON=OFF >/dev/null
	cmake --build $(BUILD) -j $(JOBS)

FORCE:

test-cpp: $(BUILD)/kelto_tests
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# The C++ suite built with AddressSanitizer and UndefinedBehaviorSanitizer.
$(ASAN_BUILD)/kelto_tests: FORCE
	cmake -S . -B $(ASAN_BUILD) -G Ninja -DKELTO_BUILD_TESTS=ON -DKELTO_BUILD_PYTHON=OFF \
	    -DCMAKE_CXX_FLAGS="$(SANITIZE)" -DCMAKE_EXE_LINKER_FLAGS="$(SANITIZE)" >/dev/null
	cmake --build $(ASAN_BUILD) -j $(JOBS)

# Tests that ask for more memory than can be had on purpose need the allocator
# to return null instead of stopping; natively only (not under the emulator).
test-asan: $(ASAN_BUILD)/kelto_tests
	cd $(ASAN_BUILD) && ASAN_OPTIONS=allocator_may_return_null=1 UBSAN_OPTIONS=print_stacktrace=1 \
	    ctest --output-on-failure -j $(JOBS)

test-python: module
	bash .ci/pytest.sh $(PYTHON)

# The other interpreters, each in its own virtual environment.
test-pythons:
	VENVS=$(VENVS) JOBS=$(JOBS) bash .ci/pythons.sh $(PYTHON)

# The same suites on a CPU without AVX2 and FMA.
test-qemu: $(BUILD)/kelto_tests module
	qemu-x86_64 -cpu $(QEMU_CPU) $(BUILD)/kelto_tests --gtest_brief=1
	bash .ci/pytest.sh "qemu-x86_64 -cpu $(QEMU_CPU) $$($(PYTHON) -c 'import sys; print(sys.executable)')"

# The checked-in output of every kernel generator is what it writes today.
test-generated:
	bash tools/check_generated.sh

test: deps
	$(MAKE) test-generated
	$(MAKE) test-cpp
	$(MAKE) test-tools
	$(MAKE) test-asan
	$(MAKE) test-python
	$(MAKE) test-pythons
	$(MAKE) test-qemu

bench: module
	$(PYTHON) -m pip install -q pyfftw scipy
	$(PYTHON) bench/bench_dct2.py

# The plan printer and the C++ benchmark against FFTW (no Python needed).
TOOLS_BUILD ?= build-tools

tools:
	cmake -S . -B $(TOOLS_BUILD) -G Ninja -DKELTO_BUILD_TOOLS=ON -DKELTO_BUILD_PYTHON=OFF >/dev/null
	cmake --build $(TOOLS_BUILD) -j $(JOBS)

bench-core: tools
	$(TOOLS_BUILD)/kelto_bench --scan

# Both tools start, print their header and a row, and report errors; they
# come from the test build, so the library is compiled once for both.
test-tools: $(BUILD)/kelto_tests
	bash tools/smoke_tools.sh $(BUILD)
