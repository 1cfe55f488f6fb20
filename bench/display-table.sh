#!/bin/bash
# Worst of seeds 1-5 for every display truth of profile-accuracy, as one table.
#   bench/display-table.sh [BUILD_FOLDER] [extra profile-accuracy display options, e.g. --v2]
set -euo pipefail
build=${1:-build}
shift || true
tool="$build/bench/profile-accuracy"
[ -x "$tool" ] || tool=$(find "$build" -name profile-accuracy -type f -perm -u+x | head -n 1)
[ -x "$tool" ] || { echo "profile-accuracy not found under $build" >&2; exit 1; }
truths=$(mktemp -d)
export XDG_RUNTIME_DIR="$truths"
trap 'rm -rf "$truths"' EXIT
QT_QPA_PLATFORM=offscreen "$tool" truths "$truths" >/dev/null

row() {
    local name=$1
    shift
    for seed in 1 2 3 4 5; do
        QT_QPA_PLATFORM=offscreen "$tool" display "$@" --seed "$seed" "${extra[@]}" | sed "s/^/$seed /"
    done | awk -v name="$name" '
        function worse(key, v, seed) { if (!(key in w) || v > w[key]) { w[key] = v; s[key] = seed } }
        { seed = $1; key = $2; v = $3 }
        key == "model" { models[v] = 1 }
        key == "gamma_worst_at" { at[seed] = v }
        key ~ /de2000|gamma_error/ { worse(key, v, seed) }
        END {
            m = ""; for (k in models) m = m (m == "" ? "" : "+") k
            printf "| %-13s | %-10s | %.3f | %.3f | %.3f | %.3f/%.3f/%.3f | %.3f (s%d) | %.3f (s%d at %d) |\n",
                name, m, w["mean_de2000"], w["p95_de2000"], w["max_de2000"],
                w["matrix_mean_de2000"], w["matrix_p95_de2000"], w["matrix_max_de2000"],
                w["white_de2000"], s["white_de2000"], w["gamma_error"], s["gamma_error"],
                at[s["gamma_error"]]
        }'
}

extra=("$@")
echo "| truth         | model      | mean  | p95   | max   | matrix mean/p95/max | white      | gamma err           |"
echo "|---------------|------------|-------|-------|-------|---------------------|------------|---------------------|"
row "lab"
row "crosstalk lab" --lab "$truths/crosstalk-lab.json"
row "sRGB" --truth "$truths/srgb.icc"
row "Adobe RGB" --truth "$truths/adobe-rgb-like.icc"
row "Rec. 709" --truth "$truths/rec709.icc"
row "Apple RGB" --truth "$truths/apple-rgb.icc"
row "ProPhoto" --truth "$truths/prophoto.icc"
row "wide gamut" --truth "$truths/wide-gamut.icc"
