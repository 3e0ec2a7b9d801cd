// Writes a long session script together with the transcript that cadhost must give for
// it, worked out from the tests' model of the module's history. The module's own texts, the
// announcement and the recall banner, are taken from the module itself; the transcript's
// layout and the picker's list are written by cadhost's own writer.
//
// Usage: session_long_generator TORVEL.ARX LINES SCRIPT TRANSCRIPT
// The session runs with --raw and with a start-up file that defines C:TO silently.
#include <pickersim.h>
#include <simtestHost.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "console.h"
#include "historyModel.h"
#include "lispValue.h"
#include "pickerAnswer.h"
#include "seededRandom.h"
#include "session.h"
#include "textUtil.h"

namespace {

using cadhost::Console;
using cadhost::kCommandPrompt;
using cadhost::kPickerPrompt;
using cadhost::lower;
using cadhost::upper;

// Uses cadhost's own LISP printer, so that quotes and escapes come out as the host writes them.
std::string quoted(const std::string& text) {
    return cadhost::lisp::printed(cadhost::lisp::Value::ofString(text));
}

const char* const kCommands[] = {"LINE", "CIRCLE", "ZOOM", "REDRAW", "ERASE", "MOVE", "REGEN"};

// Plays the session without running it. Each step adds its input line to mScript, echoes it to the
// transcript, updates mHistory as the module would, and prints what the host should answer. These
// must stay in step, because later picks are drawn from mHistory.
class SessionModel {
  public:
    SessionModel(Console& transcript, std::string announcement, std::string banner)
        : mAnnouncement(std::move(announcement)),
          mBanner(std::move(banner)),
          mTranscript(transcript) {
        mTranscript.print(mAnnouncement);
    }

    // Makes a script of exactly the given number of lines. Once three fifths are written the
    // module is unloaded, six lines follow without it, and it is loaded again. With 1000 lines the
    // unload comes when 600 lines are written, or 601 if a two-line recall crossed the mark.
    void write(std::size_t lines) {
        while (mScript.size() < lines) {
            std::size_t left = lines - mScript.size();
            if (mLoaded && mScript.size() >= lines * 3 / 5 && !mReloaded) {
                unload();
                continue;
            }
            if (!mLoaded && ++mLinesUnloaded > 6) {
                reload();
                continue;
            }
            // Out of 100: 50 setq, 6 princ, 14 commands, 1 NEW, 2 blank or comment lines, 13
            // recalls and 14 recalls that run their text.
            std::uint32_t choice = mRandom.below(100);
            if (choice < 50) {
                setq();
            } else if (choice < 56) {
                princ();
            } else if (choice < 70) {
                const char* name = kCommands[mRandom.below(7)];
                typeCommand(mRandom.below(4) == 0 ? lower(name) : name);
            } else if (choice < 71) {
                typeCommand("NEW");
            } else if (choice < 73) {
                // Goes straight into the script, with no echo and no history entry, since the
                // expected transcript shows nothing for such a line.
                mScript.push_back(mRandom.below(2) == 0 ? "" : "; a comment");
            } else if (!mLoaded || left < 2) {
                // A recall needs the module and two script lines, its own and the picker's answer,
                // so setq takes its place when either is lacking.
                setq();
            } else if (choice < 86) {
                recall();
            } else {
                recallAndRun();
            }
            // Kept apart from the list because unload() empties it, and main() needs the peak.
            mLongest = std::max(mLongest, mHistory.texts.size());
        }
        mTranscript.endLine();
    }

    const std::vector<std::string>& script() const { return mScript; }
    std::size_t longest() const { return mLongest; }
    std::size_t dropped() const { return mHistory.dropped; }
    std::size_t capacity() const { return mHistory.capacity; }

  private:
    void type(const std::string& line) {
        mScript.push_back(line);
        mTranscript.echo(kCommandPrompt, line);
    }

    void startLisp(const std::string& text) {
        if (mLoaded) {
            mHistory.record(text);
        }
    }

    void setq() {
        // 4000 possible texts against a history of 1000 let the list overflow, while repeats still
        // occur and move old texts to the front.
        std::string number = std::to_string(mRandom.below(4000));
        std::string text = "(setq v" + number + " " + number + ")";
        type(text);
        runLisp(text);
    }

    void princ() {
        std::string text = "(princ \"w" + std::to_string(mRandom.below(300)) + "\")";
        type(text);
        runLisp(text);
    }

    // What a LISP text of this session does once it has been typed or fed.
    void runLisp(const std::string& text) {
        startLisp(text);
        // The answer is worked out from the text alone, because recalled texts come here too. In
        // "(setq v12 12)" the last blank is at 9 and the size is 13, so two characters from 10 on
        // give 12.
        if (text.compare(0, 7, "(setq v") == 0) {
            std::size_t blank = text.rfind(' ');
            mTranscript.print(text.substr(blank + 1, text.size() - blank - 2));
        } else {
            // The word starts after the 8 characters of (princ " and ends before the closing quote
            // and bracket: 12 characters for w7 leave 2. It is printed twice, first as princ's
            // output and then, quoted, as its value.
            std::string word = text.substr(8, text.size() - 10);
            mTranscript.print(word);
            mTranscript.print(quoted(word));
        }
    }

    void typeCommand(const std::string& typed) {
        type(typed);
        runCommand(upper(typed));
    }

    // Takes the name in upper case, the form the history holds: typing "line" records LINE. A
    // recalled NEW also comes through here and advances the drawing number, which starts at 1, so
    // the first NEW announces Drawing2.
    void runCommand(const std::string& name) {
        if (mLoaded) {
            mHistory.record(name);
        }
        if (name == "REGEN") {
            mTranscript.message("Regenerating model.");
        } else if (name == "NEW") {
            ++mDrawing;
            mTranscript.message("Drawing" + std::to_string(mDrawing) + " is the current drawing.");
        }
    }

