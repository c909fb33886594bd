#!/bin/sh
# Make pages of two or more builds side by side: each build's vg_bench_batch
# runs one round at a time, in turn (A B A B ...), so that a load that comes
# and goes on the machine falls on every build alike; each round starts with
# the next build, so that none always comes after the same one (each run
# leaves thousands of files removed behind it, which the next one's new files
# pay for). Each round line names the build; the end gives, per build, the
# best time, the spread, the best CPU figures and the range of the ratios to
# vipsthumbnail of the same rounds.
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
count=0
while [ $# -gt 0 ] && [ "$1" != "--" ]; do
    builds="$builds $1"
    count=$((count + 1))
    shift
done
[ $# -gt 0 ] && shift
ARGS="$*"
log=$(mktemp)
trap 'rm -f "$log"' EXIT
r=0
while [ "$r" -lt "$rounds" ]; do
    # This round's order: the list turned by r places.
    set -- $builds
    turn=$((r % count))
    while [ "$turn" -gt 0 ]; do
        first=$1
        shift
        set -- "$@" "$first"
        turn=$((turn - 1))
    done
    for b in "$@"; do
        label=${b%%=*}
        bench=${b#*=}
        "$bench" pages --rounds 1 $ARGS 2>/dev/null | sed -n "s/^round 1: /$label /p" | tee -a "$log"
    done
    r=$((r + 1))
done
# "LABEL make pages T s (CPU C s, main thread M s, user U s), vipsthumbnail V s
# (CPU W s), ratio R"
for b in $builds; do
    label=${b%%=*}
    awk -v l="$label" '
    function best(v, old) { return (n == 1 || v < old) ? v : old }
    $1 == l {
        n++
        t = $4; c = $7; m = $11; u = $14; r = $NF
        gsub(/[^0-9.]/, "", u)
        bt = best(t, bt); bc = best(c, bc); bm = best(m, bm); bu = best(u, bu); br = best(r, br)
        if (n == 1 || t > wt) wt = t
        if (n == 1 || r > wr) wr = r
    } END {
        if (n) printf "%s: best %.2f s, spread %.2f s, CPU best %.2f s, main thread best %.2f s (user %.2f s), ratio %.2f to %.2f (%d rounds)\n", l, bt, wt - bt, bc, bm, bu, br, wr, n
    }' "$log"
done
