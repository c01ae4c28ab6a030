#!/usr/bin/env bash
# Starts the app. Until the presenter and the stand-in server exist this runs the headless loop, for
# 5 seconds unless --run-seconds says otherwise (0: until the app quits).
set -euo pipefail
app=$1; shift
exec "$app" --headless --run-seconds "${KARUVEL_RUN_SECONDS:-5}" "$@"
