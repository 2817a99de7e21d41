#!/bin/sh
# Runs a test program on a virtual X display (Xvfb). Without xvfb-run the test is skipped
# (status 77, which ctest reports as skipped).
if ! command -v xvfb-run >/dev/null 2>&1; then
  echo "SKIP: xvfb-run (package xvfb) is not installed"
  exit 77
fi
exec xvfb-run -a -s "-screen 0 1600x1000x24" env QT_QPA_PLATFORM=xcb "$@"
