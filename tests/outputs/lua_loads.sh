#!/usr/bin/env bash
# Compiles every program of the given folders with the staged LumoCompile for KQ3 and checks that
# both Lua files it writes are valid Lua 5.4 (luac5.4 -p) and that LumoSim runs them.
#   lua_loads.sh <stage folder> <folder with .lqs files>...
set -uo pipefail
stage=$(cd "$1" && pwd)
shift
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failed=0
count=0
for folder in "$@"; do
  for source in "$folder"/*.lqs "$folder"/*/prog.lqs; do
    [ -f "$source" ] || continue
    count=$((count + 1))
    dir="$scratch/$count"
    mkdir -p "$dir"
    cp "$source" "$dir/prog.lqs"
    (cd "$dir" && VANTIX_5="$dir" "$stage/tools/LumoCompile" -pKQ3 -fprog.lqs -lEN >/dev/null 2>&1)
    for lua in "$dir/prog.lua" "$dir/prog_in.lua"; do
      if ! grep -q 'function ' "$lua" 2>/dev/null; then
        echo "$source: $(basename "$lua") holds no code"; failed=1; continue
      fi
      if ! luac5.4 -p -o /dev/null "$lua"; then echo "$source: $(basename "$lua") is no valid Lua"; failed=1; fi
    done
    if ! "$stage/tools/LumoSim" --quiet -moffline -i"$dir/prog_in.lua" --time 2us "$dir/prog.lua"; then
      echo "$source: LumoSim cannot run the code"; failed=1
    fi
  done
done
[ "$count" -gt 0 ] || { echo "no programs found"; exit 1; }
echo "$count programs checked"
exit $failed
