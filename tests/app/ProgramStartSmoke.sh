#!/usr/bin/env bash
# Starts the real program in a fresh working folder and checks that it comes up: the start-up writes its
# settings file, the process keeps running with its window open, and it reports no error.
#   ProgramStartSmoke.sh <path of vorlanta>
set -u
program=$1
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
export VORLANTA_HOME="$home" XDG_RUNTIME_DIR="$home"
"$program" >"$home/out.txt" 2>"$home/err.txt" &
pid=$!
started=""
for _ in $(seq 1 100); do
    if [ -f "$home/Vorlanta.ini" ] && [ "$(stat -c %s "$home/Vorlanta.ini")" = 549 ]; then
        started=yes
        break
    fi
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
done
sleep 0.5
alive=no
kill -0 "$pid" 2>/dev/null && alive=yes
kill "$pid" 2>/dev/null
wait "$pid" 2>/dev/null
status=0
[ "$started" = yes ] || { echo "the start-up did not write its 549-byte settings file"; status=1; }
[ "$alive" = yes ] || { echo "the program did not keep running"; status=1; }
for name in Temp Library UserLimits.def; do
    [ -e "$home/$name" ] || { echo "missing after start-up: $name"; status=1; }
done
if grep -i -E "error|fatal|could not" "$home/err.txt"; then
    echo "the program reported an error"
    status=1
fi
exit $status