    // The picker's part of a recall: the list, the answer line and what it chose.
    std::string pick() {
        mTranscript.print(mBanner);
        const std::vector<std::string>& texts = mHistory.texts;
        cadhost::listPickerTexts(mTranscript, texts);
        std::string answer = "#cancel";
        std::string chosen;
        std::uint32_t kind = mRandom.below(100);
        // With texts to choose from, 65 in 100 answers pick by position, 20 by text and 15 cancel.
        // An empty list always cancels.
        if (!texts.empty() && kind < 85) {
            std::size_t range =
                mRandom.below(2) == 0 ? std::min<std::size_t>(texts.size(), 12) : texts.size();
            std::size_t position = 1 + mRandom.below(static_cast<std::uint32_t>(range));
            // A copy is needed: texts refers to the live history, which record() below reorders.
            chosen = texts[position - 1];
            answer = kind < 65 ? "#pick " + std::to_string(position) : "#pick " + quoted(chosen);
        }
        mScript.push_back(answer);
        mTranscript.echo(kPickerPrompt, answer);
        if (!chosen.empty()) {
            mHistory.record(chosen);
        }
        return chosen;
    }

    void recall() {
        type("(torvel)");
        startLisp("(torvel)");
        std::string chosen = pick();
        mTranscript.print(chosen.empty() ? "nil" : quoted(chosen));
    }

    // TO: recalls a text and feeds it to the command line.
    void recallAndRun() {
        type(mRandom.below(3) == 0 ? "to" : "TO");
        // Both spellings are recorded as (C:TO), which the history excludes, so the list shown by
        // pick() is unchanged by the recall itself.
        startLisp("(C:TO)");
        std::string chosen = pick();
        if (chosen.empty()) {
            return;
        }
        // Echoed but not added to the script, because the module feeds this text and nobody types
        // it. Recording it again when it runs changes nothing, as pick() has already put it first.
        mTranscript.echo(kCommandPrompt, chosen);
        if (chosen[0] == '(') {
            runLisp(chosen);
        } else {
            runCommand(chosen);
        }
    }

    void unload() {
        type("(arxunload \"TORVEL.ARX\")");
        startLisp("(arxunload \"TORVEL.ARX\")");
        // Clears after the unload line was recorded, so that text never reaches a later pick. The
        // dropped count survives the clear.
        mHistory.clear();
        mLoaded = false;
        mTranscript.print("\"TORVEL.ARX\"");
    }

    void reload() {
        // Typed while mLoaded is still false and not passed to startLisp(), so the new history
        // starts empty.
        type("(arxload \"TORVEL.ARX\")");
        mLoaded = true;
        mReloaded = true;
        mTranscript.print(mAnnouncement);
        mTranscript.print("\"TORVEL.ARX\"");
    }

    std::string mAnnouncement;
    std::string mBanner;
    // The fixed seed gives the same session for the same line count. Adding, removing or
    // reordering a draw changes everything after it.
    SeededRandom mRandom{20020131};
    HistoryModel mHistory;
    Console& mTranscript;
    std::vector<std::string> mScript;
    bool mLoaded = true;
    bool mReloaded = false;
    int mLinesUnloaded = 0;
    int mDrawing = 1;
    std::size_t mLongest = 0;
};

// The module's announcement and recall banner, as it prints them.
bool moduleTexts(const std::string& path, std::string& announcement, std::string& banner) {
    std::string why;
    simtest::host::record_transcript(true);
    simtest::host::clear_transcript();
    if (!sim::host::load_application(path, &why)) {
        std::fprintf(stderr, "session_long_generator: %s\n", why.c_str());
        return false;
    }
    announcement = simtest::host::transcript();
    const sim::host::LispDefinition* torvel = sim::host::find_lisp_definition("torvel");
    if (torvel == nullptr) {
        std::fprintf(stderr, "session_long_generator: %s defines no torvel\n", path.c_str());
        return false;
    }
    // Drops the announcement so that the banner is captured alone. The cancel must be scripted
    // before the call, which opens the picker.
    simtest::host::clear_transcript();
    simtest::picker::script_cancel();
    sim::host::invoke_lisp_function(*torvel);
    banner = simtest::host::transcript();
    simtest::host::unload_all_applications();
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fputs("usage: session_long_generator TORVEL.ARX LINES SCRIPT TRANSCRIPT\n", stderr);
        return 2;
    }
    std::string announcement;
    std::string banner;
    if (!moduleTexts(argv[1], announcement, banner)) {
        return 1;
    }
    std::FILE* transcript = std::fopen(argv[4], "wb");
    if (transcript == nullptr) {
        std::perror(argv[4]);
        return 1;
    }
    Console console(transcript, nullptr);
    SessionModel model(console, announcement, banner);
    model.write(std::stoul(argv[2]));
    console.flush();
    // The error flag has to be read before fclose() ends the stream, and fclose() can itself fail
    // while writing out what is buffered.
    bool written = std::ferror(transcript) == 0;
    written = std::fclose(transcript) == 0 && written;
    // The session must show the history full and dropping its oldest texts, or it tests
    // less than it claims.
    if (model.longest() < model.capacity() || model.dropped() == 0) {
        std::fprintf(stderr, "session_long_generator: the history never filled (%zu texts)\n",
                     model.longest());
        return 1;
    }
    std::ofstream script(argv[3], std::ios::binary);
    for (const std::string& line : model.script()) {
        script << line << '\n';
    }
    return script && written ? 0 : 1;
}
