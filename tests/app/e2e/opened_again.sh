#!/bin/sh
# The folder PHOTOS handed to the running program COUNT times over, as a
# second launch or a script hands it; then the program is ended.
. "$(dirname "$0")/../e2e_lib.sh"
start_fake
start_vignora "$PHOTOS"
waitfor '[ "$(notified "Folder read")" -ge 1 ]' || echo "NO-FOLDER-READ"
opened=0
i=0
while [ $i -lt "$COUNT" ]; do
    answer=$(gdbus call --session --dest org.vignora.Vignora --object-path /org/vignora/Vignora \
        --method org.vignora.Vignora.Open "['$PHOTOS']" 2>&1)
    [ "$answer" = "(true,)" ] && opened=$((opened + 1))
    i=$((i + 1))
done
echo "OPENED: $opened"
waitfor '[ "$(notified "Folder read")" -ge 2 ]' || echo "NO-FOLDER-READ-AGAIN"
stop_vignora
stop_fake
