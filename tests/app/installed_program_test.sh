#!/usr/bin/env bash
# Installs the build into a scratch DESTDIR (installing builds nothing) and runs the installed
# program from there: its version, and a download from the installed simulator, which works only
# when the program finds its run-time modules in the installed layout.
#   installed_program_test.sh CMAKE BUILD_DIR VERSION
set -euo pipefail
. "$(dirname "$0")/../../scripts/sim_port.sh"
cmake=$1
build=$2
version=$3
scratch=$(mktemp -d -t tvinstall.XXXXXX)
sim_pid=""
cleanup() {
  [ -z "$sim_pid" ] || { kill "$sim_pid" 2>/dev/null || true; wait "$sim_pid" 2>/dev/null || true; }
  rm -rf "$scratch"
}
trap cleanup EXIT
fail() { echo "FAILED: $*" >&2; exit 1; }

DESTDIR=$scratch/root "$cmake" --install "$build" --prefix /usr >/dev/null
usr=$scratch/root/usr
program=$usr/bin/tvconfig

[ -L "$program" ] || fail "bin/tvconfig is not a link to the program"
[ -x "$(readlink -f "$program")" ] || fail "bin/tvconfig does not lead to the program"
modules=$(dirname "$(readlink -f "$program")")
for module in TVUser.so TVList.so NTUtil.so; do
  [ -f "$modules/$module" ] || fail "$module is not beside the program"
done
[ -x "$usr/bin/tvserver-sim" ] || fail "the simulator is not installed"
desktop-file-validate "$usr/share/applications/tvconfig.desktop" || fail "desktop entry"
[ -s "$usr/share/icons/hicolor/scalable/apps/tvconfig.svg" ] || fail "no icon"
gzip -dc "$usr/share/man/man1/tvconfig.1.gz" | grep -q '^\.TH TVCONFIG' || fail "no man page"
gzip -dc "$usr/share/man/man1/tvconfig.1.gz" | grep -q 'update' || fail "man page without --help"

# Nothing of the build may be found through the environment.
unset LD_LIBRARY_PATH TVCONFIG_HOME TVCONFIG_PASSWORD
shown=$("$program" --version)
[ "$shown" = "$(printf 'TVConfig - Tervane Remote Configuration Client\nVersion %s' "$version")" ] ||
  fail "--version says: $shown"

"$usr/bin/tvserver-sim" --make-site "$scratch/site" --accounts 8 --lists 2 >/dev/null
printf 'admin:secret:administrator\n' >"$scratch/users"
"$usr/bin/tvserver-sim" --site "$scratch/site" --users "$scratch/users" --port 0 --once \
  >"$scratch/sim.out" 2>"$scratch/sim.log" &
sim_pid=$!
port=$(simulator_port "$scratch/sim.out" "$sim_pid")
[ -n "$port" ] || fail "the installed simulator did not start: $(cat "$scratch/sim.log")"

status=0
TVCONFIG_PASSWORD=secret "$program" download --host 127.0.0.1 --port "$port" --logon admin \
  --home "$scratch/home" </dev/null >"$scratch/out" 2>"$scratch/err" || status=$?
[ "$status" -eq 0 ] || fail "download exited with $status: $(cat "$scratch/err")"
grep -q "downloaded into $scratch/home/TVCFGWRK (administrator" "$scratch/out" ||
  fail "download said: $(cat "$scratch/out")"
echo "installed program: version $version, download from 127.0.0.1:$port passed"
