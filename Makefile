# The two commands of the README: `make run` and `make test`. Everything else is a helper.
JOBS ?= $(shell nproc)
BUILD := build
ASAN := build-asan

.PHONY: deps build run test test-plain test-asan bench asan clean contact

deps:
	@scripts/deps.sh

$(BUILD)/CMakeCache.txt: | deps
	cmake --preset default

build: deps $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS)

run: build
	$(BUILD)/bin/zinnoa-run $(ARGS)

test-plain: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

$(ASAN)/CMakeCache.txt: | deps
	cmake --preset asan

asan: build $(ASAN)/CMakeCache.txt
	cmake --build $(ASAN) -j $(JOBS)

test-asan: asan
	ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  ctest --test-dir $(ASAN) --output-on-failure -j $(JOBS)

test: test-plain test-asan

bench: build
	@for b in $(BUILD)/bin/bench-*; do echo "== $$b"; $$b; done

# Pictures of all the art at a glance: every image and a frame of every sheet, and the heroes.
contact: build
	$(BUILD)/bin/artgen --contact $(BUILD)/contact.png --res $(BUILD)/res
	$(BUILD)/bin/herogen --lineup $(BUILD)/lineup.png
	@echo "wrote $(BUILD)/contact.png and $(BUILD)/lineup.png"

clean:
	rm -rf $(BUILD) $(ASAN)
