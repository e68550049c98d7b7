#!/usr/bin/env bash
# End-to-end timing on loopback: the client's download (receive, decode, unzip, load) and full
# update of a generated site, each against a reference run of the same work with standard tools
# on the same bytes: `base64 -d` + `unzip` for the download, `zip` + `base64 -w 60` for the
# update. Prints both times, their ratio and the client's peak memory. Then the check an update
# makes first when the server changed meanwhile (fetch the server's configuration into a
# scratch directory, compare, merge), against the download (target: at most 1.5 times).
#
# The client's time is read from its session log (millisecond stamps): from "GETF Collect" to
# "Configuration loaded." for the download, from "Compressing data files..." to
# "Transfer Complete." for the update, from the check's "GETF Collect" to "Merged the server's
# changes" for the check, so that the simulator's own work (building the packet, applying the
# upload) is not counted against the client. The whole command's wall time is printed too.
#
#   bench/session_e2e.sh [BUILD_DIR] [ACCOUNTS] [LISTS]
set -euo pipefail
build=${1:-build}
accounts=${2:-100000}
lists=${3:-1000}
bin=$(cd "$build/bin" && pwd)
scratch=$(mktemp -d)
sim_pid=""
cleanup() {
  [ -n "$sim_pid" ] && kill "$sim_pid" 2>/dev/null || true
  rm -rf "$scratch"
}
trap cleanup EXIT

seconds() { date +%s.%N; }
elapsed() { echo "$2 - $1" | bc -l; }
ratio() { printf '%.2f' "$(echo "$1 / $2" | bc -l)"; }
# Seconds since the epoch of the first log line that ends with the text.
stamp() {
  local line
  line=$(grep -F -m1 -- "$2" "$1" | cut -c1-23)
  date -d "${line:0:19}" +%s."${line:20:3}"
}

echo "generating a site with $accounts accounts and $lists lists..."
"$bin/tvserver-sim" --make-site "$scratch/site" --accounts "$accounts" --lists "$lists" >/dev/null
echo "admin:bench-pass:administrator" >"$scratch/users"

# Extra options go to the simulator ("--once": one session).
start_server() {
  "$bin/tvserver-sim" --site "$scratch/site" --users "$scratch/users" --port 0 "$@" \
    >"$scratch/port" 2>/dev/null &
  sim_pid=$!
  for _ in $(seq 50); do grep -q listening "$scratch/port" && break; sleep 0.1; done
  port=$(sed 's/.*://' "$scratch/port")
}

home="$scratch/home"
work="$home/TVCFGWRK"

# Download.
start_server --once
t0=$(seconds)
TVCONFIG_PASSWORD=bench-pass /usr/bin/time -f "%M" -o "$scratch/rss-down" \
  "$bin/tvconfig" download --host 127.0.0.1 --port "$port" --logon admin --home "$home" \
  2>"$scratch/down.log" >/dev/null || { cat "$scratch/down.log"; exit 1; }
t1=$(seconds)
wait "$sim_pid" || true
wall_down=$(elapsed "$t0" "$t1")
client_down=$(elapsed "$(stamp "$scratch/down.log" "GETF Collect")" \
                      "$(stamp "$scratch/down.log" "Configuration loaded.")")

received=$(ls "$work"/TV*.TMP | head -1)
mkdir "$scratch/ref"
t0=$(seconds)
base64 -d -i "$received" >"$scratch/ref/packet.zip"
unzip -q -o "$scratch/ref/packet.zip" -d "$scratch/ref/files"
t1=$(seconds)
ref_down=$(elapsed "$t0" "$t1")

# Update: the full administrator set goes back, to the new server port, without the check
# (timed below).
start_server --once
if grep -q '^\[Options\]' "$home/TVCONFIG.INI" 2>/dev/null; then
  sed -i 's/^\[Options\]\r\?$/&\nCheckServerChanges=No\r/' "$home/TVCONFIG.INI"
else
  printf '[Options]\r\nCheckServerChanges=No\r\n' >>"$home/TVCONFIG.INI"
fi
sed -i "s/^Port=[0-9]*/Port=$port/" "$work/HOST.INI"
t0=$(seconds)
/usr/bin/time -f "%M" -o "$scratch/rss-up" "$bin/tvconfig" update --home "$home" \
  2>"$scratch/up.log" >/dev/null || { cat "$scratch/up.log"; exit 1; }
t1=$(seconds)
wait "$sim_pid" || true
wall_up=$(elapsed "$t0" "$t1")
client_up=$(elapsed "$(stamp "$scratch/up.log" "Compressing data files...")" \
                    "$(stamp "$scratch/up.log" "Transfer Complete.")")

# The reference packs the same files: everything of the work directory but the transfer's own.
(cd "$work" && ls | grep -v -e '^Packet.*\.zip$' -e '^TV.*\.TMP$' -e '^HOST.INI$' >"$scratch/list")
t0=$(seconds)
(cd "$work" && zip -q "$scratch/ref/up.zip" -@ <"$scratch/list")
base64 -w 60 "$scratch/ref/up.zip" >"$scratch/ref/up.b64"
t1=$(seconds)
ref_up=$(elapsed "$t0" "$t1")

# The check: someone else changed a setting and an account on the server, this copy another
# setting; the update then fetches the server's configuration (a second session) and merges.
sed -i 's/^CheckServerChanges=No/CheckServerChanges=Yes/' "$home/TVCONFIG.INI"
sed -i 's/^SendWarningTo=.*/SendWarningTo=Night shift\r/' "$scratch/site/Tervane.ini"
sed -i '0,/^[^#].*|/s/|/|x/2' "$scratch/site/UserList.dat"
"$bin/tvconfig" set Disk LowDiskThreshold 7 --home "$home" >/dev/null
start_server
sed -i "s/^Port=[0-9]*/Port=$port/" "$work/HOST.INI"
"$bin/tvconfig" update --home "$home" 2>"$scratch/check.log" >/dev/null ||
  { cat "$scratch/check.log"; exit 1; }
kill "$sim_pid" 2>/dev/null || true
wait "$sim_pid" || true
grep -q "Merged the server's changes" "$scratch/check.log" ||
  { echo "the check merged nothing"; cat "$scratch/check.log"; exit 1; }
client_check=$(elapsed "$(stamp "$scratch/check.log" "GETF Collect")" \
                       "$(stamp "$scratch/check.log" "Merged the server's changes")")

printf 'packet text received: %s bytes\n' "$(stat -c %s "$received")"
printf 'download: client %.3f s, reference %.3f s, ratio %s, client peak %s MB (command %.3f s)\n' \
  "$client_down" "$ref_down" "$(ratio "$client_down" "$ref_down")" \
  "$(( $(cat "$scratch/rss-down") / 1024 ))" "$wall_down"
printf 'update:   client %.3f s, reference %.3f s, ratio %s, client peak %s MB (command %.3f s)\n' \
  "$client_up" "$ref_up" "$(ratio "$client_up" "$ref_up")" "$(( $(cat "$scratch/rss-up") / 1024 ))" \
  "$wall_up"
printf 'check before an update: client %.3f s, %s x the download (target <= 1.5)\n' \
  "$client_check" "$(ratio "$client_check" "$client_down")"
