#!/bin/sh
# A rename of PHOTOS cut part-way (as in rename_killed.sh); then the program
# starts without any folder and a script asks for the thumbnails of PHOTOS.
. "$(dirname "$0")/../e2e_lib.sh"
cut_part_way RIMG "{'----': '$PHOTOS', 'NAME': 'Trip'}"
start_vignora ""
echo "MKTS: $(send VgNa MKTS "{'----': '$PHOTOS'}")"
waitfor '[ "$(notified "Thumbs created")" -ge 1 ]' || echo "NO-THUMBS"
stop_vignora
stop_fake
