#!/bin/bash
# Runs the reader with the script engine logging every collection of every
# heap (the page's and each worker's) to a file, for a bench to start in
# place of the program:
#
#   QUILLVIEW_BINARY=$PWD/bench/with-gc-log.sh QUILLVIEW_REAL=$PWD/build/quillview \
#     GC_LOG=/tmp/gc.log node bench/large-documents.mjs --sizes 5 --runs 1
#
# The program is started through the web driver, which keeps its output to
# itself, so the log is written here. The harness copies this script before
# it runs it: the program's own path comes from QUILLVIEW_REAL.
export JSC_logGC=true
exec "${QUILLVIEW_REAL:?the reader to run}" "$@" 2>>"${GC_LOG:?where to write the log}"
