#!/bin/sh
# A FIFO named like a picture among the pictures of PHOTOS: every command
# that reads the folder's pictures ends, and the bus keeps answering.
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
echo "STILL: $(send VgNa ZZZZ "{'----': '$PHOTOS'}")"
stop_vignora
stop_fake
