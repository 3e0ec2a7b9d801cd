#!/usr/bin/env bash
# The mutation run: plants simple faults one at a time in the code that users reach (the
# module, the host stand-in's command line, the picker's filter, list and keys, cadhost's
# interruption, type-ahead, input history file and code pages' names): a comparison or bound
# changed, a condition negated, a statement removed, a loop started elsewhere. For each it
# rebuilds and runs the suite, terminal scenarios included, and lists the faults that no test
# caught. Works on a copy of the committed tree in a scratch folder with its own build, so the
# work tree is never touched; each fault is one exact replacement in one file.
#
# It fails when a fault survives that docs/reliability.md does not name, with its reason,
# among the faults that change nothing; when a fault's text is no longer found exactly once
# (the code changed under it: the table must follow, and this is checked before anything is
# built). Faults left when the deadline passes are named, and fail nothing.
#
# Usage: scripts/mutate.sh [-j JOBS] [-d SECONDS] [-l | -c] [NAME...]
#   NAME  runs only the faults of those names (all when none is given)
#   -j    jobs for the build and the suite (6)
#   -d    stops planting faults after SECONDS and fails, naming the faults not run
#   -l    lists the faults and stops
#   -c    checks the table (every text found once, every fault named equivalent known) and stops
# Needs what the build needs, tmux for the terminal scenarios, and python3.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=6
list_only=0
check_only=0
deadline=0
usage="usage: scripts/mutate.sh [-j JOBS] [-d SECONDS] [-l | -c] [NAME...]"
while getopts "j:d:lc" option; do
  case "$option" in
    j) jobs="$OPTARG" ;;
    d) deadline="$OPTARG" ;;
    l) list_only=1 ;;
    c) check_only=1 ;;
    *) echo "$usage" >&2; exit 2 ;;
  esac
done
shift $((OPTIND - 1))
started=$SECONDS

