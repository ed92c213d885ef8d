#!/usr/bin/env bash
# Builds the libFuzzer targets (the file readers, the settings store files, the operations
# clipboard) with clang, AddressSanitizer and UBSan, writes a seed corpus with the fixture writers,
# and runs each target for a bounded time.
#   tools/fuzz/run-fuzzers.sh [seconds per target, default 20]
# Exits non-zero when a target finds a crash, a leak or undefined behaviour.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
seconds=${1:-20}
build="$here/build/fuzz"
jobs=$(( $(nproc 2>/dev/null || echo 4) < 8 ? $(nproc 2>/dev/null || echo 4) : 8 ))

# clang and its libFuzzer runtime (Debian 12: clang 14), installed when missing.
if ! command -v clang++ >/dev/null || ! ls /usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a >/dev/null 2>&1; then
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends clang libclang-rt-14-dev
fi

cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DVARENLOK_SANITIZE=ON -DVARENLOK_FUZZ=ON -DVARENLOK_TESTS=OFF \
  -DCMAKE_C_FLAGS=-fsanitize=fuzzer-no-link -DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link
targets=()
for src in "$here"/tools/fuzz/fuzz_*.cpp; do targets+=("$(basename "$src" .cpp)"); done
cmake --build "$build" -j "$jobs" --target fabwrite opswrite "${targets[@]}"

corpus="$build/corpus"
rm -rf "$corpus"
mkdir -p "$corpus/fabricator" "$corpus/operations" "$corpus/settings" "$corpus/clipboard"
"$build/bin/fabwrite" "$here/data/default-shop.txt" "$corpus/fabricator/default-shop.fab"
for seed in "$here"/tools/fuzz/seeds/*.fab.txt; do
  "$build/bin/fabwrite" "$seed" "$corpus/fabricator/$(basename "$seed" .txt)"
done
for seed in "$here"/data/samples/*.txt "$here"/tools/fuzz/seeds/*.qxo.txt; do
  "$build/bin/opswrite" "$seed" "$corpus/operations/$(basename "$seed" .txt).qxo"
done
cp "$here"/tools/fuzz/seeds/store.reg "$here"/tools/fuzz/seeds/store.ini "$corpus/settings/"
QT_QPA_PLATFORM=offscreen VARENLOK_FUZZ_SEED="$corpus/clipboard/angle-bracket.clip" "$build/bin/fuzz_clipboard"

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS=suppressions="$here/tests/lsan.supp":print_suppressions=0
export QT_QPA_PLATFORM=offscreen
status=0
for fuzzer in "${targets[@]}"; do
  target=${fuzzer#fuzz_}
  echo "== $fuzzer for ${seconds}s"
  mkdir -p "$build/findings/$target"
  if ! "$build/bin/$fuzzer" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
       -artifact_prefix="$build/findings/$target/" "$corpus/$target"; then
    echo "$fuzzer found a problem; see $build/findings/$target" >&2
    status=1
  fi
done
exit $status
