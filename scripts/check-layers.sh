#!/usr/bin/env bash
# Checks that the layers of src/ depend on each other one way only, by what their files
# include: base on nothing, crypto on base, database on crypto and base, platform on base,
# ui on all of them; and that base, crypto and database include neither Qt nor X11 (their
# targets link neither, so such an include would fail to build there anyway: this says why).
# Prints every include that breaks the rule and fails when there is one.
set -euo pipefail
src=${1:-$(dirname "$0")/../src}

declare -A allowed=(
  [base]="base"
  [crypto]="crypto base"
  [database]="database crypto base"
  [platform]="platform base"
  [ui]="ui platform database crypto base"
)
core="base crypto database"

fail=0
for layer in "${!allowed[@]}"; do
  [ -d "$src/$layer" ] || continue
  while IFS=: read -r file line text; do
    used=$(sed -E 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"([a-z]+)\/.*/\1/' <<<"$text")
    [ -d "$src/$used" ] || continue # a header beside the file, not a layer
    if [[ " ${allowed[$layer]} " != *" $used "* ]]; then
      echo "$file:$line: $layer must not include $used: $text"
      fail=1
    fi
  done < <(grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[a-z]+/' "$src/$layer" || true)
  if [[ " $core " == *" $layer "* ]]; then
    while IFS= read -r hit; do
      echo "$hit: $layer uses the standard library alone"
      fail=1
    done < <(grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*<(Q|xcb/|X11/)' "$src/$layer" || true)
  fi
done
[ "$fail" = 0 ] && echo "layers: every include points down"
exit "$fail"
