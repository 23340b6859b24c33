#!/usr/bin/env bash
# Runs the client on the embedded demo. Usage: app/run-demo.sh BUILD_DIR [client options]
set -euo pipefail
build=${1:?build dir}; shift || true
exec "$build/app/client/vessa-client" --manual-clock --frames 90 "$@"
