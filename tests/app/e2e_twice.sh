#!/bin/sh
# Runs inside dbus-run-session: starts the stand-in notification service and
# the program with the folder $OPEN open, then makes the pages of every folder
# of $FOLDERS (blank-separated) $RUNS times over the command bus, each run
# once the one before has posted "Make all completed". After each run the
# folder's entries go to $ROOT/<name>.<run>.list and the gallery's index
# entries, as $CHECKER reads them, to $ROOT/<name>.<run>.json.
# Also from the environment: ROOT, FAKE, LOG, VIGNORA.
export HOME="$ROOT/home" XDG_CONFIG_HOME="$ROOT/config" XDG_DATA_HOME="$ROOT/data"
export XDG_CACHE_HOME="$ROOT/cache" XDG_RUNTIME_DIR="$ROOT/runtime" QT_QPA_PLATFORM=offscreen

owned() {
    gdbus call --session --dest org.freedesktop.DBus --object-path /org/freedesktop/DBus \
        --method org.freedesktop.DBus.NameHasOwner "$1" 2>/dev/null | grep -q true
}
waitfor() { # a shell condition, tried for 60 s
    n=0
    while ! eval "$1"; do
        n=$((n + 1))
        [ $n -gt 600 ] && return 1
        sleep 0.1
    done
}
made() { grep -c "Make all completed" "$LOG" 2>/dev/null || echo 0; }

"$FAKE" "$LOG" &
FAKE_PID=$!
waitfor 'owned org.freedesktop.Notifications' || echo "NO-FAKE"
"$VIGNORA" "$OPEN" >"$ROOT/vignora.out" 2>&1 &
VPID=$!
waitfor 'owned org.vignora.Vignora' || echo "NO-VIGNORA"
waitfor 'grep -q "Folder read" "$LOG"' || echo "NO-FOLDER-READ"

done_runs=0
run=1
while [ $run -le "$RUNS" ]; do
    for folder in $FOLDERS; do
        name=$(basename "$folder")
        echo "$name $run: $(gdbus call --session --dest org.vignora.Vignora \
            --object-path /org/vignora/Vignora --method org.vignora.Vignora.Send \
            VgNa MKPG "{'----': '$folder'}" 2>&1)"
        done_runs=$((done_runs + 1))
        waitfor '[ "$(made)" -ge $done_runs ]' || echo "NO-MAKE-ALL $name $run"
        # The workers of the command are all done once the run has posted.
        ls -1 "$folder" >"$ROOT/$name.$run.list"
        python3 "$CHECKER" "$folder/index.html" >"$ROOT/$name.$run.json" ||
            echo "NO-ENTRIES $name $run"
    done
    run=$((run + 1))
done
kill $VPID
wait $VPID
kill $FAKE_PID
wait $FAKE_PID 2>/dev/null
exit 0
