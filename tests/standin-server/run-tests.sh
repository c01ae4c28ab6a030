#!/usr/bin/env bash
# Runs the stand-in game server's own tests (node's built-in runner).
set -euo pipefail
cd "$(dirname "$0")"
if [ ! -d node_modules/socket.io ] || [ ! -d node_modules/socket.io-client ]; then
  echo "tests/standin-server/node_modules is missing: run scripts/install-deps.sh (npm ci in tests/standin-server)" >&2
  exit 1
fi
exec node --test test/*.test.js
