#!/usr/bin/env bash
# Installs what is missing, builds, and runs the whole test suite.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh
cd build
ctest --output-on-failure -j "$(nproc)"
# The unit tests again as one process, in three shuffled orders: a test that
# leans on what an earlier one left behind fails here. The three run side by
# side (after the suite, whose tests that load the host run alone), while
# the fuzzing targets are built and run; each one's report is shown when it
# fails.
shuffled=$(mktemp -d)
trap 'rm -rf "$shuffled"' EXIT
pids=()
for seed in 1 2 3; do
  tests/stopmo_tests --gtest_shuffle --gtest_random_seed="$seed" --gtest_brief=1 >"$shuffled/$seed.txt" 2>&1 &
  pids+=($!)
done

# The fuzzing targets: built with clang and the sanitizers in a folder of
# their own, each run once over every input of its seed corpus (no new
# inputs), so an input that once found a fault fails the run if it comes back.
cd ..
CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSTOPMO_FUZZ=ON \
  -DSTOPMO_TESTS=OFF -DSTOPMO_BENCH=OFF >/dev/null
cmake --build build-fuzz -j "$(nproc)" --target fuzz
(cd build-fuzz && ctest --output-on-failure -j "$(nproc)" -R '^fuzz\.')

failed=0
for seed in 1 2 3; do
  if ! wait "${pids[$((seed - 1))]}"; then
    echo "The unit tests in shuffled order $seed failed:"
    cat "$shuffled/$seed.txt"
    failed=1
  fi
done
[ "$failed" -eq 0 ] || exit 1
