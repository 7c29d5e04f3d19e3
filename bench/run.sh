#!/usr/bin/env bash
# Builds the benchmarks, makes the university-sized database once, runs every
# benchmark and prints the results table.
#
#   bench/run.sh            print the table
#   bench/run.sh --record   print it and add it to bench/RESULTS.md (the
#                           earlier tables stay)
#
# Environment: REPS (repetitions per figure, default 5), JOBS (build jobs,
# default 2), CONTRACTS (size of the data set, default 100000; another size
# gets its own database file).
#
# Timings are medians of REPS runs; they are only as quiet as the machine:
# run it when nothing else is building.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build-bench"
reps=${REPS:-5}
jobs=${JOBS:-2}
contracts=${CONTRACTS:-100000}
record=0
[[ "${1:-}" == "--record" ]] && record=1

EXTRA_PACKAGES="libbenchmark-dev hyperfine" "$root/scripts/setup.sh" --packages-only
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DLD_BENCH=ON >/dev/null
ninja -C "$build" -j"$jobs" loandebtor loandebtor-admin \
    bench_search bench_reports bench_export bench_outstanding bench_debtor_reports bench_peak bench_start_bare >/dev/null

if [[ "$contracts" == 100000 ]]; then db="$build/bench-100k.db"; else db="$build/bench-$contracts.db"; fi
if [[ ! -f "$db" ]]; then
    echo "Making $db ($contracts contracts, seed 1) ..." >&2
    rm -f "$db.part" "$db.part-wal" "$db.part-shm"
    "$build/bin/loandebtor-admin" demo --database "$db.part" --contracts "$contracts" --seed 1 >&2
    # One file, no write-ahead log beside it, before it takes its name.
    sqlite3 "$db.part" "PRAGMA wal_checkpoint(TRUNCATE);" >/dev/null 2>&1 || true
    mv "$db.part" "$db"
    rm -f "$db.part-wal" "$db.part-shm"
fi

out="$build/bench-results"
rm -rf "$out"
mkdir -p "$out"
export LD_BENCH_DB="$db" QT_QPA_PLATFORM=offscreen LANG=C.UTF-8

gbench() {
    local name=$1
    echo "Running $name ..." >&2
    "$build/bench/$name" --benchmark_repetitions="$reps" --benchmark_report_aggregates_only=true \
        --benchmark_out="$out/$name.json" --benchmark_out_format=json >&2
}
gbench bench_search
gbench bench_reports
gbench bench_export
gbench bench_outstanding
gbench bench_debtor_reports

echo "Measuring peak memory ..." >&2
for scenario in idle search_no_filter search_month_filter report3 inquiry_not_repaid inquiry_all export \
    report_1_6 report_1_7 report_1_8 report_1_9 report_1_10; do
    for ((k = 0; k < 3; ++k)); do
        "$build/bench/bench_peak" "$scenario" >>"$out/peak.txt"
    done
done

echo "Timing start to login ..." >&2
start_cmds=("$build/bench/bench_start_bare -platform offscreen"
            "$build/bin/loandebtor --database $db --quit-at-login -platform offscreen")
# Under a real X server when one can be made: fonts and the window system
# are part of what the user waits for.
if command -v xvfb-run >/dev/null; then
    start_cmds=("$build/bench/bench_start_bare" "$build/bin/loandebtor --database $db --quit-at-login")
    env -u QT_QPA_PLATFORM xvfb-run -a -s "-screen 0 1366x768x24" \
        hyperfine -N --warmup 2 --runs $((reps * 2)) --export-json "$out/start.json" "${start_cmds[@]}" >&2
else
    hyperfine -N --warmup 2 --runs $((reps * 2)) --export-json "$out/start.json" "${start_cmds[@]}" >&2
fi

table=$(python3 "$root/bench/report.py" "$out" "$contracts")
echo "$table"
if [[ $record == 1 ]]; then
    printf '\n%s\n' "$table" >>"$root/bench/RESULTS.md"
    echo "Added to bench/RESULTS.md" >&2
fi
