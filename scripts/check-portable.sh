#!/usr/bin/env bash
# Checks that a portable build (configured with -DKEPLO_PORTABLE=ON) holds nothing that needs
# more than the baseline x86-64 processor, in the libraries of the layers without Qt (base,
# crypto, database):
#  - their code, disassembled, has no VEX or EVEX instruction (no mnemonic starting with v, no
#    %ymm, %zmm or mask register) and no instruction of a later extension (SSE3 to SSE4.2, BMI,
#    LZCNT, POPCNT, MOVBE, CRC32, CLMUL, AES, SHA) nor any identification of the processor;
#  - their sources, compiled to assembly with the build's own flags, have no inline assembly
#    that holds an instruction (the empty statements that are compiler barriers are fine).
# Prints what it finds and fails if anything. Usage: check-portable.sh [build folder]
set -euo pipefail
build=${1:-build-portable}
layers=(base crypto database)
status=0

if ! grep -q -- '-DKEPLO_PORTABLE' "$build/compile_commands.json" 2>/dev/null; then
  echo "check-portable: $build is not a portable build (no -DKEPLO_PORTABLE in its compile commands)" >&2
  status=1
fi

# 1. The instructions. SSE2 is baseline, so pextrw and pinsrw are fine; their SSE4.1
# siblings are not. tzcnt is looked for in the compiler's assembly below instead: compilers
# write rep bsf for the baseline, which runs as bsf where BMI1 is missing but disassembles as
# tzcnt.
extensions='pshufb|palignr|pextr[bdq]|pinsr[bdq]|ptest|pmulld|pmuldq|pblendw|pblendvb'
extensions+='|blendv?p[sd]|pmin(sb|sd|ud|uw)|pmax(sb|sd|ud|uw)|pmov[sz]x[bwd][wdq]'
extensions+='|pcmpeqq|pcmpgtq|packusdw|round[ps][sd]|dpp[sd]|insertps|extractps|mpsadbw'
extensions+='|phminposuw|movntdqa|pcmp[ei]str[im]|phadd(w|d|sw)|phsub(w|d|sw)|pabs[bwd]'
extensions+='|psign[bwd]|pmaddubsw|pmulhrsw|movddup|movs[hl]dup|hadd(ps|pd)|hsub(ps|pd)'
extensions+='|addsub(ps|pd)|lddqu|fisttp[slq]?|extrq|insertq|pclmul[a-z]*|aes[a-z0-9]*'
extensions+='|sha1[a-z0-9]*|sha256[a-z0-9]*'
extensions+='|(andn|bextr|blsi|blsr|blsmsk|bzhi|shlx|shrx|sarx|rorx|pdep|pext|mulx'
extensions+='|lzcnt|popcnt|movbe|crc32|adcx|adox|cpuid|xgetbv|rdrand|rdseed)[bwlq]?'
for layer in "${layers[@]}"; do
  library="$build/src/libkeplo_$layer.a"
  if [ ! -f "$library" ]; then
    echo "check-portable: $library is missing" >&2
    status=1
    continue
  fi
  # One line per function: how many such instructions, and the first.
  found=$(objdump -d -C --no-show-raw-insn "$library" | awk -v extensions="^($extensions)\$" '
    / file format / { member = $1; sub(/:$/, "", member) }
    /^[0-9a-f]+ <.*>:$/ { name = $0; sub(/^[0-9a-f]+ </, "", name); sub(/>:$/, "", name) }
    /^ *[0-9a-f]+:\t/ {
      text = $0
      sub(/^ *[0-9a-f]+:\t/, "", text)
      sub(/ *#.*/, "", text)
      gsub(/<[^>]*>/, "", text)
      n = split(text, word, /[ \t]+/)
      i = 1
      while (i < n && word[i] ~ /^(rep|repz|repnz|repe|repne|lock|bnd|notrack|data16|addr32|cs|ds|es|ss|fs|gs)$/) i++
      if (word[i] ~ /^v/ || word[i] ~ extensions || text ~ /%(ymm|zmm)[0-9]|%k[0-7]([^0-9]|$)/) {
        where = member ": " name
        if (!(where in count)) { order[++functions] = where; first[where] = text }
        count[where]++
      }
    }
    END { for (f = 1; f <= functions; f++) printf "  %s: %d, first %s\n", order[f], count[order[f]], first[order[f]] }')
  if [ -n "$found" ]; then
    echo "check-portable: instructions beyond the baseline processor in $library:"
    sed -n '1,30p' <<<"$found"
    echo "  ($(wc -l <<<"$found") functions in all)"
    status=1
  fi
done

# 2. The inline assembly, in each source of the three layers compiled as the build compiles it
# but to assembly, unoptimised (nothing is inlined away) and without debug information; and
# tzcnt, which the compiler writes only for a processor with BMI1.
asm_dir=$(mktemp -d)
trap 'rm -rf "$asm_dir"' EXIT
pattern="-c [^ ]*/src/($(IFS='|'; echo "${layers[*]}"))/[^ ]*[.]cpp\$"
n=0
while IFS=$'\t' read -r directory command; do
  n=$((n + 1))
  command=$(sed -E 's/ -o [^ ]+ -c / -O0 -g0 -w -S -c /' <<<"$command")
  echo "cd '$directory' && $command -o '$asm_dir/$n.s' && echo '${command##* }' >'$asm_dir/$n.source'"
done < <(awk -v pattern="$pattern" '
  /^ *"directory": / { directory = $0; sub(/^ *"directory": "/, "", directory); sub(/",$/, "", directory) }
  /^ *"command": / { command = $0; sub(/^ *"command": "/, "", command); sub(/",$/, "", command)
    if (command ~ pattern) print directory "\t" command }' "$build/compile_commands.json") >"$asm_dir/jobs"
if [ "$n" -eq 0 ]; then
  echo "check-portable: no sources of the layers in $build/compile_commands.json" >&2
  exit 1
fi
if ! xargs -d '\n' -P "${JOBS:-4}" -I{} bash -c {} <"$asm_dir/jobs"; then
  echo "check-portable: a source did not compile to assembly" >&2
  exit 1
fi
for s in "$asm_dir"/*.s; do
  # Lines between #APP and #NO_APP other than comments and blanks are instructions.
  blocks=$(awk '
    /^[ \t]*#APP/ { inside = 1; next }
    /^[ \t]*#NO_APP/ { inside = 0; next }
    inside && $0 !~ /^[ \t]*(#.*)?$/ { print "  " $0 }' "$s")
  if [ -n "$blocks" ]; then
    echo "check-portable: inline assembly in $(cat "${s%.s}.source"):"
    sort <<<"$blocks" | uniq -c | sed -n '1,20p'
    status=1
  fi
  if grep -q -E '^[[:space:]]+tzcnt[bwlq]?[[:space:]]' "$s"; then
    echo "check-portable: tzcnt in $(cat "${s%.s}.source")"
    status=1
  fi
done

if [ "$status" -eq 0 ]; then
  echo "check-portable: $build holds only baseline x86-64 code ($n sources, ${#layers[@]} libraries)"
fi
exit "$status"
