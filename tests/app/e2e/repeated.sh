#!/bin/sh
# COUNT make-pages events back to back: each one accepted runs to its end.
. "$(dirname "$0")/../e2e_lib.sh"
start_fake
start_vignora "$PHOTOS"
waitfor '[ "$(notified "Folder read")" -ge 1 ]' || echo "NO-FOLDER-READ"
accepted=0
i=0
while [ $i -lt "$COUNT" ]; do
    [ "$(send VgNa MKPG "{'----': '$PHOTOS'}")" = "(true,)" ] && accepted=$((accepted + 1))
    i=$((i + 1))
done
echo "ACCEPTED: $accepted"
waitfor '[ "$(notified "Make all completed")" -ge $accepted ]' 120 || echo "NO-COMPLETION"
echo "COMPLETED: $(notified "Make all completed")"
stop_vignora
stop_fake
