# Entry points: make run [ARGS=...], make check, make bench, make fuzz [FUZZ_SECONDS=n].
# Each configuration lives in build/<config>, configured once, then rebuilt by ninja.

CONFIGS := i386 x86_64-asan
JOBS    := $(shell nproc)
CTEST   := ctest -j $(JOBS) --output-on-failure --no-tests=error

# Sanitizer reports fail the test; leaks are reported.
export ASAN_OPTIONS  ?= detect_leaks=1
export UBSAN_OPTIONS ?= print_stacktrace=1
# Third-party caches (fontconfig, Pango) live until the process ends; the
# report of suppressions used stays off, since tests compare what programs print.
export LSAN_OPTIONS  ?= suppressions=$(CURDIR)/tools/lsan-suppressions.txt:print_suppressions=0

FUZZ_SECONDS ?= 60

# $(call build,<config>[,<target>][,<c compiler>,<c++ compiler>]): configure when
# needed, then build.
define build
	test -f build/$(1)/build.ninja || \
	    cmake -G Ninja -S . -B build/$(1) -DRUNVANE_CONFIG=$(1) \
	        -DCMAKE_C_COMPILER=$(or $(3),gcc) -DCMAKE_CXX_COMPILER=$(or $(4),g++)
	cmake --build build/$(1) $(if $(2),--target $(2))
endef

.PHONY: run check bench fuzz

run:
	bash tools/install-deps
	$(call build,i386,runvane)
	build/i386/runvane $(ARGS)

check:
	bash tools/install-deps
	$(call build,i386)
	$(call build,x86_64-asan)
	status=0; \
	for c in $(CONFIGS); do \
	    echo "== tests: $$c"; \
	    $(CTEST) --test-dir build/$$c || status=1; \
	done; \
	exit $$status

bench:
	bash tools/install-deps
	$(call build,bench)
	@set -e; found=0; \
	for src in bench/*.cpp; do \
	    [ -f "$$src" ] || continue; \
	    b=build/bench/bench/$$(basename "$$src" .cpp); \
	    found=1; echo "== $$b"; "$$b"; \
	done; \
	[ $$found = 1 ] || echo "no benchmarks under bench/"

# Each fuzzer runs for FUZZ_SECONDS from a copy of its seed corpus, so findings
# stay out of the source tree.
fuzz:
	bash tools/install-deps fuzz
	$(call build,fuzz,,clang,clang++)
	@set -e; for src in fuzz/*.cpp; do \
	    name=$$(basename "$$src" .cpp); \
	    [ "$$name" = seed-driver ] && continue; \
	    work=build/fuzz/corpus/$$name; mkdir -p $$work; \
	    cp -n fuzz/corpus/$$name/* $$work/ 2>/dev/null || true; \
	    echo "== $$name ($(FUZZ_SECONDS) s)"; \
	    build/fuzz/fuzz/$$name -max_total_time=$(FUZZ_SECONDS) $$work; \
	done
