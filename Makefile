# The two commands that matter: `make run` (set up, build, play) and `make test`
# (set up, build, every test). Everything else here is a step of those two.
JOBS   ?= $(shell nproc)
BUILD  ?= build
ASAN   ?= build-asan
FUZZ   ?= build-fuzz
FUZZ_SECONDS ?= 5
CMAKE_FLAGS ?=

WEB    ?= build-web
WEB_ADDRESS ?= 127.0.0.1
WEB_PORT ?= 8080

.PHONY: all setup build game run test unit asan smoke fuzz bench playthrough contact-sheet clean web web-serve web-test web-measure

all: build

setup:
	@scripts/setup

$(BUILD)/CMakeCache.txt:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_FLAGS)

build: setup $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS)

# The game and its data alone: what `make run` needs (the tests, the benchmarks and the
# playthrough driver are built by `make build` and `make test`).
game: setup $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS) --target quillmoor

# `make run` plays the program's own start: loading, the opening, the title.
# `make run RUN_ARGS="--scene game"` goes from the loading screen straight to the world.
RUN_ARGS ?=
run: game
	./$(BUILD)/quillmoor $(RUN_ARGS) $(ARGS)

# Unit tests, then the same tests under ASan and UBSan, then the fuzzers briefly, then
# the browser build played in headless Chromium.
test: unit asan fuzz web-test
	@echo "make test: all suites passed"

unit: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# The sanitizer build reuses the data of the normal build.
$(ASAN)/CMakeCache.txt:
	cmake -S . -B $(ASAN) -DCMAKE_BUILD_TYPE=Debug -DQM_SANITIZE=ON -DQM_BUILD_BENCH=OFF \
		-DQM_EXTERNAL_DATA_DIR=$(CURDIR)/$(BUILD)/data $(CMAKE_FLAGS)

asan: build $(ASAN)/CMakeCache.txt
	cmake --build $(ASAN) -j $(JOBS)
	cd $(ASAN) && ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
		ctest --output-on-failure -j $(JOBS)

$(FUZZ)/CMakeCache.txt:
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQM_FUZZ=ON -DQM_BUILD_BENCH=OFF \
		-DQM_WERROR=OFF -DQM_EXTERNAL_DATA_DIR=$(CURDIR)/$(BUILD)/data $(CMAKE_FLAGS)

