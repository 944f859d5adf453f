#!/usr/bin/env bash
# Runs the tests of a test program that only an unprivileged user can run
# (the superuser writes into read-only folders and reads unreadable files):
# as the user `nobody` when run as root, else as the caller. The program is
# copied to a folder that user can reach; it fails if any of the tests was
# skipped or none ran.
#   run_unprivileged.sh PROGRAM GTEST_FILTER
set -euo pipefail
program=$1 filter=$2
run=()
if [[ $(id -u) -eq 0 ]]; then
  scratch=$(mktemp -d)
  trap 'rm -rf "$scratch"' EXIT
  chmod 755 "$scratch"
  cp "$program" "$scratch/"
  program=$scratch/$(basename "$program")
  run=(setpriv --reuid=nobody --regid=nogroup --clear-groups --reset-env)
fi
output=$(cd /tmp && "${run[@]}" env TMPDIR=/tmp "$program" --gtest_filter="$filter" 2>&1) || { echo "$output"; exit 1; }
echo "$output"
if grep -q "SKIPPED" <<<"$output" || ! grep -q "PASSED" <<<"$output"; then
  echo "run_unprivileged: the tests did not all run as an unprivileged user"
  exit 1
fi
