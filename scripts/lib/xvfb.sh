# SPDX-License-Identifier: GPL-3.0-or-later
# Starts a private X server for the program's window: start_xvfb FIRST LAST tries displays
# :FIRST to :LAST and sets `display` (":n") and `xvfb` (its process id); it returns 1 when none
# could be started. The caller stops it with `kill "$xvfb"`.
start_xvfb() {
  display=""
  local n
  for n in $(seq "$1" "$2"); do
    [ -e "/tmp/.X$n-lock" ] && continue
    Xvfb ":$n" -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 &
    xvfb=$!
    sleep 0.5
    if kill -0 "$xvfb" 2>/dev/null; then display=":$n"; return 0; fi
  done
  return 1
}
