#!/usr/bin/env bash
# Runs an end-to-end script with two CPU-bound processes beside it, as on a busy machine.
# The loads end with this script, also on a failure; each one also ends by itself once this
# script is gone (killed by a test timeout, say), so that none is left spinning.
# Usage: under_load.sh <end-to-end script> <its arguments...>
set -euo pipefail

loads=()
trap 'kill "${loads[@]}" 2>/dev/null || true' EXIT
for _ in 1 2; do
    sh -c 'while kill -0 "$1" 2>/dev/null; do :; done' load $$ &
    loads+=($!)
done
"$@"
