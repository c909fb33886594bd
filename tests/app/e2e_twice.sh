#!/bin/sh
# Runs inside dbus-run-session: starts the stand-in notification service and
# the program with the folder $OPEN open, then makes the pages of every folder
# of $FOLDERS (blank-separated) $RUNS times over the command bus, each run
# once the one before has posted "Make all completed". After each run the
# folder's entries go to $ROOT/<name>.<run>.list and the gallery's index
# entries, as $CHECKER reads them, to $ROOT/<name>.<run>.json.
# Also from the environment: ROOT, FAKE, LOG, VIGNORA.
. "$(dirname "$0")/e2e_lib.sh"

start_fake
start_vignora "$OPEN"
waitfor 'grep -q "Folder read" "$LOG"' || echo "NO-FOLDER-READ"

done_runs=0
run=1
while [ $run -le "$RUNS" ]; do
    for folder in $FOLDERS; do
        name=$(basename "$folder")
        echo "$name $run: $(send VgNa MKPG "{'----': '$folder'}")"
        done_runs=$((done_runs + 1))
        waitfor '[ "$(notified "Make all completed")" -ge $done_runs ]' 60 ||
            echo "NO-MAKE-ALL $name $run"
        # The workers of the command are all done once the run has posted.
        ls -1 "$folder" >"$ROOT/$name.$run.list"
        python3 "$CHECKER" "$folder/index.html" >"$ROOT/$name.$run.json" ||
            echo "NO-ENTRIES $name $run"
    done
    run=$((run + 1))
done
stop_vignora
stop_fake
exit 0
