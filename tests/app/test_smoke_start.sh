#!/usr/bin/env bash
# Starts the real program on a fresh database under a virtual X display, takes
# a screenshot of the login screen and checks that the program made the
# database and drew a window. Usage: test_smoke_start.sh BUILD_DIR
set -euo pipefail

build="$(cd "${1:?build directory}" && pwd)"
program="$build/bin/loandebtor"
out="$build/test-output"
mkdir -p "$out"
shot="$out/startup.png"
rm -f "$shot"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# A new file in an existing folder is made without a question (a missing
# folder would first be asked about).
mkdir -p "$work/registers"
db="$work/registers/loandebtor.db"

# Everything below runs on one virtual display; the inner script exits with
# the verdict.
cat >"$work/inner.sh" <<'INNER'
#!/usr/bin/env bash
set -euo pipefail
program="$1"; db="$2"; shot="$3"; log="$4"
unset QT_QPA_PLATFORM
"$program" --database "$db" --now "2024-12-31 09:30:00" >"$log" 2>&1 &
pid=$!
trap 'kill $pid 2>/dev/null || true; wait $pid 2>/dev/null || true' EXIT
# The main window, mapped and large: a failed start-up would show only a
# small message box of the same program.
main_window_up() {
  xwininfo -root -tree 2>/dev/null | grep '("loandebtor" "loandebtor")' |
    awk '{ for (i = 1; i <= NF; i++) if ($i ~ /^[0-9]+x[0-9]+\+/) { split($i, g, /[x+]/); if (g[1] >= 1000 && g[2] >= 600) found = 1 } }
         END { exit found ? 0 : 1 }'
}
for _ in $(seq 1 100); do
  main_window_up && break
  if ! kill -0 "$pid" 2>/dev/null; then
    echo "the program ended before showing its window" >&2
    cat "$log" >&2
    exit 1
  fi
  sleep 0.2
done
if ! main_window_up; then
  echo "no main window; the windows on the display:" >&2
  xwininfo -root -tree >&2
  import -window root "$shot" || true
  exit 1
fi
sleep 1.5 # let the window paint
import -window root "$shot"
kill -0 "$pid" || { echo "the program is no longer running" >&2; exit 1; }
INNER

xvfb-run -a -s "-screen 0 1366x768x24" bash "$work/inner.sh" "$program" "$db" "$shot" "$work/program.log"

# The fresh database was created, folder included, as a database of this
# version with its administrator.
[[ -s "$db" ]] || { echo "database file not created: $db" >&2; exit 1; }
check="$(printf "SELECT Version_NO, (SELECT Count(*) FROM TLDR_User WHERE UserName = 'admin') AS admins FROM TLDR_Version\n" |
  "$build/bin/loandebtor-admin" query --database "$db")"
grep -q "13.0" <<<"$check" && grep -Eq "(^|[^0-9])1([^0-9]|$)" <<<"$(tail -1 <<<"$check")" ||
  { echo "the new database is not as expected:" >&2; echo "$check" >&2; exit 1; }

# A real picture of a window, not an empty screen.
[[ -s "$shot" ]] || { echo "no screenshot" >&2; exit 1; }
size="$(identify -format '%w %h' "$shot")"
[[ "$size" == "1366 768" ]] || { echo "unexpected screenshot size: $size" >&2; exit 1; }
colours="$(convert "$shot" -format '%k' info:)"
(( colours > 50 )) || { echo "screenshot looks blank ($colours colours)" >&2; exit 1; }
echo "screenshot: $shot ($colours colours)"
