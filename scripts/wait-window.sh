#!/bin/sh
# Prints the id of the first visible window named NAME (a regular expression) on $DISPLAY, once
# there is one, waiting at most SECONDS; fails with a message when the program PID ends first or
# the time runs out, so that a window that never comes is a failure, not a hang.
# Usage: wait-window.sh PID NAME SECONDS
set -u
pid=$1 name=$2 seconds=$3
deadline=$(($(date +%s) + seconds))
while :; do
  window=$(xdotool search --onlyvisible --name "$name" 2>/dev/null | head -n 1)
  if [ -n "$window" ]; then
    echo "$window"
    exit 0
  fi
  # An ended program that its parent has not waited for yet is a zombie, which kill -0 still finds.
  if ! kill -0 "$pid" 2>/dev/null || [ "$(ps -o stat= -p "$pid" 2>/dev/null | cut -c1)" = Z ]; then
    echo "the program ended without showing its window" >&2
    exit 1
  fi
  if [ "$(date +%s)" -ge "$deadline" ]; then
    echo "no window came within $seconds seconds" >&2
    exit 1
  fi
  sleep 0.1
done
