#!/usr/bin/env bash
# Runs the embedded demo: packs demo/ into a device folder, starts the demo game server on loopback,
# runs the client on the package against it and prints the transcript.
#
# Usage: app/run-demo.sh BUILD_DIR [--mode normal|drop|corrupt] [--out DIR] [--deadline SECONDS]
#                       [client options...]
#   --mode      the server's behaviour (default normal; drop and corrupt break the connection)
#   --out DIR   keep the device folder and the logs (client.log, server.log) in DIR
#   --deadline  how long the server waits for the whole exchange (default 60)
# Anything else goes to vessa-client (for example --manual-clock or --log-level warning).
# Exit status: 0 when the client and the server both ended with 0.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:?usage: app/run-demo.sh BUILD_DIR [options]}; shift
build=$(cd "$build" && pwd)
mode=normal out="" deadline=60 client_args=()
while (($#)); do
  case "$1" in
    --mode) mode=${2:?--mode needs a value}; shift 2 ;;
    --out) out=${2:?--out needs a folder}; shift 2 ;;
    --deadline) deadline=${2:?--deadline needs seconds}; shift 2 ;;
    *) client_args+=("$1"); shift ;;
  esac
done

if [ -z "$out" ]; then
  out=$(mktemp -d "${TMPDIR:-/tmp}/vessa-demo.XXXXXX")
  trap 'rm -rf "$out"' EXIT
else
  mkdir -p "$out"
fi
rm -rf "$out/device" "$out/port" "$out/client.log" "$out/client.stderr" "$out/server.log"

"$build/app/pack/vessa-pack" device -o "$out/device" "$root/demo" >/dev/null

"$build/app/demoserver/vessa-demo-server" --mode "$mode" --deadline "$deadline" --port-file "$out/port" \
  >"$out/server.log" 2>&1 &
server=$!
for _ in $(seq 100); do
  [ -s "$out/port" ] && break
  kill -0 "$server" 2>/dev/null || break
  sleep 0.1
done
if [ ! -s "$out/port" ]; then
  echo "run-demo: the demo server did not start" >&2
  cat "$out/server.log" >&2
  kill "$server" 2>/dev/null || true
  exit 1
fi

echo "== client (server on 127.0.0.1:$(cat "$out/port"), mode $mode)"
set +e
VESSA_DEMO_SERVER="127.0.0.1:$(cat "$out/port")" \
  "$build/app/client/vessa-client" --device "$out/device" --log-file "$out/client.log" \
  ${client_args[@]+"${client_args[@]}"} 2>"$out/client.stderr"
client_status=$?
wait "$server"
server_status=$?
set -e
cat "$out/client.log"
if [ "$client_status" != 0 ]; then
  echo "== client standard error"
  cat "$out/client.stderr"
fi
echo "== server"
cat "$out/server.log"
echo "== client exit status $client_status, server exit status $server_status"
[ "$client_status" = 0 ] && [ "$server_status" = 0 ]
