# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the scripts that show the program on a virtual X display.
# start_own_xvfb GEOMETRY LOG: starts an Xvfb of the script's own on a
# display that no other server holds (Xvfb picks it, and names it once it
# takes connections) and sets own_display (":N") and own_xvfb_pid. Fails
# when the server does not come up within 10 seconds; stop_own_xvfb ends it.
own_display="" own_xvfb_pid=""

start_own_xvfb() {
  local geometry="$1" log="$2" number_file
  number_file="$(mktemp)"
  Xvfb -displayfd 3 -screen 0 "$geometry" -nolisten tcp 3>"$number_file" >"$log" 2>&1 &
  own_xvfb_pid=$!
  local number=""
  for _ in $(seq 100); do
    number="$(tr -dc 0-9 <"$number_file")"
    [[ -n "$number" ]] && break
    kill -0 "$own_xvfb_pid" 2>/dev/null || break
    sleep 0.1
  done
  rm -f "$number_file"
  if [[ -z "$number" ]]; then
    echo "Xvfb did not come up (its log: $log):" >&2
    tail -n 5 "$log" >&2
    stop_own_xvfb
    return 1
  fi
  own_display=":$number"
}

stop_own_xvfb() {
  if [[ -n "$own_xvfb_pid" ]]; then
    kill "$own_xvfb_pid" 2>/dev/null || true
    wait "$own_xvfb_pid" 2>/dev/null || true
  fi
  own_xvfb_pid="" own_display=""
}
