#!/usr/bin/env bash
# Installs what is missing, builds, and runs the whole test suite.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh
cd build
ctest --output-on-failure -j "$(nproc)"
# The unit tests again as one process, in three shuffled orders: a test that
# leans on what an earlier one left behind fails here.
for seed in 1 2 3; do
  tests/stopmo_tests --gtest_shuffle --gtest_random_seed="$seed" --gtest_brief=1
done
