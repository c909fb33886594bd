#!/bin/sh
# The program on PHOTOS with settings that came from someone else (the
# chosen settings set, or the document DOC when given), or with links in the
# folder that lead out of it: each command of CODES is sent in turn and
# answered by an alert or a question that nobody answers; then the program
# is ended.
. "$(dirname "$0")/../e2e_lib.sh"
said() {
    grep -c "Vignora: \(alert\|question\):" "$ROOT/vignora.out" 2>/dev/null
}
start_fake
start_vignora "$PHOTOS"
waitfor '[ "$(notified "Folder read")" -ge 1 ]' || echo "NO-FOLDER-READ"
if [ -n "$DOC" ]; then
    echo "OPEN: $(gdbus call --session --dest org.vignora.Vignora --object-path /org/vignora/Vignora \
        --method org.vignora.Vignora.Open "['$DOC']" 2>&1)"
    waitfor '[ "$(notified "Document read")" -ge 1 ]' || echo "NO-DOCUMENT-READ"
fi
for code in $CODES; do
    before=$(said)
    echo "$code: $(send_on_folder "$code" "$PHOTOS")"
    waitfor '[ "$(said)" -gt "$before" ]' || echo "NO-ANSWER-TO-$code"
done
# A question may still wait: the program is ended all the same.
kill "$VPID" 2>/dev/null
waitfor '! kill -0 "$VPID" 2>/dev/null' 30 || kill -9 "$VPID" 2>/dev/null
wait "$VPID" 2>/dev/null
stop_fake
exit 0
