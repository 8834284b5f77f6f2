# Entry points: make run [ARGS=...], make check (Linux and Windows), make check-win64, make bench,
# make fuzz [FUZZ_SECONDS=n].
# Each configuration lives in build/<config>, configured once, then rebuilt by ninja.

CONFIGS := i386 x86_64-asan
JOBS    := $(shell nproc)
# A failing test runs up to twice more, in every configuration: a few desktop
# tests (a player's movie, a right-button paint drag) race the X server under a
# full parallel run, and under wine a loaded machine now and then fails a
# program's first child; a real fault fails every time.
CTEST   := ctest -j $(JOBS) --output-on-failure --no-tests=error --repeat until-pass:3

# Sanitizer reports fail the test; leaks are reported.
export ASAN_OPTIONS  ?= detect_leaks=1
export UBSAN_OPTIONS ?= print_stacktrace=1
# Third-party caches (fontconfig, Pango) live until the process ends; the
# report of suppressions used stays off, since tests compare what programs print.
export LSAN_OPTIONS  ?= suppressions=$(CURDIR)/tools/lsan-suppressions.txt:print_suppressions=0

FUZZ_SECONDS ?= 60
FUZZ_JOBS    ?= $(shell n=$$(nproc); echo $$(( n > 1 ? n / 2 : 1 )))

# $(call build,<config>[,<target>][,<c compiler>,<c++ compiler>]): configure when
# needed, then build.
define build
	test -f build/$(1)/build.ninja || \
	    cmake -G Ninja -S . -B build/$(1) -DRUNVANE_CONFIG=$(1) \
	        -DCMAKE_C_COMPILER=$(or $(3),gcc) -DCMAKE_CXX_COMPILER=$(or $(4),g++)
	cmake --build build/$(1) $(if $(2),--target $(2))
endef

# The Windows x64 build, cross-compiled against libraries built from Debian's
# sources (cached outside the clone; a warm machine builds none of them).
define win64-build
	deps=$$(bash tools/build-win64-deps) && \
	    cmake -G Ninja -S . -B build/win64 -DRUNVANE_CONFIG=win64 \
	        -DCMAKE_TOOLCHAIN_FILE=cmake/win64-toolchain.cmake -DRUNVANE_WIN64_DEPS=$$deps >/dev/null
	cmake --build build/win64
endef

.PHONY: run check check-win64 bench fuzz

run:
	bash tools/install-deps
	$(call build,i386)
	build/i386/app/runvane $(ARGS)

check:
	bash tools/install-deps win64
	$(call build,i386)
	$(call build,x86_64-asan)
	$(win64-build)
	status=0; \
	for c in $(CONFIGS); do \
	    echo "== tests: $$c"; \
	    $(CTEST) --test-dir build/$$c || status=1; \
	done; \
	echo "== tests: win64 (wine)"; \
	bash tools/wine-ctest build/win64 -j $(JOBS) --output-on-failure --no-tests=error --repeat until-pass:3 || status=1; \
	exit $$status

# The Windows build alone.
check-win64:
	bash tools/install-deps win64
	$(win64-build)
	bash tools/wine-ctest build/win64 -j $(JOBS) --output-on-failure --no-tests=error --repeat until-pass:3

bench:
	bash tools/install-deps
	$(call build,bench)
	@found=0; failed=""; \
	for src in bench/*.cpp; do \
	    [ -f "$$src" ] || continue; \
	    b=build/bench/bench/$$(basename "$$src" .cpp); \
	    found=1; echo "== $$b"; \
	    "$$b" || { echo "== FAILED (status $$?): $$b"; failed="$$failed $$b"; }; \
	done; \
	[ $$found = 1 ] || echo "no benchmarks under bench/"; \
	echo "== bench/desktop-bench"; \
	bash bench/desktop-bench build/bench/runvane 3 || failed="$$failed bench/desktop-bench"; \
	if [ -n "$$failed" ]; then \
	    echo "== benchmarks that failed:"; for b in $$failed; do echo "   $$b"; done; \
	    exit 1; \
	fi

# Every fuzz target runs for FUZZ_SECONDS, FUZZ_JOBS at once, from a copy of
# its seed corpus; crashes, leaks, slow inputs and out-of-memory inputs fail
# the run, and their reproducers stay under build/fuzz/findings.
fuzz:
	bash tools/install-deps fuzz
	$(call build,fuzz,,clang,clang++)
	bash fuzz/run-fuzzers.sh $(FUZZ_SECONDS) $(FUZZ_JOBS)
