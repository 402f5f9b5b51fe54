#!/usr/bin/env bash
# Checks that an executable carries the hardening of a distribution build: bound at start
# (BIND_NOW) with read-only relocations (GNU_RELRO), and position independent (type DYN).
set -euo pipefail
program=$1
fail=0
readelf -d "$program" | grep -q 'BIND_NOW' || { echo "$program: no BIND_NOW"; fail=1; }
readelf -lW "$program" | grep -q 'GNU_RELRO' || { echo "$program: no GNU_RELRO"; fail=1; }
readelf -hW "$program" | grep -Eq 'Type:[[:space:]]+DYN' || { echo "$program: not PIE"; fail=1; }
[ "$fail" = 0 ] && echo "$program: BIND_NOW, GNU_RELRO, PIE"
exit "$fail"
