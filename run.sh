#!/usr/bin/env bash
# Installs what is missing, builds a Release tree, and compiles the bundled examples with the
# staged compiler, showing the listing, the files written and the exit status of each, and runs
# the staged simulator on the simulation code they produce.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/ensure-packages.sh
build=build
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j "$(nproc)"
stage="$PWD/$build/stage"
work="$PWD/$build/examples"
rm -rf "$work"
mkdir -p "$work"
cp examples/*.lqs "$work/"

show() {  # show <model> <source base name> [more options]
  local model=$1 base=$2
  shift 2
  echo
  echo "=== LumoCompile -p$model -f$base.lqs -lEN $* ==="
  set +e
  (cd "$work" && VANTIX_5="$work" "$stage/tools/LumoCompile" "-p$model" "-f$base.lqs" -lEN "$@")
  local status=$?
  set -e
  echo "--- exit status: $status"
  echo "--- error listing $base.err:"
  cat "$work/$base.err" 2>/dev/null || echo "(none)"
  echo "--- files written:"
  (cd "$work" && ls -l "$base".* | awk '{print "   ", $5, $9}')
  if [ -s "$work/$base.zw" ]; then
    echo "--- device report $base.zw:"
    cat "$work/$base.zw"
    echo
  fi
}

for src in examples/*.lqs; do
  base=$(basename "$src" .lqs)
  case "$base" in
    legacy_*) show RL2 "$base" -mCOMPLETE ;;
    *) show KQ3 "$base" ;;
  esac
done
echo
echo "=== LumoSim on the simulation code of the examples ==="
simulated=0
for lua in "$work"/*.lua; do
  case "$lua" in *_in.lua | "$work/*.lua") continue ;; esac
  simulated=1
  base="${lua%.lua}"
  if grep -q 'function simulate()' "$lua"; then
    set +e
    "$stage/tools/LumoSim" -moffline "-i${base}_in.lua" "-o${base}.vcd" "$lua"
    echo "--- $(basename "$lua"): exit status $?, waveform $(basename "$base").vcd"
    set -e
  else
    echo "--- $(basename "$lua"): no simulation code yet"
  fi
done
[ "$simulated" -eq 1 ] || echo "--- the compiler wrote no .lua files yet"
echo
echo "=== LumoCompile -d ==="
"$stage/tools/LumoCompile" -d
echo
echo "=== LumoCompile -b standard.lib -lEN (library listing) ==="
"$stage/tools/LumoCompile" -lEN "-b$stage/lib/standard.lib" || true
echo
if [ -x "$stage/VantixIde" ]; then
  echo "The IDE is staged too: start it with $stage/VantixIde"
fi
