# The README's two commands: `make run` starts the demo, `make check` runs
# every test (plain build and AddressSanitizer/UBSan build). `make bench`
# prints the benchmark figures. All three install missing Debian packages
# first.

BUILD      ?= build
ASAN_BUILD ?= build-asan
JOBS       ?= $(shell nproc 2>/dev/null || echo 4)
PREFIX     ?= /usr/local

.PHONY: all deps build build-asan run check bench docs install clean

all: build

deps:
	@scripts/install-deps.sh

# Each step prints one line; scripts/step.sh shows a step's whole output
# only when it fails.
STEP = scripts/step.sh

build: deps
	@$(STEP) "configuring $(BUILD)" \
	    cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo
	@$(STEP) "building $(BUILD)" cmake --build $(BUILD) -j $(JOBS)

build-asan: deps
	@$(STEP) "configuring $(ASAN_BUILD) (AddressSanitizer, UBSan)" \
	    cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DVORN_SANITIZE=ON
	@$(STEP) "building $(ASAN_BUILD)" cmake --build $(ASAN_BUILD) -j $(JOBS)

run: build
	@echo "starting the demo"
	@VORN_LIBRARY=$(CURDIR)/library $(BUILD)/vornsh demo/demo.tcl

check: build build-asan
	@status=0; \
	echo "testing $(BUILD)"; \
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS) || status=1; \
	echo "testing $(ASAN_BUILD)"; \
	ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 \
	    ctest --test-dir $(ASAN_BUILD) --output-on-failure -j $(JOBS) || status=1; \
	tests/summary.sh $(BUILD) $(ASAN_BUILD) || status=1; \
	exit $$status

bench: build
	@cmake --build $(BUILD) --target bench -- --no-print-directory

# Writes docs/reference.md from the widgets' own tables.
docs: build
	@echo "writing docs/reference.md"
	@tclsh8.6 docs/generate.tcl $(BUILD)/tests/vtrun $(BUILD)/vornsh

# Installs the programs, the library script, the header and the static
# library under $(PREFIX); DESTDIR, when set, is put in front of every path.
install: build
	@cmake --install $(BUILD) --prefix $(PREFIX)

clean:
	rm -rf $(BUILD) $(ASAN_BUILD)
