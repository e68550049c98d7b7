# Sourced by scripts that start the simulator: simulator_port FILE PID prints the port the
# simulator announced in FILE, waiting up to ten seconds; nothing when it did not come up.
simulator_port() {
  local port=""
  for _ in $(seq 1 100); do
    port=$(sed -n 's/^listening on 127\.0\.0\.1:\([0-9]*\)$/\1/p' "$1")
    [ -n "$port" ] && break
    kill -0 "$2" 2>/dev/null || break
    sleep 0.1
  done
  echo "$port"
}
