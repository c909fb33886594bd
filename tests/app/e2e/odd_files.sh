#!/bin/sh
# Odd files among the pictures of PHOTOS (a FIFO named like a picture, files
# that are no pictures): every command that reads the folder's pictures
# ends, and the bus keeps answering. The alerts (ALERTS of them) come after
# the notifications; they are waited for too.
. "$(dirname "$0")/../e2e_lib.sh"
start_fake
start_vignora "$PHOTOS"
waitfor '[ "$(notified "Folder read")" -ge 1 ]' || echo "NO-FOLDER-READ"
for command in MKTS:"Thumbs created" MKPG:"Make all completed" RSZI:"All images resized"; do
    id=${command%%:*}
    name=${command#*:}
    echo "$id: $(send VgNa "$id" "{'----': '$PHOTOS'}")"
    waitfor '[ "$(notified "$name")" -ge 1 ]' || echo "NO-$id"
done
waitfor '[ "$(grep -c "Vignora: alert:" "$ROOT/vignora.out")" -ge "${ALERTS:-0}" ]' ||
    echo "NO-ALERTS"
echo "STILL: $(send VgNa ZZZZ "{'----': '$PHOTOS'}")"
stop_vignora
stop_fake
