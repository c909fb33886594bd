#!/bin/sh
# Make pages of two or more builds side by side: each build's vg_bench_batch
# runs one round at a time, in turn (A B A B ...), so that a load that comes
# and goes on the machine falls on every build alike. Each round line says
# the build; the end gives, per build, the best time, the spread and the
# ratio to vipsthumbnail of the same rounds.
#
#   bench/batch/side_by_side.sh ROUNDS LABEL=BENCH [LABEL=BENCH...] [-- ARGS]
#
# BENCH is a build's bin/vg_bench_batch; ARGS go to each run (--count,
# --dir). Example, the build of main against an older one:
#   bench/batch/side_by_side.sh 5 old=../old/build/bin/vg_bench_batch \
#       new=build/bin/vg_bench_batch -- --count 120
set -eu
rounds=$1
shift
builds=""
while [ $# -gt 0 ] && [ "$1" != "--" ]; do
    builds="$builds $1"
    shift
done
[ $# -gt 0 ] && shift
log=$(mktemp)
trap 'rm -f "$log"' EXIT
r=1
while [ "$r" -le "$rounds" ]; do
    for b in $builds; do
        label=${b%%=*}
        bench=${b#*=}
        "$bench" pages --rounds 1 "$@" 2>/dev/null | sed -n "s/^round 1: /$label /p" | tee -a "$log"
    done
    r=$((r + 1))
done
# "LABEL make pages T s (CPU C s, main thread M s), vipsthumbnail V s (CPU W s), ratio R"
for b in $builds; do
    label=${b%%=*}
    awk -v l="$label" '$1 == l {
        t = $4; c = $7; m = $11; gsub(/[^0-9.]/, "", m); r = $NF
        n++; if (n == 1 || t < bt) bt = t; if (n == 1 || t > wt) wt = t
        if (n == 1 || c < bc) bc = c; if (n == 1 || m < bm) bm = m
        if (n == 1 || r < br) br = r; if (n == 1 || r > wr) wr = r
    } END {
        if (n) printf "%s: best %.2f s, spread %.2f s, CPU best %.2f s, main thread best %.2f s, ratio %.2f to %.2f (%d rounds)\n", l, bt, wt - bt, bc, bm, br, wr, n
    }' "$log"
done
