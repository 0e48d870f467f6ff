#!/usr/bin/env bash
# One entry point for building, running and testing on a Debian machine.
#   tools/build.sh run        install what is missing, build, start the program
#   tools/build.sh test       install what is missing, build, run every test
#   tools/build.sh sanitize   the tests again, built with clang, ASan and UBSan
#   tools/build.sh fuzz [s]   build the fuzz targets with clang, run each s seconds
#   tools/build.sh bench [o]  install what is missing, build, run the benchmarks
#                             on a private sound server; fails when one could
#                             not run (o: their options, e.g.
#                             --benchmark_filter=Paplay)
#   tools/build.sh deps       only install what is missing
# The sanitized tests and the fuzz targets come from one build (build-asan),
# so running both builds once.
# Environment:
#   QM740_FAST_BUILD=1     the test build without full debug info and at -O1
#                          (CI: it compiles and links in about half the time)
#   QM740_FUZZ_BUDGET=s    fuzz: s seconds for the whole stage, shared out over
#                          the targets (at least 20 s each), in place of [s]
#   QM740_FUZZ_SEED=n      fuzz: the mutations' seed (default: a new one each
#                          run, printed first, so that runs search different
#                          inputs; set it to try the same ones again)
#   QM740_WERROR=1         every compiler warning is an error (CI)
set -euo pipefail
cd "$(dirname "$0")/.."

# Installed without recommendations, so everything a stage uses is named here,
# also what the packages above only recommend: clang's sanitizer and libFuzzer
# runtime (libclang-rt-14-dev) and a font for the windows. The window tests
# run on a private X server with a window manager (Xvfb, openbox:
# tools/with-x-server.sh), turn the mouse wheel and press keys through it
# (xdotool) and grab the screen from a second client (ImageMagick's import).
# The sound tests play into a private PulseAudio (tools/with-sound-server.sh),
# record its null sink (pulseaudio-utils) and decode that (sox, multimon-ng).
PACKAGES=(cmake ninja-build g++ clang libclang-rt-14-dev lld ccache python3
          qt6-base-dev qt6-serialport-dev qt6-multimedia-dev libpulse-dev libgl-dev fonts-dejavu-core
          libgtest-dev libgmock-dev libbenchmark-dev multimon-ng sox pulseaudio pulseaudio-utils
          libxcb1-dev xvfb openbox xdotool imagemagick)
JOBS=$(nproc 2>/dev/null || echo 2)

install_missing() {
    local missing=()
    for p in "${PACKAGES[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    echo "Installing: ${missing[*]}"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# Every build: ccache when installed (a clean clone on a machine that built
# before compiles from the cache; paths below the clone are hashed relative
# to it, the folder itself is left out of the hash, and precompiled headers
# are trusted by their contents), and lld when
# installed (it links the large test programs in a fraction of the time).
configure_and_build() {  # dir, extra cmake args...
    local dir=$1; shift
    local common=()
    if command -v ccache >/dev/null 2>&1; then
        common+=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
        export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$PWD}"
        export CCACHE_SLOPPINESS="${CCACHE_SLOPPINESS:-pch_defines,time_macros}"
        # Objects with debug info would otherwise be cached per checkout folder.
        export CCACHE_NOHASHDIR="${CCACHE_NOHASHDIR:-1}"
        # Dependencies from the compiler's own -MD list: a miss then costs no
        # extra preprocessor run, which with a precompiled header of 100-200
        # MB read again for every file made a cold build a third slower.
        export CCACHE_DEPEND="${CCACHE_DEPEND:-1}"
    fi
    if command -v ld.lld >/dev/null 2>&1; then
        common+=(-DCMAKE_EXE_LINKER_FLAGS=-fuse-ld=lld)
    fi
    # The test programs run in a few shards each, not a process per case:
    # the whole suite in a fraction of the time (see CMakeLists.txt).
    common+=(-DQM740_SHARDED_TESTS=ON)
    # Set either way, so a build folder keeps no -Werror from an earlier CI run.
    if [ "${QM740_WERROR:-0}" = 1 ]; then common+=(-DQM740_WERROR=ON); else common+=(-DQM740_WERROR=OFF); fi
    cmake -S . -B "$dir" -G Ninja "${common[@]}" "$@" >/dev/null
    cmake --build "$dir" -j "$JOBS"
}

# The program and the plain tests share build/, so `run` after `test` builds
# nothing again. CI asks for the lighter flags; it never runs the program.
plain_build() {
    local type=(-DCMAKE_BUILD_TYPE=RelWithDebInfo)
    if [ "${QM740_FAST_BUILD:-0}" = 1 ]; then
        type+=("-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -g1 -DNDEBUG")
    else
        type+=("-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -g -DNDEBUG")
    fi
    configure_and_build build "${type[@]}"
}

