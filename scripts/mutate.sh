#!/usr/bin/env bash
# The mutation run: plants simple faults one at a time in the module's code and in the
# picker's filter (a comparison or bound changed, a condition negated, a statement removed,
# a loop started elsewhere), rebuilds, runs the suite, and lists the faults that no test
# caught. Works on a copy of the committed tree in a scratch folder, so the work tree is
# never touched; each fault is one exact replacement in one file, and a fault whose text is
# no longer found exactly once is reported as stale, so that the table follows the code.
#
# Usage: scripts/mutate.sh [-j JOBS] [NAME...]
#   NAME  runs only the faults of those names (all when none is given)
#   -l    lists the faults and stops
# Needs what the build needs, and python3. Takes about half a minute a fault.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=6
list_only=0
while getopts "j:l" option; do
  case "$option" in
    j) jobs="$OPTARG" ;;
    l) list_only=1 ;;
    *) echo "usage: scripts/mutate.sh [-j JOBS] [-l] [NAME...]" >&2; exit 2 ;;
  esac
done
shift $((OPTIND - 1))

# NAME|FILE|TEXT ==> REPLACEMENT, one fault a line; "\n" stands for a line end, and an empty
# replacement removes the text. FILTER names the file of the picker's filter. The module's
# faults run the suite without the terminal tests; the filter's run the picker's tests too.
faults() {
  cat <<'EOF'
excluded-first-byte|module/history/historyRecorder.cpp|if (text[0] != '(') { ==> if (text[0] == '(') {
excluded-cto-compare|module/history/historyRecorder.cpp|strcasecmp(text, "(C:TO)") == 0 ==> strcasecmp(text, "(C:TO)") != 0
excluded-torvel-length|module/history/historyRecorder.cpp|(length == kTorvelLength && ==> (length <= kTorvelLength &&
head-kept-without-copy|module/history/historyRecorder.cpp|holdsText(mEntries.GetHead(), text, length)) {\n        return; ==> holdsText(mEntries.GetHead(), text, length)) {\n
index-never-rebuilt|module/history/historyRecorder.cpp|if (!mIndex.current() && mIndex.allocated()) { ==> if (!mIndex.current() && !mIndex.allocated()) {
index-new-head-not-added|module/history/historyRecorder.cpp|        mIndex.insert(head, hash); ==>
index-earlier-not-removed|module/history/historyRecorder.cpp|            mIndex.remove(earlier, hash); ==>
earlier-place-kept|module/history/historyRecorder.cpp|        mEntries.RemoveAt(earlier); ==>
capacity-bound|module/history/historyRecorder.cpp|if (mEntries.GetCount() > mMaxEntries) { ==> if (mEntries.GetCount() >= mMaxEntries) {
index-oldest-not-removed|module/history/historyRecorder.cpp|mIndex.remove(oldest, textHash( ==> mIndex.remove(nullptr, textHash(
failed-head-goes-on|module/history/historyRecorder.cpp|        failure->Delete();\n        return; ==>         failure->Delete();
words-skip-first|module/history/historyRecorder.cpp|for (std::size_t at = 0; at < last; at += sizeof(Word)) { ==> for (std::size_t at = sizeof(Word); at < last; at += sizeof(Word)) {
words-last-unread|module/history/historyRecorder.cpp|return wordAt<Word>(left + last) == wordAt<Word>(right + last); ==> return true;
half-words-first-unread|module/history/historyRecorder.cpp|return wordAt<HalfWord>(left) == wordAt<HalfWord>(right) && ==> return
bytes-compare-negated|module/history/historyRecorder.cpp|if (left[at] != right[at]) { ==> if (left[at] == right[at]) {
length-bound|module/history/historyRecorder.cpp|return static_cast<std::size_t>(entry.GetLength()) == length && ==> return static_cast<std::size_t>(entry.GetLength()) >= length &&
hash-skips-words|module/history/historyRecorder.cpp|for (std::size_t at = 0; at < last; at += sizeof(std::uint64_t)) { ==> for (std::size_t at = last; at < last; at += sizeof(std::uint64_t)) {
probe-without-hash|module/history/historyRecorder.cpp|if (mHashes[slot] == hash && holdsText( ==> if (holdsText(
hit-unconfirmed|module/history/historyRecorder.cpp|if (mHashes[slot] == hash && holdsText(list.GetAt(mPositions[slot]), text, length)) { ==> if (mHashes[slot] == hash) {
shift-condition-negated|module/history/historyRecorder.cpp|        if (!staysPut) { ==>         if (staysPut) {
shift-wrap-bound|module/history/historyRecorder.cpp|bool staysPut = gap <= next ? ==> bool staysPut = gap >= next ?
rebuild-keeps-duplicates|module/history/historyRecorder.cpp|if (find(list, entry, length, hash) == nullptr) { ==> if (true) {
rebuild-bound|module/history/historyRecorder.cpp|list.GetCount() > kMostIndexed ==> list.GetCount() >= 0
rebuild-unemptied|module/history/historyRecorder.cpp|    std::memset(mPositions, 0, kSlots * sizeof(POSITION));\n    mCurrent = true; ==>     mCurrent = true;
choice-end-unzeroed|module/history/recallHistory.cpp|        choice[kChoiceSize - 1] = 0; ==>
choice-start-unemptied|module/history/recallHistory.cpp|        choice[0] = 0; ==>
picked-bound|module/history/recallHistory.cpp|if (picked == 1 && choice[0] != 0) { ==> if (picked >= 1 && choice[0] != 0) {
empty-choice-taken|module/history/recallHistory.cpp|if (picked == 1 && choice[0] != 0) { ==> if (picked == 1) {
choice-unrecorded|module/history/recallHistory.cpp|            gRecorder->commandWillStart(choice); ==>
kept-recorder-reattached|module/history/startupShutdown.cpp|    if (gRecorderEditor != nullptr) {\n        return;\n    } ==>
recorder-editor-forgotten|module/history/startupShutdown.cpp|        gRecorderEditor = editor; ==>
detached-twice|module/history/startupShutdown.cpp|gRecorderEditor != nullptr && gRecorderEditor != editor && gRecorder != nullptr ==> gRecorderEditor != nullptr && gRecorder != nullptr
message-bound|module/frame/arxApplication.cpp|if (static_cast<unsigned int>(msg) > kMaxMessage) { ==> if (static_cast<unsigned int>(msg) >= kMaxMessage) {
register-mode-negated|module/frame/arxApplication.cpp|if (mode != 1 && entry.kind != kExternalFunction) { ==> if (mode == 1 && entry.kind != kExternalFunction) {
function-code-bound|module/frame/arxApplication.cpp|if (code < 0 || code >= mFunctionCount) { ==> if (code < 0 || code > mFunctionCount) {
lisp-status-negated|module/frame/arxApplication.cpp|} else if (status != RTNORM) { ==> } else if (status == RTNORM) {
unregister-mode|module/frame/arxApplication.cpp|if (mode == 1 || entry.kind == kExternalFunction) { ==> if (mode == 1 && entry.kind == kExternalFunction) {
group-name-room|module/frame/arxApplication.cpp|bool fits = length < room; ==> bool fits = length <= room;
history-not-started|module/frame/arxApplication.cpp|    registerCommands();\n    startHistory(); ==>     registerCommands();
table-count-unraised|module/frame/functionTable.cpp|    ++mFunctionCount; ==>
attached-twice|module/frame/extensionModule.cpp|    if (mAttached) {\n        return FALSE;\n    } ==>
instance-unsaved|module/frame/moduleEntry.cpp|            gModuleInstance = instance; ==>
version-clear-negated|module/host/apiVersion.cpp|if (version == 0) { ==> if (version != 0) {
version-combined|module/host/apiVersion.cpp|gKeptVersion ^= version; ==> gKeptVersion = version;
service-class-negated|module/host/hostServices.cpp|!objectClass->isDerivedFrom(expected) ==> objectClass->isDerivedFrom(expected)
banner-length-bound|module/startup/bannerTexts.cpp|if (length <= 0) { ==> if (length < 0) {
settings-digit-bound|module/startup/settingsTable.cpp|return c >= '0' && c <= '9'; ==> return c >= '0' && c < '9';
settings-sign|module/startup/settingsTable.cpp|if (*p == '+' || *p == '-') { ==> if (*p == '+') {
settings-overflow-bound|module/startup/settingsTable.cpp|if (magnitude <= kMostNegative) { ==> if (magnitude < kMostNegative) {
settings-name-room|module/startup/settingsTable.cpp|if (nameLength == 0 || nameLength >= static_cast<std::size_t>(kSettingNameSize)) { ==> if (nameLength == 0 || nameLength > static_cast<std::size_t>(kSettingNameSize)) {
settings-regular-file|module/startup/settingsTable.cpp|if (stat(path, &info) == 0 && !S_ISREG(info.st_mode)) { ==> if (stat(path, &info) == 0 && S_ISREG(info.st_mode)) {
filter-range-bound|FILTER|return byte >= first && byte <= last; ==> return byte >= first && byte < last;
filter-fold-bound|FILTER|return byte >= 'A' && byte <= 'Z' ? static_cast<char>(byte + 32) : byte; ==> return byte >= 'A' && byte < 'Z' ? static_cast<char>(byte + 32) : byte;
filter-capital-bound|FILTER|character[0] >= 'A' && character[0] <= 'Z'; ==> character[0] > 'A' && character[0] <= 'Z';
filter-escaped-blank|FILTER|if (character == "\\" && at < filter.size() && filter[at] == ' ') { ==> if (character == "\\" && at < filter.size() && filter[at] != ' ') {
filter-run-last-place|FILTER|start <= lastStart; ++start) { ==> start < lastStart; ++start) {
filter-case-forgotten|FILTER|mCaseSensitive = mCaseSensitive || isCapital(character); ==> mCaseSensitive = isCapital(character);
filter-case-negated|FILTER|if (length == 1 && !mCaseSensitive) { ==> if (length == 1 && mCaseSensitive) {
filter-negation-inverted|FILTER|return found ? std::nullopt : std::optional<int>(0); ==> return found ? std::optional<int>(0) : std::nullopt;
filter-tie-later-end|FILTER|(end == n || score[last + j] > score[last + end]) ==> (end == n || score[last + j] >= score[last + end])
filter-unmatched-taken|FILTER|        if (!best) {\n            return std::nullopt;\n        } ==>
filter-best-term-inverted|FILTER|if (score && (!best || *score > *best)) { ==> if (score && (!best || *score < *best)) {
filter-double-byte-end|FILTER|if (at + 1 < text.size() && isDoubleByte(codePage, ==> if (at + 2 < text.size() && isDoubleByte(codePage,
filter-949-trail-bound|FILTER|(within(trail, 0x41, 0x5A) || within(trail, 0x61, 0x7A) || ==> (within(trail, 0x41, 0x59) || within(trail, 0x61, 0x7A) ||
filter-highlight-unsorted|FILTER|        std::sort(all.begin(), all.end()); ==>
EOF
}

# The picker's filter: the file that defines Filter::matches.
filter_file="$(grep -l "Filter::matches" $(git ls-files 'platform/*.cpp') | head -n 1)"
if [ -z "$filter_file" ]; then
  echo "mutate: no file of the tree defines Filter::matches" >&2
  exit 1
fi

if [ "$list_only" = 1 ]; then
  faults | while IFS='|' read -r name file _; do
    echo "$name  ${file/FILTER/$filter_file}"
  done
  exit 0
fi

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
echo "mutate: a copy of the committed tree in $work"
git archive HEAD | tar -x -C "$work"
cd "$work"
cmake --preset default >"$work/configure.log" 2>&1
echo "mutate: building the copy once (-j $jobs)"
if ! cmake --build --preset default -j "$jobs" >"$work/build.log" 2>&1; then
  tail -n 30 "$work/build.log"
  exit 1
fi
# The suite a fault must fail: every test but the valgrind demo, the installation and the
# terminal scenarios in tmux (a fault in the filter makes each of their steps wait out its
# limit, minutes a fault), and for the module's faults the picker's tests too, which never
# reach its code. It stops at the first failure; a test past 120 s, or the suite past 300 s,
# counts as a failure, so a fault that hangs a test is caught.
run_suite() {
  local exclude="valgrind|install"
  if [ "$1" != FILTER ]; then
    exclude="$exclude|picker"
  fi
  timeout 300 ctest --preset default -j "$jobs" -LE "$exclude" -E "_terminal$" --timeout 120 \
    --stop-on-failure >"$work/ctest.log" 2>&1
}
echo "mutate: the suite passes on the tree as it is"
if ! run_suite MODULE || ! run_suite FILTER; then
  grep -E "\(Failed\)|\(Timeout\)" "$work/ctest.log" || tail -n 20 "$work/ctest.log"
  echo "mutate: the suite fails without any fault planted" >&2
  exit 1
fi

survivors=()
stale=()
killed=0
total=0
while IFS='|' read -r name file change; do
  if [ "$#" -gt 0 ] && [[ ! " $* " == *" $name "* ]]; then
    continue
  fi
  kind="$file"
  file="${file/FILTER/$filter_file}"
  total=$((total + 1))
  cp "$file" "$work/original"
  if ! python3 - "$file" "$change" <<'PY'
import sys
path, change = sys.argv[1], sys.argv[2]
text, _, replacement = change.partition(" ==>")
text = text.replace("\\n", "\n")
replacement = replacement[1:] if replacement.startswith(" ") else replacement
replacement = replacement.replace("\\n", "\n")
source = open(path).read()
if source.count(text) != 1:
    sys.exit(1)
open(path, "w").write(source.replace(text, replacement))
PY
  then
    echo "stale     $name: its text is not found once in $file"
    stale+=("$name")
    continue
  fi
  if ! cmake --build --preset default -j "$jobs" >"$work/build.log" 2>&1; then
    echo "killed    $name (the build fails)"
    killed=$((killed + 1))
  elif run_suite "$kind"; then
    echo "SURVIVED  $name ($file)"
    survivors+=("$name")
  else
    first="$(grep -m 1 -E "\(Failed\)|\(Timeout\)|\(Subprocess aborted\)|\(SEGFAULT\)" "$work/ctest.log" || true)"
    echo "killed    $name:${first:+ ${first##*- }}"
    killed=$((killed + 1))
  fi
  cp "$work/original" "$file"
done < <(faults)
# The tree back as it was, so that a later run starts from its own build.
cmake --build --preset default -j "$jobs" >/dev/null 2>&1 || true

echo
echo "mutate: $total faults, $killed killed, ${#survivors[@]} survived, ${#stale[@]} stale"
for name in "${survivors[@]}"; do
  echo "  survived: $name"
done
for name in "${stale[@]}"; do
  echo "  stale: $name"
done
[ "${#survivors[@]}" -eq 0 ] && [ "${#stale[@]}" -eq 0 ]