# Each fuzzer starts from the shipped files of its kind (copied from the normal build's
# data), a few hostile cases made here and its corpus in fuzz/corpus; its inputs may
# grow to the size of the largest file of that kind.
fuzz: build $(FUZZ)/CMakeCache.txt
	cmake --build $(FUZZ) -j $(JOBS) --target qm_fuzzers
	@for f in $(FUZZ)/fuzz/fuzz_*; do \
		[ -x "$$f" ] || continue; \
		name=$$(basename $$f); seeds=$(FUZZ)/seeds/$$name; \
		rm -rf $$seeds; mkdir -p $$seeds $(FUZZ)/corpus/$$name; \
		case $$name in \
			fuzz_datafile) cp $(BUILD)/data/scenes/*.data $(BUILD)/data/scenes/maps/*.data $$seeds/; maxlen=262144;; \
			fuzz_map) cp $(BUILD)/data/scenes/maps/*.data $$seeds/; maxlen=262144;; \
			fuzz_atlas) cp $(BUILD)/data/res/*.plist $$seeds/; maxlen=1048576;; \
			fuzz_font) cp $(BUILD)/data/fonts/*.fnt $$seeds/; maxlen=65536;; \
			fuzz_png) cp $(BUILD)/data/fonts/*.png $(BUILD)/data/res/candle.png $(BUILD)/data/res/main0.png $$seeds/; maxlen=65536;; \
			fuzz_layout) cp $(BUILD)/data/scenes/interface.data $$seeds/; maxlen=262144;; \
			fuzz_save) maxlen=262144;; \
			fuzz_script) cp tests/smoke/*.script $$seeds/; maxlen=65536;; \
			*) maxlen=65536;; \
		esac; \
		case $$name in fuzz_datafile|fuzz_map|fuzz_layout|fuzz_atlas) \
			{ printf '<root>'; for i in $$(seq 10000); do printf '<a><a><a><a><a><a><a><a><a><a>'; done; printf '</root>'; } > $$seeds/deep;; \
		esac; \
		echo "fuzzing $$f for $(FUZZ_SECONDS) s"; \
		QM_FUZZ_SEED_DIR=$$seeds "$$f" -max_total_time=$(FUZZ_SECONDS) -max_len=$$maxlen -print_final_stats=0 \
			$(FUZZ)/corpus/$$name $$seeds fuzz/corpus/$$name 2>$(FUZZ)/$$name.log \
			|| { tail -n 40 $(FUZZ)/$$name.log; exit 1; }; \
	done

# The whole story played from a new game through input alone, with four seeds (odd seeds
# play a girl, even ones a boy), at most four at a time; fails when any run does, with the
# end of its log. Not part of `make test`: `make test` plays only the first chapter.
PLAYTHROUGH_SEEDS ?= 1 2 3 4
# One picture of every map at noon, at 23:00 outdoors and with one candle in the caves:
# $(BUILD)/contact-sheet.png (never committed). `make contact-sheet MAPS=beginning,volcano1` draws a few.
MAPS ?=
contact-sheet: build
	SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ./$(BUILD)/quillmoor-contact-sheet --data $(BUILD)/data \
		--out $(BUILD)/contact-sheet.png $(if $(MAPS),--maps $(MAPS))

playthrough: build
	@running=0; for seed in $(PLAYTHROUGH_SEEDS); do \
		out=$(BUILD)/playthrough/seed-$$seed; mkdir -p $$out; rm -f $$out/status; \
		echo "playthrough: seed $$seed into $$out"; \
		( ./$(BUILD)/quillmoor-playthrough --seed $$seed --out $$out >$$out/console.txt 2>&1; echo $$? >$$out/status ) & \
		running=$$((running + 1)); if [ $$running -ge 4 ]; then wait; running=0; fi; \
	done; wait; \
	failed=""; for seed in $(PLAYTHROUGH_SEEDS); do \
		out=$(BUILD)/playthrough/seed-$$seed; \
		if [ "$$(cat $$out/status 2>/dev/null)" = 0 ]; then \
			echo "playthrough: seed $$seed played through"; \
		else \
			echo "playthrough: seed $$seed FAILED; the end of $$out/playthrough.log:"; \
			if [ -f $$out/playthrough.log ]; then tail -n 30 $$out/playthrough.log; else tail -n 30 $$out/console.txt; fi; \
			failed="$$failed $$seed"; \
		fi; \
	done; \
	[ -z "$$failed" ] || { echo "playthrough: failed with seed(s)$$failed"; exit 1; }

# Benchmarks run headless, like the tests.
bench: build
	SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ./$(BUILD)/bench/quillmoor_bench $(ARGS)

# The browser build: $(WEB)/site is the folder to serve (index.html, quillmoor.js,
# quillmoor.wasm, quillmoor.data). The libraries are built once into $(WEB)/prefix; the
# data and sounds come from the desktop build's tools.
web: setup $(BUILD)/CMakeCache.txt
	@scripts/setup scripts/packages-web.txt
	cmake --build $(BUILD) -j $(JOBS) --target qm_data
	JOBS=$(JOBS) scripts/web-build $(BUILD)/data $(WEB)

# Serves the page on 127.0.0.1:8080; to reach it from a phone on the same network:
# make web-serve WEB_ADDRESS=<this machine's address on that network>.
web-serve: web
	scripts/web-serve --address $(WEB_ADDRESS) --port $(WEB_PORT) $(WEB)/site

web-test: build
	JOBS=$(JOBS) scripts/web-test $(BUILD) $(WEB)

# The download's size, the time to the title and the frame work on dinoland, in Chromium.
web-measure: web build
	/usr/bin/python3 tests/web/test_web.py --measure --site $(WEB)/site --desktop $(BUILD)/quillmoor --out $(WEB)/measure

clean:
	rm -rf $(BUILD) $(ASAN) $(FUZZ) $(WEB)/game $(WEB)/site $(WEB)/data $(WEB)/test
