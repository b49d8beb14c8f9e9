#!/bin/sh
# The page's film store and its other edges in the system's Chromium (tests/browser/access.test.js):
# two tabs storing one name, a store that refuses a film, one that never answers, films read when
# wanted, the earlier store taken over, links that do not hold, uploads with names the program
# cannot take, the page after "S T O P".
# Usage: browser_store.sh ORVANTIS-BINARY SOURCE-DIR
ORV_ACCESS_PART=store,links,uploads exec sh "$(dirname "$0")/browser_access.sh" "$@"
