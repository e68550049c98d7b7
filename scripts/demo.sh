#!/usr/bin/env bash
# Installs what is missing, builds, generates a sample Tervane site, serves it with the
# simulated configuration port on 127.0.0.1 and starts TVConfig with the connect dialog filled
# in (logon "admin", password "demo"). Without a display it runs the same session from the
# command line instead. The simulator stops when the demo ends.
#
#   scripts/demo.sh                 accounts and lists of the sample site: 200 and 10
#   DEMO_ACCOUNTS=5000 DEMO_LISTS=50 scripts/demo.sh
#   DEMO_DIR=/tmp/tvdemo scripts/demo.sh   keep the site and the program home there
#   BUILD_DIR=build-x scripts/demo.sh       build somewhere else than build/
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/sim_port.sh

scripts/deps.sh
build_dir=${BUILD_DIR:-build}
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-RelWithDebInfo}" >/dev/null
cmake --build "$build_dir" -j "$(nproc)" --target tvconfig tvserver-sim

bin=$(cd "$build_dir/bin" && pwd)
demo=${DEMO_DIR:-$(mktemp -d -t tvconfig-demo.XXXXXX)}
mkdir -p "$demo"
site=$demo/site
home=$demo/home
password=demo

if [ ! -f "$site/Tervane.ini" ]; then
  echo "Generating a sample site in $site"
  "$bin/tvserver-sim" --make-site "$site" --accounts "${DEMO_ACCOUNTS:-200}" --lists "${DEMO_LISTS:-10}"
fi
users=$demo/users
printf 'admin:%s:administrator\nsupervisor:%s:supervisor\n' "$password" "$password" >"$users"
chmod 600 "$users"

# The simulator picks a free port and says which on its first line.
announce=$demo/simulator.out
"$bin/tvserver-sim" --site "$site" --users "$users" --port 0 >"$announce" 2>"$demo/simulator.log" &
sim_pid=$!
stop_simulator() { kill "$sim_pid" 2>/dev/null || true; wait "$sim_pid" 2>/dev/null || true; }
trap stop_simulator EXIT
trap 'exit 130' INT TERM
port=$(simulator_port "$announce" "$sim_pid")
if [ -z "$port" ]; then
  echo "The simulator did not start; see $demo/simulator.log" >&2
  exit 1
fi
echo "Simulated Tervane host on 127.0.0.1:$port (logons: admin / supervisor, password: $password)"
echo "Program home: $home"

if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] || [ -n "${QT_QPA_PLATFORM:-}" ]; then
  status=0
  TVCONFIG_PASSWORD=$password "$bin/tvconfig" --home "$home" --connect-host 127.0.0.1 \
    --connect-port "$port" --connect-logon admin || status=$?
  exit "$status"
fi

cat <<EOF

There is no display (neither DISPLAY nor WAYLAND_DISPLAY is set), so the window cannot open.
Run the demo on a virtual display with:  xvfb-run -a scripts/demo.sh
Without a window, TVConfig works from the command line:
  tvconfig download --host HOST [--port PORT] --logon NAME [--home DIR]   (password: TVCONFIG_PASSWORD)
  tvconfig update [--home DIR]
  tvconfig command NAME [--home DIR]
This demo now does that against the simulated host:

EOF
set -x
TVCONFIG_PASSWORD=$password "$bin/tvconfig" download --host 127.0.0.1 --port "$port" \
  --logon admin --home "$home"
"$bin/tvconfig" command process-queues --home "$home"
"$bin/tvconfig" update --home "$home"
