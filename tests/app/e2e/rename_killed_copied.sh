#!/bin/sh
# A rename of PHOTOS cut part-way (as in rename_killed.sh); the folder is then
# copied to COPY (cp -a: every file a new inode) before any program reads it
# again, and the program starts on the copy.
. "$(dirname "$0")/../e2e_lib.sh"
cut_part_way RIMG "{'----': '$PHOTOS', 'NAME': 'Trip'}"
cp -a "$PHOTOS" "$COPY"
ls -a "$COPY" >"$ROOT/copied.txt"
start_vignora "$COPY"
waitfor '[ "$(notified "Folder read")" -ge 2 ]' || echo "NO-SECOND-FOLDER-READ"
stop_vignora
stop_fake