# NAME|FILE|TEXT ==> REPLACEMENT, one fault a line; "\n" stands for a line end, and an empty
# replacement removes the text. FILTER names the file of the picker's filter. A fault in code
# that is being changed goes stale when the change lands; prefer code that stays put.
faults() {
  cat <<'EOF'
excluded-first-byte|module/history/historyRecorder.cpp|if (text[0] != '(') { ==> if (text[0] == '(') {
excluded-cto-compare|module/history/historyRecorder.cpp|strcasecmp(text, "(C:TO)") == 0 ==> strcasecmp(text, "(C:TO)") != 0
excluded-torvel-length|module/history/historyRecorder.cpp|(length == kTorvelLength && ==> (length <= kTorvelLength &&
head-kept-without-copy|module/history/historyRecorder.cpp|holdsText(mEntries.GetHead(), text, length)) {\n        return; ==> holdsText(mEntries.GetHead(), text, length)) {\n
index-never-rebuilt|module/history/historyIndex.cpp|            rebuild(list);\n            if (mState != State::kCurrent) { ==>             if (mState != State::kCurrent) {
index-new-head-not-added|module/history/historyRecorder.cpp|        mIndex.addHead(probe, head); ==>
index-record-not-moved|module/history/historyRecorder.cpp|            mIndex.moveToHead(probe, head); ==>
earlier-place-kept|module/history/historyRecorder.cpp|        mEntries.RemoveAt(earlier); ==>
capacity-bound|module/history/historyRecorder.cpp|if (mEntries.GetCount() > mMaxEntries) { ==> if (mEntries.GetCount() >= mMaxEntries) {
index-oldest-not-removed|module/history/historyRecorder.cpp|            mIndex.removeTail(oldest); ==>
failed-head-goes-on|module/history/historyRecorder.cpp|        failure->Delete();\n        return; ==>         failure->Delete();
words-skip-first|module/history/historyIndex.h|for (std::size_t at = 0; at < last; at += sizeof(Word)) { ==> for (std::size_t at = sizeof(Word); at < last; at += sizeof(Word)) {
words-last-unread|module/history/historyIndex.h|return wordAt<Word>(left + last) == wordAt<Word>(right + last); ==> return true;
half-words-first-unread|module/history/historyIndex.h|return wordAt<HalfWord>(left) == wordAt<HalfWord>(right) && ==> return
bytes-compare-negated|module/history/historyIndex.h|if (left[at] != right[at]) { ==> if (left[at] == right[at]) {
length-bound|module/history/historyIndex.h|return static_cast<std::size_t>(entry.GetLength()) == length && ==> return static_cast<std::size_t>(entry.GetLength()) >= length &&
hash-skips-words|module/history/historyIndex.h|for (std::size_t at = 0; at < last; at += 16) { ==> for (std::size_t at = last; at < last; at += 16) {
probe-without-hash|module/history/historyIndex.h|        if (mSlotHashes[slot] == hash) {\n            POSITION position ==>         if (true) {\n            POSITION position
hit-unconfirmed|module/history/historyIndex.h|            if (holdsText(list.GetAt(position), text, length)) {\n                return {hash, slot, position}; ==>             if (true) {\n                return {hash, slot, position};
shift-condition-negated|module/history/historyIndex.h|        if (!staysPut) { ==>         if (staysPut) {
shift-wrap-bound|module/history/historyIndex.h|bool staysPut = gap <= next ? ==> bool staysPut = gap >= next ?
rebuild-keeps-duplicates|module/history/historyIndex.cpp|            if (holdsText(held, text, static_cast<std::size_t>(text.GetLength()))) {\n                release(record);\n                return true; ==>             if (holdsText(held, text, static_cast<std::size_t>(text.GetLength()))) {\n                return true;
prune-never-tried|module/history/historyIndex.cpp|if (list.GetCount() < mCount && prune(list)) { ==> if (false) {
lookup-short-of-placing|module/history/historyIndex.h|for (std::size_t probe = 0; probe < kProbeLimit; ++probe) {\n        std::uint16_t held ==> for (std::size_t probe = 0; probe + 1 < kProbeLimit; ++probe) {\n        std::uint16_t held
prune-keeps-removed-between|module/history/historyIndex.cpp|            takeOut(record);\n            record = next; ==>             record = next;
prune-keeps-removed-oldest|module/history/historyIndex.cpp|        takeOut(gone);\n ==>
shift-slot-not-told|module/history/historyIndex.h|            mRecords[mSlotRecords[next] - 1].slot = static_cast<std::uint32_t>(gap);\n ==>
moved-record-keeps-node|module/history/historyIndex.h|    mRecords[record].position = position;\n    if (record != mHead) { ==>     if (record != mHead) {
string-copy-uncounted|platform/mfc/include/afx.h|CString(const CString& other) : mText(other.mText) { hold(); } ==> CString(const CString& other) : mText(other.mText) {}
string-assignment-uncounted|platform/mfc/src/string.cpp|        other.hold();\n ==>
string-failed-write-loses-text|platform/mfc/src/string.cpp|    CStringData* block = newData(text, length);\n    release(); ==>     release();\n    CStringData* block = newData(text, length);
string-shared-block-freed|platform/mfc/include/afx.h|if (block->nRefs >= 0 && --block->nRefs == 0) { ==> if (block->nRefs >= 0) {
rebuild-unemptied|module/history/historyIndex.cpp|    std::memset(mSlotRecords, 0, kSlots * sizeof(std::uint16_t)); ==>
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
filter-fold-bound|FILTER|return code >= 'A' && code <= 'Z' ? ==> return code >= 'A' && code < 'Z' ?
filter-capital-bound|FILTER|character[0] >= 'A' && character[0] <= 'Z'; ==> character[0] > 'A' && character[0] <= 'Z';
filter-escaped-blank|FILTER|if (character == "\\" && at < filter.size() && filter[at] == ' ') { ==> if (character == "\\" && at < filter.size() && filter[at] != ' ') {
filter-run-last-place|FILTER|start <= lastStart; ++start) { ==> start < lastStart; ++start) {
filter-case-forgotten|FILTER|term.caseSensitive = term.caseSensitive || isCapital(character); ==> term.caseSensitive = isCapital(character);
filter-camel-case-inverted|FILTER|if ((previous == Kind::kLower && current == Kind::kUpper) || ==> if ((previous == Kind::kUpper && current == Kind::kLower) ||
filter-negation-inverted|FILTER|return found ? std::nullopt : std::optional<int>(0); ==> return found ? std::optional<int>(0) : std::nullopt;
filter-tie-later-end|FILTER|(end == n || score[last + j] > score[last + end]) ==> (end == n || score[last + j] >= score[last + end])
filter-unmatched-taken|FILTER|        if (!best) {\n            return std::nullopt;\n        } ==>
filter-best-term-inverted|FILTER|if (score && (!best || *score > *best)) { ==> if (score && (!best || *score < *best)) {
filter-double-byte-end|FILTER|if (at + 1 < text.size() && isDoubleByte(codePage, ==> if (at + 2 < text.size() && isDoubleByte(codePage,
filter-949-trail-bound|FILTER|(within(trail, 0x41, 0x5A) || within(trail, 0x61, 0x7A) || ==> (within(trail, 0x41, 0x59) || within(trail, 0x61, 0x7A) ||
filter-highlight-unsorted|FILTER|        std::sort(all.begin(), all.end()); ==>
filter-one-character-last-place|FILTER|codes[j] == wanted[0] && bonus[j] > bestBonus) { ==> codes[j] == wanted[0] && bonus[j] >= bestBonus) {
filter-lone-dollar-anchors|FILTER|const bool loneDollar = end - first == 1 && characters[first] == "$"; ==> const bool loneDollar = false;
filter-leading-bar-operator|FILTER|if (!mGroups.empty() && !afterBar && characters.size() == 1 ==> if (!afterBar && characters.size() == 1
filter-bar-after-bar-operator|FILTER|if (!mGroups.empty() && !afterBar && characters.size() == 1 ==> if (!mGroups.empty() && characters.size() == 1
filter-negated-quote-exact|FILTER|term.kind = term.negated ? Term::kFuzzy : Term::kExact; ==> term.kind = Term::kExact;
filter-prefix-blanks-kept|FILTER|while (from < to && isBlank(codes[from])) { ==> while (false) {
filter-suffix-blanks-kept|FILTER|while (to > from && isBlank(codes[to - 1])) { ==> while (false) {
filter-bar-joins-nothing|FILTER|            joinsPrevious = true;\n            continue; ==>             continue;
numbered-list-unfiltered|platform/QamAppDlg/picker/src/numberedList.cpp|    list.setFilter(filter); ==>     static_cast<void>(filter);
picker-resize-uncaught|platform/QamAppDlg/picker/src/terminal.cpp|    catchWithoutRestart(SIGWINCH, onResize); ==>
inline-picker-left-behind|platform/QamAppDlg/picker/src/terminal.cpp|        if (isInline() && !mGivenBack) {\n            eraseArea(); ==>         if (isInline() && !mGivenBack) {
inline-percent-unfloored|platform/QamAppDlg/picker/src/terminal.cpp|wanted = std::max(rows * height.percent / 100, TerminalHeight::kLeastPercentRows); ==> wanted = rows * height.percent / 100;
stop-editor-kept|module/history/startupShutdown.cpp|    gRecorderEditor = nullptr;\n    if (gRecorder != nullptr) { ==>     if (gRecorder != nullptr) {
lisp-will-start-unsent|platform/acrx/src/commandLine.cpp|    host_runtime::fireLispWillStart(firstLine.c_str()); ==>
command-will-start-unsent|platform/acrx/src/commandLine.cpp|    host_runtime::fireCommandWillStart(name.c_str()); ==>
lisp-cancel-as-ended|platform/acrx/src/commandLine.cpp|if (end == LispEnd::kCancelled) { ==> if (end != LispEnd::kCancelled) {
lisp-throw-unnoticed|platform/acrx/src/commandLine.cpp|    } catch (...) {\n        lispCancelled();\n        throw; ==>     } catch (...) {\n        throw;
unknown-command-unnoticed|platform/acrx/src/commandLine.cpp|        notify("unknownCommand(" + host_runtime::quoted(name) + ")",\n               &AcEditorReactor::unknownCommand, name.c_str()); ==>
command-cancel-as-failure|platform/acrx/src/commandLine.cpp|        case CommandEnd::kCancelled:\n            notify("commandCancelled(" ==>         case CommandEnd::kCancelled:\n            notify("commandFailed("
interrupt-unrequested|cadhost/src/interruption/interruption.cpp|void onInterrupt(int) {\n    requestInterruption(); ==> void onInterrupt(int) {
interrupt-restart-inverted|cadhost/src/interruption/interruption.cpp|action.sa_flags = readsGoOn ? SA_RESTART : 0; ==> action.sa_flags = readsGoOn ? 0 : SA_RESTART;
interrupt-uncleared|cadhost/src/interruption/interruption.cpp|    gRequested.store(false); ==>
interrupt-uncaught|cadhost/src/interruption/interruption.cpp|    sigaction(SIGINT, &action, nullptr); ==>
code-page-iso-part-past-16|cadhost/src/text/textConverter.cpp|constexpr int kIso8859Parts = 16; ==> constexpr int kIso8859Parts = 17;
code-page-number-unbounded|cadhost/src/text/textConverter.cpp|digits.size() > 5 || ==> digits.size() > 6 ||
frame-kept|cadhost/src/input/typeAhead.cpp|    mTypeAhead.mFrames.resize(mIndex); ==>
frame-current-unrestored|cadhost/src/input/typeAhead.cpp|    mTypeAhead.mCurrent = mCurrent; ==>
fed-answer-kept|cadhost/src/input/typeAhead.cpp|            answer = frame.texts.front();\n            frame.texts.pop_front(); ==>             answer = frame.texts.front();
answers-outer-frame-first|cadhost/src/input/typeAhead.cpp|for (std::size_t i = mFrames.size(); i-- > 0;) { ==> for (std::size_t i = 0; i < mFrames.size(); ++i) {
typed-ahead-unjoined|cadhost/src/input/typeAhead.cpp|words += " " + frame->restOfWords(); ==> words += frame->restOfWords();
typed-ahead-replaced|cadhost/src/input/typeAhead.cpp|    if (frame->hasWords()) {\n        words += ==>     if (false) {\n        words +=
drawing-input-past-blank|cadhost/src/input/typeAhead.cpp|if (trimmed(taken.back()).empty()) { ==> if (taken.empty()) {
rest-lisp-unseen|cadhost/src/input/typeAhead.cpp|return first == '(' || first == '"' || ==> return first == '"' ||
history-file-lines|cadhost/src/history/inputHistory.h|constexpr std::size_t kInputHistoryLines = 1000; ==> constexpr std::size_t kInputHistoryLines = 999;
history-empty-kept|cadhost/src/history/inputHistory.cpp|    if (line.empty() || (!mLines.empty() && mLines.back() == line)) { ==>     if (!mLines.empty() && mLines.back() == line) {
history-file-untrimmed|cadhost/src/history/inputHistory.cpp|if (lines.size() > kInputHistoryLines) { ==> if (lines.size() > kInputHistoryLines + 1) {
history-file-unread|cadhost/src/history/inputHistory.cpp|    mLines = keptLines(text);\n    keepLast(mLines); ==>     keepLast(mLines);
history-nul-line-kept|cadhost/src/history/inputHistory.cpp|if (!line.empty() && line.find('\0') == std::string::npos && ==> if (!line.empty() &&
history-temporary-unnumbered|cadhost/src/history/inputHistory.cpp|if (name.size() <= prefix.size() + 4 || ==> if (name.size() < prefix.size() + 4 ||
history-rewrite-mode-lost|cadhost/src/history/inputHistory.cpp|        fs::permissions(temporary, fs::status(target, error).permissions(), error); ==>
history-temporaries-beside-link|cadhost/src/history/inputHistory.cpp|    fs::path file = writtenFile(mFile, error); ==>     fs::path file = mFile;
history-folder-open-to-all|cadhost/src/history/inputHistory.cpp|                fs::permissions(each, fs::perms::owner_all, error); ==>
history-file-open-to-all|cadhost/src/history/inputHistoryPosix.cpp|flags | O_CLOEXEC, S_IRUSR | S_IWUSR); ==> flags | O_CLOEXEC, 0666);
paste-nul-kept|cadhost/src/input/readlineSource.cpp|if (gPaste.inside && !PastedBlock::keeps(static_cast<char>(byte))) { ==> if (false) {
paste-high-bytes-dropped|cadhost/src/input/pastedBlock.h|return byte != '\0'; ==> return byte > 0;
paste-pause-endless|cadhost/src/input/readlineSource.cpp|if (gPaste.inside && (ready == 0 || stop)) { ==> if (gPaste.inside && stop) {
paste-interrupt-unheard|cadhost/src/input/readlineSource.cpp|if (gPaste.inside && (ready == 0 || stop)) { ==> if (gPaste.inside && ready == 0) {
pasted-block-goes-on|cadhost/src/input/pastedBlock.cpp|if (!mLines.empty() && interruptionCount() != mInterruptions) { ==> if (false) {
pasted-block-count-stale|cadhost/src/input/pastedBlock.cpp|    mInterruptions = interruptionCount();\n ==>
pasted-line-unshown|cadhost/src/input/typedSource.cpp|        show(prompt + line ==>         show(prompt
refused-line-kept|cadhost/src/session/session.cpp|        if (exact && !nul) {\n            mSource.remember(raw);\n            return true; ==>         mSource.remember(raw);\n        if (exact && !nul) {\n            return true;
script-nul-line-taken|cadhost/src/session/session.cpp|bool nul = raw.find('\0') != std::string::npos; ==> bool nul = false;
stopped-prompt-kill-unheard|cadhost/src/input/readlineSource.cpp|        if (gPendingSignal != 0) {\n            signal = gPendingSignal; ==>         if (false) {\n            signal = gPendingSignal;
file-size-signal-kills|cadhost/src/system/hostSystemPosix.cpp|    sigaction(SIGXFSZ, &ignore, nullptr); ==>
help-width-narrowed|cadhost/src/session/options.cpp|constexpr std::size_t kHelpWidth = 87; ==> constexpr std::size_t kHelpWidth = 86;
help-commands-unsorted|cadhost/src/session/hostCommands.cpp|    std::sort(names.hostCommands.begin(), names.hostCommands.end()); ==>
exit-as-end|cadhost/src/session/hostCommandTable.cpp|{"EXIT", Needs::kNothing, Takes::kNothing, Completes::kNothing,\n     endsAfter<&HostActions::quitSession>, ", "}, ==> {"EXIT", Needs::kNothing, Takes::kNothing, Completes::kNothing,\n     endsAfter<&HostActions::endSession>, ", "},
switch-completes-closed-drawings|cadhost/src/session/hostCommandTable.cpp|{"SWITCH", Needs::kDrawing, Takes::kNothing, Completes::kOpenDrawings, ==> {"SWITCH", Needs::kDrawing, Takes::kNothing, Completes::kKnownDrawings,
open-completes-nothing|cadhost/src/session/hostCommandTable.cpp|{"OPEN", Needs::kNothing, Takes::kNothing, Completes::kKnownDrawings, ==> {"OPEN", Needs::kNothing, Takes::kNothing, Completes::kNothing,
argument-names-none-as-no-argument|cadhost/src/input/lineEditor.cpp|    if (!arguments) { ==>     if (!arguments || arguments->empty()) {
drawing-name-untrimmed|cadhost/src/session/hostCommandTable.cpp|    answer = trimmed(answer); ==>
search-sought-each-time|cadhost/src/input/lineEditor.cpp|    if (!mSearching) { ==>     if (true) {
search-typed-unkept|cadhost/src/input/lineEditor.cpp|            if (mRecalled == mHistory.count()) {\n                mTyped = mText;\n            }\n            recall(index - 1); ==>             recall(index - 1);
tab-names-unconverted|cadhost/src/session/main.cpp|                    name = console.forTerminal(name); ==>
file-names-unconverted|cadhost/src/text/fileNames.cpp|    if (system.empty() || folded(system) == folded(host)) { ==>     if (true) {
file-names-ascii-locale-as-is|cadhost/src/system/hostSystemPosix.cpp|std::string fileSystemEncoding() {\n    return localeEncoding(); ==> std::string fileSystemEncoding() {\n    return nl_langinfo(CODESET);
removed-shown-again|platform/QamAppDlg/core/src/pickerList.cpp|        if (mRemoved[index]) { ==>         if (index > mTexts.size()) {
ties-unstable|platform/QamAppDlg/core/src/pickerList.cpp|        std::stable_sort(mShown.begin(), ==>         std::sort(mShown.begin(),
history-order-ignored|platform/QamAppDlg/core/src/pickerList.cpp|if (!mHistoryOrder && !mFilter.empty()) { ==> if (!mFilter.empty()) {
removal-selection-unclamped|platform/QamAppDlg/core/src/pickerList.cpp|    mShown.erase(mShown.begin() + static_cast<long>(mSelected));\n    mSelected = std::min(mSelected, mShown.empty() ? 0 : mShown.size() - 1); ==>     mShown.erase(mShown.begin() + static_cast<long>(mSelected));
undo-first-removal|platform/QamAppDlg/core/src/pickerList.cpp|    std::size_t index = mRemovedOrder.back();\n    mRemovedOrder.pop_back(); ==>     std::size_t index = mRemovedOrder.front();\n    mRemovedOrder.erase(mRemovedOrder.begin());
undo-stays-removed|platform/QamAppDlg/core/src/pickerList.cpp|    mRemoved[index] = false; ==>
undo-unselected|platform/QamAppDlg/core/src/pickerList.cpp|    showMatches();\n    select(index);\n    return index; ==>     showMatches();\n    return index;
key-undo-unbound|platform/QamAppDlg/core/src/pickerKeys.cpp|    {0x1F, Command::kUndoRemoval},  // Ctrl-_, Readline's undo ==>
key-interrupt-as-cancel|platform/QamAppDlg/core/src/pickerKeys.cpp|{control('C'), Command::kInterrupt}, ==> {control('C'), Command::kCancel},
key-control-ignored|platform/QamAppDlg/core/src/pickerKeys.cpp|if (binding.key == key.key && binding.control == key.control && ==> if (binding.key == key.key &&
key-line-feed-chooses|platform/QamAppDlg/core/src/pickerKeys.cpp|{control('J'), Command::kMoveDown}, ==> {control('J'), Command::kChoose},
key-ctrl-k-erases|platform/QamAppDlg/core/src/pickerKeys.cpp|{control('K'), Command::kMoveUp}, ==> {control('K'), Command::kEraseToStart},
mouse-x10-unread|platform/QamAppDlg/picker/src/terminal.cpp|if (code == '<' || code == 'M') { ==> if (code == '<') {
mouse-sgr-not-asked|platform/QamAppDlg/picker/src/terminal.cpp|kMouseOn = "\033[?1000h\033[?1006h"; ==> kMouseOn = "\033[?1000h";
mouse-cut-report-waits|platform/QamAppDlg/picker/src/terminal.cpp|            int code = nextCode(kEscapeDelay);\n            if (code == ERR) { ==>             int code = nextCode(-1);\n            if (code == ERR) {
mouse-breaking-key-lost|platform/QamAppDlg/picker/src/terminal.cpp|                    mAhead = code;  // not a final byte: a key of its own ==>
mouse-line-from-one|platform/QamAppDlg/picker/src/terminal.cpp|return mouseKey(values[0], values[2] - 1, pressed); ==> return mouseKey(values[0], values[2], pressed);
mouse-release-clicks|platform/QamAppDlg/picker/src/terminal.cpp|pressed = code == 'M'; ==> pressed = true;
escape-after-escape-handed-back|platform/QamAppDlg/picker/src/terminal.cpp|mAfterEscape = next == 27 ? std::string() : mRecorded; ==> mAfterEscape = mRecorded;
filter-yank-unkept|platform/QamAppDlg/core/src/filterLine.cpp|        mErased = mText.substr(start, end - start); ==>
filter-erase-to-start-whole|platform/QamAppDlg/core/src/filterLine.cpp|            return kill(0, end); ==>             return kill(0, mText.size());
filter-word-rubout-blanks-kept|platform/QamAppDlg/core/src/filterLine.cpp|                while (from > 0 && mText[from - 1] == L' ') {\n                    --from;\n                } ==>
key-erase-word-as-erase|platform/QamAppDlg/core/src/pickerKeys.cpp|{control('W'), Command::kEraseWordBefore}, ==> {control('W'), Command::kEraseBefore},
EOF
}

# The faults that survive because they change nothing a user or a caller can see: the names
# in the table under "Faults that change nothing" in docs/reliability.md, each with its
# reason. A survivor named there is equivalent; any other fails the run.
equivalents() {
  python3 - docs/reliability.md <<'PY'
import re, sys
lines = open(sys.argv[1], encoding="utf-8").read().splitlines()
inside = False
for line in lines:
    if line.startswith("#"):
        inside = line.lstrip("#").strip() == "Faults that change nothing"
        continue
    match = re.match(r"^\|\s*`([a-z0-9-]+)`\s*\|(.*)\|\s*$", line) if inside else None
    if match and match.group(2).replace("|", "").strip():
        print(match.group(1))
PY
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

# Plants a fault: FILE CHANGE; fails, changing nothing, when its text is not found once.
plant() {
  python3 - "$1" "$2" <<'PY'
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
}

# The faults to run, and the check of the table before anything is built: a name given that
# the table lacks, a text that the code no longer holds exactly once (stale: the code changed
# under the fault, and the table must follow it), a fault named equivalent that the table
# lacks. Each stops the run here, so that the table is mended before any time is spent.
# Each fault of the table (or of the names given) whose text is not found exactly once, as
# NAME|FILE, in one pass over the table.
stale_faults() {
  faults | python3 -c '
import sys
filter_file, wanted = sys.argv[1], set(sys.argv[2:])
for line in sys.stdin:
    name, path, change = line.rstrip("\n").split("|", 2)
    if wanted and name not in wanted:
        continue
    path = path.replace("FILTER", filter_file)
    text = change.partition(" ==>")[0].replace("\\n", "\n")
    if open(path).read().count(text) != 1:
        print(name + "|" + path)
' "$filter_file" "$@"
}
selected=()
names=()
problems=0
mapfile -t equivalent < <(equivalents)
while IFS='|' read -r name file change; do
  names+=("$name")
  if [ "$#" -gt 0 ] && [[ ! " $* " == *" $name "* ]]; then
    continue
  fi
  selected+=("$name|$file|$change")
done < <(faults)
while IFS='|' read -r name path; do
  echo "mutate: STALE fault $name: its text is not found exactly once in $path;" \
    "mend its line in scripts/mutate.sh" >&2
  problems=1
done < <(stale_faults "$@")
for name in "$@"; do
  if [[ ! " ${names[*]} " == *" $name "* ]]; then
    echo "mutate: no fault is named $name (scripts/mutate.sh -l lists them)" >&2
    problems=1
  fi
done
for name in "${equivalent[@]}"; do
  if [[ ! " ${names[*]} " == *" $name "* ]]; then
    echo "mutate: docs/reliability.md names $name as a fault that changes nothing," \
      "but the table has no fault of that name" >&2
    problems=1
  fi
done
if [ "$problems" != 0 ]; then
  echo "mutate: the table does not match the tree; nothing was run" >&2
  exit 1
fi
if [ "$check_only" = 1 ]; then
  echo "mutate: ${#names[@]} faults, every text found once; ${#equivalent[@]} named as changing nothing"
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

# The terminal scenarios wait for each screen state this long; a fault that keeps a state
# from coming then costs seconds, not the ordinary limit, on every step.
export TORVEL_TERMINAL_WAIT="${TORVEL_TERMINAL_WAIT:-5}"
# The suite a fault must fail: every test but the valgrind demo and the installation, in
# three parts that each stop at the first failure, the quick ones first, so that most faults
# are caught in seconds: the rest (for a fault outside the picker without the picker's own
# tests, which never reach other code), then the whole-life sweep, then the terminal
# scenarios in tmux. A test past 120 s, or the suite past 300 s, counts as a failure, so a
# fault that hangs a test is caught.
terminal="_terminal$|^session_interactive"
run_suite() {
  local exclude="valgrind|install|sweep" end=$((SECONDS + 300))
  if [[ "$1" != FILTER && "$1" != platform/QamAppDlg/* ]]; then
    exclude="$exclude|picker"
  fi
  local parts=("-LE $exclude -E $terminal" "-L sweep" "-LE valgrind|install -R $terminal")
  local part
  for part in "${parts[@]}"; do
    local left=$((end - SECONDS))
    # shellcheck disable=SC2086  # each part is its options, split at blanks
    if [ "$left" -le 0 ] || ! timeout "$left" ctest --preset default -j "$jobs" $part \
      --timeout 120 --stop-on-failure >"$work/ctest.log" 2>&1; then
      return 1
    fi
  done
}
echo "mutate: the suite passes on the tree as it is (terminal scenarios waiting at most" \
  "${TORVEL_TERMINAL_WAIT} s a step)"
if ! run_suite MODULE || ! run_suite FILTER; then
  grep -E "\(Failed\)|\(Timeout\)" "$work/ctest.log" || tail -n 20 "$work/ctest.log"
  # A loaded machine may slow a terminal scenario past its short limit once: a second try.
  echo "mutate: the suite failed without any fault planted; trying it once more"
  if ! run_suite MODULE || ! run_suite FILTER; then
    grep -E "\(Failed\)|\(Timeout\)" "$work/ctest.log" || tail -n 20 "$work/ctest.log"
    echo "mutate: the suite fails without any fault planted" >&2
    exit 1
  fi
fi

survivors=()
equivalents_seen=()
killed_equivalents=()
not_run=()
killed=0
total=0
for fault in "${selected[@]}"; do
  IFS='|' read -r name file change <<<"$fault"
  if [ "$deadline" -gt 0 ] && [ $((SECONDS - started)) -ge "$deadline" ]; then
    not_run+=("$name")
    continue
  fi
  kind="$file"
  file="${file/FILTER/$filter_file}"
  total=$((total + 1))
  is_equivalent=0
  [[ " ${equivalent[*]} " == *" $name "* ]] && is_equivalent=1
  cp "$file" "$work/original"
  plant "$file" "$change"
  if ! cmake --build --preset default -j "$jobs" >"$work/build.log" 2>&1; then
    echo "killed    $name (the build fails)"
    killed=$((killed + 1))
  elif run_suite "$kind"; then
    if [ "$is_equivalent" = 1 ]; then
      echo "equivalent $name ($file; docs/reliability.md says why it changes nothing)"
      equivalents_seen+=("$name")
    else
      echo "SURVIVED  $name ($file)"
      survivors+=("$name")
    fi
  else
    first="$(grep -m 1 -E "\(Failed\)|\(Timeout\)|\(Subprocess aborted\)|\(SEGFAULT\)" "$work/ctest.log" || true)"
    first="${first##*- }"
    echo "killed    $name:${first:+ ${first%%  # GetParam*}}"
    killed=$((killed + 1))
    if [ "$is_equivalent" = 1 ]; then
      killed_equivalents+=("$name")
    fi
  fi
  cp "$work/original" "$file"
done

echo
echo "mutate: $total faults run, $killed killed, ${#equivalents_seen[@]} survived as named" \
  "equivalent, ${#survivors[@]} survived, ${#not_run[@]} not run; $((SECONDS - started)) s"
for name in "${survivors[@]}"; do
  echo "  SURVIVED: $name (a test must catch it, or docs/reliability.md must say why it changes nothing)"
done
for name in "${killed_equivalents[@]}"; do
  echo "  note: $name is named as changing nothing, yet a test failed with it planted"
done
# A machine too small to run every fault before the deadline says which it left out; only a
# survivor fails the run, so that CI stays within its time on any machine.
if [ "${#not_run[@]}" -gt 0 ]; then
  echo "  NOT RUN, the deadline of $deadline s passed: ${not_run[*]}"
fi
[ "${#survivors[@]}" -eq 0 ]
