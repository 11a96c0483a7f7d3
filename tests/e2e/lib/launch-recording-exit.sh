#!/bin/sh
# Stands in for the program as WebKitWebDriver's browser binary: runs the
# real program with the given arguments, then records its process id and
# its exit status, which the driver itself never reports.
: "${QUILLVIEW_REAL_BINARY:?}" "${QUILLVIEW_RUN_RECORD:?}"

"$QUILLVIEW_REAL_BINARY" "$@" &
child=$!
echo "$child" > "$QUILLVIEW_RUN_RECORD.pid"

# The driver may stop this wrapper; pass that on so the program ends too.
trap 'kill -TERM "$child" 2>/dev/null' TERM INT HUP

# wait returns early when a trapped signal arrives; wait again until the
# program itself has ended.
while :; do
  wait "$child"
  status=$?
  kill -0 "$child" 2>/dev/null || break
done
echo "$status" > "$QUILLVIEW_RUN_RECORD.status.tmp"
mv "$QUILLVIEW_RUN_RECORD.status.tmp" "$QUILLVIEW_RUN_RECORD.status"
exit "$status"
