#!/bin/sh
# The program works on PHOTOS (the command CODE) and is sent SIGTERM once
# AT files are under WATCH (the thumbnails or the backups being written):
# it must end at once, as its Quit does, whatever runs.
. "$(dirname "$0")/../e2e_lib.sh"
start_fake
start_vignora "$PHOTOS"
waitfor '[ "$(notified "Folder read")" -ge 1 ]' || echo "NO-FOLDER-READ"
echo "SENT: $(send_on_folder "$CODE" "$PHOTOS")"
waitfor '[ "$(find "$WATCH" -type f 2>/dev/null | wc -l)" -ge "$AT" ]' || echo "NO-PROGRESS"
kill -TERM "$VPID"
# Ends by itself, asking nothing: a program still there is a failure.
waitfor '! kill -0 "$VPID" 2>/dev/null' || { echo "NO-END"; kill -9 "$VPID"; }
wait "$VPID"
echo "EXIT: $?"
stop_fake
