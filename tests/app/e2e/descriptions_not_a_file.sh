#!/bin/sh
# PHOTOS, whose descriptions file is no file (a FIFO, a link loop), opened
# and worked on as a user would: the folder is read, then thumbnails, pages
# and a rename are made over the bus, each once the one before has posted,
# and the folder is read again after the rename.
. "$(dirname "$0")/../e2e_lib.sh"
start_fake
start_vignora "$PHOTOS"
waitfor '[ "$(notified "Folder read")" -ge 1 ]' || echo "NO-FOLDER-READ"
for command in MKTS:"Thumbs created" MKPG:"Make all completed" RIMG:"Images renamed"; do
    id=${command%%:*}
    name=${command#*:}
    if [ "$id" = RIMG ]; then
        echo "$id: $(send VgNa "$id" "{'----': '$PHOTOS', 'NAME': 'Trip'}")"
    else
        echo "$id: $(send VgNa "$id" "{'----': '$PHOTOS'}")"
    fi
    waitfor '[ "$(notified "$name")" -ge 1 ]' || echo "NO-$id"
done
waitfor '[ "$(notified "Folder read")" -ge 2 ]' || echo "NO-SECOND-FOLDER-READ"
echo "STILL: $(send VgNa ZZZZ "{'----': '$PHOTOS'}")"
stop_vignora
stop_fake
