# The whole set-up on a fresh Debian machine: `make run` starts the program, `make test` builds and runs the tests.
BUILD      ?= build
ASAN_BUILD ?= build-asan
FUZZ_BUILD ?= build-fuzz
BUILD_TYPE ?= RelWithDebInfo
JOBS       ?= $(shell nproc)
# The tests run two to a core: many wait much of their time (a file's sync to disk, the on-screen
# cases' real time, a real timer), and at one to a core the cores stood idle a quarter of the tests'
# time. Under the sanitizers they run one to a core: CPU-bound there, they kept the cores busy nine
# tenths of the time at one to a core.
TEST_JOBS      ?= $(shell echo $$(( 2 * $(JOBS) )))
ASAN_TEST_JOBS ?= $(JOBS)
CMAKE_GEN  := -G Ninja
# WERROR=ON (or OFF) sets QELT_WERROR, a compiler warning failing the build, in every build folder it
# configures; .ci/run sets it on. Unset: the build folder keeps what it has (at first: on where the
# environment says CI, else off).
WERROR     ?=
WERROR_FLAG := $(if $(WERROR),-DQELT_WERROR=$(WERROR))

.PHONY: all deps configure build run test bench build-asan test-asan fuzz soak screenshot screenshots clean

all: build

deps:
	@bash scripts/install-deps

$(BUILD)/build.ninja: | deps
	cmake -S . -B $(BUILD) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) $(WERROR_FLAG)

configure: deps $(BUILD)/build.ninja
	$(if $(WERROR),cmake -S . -B $(BUILD) $(WERROR_FLAG))

build: configure
	cmake --build $(BUILD) -j $(JOBS)

run: build
	cd $(BUILD) && ./qelt

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(TEST_JOBS)

# Every benchmark, in one program; BENCH=regex runs those whose names match.
bench: build
	@bash scripts/install-deps xvfb dbus-daemon
	$(BUILD)/bench/qelt_bench $(if $(BENCH),--benchmark_filter='$(BENCH)')

# The benchmarks are not built here: they run by hand, from the plain build.
build-asan: deps
	cmake -S . -B $(ASAN_BUILD) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Debug -DQELT_SANITIZE=ON -DQELT_BENCH=OFF $(WERROR_FLAG)
	cmake --build $(ASAN_BUILD) -j $(JOBS)

test-asan: build-asan
	cd $(ASAN_BUILD) && ctest --output-on-failure -j $(ASAN_TEST_JOBS)

# The long fault campaigns of the conventional link and of the addressable session's request chains
# (1000 sessions each; `make test` runs 200). The conventional campaign runs a seed from the clock
# here (`make test` a fixed list of seeds). The seed is printed; QELT_CONV_CAMPAIGN_SEED=<seed> or
# QELT_KAV_CHAIN_CAMPAIGN_SEED=<seed> repeats a run. Then the kill trials of the project store: 100
# SIGKILLs at random moments of each change, with 12 panel files of 1 MiB (`make test` runs 8 with
# 64 KiB files), and a kill at every step of an import into an existing project, a project rename, a
# delete and Save As (`make test` at the steps that change what the store lists);
# QELT_STORE_KILL_SEED=<seed> repeats a run.
soak: build
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen QELT_CONV_CAMPAIGN_SEED=random QELT_CONV_CAMPAIGN_SESSIONS=1000 \
	  ./tests/test_comm --gtest_filter='ConvLinkCampaign*'
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen QELT_KAV_CHAIN_CAMPAIGN_SEED=random QELT_KAV_CHAIN_CAMPAIGN_SESSIONS=1000 \
	  ./tests/test_comm --gtest_filter='KAVChainCampaignTest.ChosenSeed'
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen QELT_STORE_KILL_TRIALS=100 QELT_STORE_KILL_FILE_BYTES=1048576 \
	  QELT_STORE_KILL_EVERY_STEP=all \
	  ./tests/test_users --gtest_filter='StoreKill*'

# Fuzz targets need clang's libFuzzer; run them by hand from their seeds, e.g. scripts/run-fuzz fuzz_xml 60.
# Only the fuzz programs and the library they link are built (not the windows or the program).
fuzz:
	@bash scripts/install-deps clang libclang-rt-14-dev
	cmake -S . -B $(FUZZ_BUILD) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Debug -DQELT_FUZZ=ON \
	  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ $(WERROR_FLAG)
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target fuzz_targets

# A screenshot of the main window under Xvfb, for a person to look at.
screenshot: build
	@bash scripts/install-deps xvfb xauth x11-utils imagemagick
	bash scripts/screenshot $(BUILD)/qelt $(BUILD)/qelt.png

# Every window of the gallery under Xvfb: build/screenshots/NAME.png and index.html, for a person to look
# at beside the sizes and captions the windows must have. ONLY=text limits it to names containing text.
screenshots: build
	@bash scripts/install-deps xvfb xauth
	bash scripts/screenshots $(BUILD) $(if $(ONLY),--only $(ONLY))

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD)
