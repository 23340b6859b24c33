#!/usr/bin/env bash
# One entry point for building, testing and running the client.
#   ./build.sh deps     install the Debian packages the project needs (when missing)
#   ./build.sh build    configure and build (build/release)
#   ./build.sh test     build and run every test
#   ./build.sh demo     build and run the client on the embedded demo
#   ./build.sh bench [--smoke]   build and run the benchmarks
#   ./build.sh asan     build and test under AddressSanitizer + UndefinedBehaviorSanitizer
#   ./build.sh tsan     build and test under ThreadSanitizer
#   ./build.sh fuzz [SECONDS]    build the libFuzzer targets with clang and run each briefly
set -euo pipefail
cd "$(dirname "$0")"
ROOT=$PWD
JOBS=${JOBS:-$(nproc)}

PACKAGES=(cmake ninja-build g++ clang pkg-config
  liblua5.3-dev lua-lpeg-dev lua-cjson-dev lua-socket-dev
  zlib1g-dev libssl-dev libcurl4-openssl-dev libzip-dev liblz4-dev libsqlite3-dev libicu-dev
  nlohmann-json3-dev libstb-dev libgtest-dev libgmock-dev libbenchmark-dev libclang-rt-14-dev
  protobuf-compiler openssl curl zip lua5.3)

deps() {
  local missing=()
  for p in "${PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  if ((${#missing[@]})); then
    echo "installing: ${missing[*]}"
    local sudo=""; [ "$(id -u)" = 0 ] || sudo=sudo
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
  fi
}

configure() { # dir [cmake args...]
  local dir=$1; shift
  if [ ! -f "$dir/build.ninja" ]; then
    cmake -S "$ROOT" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
  fi
}

build_in() { # dir [cmake args...]
  local dir=$1; shift
  configure "$dir" "$@"
  cmake --build "$dir" -j "$JOBS"
}

run_tests() { # dir
  (cd "$1" && ctest --output-on-failure -j "$JOBS" --timeout 600)
}

cmd=${1:-build}; shift || true
case "$cmd" in
  deps) deps ;;
  build) deps; build_in build/release ;;
  test) deps; build_in build/release; run_tests build/release ;;
  demo) deps; build_in build/release; exec "$ROOT/app/run-demo.sh" build/release "$@" ;;
  bench)
    deps; build_in build/release
    # Each benchmark appends its goals (goal, figure, target, met) here; the table closes the run.
    export VESSA_BENCH_GOALS="$ROOT/build/release/bench-goals.tsv"
    : > "$VESSA_BENCH_GOALS"
    if [ "${1:-}" = "--smoke" ]; then export VESSA_BENCH_PAIRS=${VESSA_BENCH_PAIRS:-4}; fi
    for b in $(find build/release/bench -type f -name 'bench_*' -perm -u+x | sort); do
      echo "== $(basename "$b")"
      if [ "${1:-}" = "--smoke" ]; then "$b" --benchmark_min_time=0.01 >/dev/null; else "$b"; fi
    done
    echo "benchmarks done"
    echo
    echo "== goals (figure: median of A/B ratios, alternating in one process; IQR = spread)"
    { printf 'goal\tfigure\ttarget\tmet\n'; cat "$VESSA_BENCH_GOALS"; } | column -t -s $'\t'
    if [ "${1:-}" = "--smoke" ]; then echo "(smoke run: a few pairs each, figures are not measurements)"; fi ;;
  asan)
    deps
    export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
    build_in build/asan -DVESSA_SANITIZE=address -DVESSA_BENCH=OFF
    run_tests build/asan ;;
  tsan)
    deps
    export TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1"
    build_in build/tsan -DVESSA_SANITIZE=thread -DVESSA_BENCH=OFF
    run_tests build/tsan ;;
  fuzz)
    deps
    secs=${1:-10}
    export CC=clang CXX=clang++
    # clang 14 cannot emit its function-type check for some coroutine frames; leave that one out.
    export CFLAGS="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize=function"
    export CXXFLAGS="$CFLAGS"
    # Undefined behaviour is fatal: the first report stops the target like a crash (libFuzzer keeps
    # the input), so the run fails instead of printing and going on.
    export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
    configure build/fuzz -DVESSA_FUZZ=ON -DVESSA_TESTS=OFF -DVESSA_BENCH=OFF
    # A tree configured earlier keeps its cached flags: give it today's.
    cmake build/fuzz -DCMAKE_C_FLAGS="$CFLAGS" -DCMAKE_CXX_FLAGS="$CXXFLAGS" >/dev/null
    cmake --build build/fuzz -j "$JOBS"
    artifacts="$ROOT/build/fuzz/artifacts"; mkdir -p "$artifacts"
    failed=()
    for f in $(find build/fuzz/fuzz -type f -name 'fuzz_*' -perm -u+x 2>/dev/null | sort); do
      name=$(basename "$f"); corpus="$ROOT/fuzz/corpus/$name"; work=$(mktemp -d)
      if [ -d "$corpus" ]; then cp -r "$corpus"/. "$work"/; fi
      echo "== $name (${secs}s)"
      if "$f" -max_total_time="$secs" -rss_limit_mb=2048 -artifact_prefix="$artifacts/$name-" \
          "$work" >"$work.log" 2>&1; then
        tail -n 2 "$work.log"
      else
        tail -n 60 "$work.log"; failed+=("$name")
      fi
      rm -rf "$work" "$work.log"
    done
    if ((${#failed[@]})); then echo "fuzzing failed: ${failed[*]} (inputs in $artifacts)"; exit 1; fi
    echo "fuzzing done" ;;
  *) sed -n '2,11p' "$0"; exit 2 ;;
esac
