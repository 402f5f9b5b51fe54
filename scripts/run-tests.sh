#!/usr/bin/env bash
# Runs every test of one build folder through CTest. Tests that need X11 get displays that
# this script starts and stops itself: a bare Xvfb for the hot-key tests (KEPLO_TEST_DISPLAY),
# and a second Xvfb with the openbox window manager for the window tests
# (KEPLO_TEST_WM_DISPLAY), so that the window manager's own key bindings never meet the
# hot-key tests. The displays are looked for from KEPLO_XVFB_FIRST to KEPLO_XVFB_LAST (90 to
# 160 unless set), so that runs side by side can be given ranges of their own.
set -euo pipefail
build=${1:-build}
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
pids=()
cleanup() { for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done; }
trap cleanup EXIT

first=${KEPLO_XVFB_FIRST:-90}
last=${KEPLO_XVFB_LAST:-160}

# Starts an Xvfb on a free display number and sets display to it. A number that another run
# took in the meantime makes our Xvfb end at once: its socket is then not ours.
start_xvfb() {
  for n in $(seq "$first" "$last"); do
    [ -e /tmp/.X11-unix/X$n ] || [ -e /tmp/.X$n-lock ] && continue
    Xvfb :$n -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
    local pid=$!
    pids+=($pid)
    for _ in $(seq 50); do
      [ -e /tmp/.X11-unix/X$n ] && break
      kill -0 "$pid" 2>/dev/null || break
      sleep 0.1
    done
    # An Xvfb that finds the display taken ends within a moment of starting.
    sleep 0.2
    if [ -e /tmp/.X11-unix/X$n ] && kill -0 "$pid" 2>/dev/null; then
      display=:$n
      return 0
    fi
  done
  return 1
}

if command -v Xvfb >/dev/null 2>&1; then
  if start_xvfb; then export KEPLO_TEST_DISPLAY=$display; fi
  if command -v openbox >/dev/null 2>&1 && start_xvfb; then
    DISPLAY=$display openbox >/dev/null 2>&1 &
    pids+=($!)
    # The window manager is up once it has announced itself on the root window.
    for _ in $(seq 100); do
      DISPLAY=$display xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
      sleep 0.1
    done
    export KEPLO_TEST_WM_DISPLAY=$display
  fi
fi
ctest --test-dir "$build" --output-on-failure -j "$(nproc)"
