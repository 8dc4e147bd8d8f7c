#!/usr/bin/env bash
# Runs the random user on the real main window (offscreen) for N steps from a chosen seed:
#   scripts/utilisateur-hasard.sh [STEPS] [SEED] [BUILD_DIR]
# PLEC_HASARD_TRACE=1 prints every step as it runs. A failure or a crash prints the seed, the
# step and the last steps before it; run again with the same seed to reproduce.
set -euo pipefail
cd "$(dirname "$0")/.."
steps=${1:-10000}
seed=${2:-20261213}
build=${3:-build}
test -x "$build/tests/test_app_ui" || cmake --build "$build" --target test_app_ui
export QT_QPA_PLATFORM=offscreen PLEC_HASARD_PAS="$steps" PLEC_HASARD_GRAINE="$seed"
exec "$build/tests/test_app_ui" --gtest_filter='UtilisateurHasard.LongRun*'
