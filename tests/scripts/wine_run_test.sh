#!/usr/bin/env bash
# scripts/wine-run.sh starts a program once more only when Wine failed to start it, and otherwise
# passes on what the program printed and returned. A stand-in `wine` on PATH plays each case: its
# Nth start answers as the case's Nth answer says.
set -euo pipefail
wrapper=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# One answer per line: "STATUS,STDOUT,STDERR".
cat >"$work/wine" <<'FAKE'
#!/usr/bin/env bash
count=$(($(cat "$WINE_FAKE_DIR/count" 2>/dev/null || echo 0) + 1))
echo "$count" >"$WINE_FAKE_DIR/count"
IFS=',' read -r status out err < <(sed -n "${count}p" "$WINE_FAKE_DIR/answers")
[[ -z $out ]] || echo "$out"
[[ -z $err ]] || echo "$err" >&2
exit "$status"
FAKE
chmod +x "$work/wine"

reset='wine client error:0: recvmsg: Connection reset by peer'
failures=0
# name | the answers of each start, separated by ';' | expected status, starts and stdout
while IFS='|' read -r name answers status starts stdout; do
    rm -f "$work/count"
    tr ';' '\n' <<<"${answers//RESET/$reset}" >"$work/answers"
    actual_status=0
    WINE_FAKE_DIR=$work PATH="$work:$PATH" "$wrapper" program.exe >"$work/out" 2>"$work/err" ||
        actual_status=$?
    actual=("$actual_status" "$(cat "$work/count")" "$(cat "$work/out")")
    if [[ ${actual[*]} != "$status $starts $stdout" ]]; then
        echo "FAIL $name: status, starts, stdout: ${actual[*]}; expected $status $starts $stdout"
        echo "  stderr: $(cat "$work/err")"
        failures=$((failures + 1))
    fi
done <<'CASES'
Wine failed to start, then the program ran|1,,RESET;0,ran,|0|2|ran
Wine failed to start twice: started twice only|1,,RESET;1,,RESET;0,ran,|1|2|
the program printed, then lost Wine: not started again|1,half,RESET;0,ran,|1|1|half
the program failed on its own: not started again|3,,a test failed;0,ran,|3|1|
the program passed|0,all passed,|0|1|all passed
CASES
if ((failures == 0)); then echo "wine-run: all cases passed"; fi
exit $((failures > 0))