# Clang with ASan and UBSan, the libraries instrumented for libFuzzer too:
# the sanitized tests and the fuzz targets in one build. -O1 and line tables
# only: sanitizer reports still name file and line.
sanitized_build() {
    configure_and_build build-asan -DCMAKE_BUILD_TYPE=Sanitize -DCMAKE_CXX_COMPILER=clang++ \
        "-DCMAKE_CXX_FLAGS_SANITIZE=-O1 -gline-tables-only" \
        -DQM740_SANITIZE=ON -DQM740_BUILD_FUZZ=ON -DQM740_BUILD_BENCH=OFF
}

# The inputs a failed target wrote (crash-, timeout-, leak-, oom-...), into
# the log as compressed base64 with the commands that replay them: CI's
# folder is gone after the run, its log is not.
print_failing_inputs() {  # target, log
    local target=$1 log=$2 file found=0
    while IFS= read -r file; do
        [ -f "$file" ] || continue
        found=1
        echo "-- failing input $(basename "$file") ($(wc -c <"$file") bytes); to replay it:"
        echo "base64 -d <<'EOF' | gunzip >$(basename "$file")"
        gzip -9nc "$file" | base64 -w 76
        echo "EOF"
        echo "$target -timeout=10 -rss_limit_mb=2048 $(basename "$file")"
    done < <(sed -n 's/.*Test unit written to \(.*\)$/\1/p' "$log")
    if [ "$found" = 0 ]; then echo "-- $(basename "$target") wrote no failing input"; fi
}

# Runs every fuzz target for `seconds`, as many at once as there are cores
# (each target is one process on one core). A failing target prints the end
# of its log and fails the stage.
run_fuzz_targets() {  # seconds
    local seconds=$1 targets=() target
    for target in build-asan/fuzz_*; do
        if [ -f "$target" ] && [ -x "$target" ]; then targets+=("$target"); fi
    done
    if [ ${#targets[@]} -eq 0 ]; then
        echo "no fuzz targets built" >&2
        return 1
    fi
    if [ -n "${QM740_FUZZ_BUDGET:-}" ]; then
        local rounds=$(( (${#targets[@]} + JOBS - 1) / JOBS ))
        seconds=$(( QM740_FUZZ_BUDGET / rounds ))
        if [ "$seconds" -lt 20 ]; then seconds=20; fi
    fi
    # The targets that go through files write them on a memory file system
    # where there is one: a file per input then costs no disk write.
    local base=${TMPDIR:-/tmp} scratch
    if [ -d /dev/shm ] && [ -w /dev/shm ]; then base=/dev/shm; fi
    scratch=$(mktemp -d "$base/qm740-fuzz.XXXXXX")
    local seed=${QM740_FUZZ_SEED:-$(( ($(date +%s%N) ^ $$ ^ RANDOM) % 2147483646 + 1 ))}
    echo "Fuzz seed $seed (QM740_FUZZ_SEED=$seed tries the same inputs again)"
    echo "Fuzzing ${#targets[@]} targets for ${seconds}s each, $JOBS at a time"
    local running=0 name
    for target in "${targets[@]}"; do
        name=$(basename "$target")
        mkdir -p "build-asan/corpus-$name"
        if [ -d "fuzz/seeds/$name" ]; then cp -n "fuzz/seeds/$name"/* "build-asan/corpus-$name"/ 2>/dev/null || true; fi
        rm -f "build-asan/$name.rc"
        (
            rc=0
            TMPDIR="$scratch" "$target" "build-asan/corpus-$name" -max_total_time="$seconds" -timeout=10 \
                -seed="$seed" \
                -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="build-asan/$name-" \
                >"build-asan/$name.log" 2>&1 || rc=$?
            echo "$rc" >"build-asan/$name.rc"
        ) &
        running=$((running + 1))
        if [ "$running" -ge "$JOBS" ]; then
            wait -n || true
            running=$((running - 1))
        fi
    done
    wait
    rm -rf "$scratch"
    local failed=0 log
    for target in "${targets[@]}"; do
        name=$(basename "$target")
        log="build-asan/$name.log"
        if [ "$(cat "build-asan/$name.rc" 2>/dev/null)" = 0 ]; then
            echo "== $name: $(grep -o 'number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$') inputs"
        else
            echo "== $name FAILED"
            grep -v '^#' "$log" | tail -60
            print_failing_inputs "$target" "$log"
            failed=1
        fi
    done
    return "$failed"
}

case "${1:-test}" in
    run)
        install_missing
        plain_build
        exec ./build/qm740 "${@:2}"
        ;;
    test)
        install_missing
        plain_build
        ctest --test-dir build --output-on-failure -j "$JOBS"
        ;;
    sanitize)
        install_missing
        sanitized_build
        ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 \
            ctest --test-dir build-asan --output-on-failure -j "$JOBS"
        ;;
    fuzz)
        install_missing
        sanitized_build
        run_fuzz_targets "${2:-60}"
        ;;
    deps)
        install_missing
        ;;
    bench)
        # The sound benchmarks play into a private sound server, as the
        # sound tests do; a benchmark that could not run fails the stage.
        install_missing
        plain_build
        exec tools/with-sound-server.sh ./build/qm740_bench "${@:2}"
        ;;
    *)
        echo "usage: $0 run|test|sanitize|fuzz [seconds]|bench|deps" >&2
        exit 2
        ;;
esac
