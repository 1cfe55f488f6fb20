#!/bin/bash
# Worst and median of 20 displays and 20 printers drawn from profile-accuracy's families (seed 1), as tables;
# the display rows also with the family's crosstalk bounded, to show what the crosstalk costs.
#   bench/family-table.sh [BUILD_FOLDER]
set -euo pipefail
build=${1:-build}
tool="$build/bench/profile-accuracy"
[ -x "$tool" ] || tool=$(find "$build" -name profile-accuracy -type f -perm -u+x | head -n 1)
[ -x "$tool" ] || { echo "profile-accuracy not found under $build" >&2; exit 1; }
runtime=$(mktemp -d)
export XDG_RUNTIME_DIR="$runtime"
trap 'rm -rf "$runtime"' EXIT

# "worst/median" of one figure from the family's output on stdin.
figures() {
    awk -v keys="$*" '
        { v[$1] = $2 }
        END {
            n = split(keys, k, " ")
            for (i = 1; i <= n; ++i) {
                printf " %.3f/%.3f |", v["worst_" k[i]], v["median_" k[i]]
            }
            print ""
        }'
}

echo "| displays (worst/median of 20) | mean | p95 | max | dark mean | dark max | matrix mean | matrix p95 | matrix max | white | gamma err |"
echo "|---|---|---|---|---|---|---|---|---|---|---|"
for bound in 0.08 0.06 0.04 0.02 0; do
    printf "| crosstalk 0-%s |" "$bound"
    QT_QPA_PLATFORM=offscreen "$tool" family display --crosstalk "$bound" |
        figures mean_de2000 p95_de2000 max_de2000 dark_mean_de2000 dark_max_de2000 matrix_mean_de2000 \
            matrix_p95_de2000 matrix_max_de2000 white_de2000 gamma_error
done
echo
echo "| printers (worst/median of 20) | mean | p95 | max | round trip mean | round trip p95 | build cpu ms |"
echo "|---|---|---|---|---|---|---|"
printf "| all |"
QT_QPA_PLATFORM=offscreen "$tool" family printer |
    figures mean_de2000 p95_de2000 max_de2000 roundtrip_mean_de2000 roundtrip_p95_de2000 build_cpu_ms
