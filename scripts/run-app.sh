#!/usr/bin/env bash
# Starts the app. Until the presenter and the stand-in server exist this runs the headless loop.
set -euo pipefail
app=$1; shift
exec "$app" --headless "$@"
