# Sourced: start_openbox FOLDER starts openbox on $DISPLAY and returns once it manages the screen
# (it names itself on the root window then), within 30 seconds; sets wm (its process, to kill).
# Fails, with openbox's own words, when it does not start.
start_openbox() {
  openbox --sm-disable --config-file /dev/null >"$1/openbox.log" 2>&1 &
  wm=$!
  tries=0
  until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; do
    tries=$((tries + 1))
    if [ "$tries" -ge 300 ]; then
      cat "$1/openbox.log" >&2
      echo "openbox did not start within 30 seconds" >&2
      return 1
    fi
    sleep 0.1
  done
}
