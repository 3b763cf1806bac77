# Sourced: start_xvfb FOLDER starts an X server of its own, on a display number it chooses itself
# and tells through a pipe in FOLDER, so that X servers starting beside it cannot take it. Sets
# xvfb (its process, to kill and wait for: a server still ending removes its display's socket
# file, which a server started after it may have taken) and display (":N"); fails, with the
# server's own words, when it does not start.
start_xvfb() {
  mkfifo "$1/display"
  Xvfb -displayfd 3 -nolisten tcp -screen 0 1024x768x24 3>"$1/display" 2>"$1/xvfb.log" &
  xvfb=$!
  number=
  read -r number <"$1/display" || true
  if [ -z "$number" ]; then
    echo "Xvfb did not start:" >&2
    cat "$1/xvfb.log" >&2
    return 1
  fi
  display=:$number
}
