#!/bin/sh
# Make pages on PHOTOS, whose index page INDEX (a path) is a page of the
# user's own: the command is to name it and stop. Then the page is moved
# away, and make pages runs twice over the program's own index page.
# Prints the page's digest before and after the first command.
. "$(dirname "$0")/../e2e_lib.sh"
start_fake
start_vignora "$PHOTOS"
waitfor '[ "$(notified "Folder read")" -ge 1 ]' || echo "NO-FOLDER-READ"
echo "BEFORE: $(sha256sum <"$INDEX")"
echo "MKPG: $(send VgNa MKPG "{'----': '$PHOTOS'}")"
waitfor 'grep -q "Vignora: alert:" "$ROOT/vignora.out"' || echo "NO-ALERT"
echo "AFTER: $(sha256sum <"$INDEX")"
echo "PAGES: $(find "$PHOTOS" -name '*.html' ! -path "$INDEX" | wc -l)"
echo "DONE: $(notified "Make all completed")"
mv "$INDEX" "$ROOT/hand.html"
echo "OURS: $(send VgNa MKPG "{'----': '$PHOTOS'}")"
waitfor '[ "$(notified "Make all completed")" -ge 1 ]' || echo "NO-FIRST-PAGES"
cp "$INDEX" "$ROOT/first.html"
echo "AGAIN: $(send VgNa MKPG "{'----': '$PHOTOS'}")"
waitfor '[ "$(notified "Make all completed")" -ge 2 ]' || echo "NO-SECOND-PAGES"
stop_vignora
stop_fake
exit 0
