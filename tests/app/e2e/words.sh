#!/bin/sh
# One command CODE sent on FOLDER (PHOTOS when not given) to the program
# started on PHOTOS, whose answer is waited for in its log: a line that
# holds WAITFOR (an alert, or the bus's refusal). Prints the bus's answer.
. "$(dirname "$0")/../e2e_lib.sh"
start_fake
start_vignora "$PHOTOS"
waitfor '[ "$(notified "Folder read")" -ge 1 ]' || echo "NO-FOLDER-READ"
echo "$CODE: $(send_on_folder "$CODE" "${FOLDER:-$PHOTOS}")"
waitfor 'grep -qF -- "$WAITFOR" "$ROOT/vignora.out"' || echo "NO-ANSWER"
stop_vignora
stop_fake
exit 0
