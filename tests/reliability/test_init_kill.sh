#!/usr/bin/env bash
# Kills `loandebtor-admin init` at random moments, LD_INIT_KILLS times (20 by
# default). The file afterwards is either absent or empty, and then a second
# init makes a complete register, or it is complete already, and then init
# refuses it; no file of an unfinished creation stays behind.
#
# usage: bash test_init_kill.sh BUILD_DIR
set -u
BUILD_DIR=${1:?usage: test_init_kill.sh BUILD_DIR}
. "$(dirname "$0")/lib.sh"
KILLS=${LD_INIT_KILLS:-20}
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT

absent=0; complete=0; blank=0
for i in $(seq 1 "$KILLS"); do
  dir="$WORK/$i"
  db="$dir/register.db"
  mkdir -p "$dir"
  "$ADMIN" init --database "$db" >/dev/null 2>&1 &
  pid=$!
  pause_ms 0 40
  kill -9 "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  if [ ! -e "$db" ]; then
    absent=$((absent + 1))
  elif "$ADMIN" check --database "$db" >/dev/null 2>&1; then
    complete=$((complete + 1))
  else
    blank=$((blank + 1))
  fi
  if "$ADMIN" init --database "$db" >"$WORK/out" 2>&1; then
    [ ! -e "$db" ] || grep -q "created\|made anew" "$WORK/out" || fail "kill $i: $(cat "$WORK/out")"
  else
    grep -q "already exists" "$WORK/out" || fail "kill $i: init after the kill: $(cat "$WORK/out")"
  fi
  "$ADMIN" check --database "$db" >"$WORK/check" 2>&1 || fail "kill $i: not a complete register: $(cat "$WORK/check")"
  [ "$(scalar "$db" "SELECT COUNT(*) AS n FROM TLDR_User WHERE UserName = 'admin'")" = 1 ] || fail "kill $i: no administrator"
  leftovers=$(ls "$dir" | grep -c '\.new-')
  [ "$leftovers" = 0 ] || fail "kill $i: files of the killed creation stayed: $(ls "$dir")"
done
[ "$blank" = 0 ] || fail "$blank kills left a file that is neither absent nor complete"
printf 'init kills: %d kills, %d left no file, %d left a complete register, %d left a partial file, %d failures\n' \
  "$KILLS" "$absent" "$complete" "$blank" "$failures"
exit $((failures > 0))
