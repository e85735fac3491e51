#!/usr/bin/env bash
# Records a long run of random sessions from the real window (offscreen) and
# replays it against the form model and against a fresh window; prints the
# seed of a failing session and the shortest prefix of it that fails.
# Usage: scripts/replay-forms.sh [ACTIONS] [FIRST_SEED]   (default 200000, 1000)
set -euo pipefail
cd "$(dirname "$0")/.."

actions=${1:-200000}
first=${2:-1000}
steps=100
sessions=$(( (actions + steps - 1) / steps ))

scripts/install-deps.sh test
build=build/release-tests
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target form_recorder form_replayer

export QT_QPA_PLATFORM=offscreen
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
echo "recording $sessions sessions of $steps actions from seed $first"
time "$build/tests/gui/form_recorder" record "$first" "$sessions" "$steps" "$out/sessions.txt"
echo "replaying against the model"
time "$build/tests/form/form_replayer" "$out/sessions.txt"
echo "replaying against the window"
time "$build/tests/gui/form_recorder" replay "$out/sessions.txt"
