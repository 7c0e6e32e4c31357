# The README's two commands: `make run` starts the demo, `make check` runs
# every test (plain build and AddressSanitizer/UBSan build), the fuzz
# corpora among them. `make bench` prints the benchmark figures. `make
# fuzz` fuzzes each parser of outside input for FUZZ_SECONDS. All of them
# install missing Debian packages first.

BUILD      ?= build
ASAN_BUILD ?= build-asan
JOBS       ?= $(shell nproc 2>/dev/null || echo 4)
PREFIX     ?= /usr/local
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
FUZZ_TARGETS = console bindpattern optionfile values textindex recorder

.PHONY: all deps build build-asan run check bench docs install clean fuzz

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

# Each target starts from its corpus in fuzz/corpus/<target> and keeps
# what it finds in $(FUZZ_BUILD)/corpus/<target>; a crashing input goes
# to $(FUZZ_BUILD)/crashes/. Copy one into fuzz/corpus/<target> once the
# fault is mended, so that `make check` replays it.
fuzz:
	@scripts/install-deps.sh fuzz
	@$(STEP) "configuring $(FUZZ_BUILD) (libFuzzer, AddressSanitizer, UBSan)" \
	    cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	    -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 \
	    -DVORN_SANITIZE=ON -DVORN_FUZZ=ON
	@$(STEP) "building $(FUZZ_BUILD)" cmake --build $(FUZZ_BUILD) -j $(JOBS) \
	    --target $(addprefix fuzz_,$(FUZZ_TARGETS))
	@mkdir -p $(FUZZ_BUILD)/crashes
	@status=0; \
	for t in $(FUZZ_TARGETS); do \
	    echo "fuzzing $$t for $(FUZZ_SECONDS) s"; \
	    mkdir -p $(FUZZ_BUILD)/corpus/$$t; \
	    ASAN_OPTIONS=detect_leaks=0 $(FUZZ_BUILD)/fuzz/fuzz_$$t \
	        $(FUZZ_BUILD)/corpus/$$t fuzz/corpus/$$t \
	        -max_total_time=$(FUZZ_SECONDS) -print_final_stats=1 \
	        -artifact_prefix=$(FUZZ_BUILD)/crashes/$$t- \
	        > $(FUZZ_BUILD)/fuzz-$$t.log 2>&1 || status=1; \
	    grep -E "^stat::(number_of_executed_units|average_exec_per_sec)" \
	        $(FUZZ_BUILD)/fuzz-$$t.log | sed 's/^stat::/    /'; \
	done; \
	[ $$status -eq 0 ] || echo "crashes in $(FUZZ_BUILD)/crashes"; \
	exit $$status

# Writes docs/reference.md from the widgets' own tables.
docs: build
	@echo "writing docs/reference.md"
	@tclsh8.6 docs/generate.tcl $(BUILD)/tests/vtrun $(BUILD)/vornsh

# Installs the programs, the library script, the header and the static
# library under $(PREFIX); DESTDIR, when set, is put in front of every path.
install: build
	@cmake --install $(BUILD) --prefix $(PREFIX)

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD)
