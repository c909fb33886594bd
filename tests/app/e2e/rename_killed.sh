#!/bin/sh
# A rename of the pictures of PHOTOS that the power cuts part-way: the
# program runs with the stand-in (SHIM) preloaded, which kills it when it is
# about to make its rename number VG_CUT_AFTER_RENAMES + 1 in the folder.
# Then the program starts again, and a second rename with the same base.
. "$(dirname "$0")/../e2e_lib.sh"
cut_part_way RIMG "{'----': '$PHOTOS', 'NAME': 'Trip'}"
# What the next start finds, before it has read anything.
ls -a "$PHOTOS" >"$ROOT/after-kill.txt"
restart_on_photos
cp -a "$PHOTOS" "$ROOT/after-start"
echo "SECOND: $(send VgNa RIMG "{'----': '$PHOTOS', 'NAME': 'Trip'}")"
waitfor '[ "$(notified "Images renamed")" -ge 1 ]' || echo "NO-RENAMED"
# The end refresh reads the folder again.
waitfor '[ "$(notified "Folder read")" -ge 3 ]' || echo "NO-THIRD-FOLDER-READ"
stop_vignora
stop_fake
