#!/usr/bin/env bash
# One entry point for building, running and testing on a Debian machine.
#   tools/build.sh run        install what is missing, build, start the program
#   tools/build.sh test       install what is missing, build, run every test
#   tools/build.sh sanitize   the tests again, built with ASan and UBSan
#   tools/build.sh fuzz [s]   build the fuzz targets with clang, run each s seconds
#   tools/build.sh deps       only install what is missing
set -euo pipefail
cd "$(dirname "$0")/.."

PACKAGES=(cmake ninja-build g++ clang python3 qt6-base-dev qt6-serialport-dev qt6-multimedia-dev
          libgl-dev libgtest-dev libgmock-dev libbenchmark-dev multimon-ng sox pulseaudio pulseaudio-utils)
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

configure_and_build() {  # dir, extra cmake args...
    local dir=$1; shift
    cmake -S . -B "$dir" -G Ninja "$@" >/dev/null
    cmake --build "$dir" -j "$JOBS"
}

case "${1:-test}" in
    run)
        install_missing
        configure_and_build build -DCMAKE_BUILD_TYPE=RelWithDebInfo
        exec ./build/qm740 "${@:2}"
        ;;
    test)
        install_missing
        configure_and_build build -DCMAKE_BUILD_TYPE=RelWithDebInfo
        ctest --test-dir build --output-on-failure -j "$JOBS"
        ;;
    sanitize)
        install_missing
        configure_and_build build-asan -DCMAKE_BUILD_TYPE=Debug -DQM740_SANITIZE=ON -DQM740_BUILD_BENCH=OFF
        ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 \
            ctest --test-dir build-asan --output-on-failure -j "$JOBS"
        ;;
    fuzz)
        install_missing
        seconds=${2:-60}
        configure_and_build build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
            -DQM740_BUILD_FUZZ=ON -DQM740_BUILD_UI=OFF -DQM740_BUILD_BENCH=OFF
        for target in build-fuzz/fuzz_*; do
            [ -x "$target" ] || continue
            corpus="build-fuzz/corpus-$(basename "$target")"
            mkdir -p "$corpus"
            seeds="fuzz/seeds/$(basename "$target")"
            [ -d "$seeds" ] && cp -n "$seeds"/* "$corpus"/ 2>/dev/null || true
            echo "Fuzzing $(basename "$target") for ${seconds}s"
            log="build-fuzz/$(basename "$target").log"
            if ! "$target" "$corpus" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
                    -print_final_stats=1 -artifact_prefix=build-fuzz/ >"$log" 2>&1; then
                grep -v '^#' "$log" | tail -60
                exit 1
            fi
            tail -5 "$log"
        done
        ;;
    deps)
        install_missing
        ;;
    bench)
        install_missing
        configure_and_build build -DCMAKE_BUILD_TYPE=RelWithDebInfo
        ./build/qm740_bench "${@:2}"
        ;;
    *)
        echo "usage: $0 run|test|sanitize|fuzz [seconds]|bench|deps" >&2
        exit 2
        ;;
esac
