#include "consoleSource.h"

#include <windows.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <optional>
#include <vector>

#include "hostSystem.h"
#include "interruption.h"
#include "windowsCodePage.h"

namespace cadhost {
namespace {

constexpr wchar_t kEndOfInput = 0x1A;  // Ctrl-Z
constexpr wchar_t kInterrupt = 0x03;   // Ctrl-C, where the console hands it on as a key
constexpr wchar_t kPick = 0x12;        // Ctrl-R

std::atomic<bool> gReading{false};

// Ctrl-C while a line is read: the console's control handler notes it on a thread of its
// own, and the read of the next key would go on waiting; a key put into the console's input
// ends the wait, and the read then sees the interruption and drops the line.
void wakeReader() {
    if (gReading.load()) {
        INPUT_RECORD key = {};
        key.EventType = KEY_EVENT;
        key.Event.KeyEvent.bKeyDown = FALSE;
        key.Event.KeyEvent.wRepeatCount = 1;
        DWORD written = 0;
        WriteConsoleInputW(GetStdHandle(STD_INPUT_HANDLE), &key, 1, &written);
    }
}

// The line being edited on the console's screen, after the prompt. After each key only
// what changed is written again, from the first character that differs, and the cursor is
// put where the editor's is. Where each character ends is asked of the console after
// writing it, never reckoned from its width: consoles differ in the cells they give a
// character (Wine's gives a Hangul syllable one, Windows' two), and a console that draws
// on a terminal of its own moves there by what it reckons.
class ScreenLine {
  public:
    explicit ScreenLine(HANDLE output) : mOutput(output) { begin(); }

    // The line starts, empty, where the console's cursor stands now.
    void begin() {
        long start = 0;
        CONSOLE_SCREEN_BUFFER_INFO info;
        if (GetConsoleScreenBufferInfo(mOutput, &info)) {
            mWidth = info.dwSize.X > 0 ? info.dwSize.X : 80;
            start = linear(info.dwCursorPosition);
        }
        mShown.clear();
        mPlaces.assign(1, start);
    }

    // The screen's width changed: the line keeps the cells where it starts, and is drawn
    // again whole.
    void resized() {
        mShown.clear();
        std::vector<COORD> places;
        for (long place : mPlaces) {
            places.push_back(this->place(place));
        }
        CONSOLE_SCREEN_BUFFER_INFO info;
        if (GetConsoleScreenBufferInfo(mOutput, &info) && info.dwSize.X > 0) {
            mWidth = info.dwSize.X;
        }
        for (std::size_t i = 0; i < places.size(); ++i) {
            mPlaces[i] = linear(places[i]);
        }
    }

    void draw(const std::wstring& text, std::size_t cursor) {
        std::size_t same = 0;
        while (same < text.size() && same < mShown.size() && text[same] == mShown[same]) {
            ++same;
        }
        // A character that UTF-16 writes in two units is written again whole.
        if (same > 0 && same < text.size() && text[same] >= 0xDC00 && text[same] <= 0xDFFF) {
            --same;
        }
        long shownEnd = mPlaces.back();
        if (same < text.size() || same < mShown.size()) {
            mPlaces.resize(same + 1);
            moveTo(mPlaces[same]);
            for (std::size_t i = same; i < text.size();) {
                std::size_t length =
                    text[i] >= 0xD800 && text[i] <= 0xDBFF && i + 1 < text.size() ? 2 : 1;
                write(text.substr(i, length));
                i += length;
                long now = cursorNow();
                // A line end always moves to the next row.
                if (now < mPlaces.back() || (text[i - 1] == L'\n' && now == mPlaces.back())) {
                    // Past the screen's last row the screen scrolled up a row, the line with it.
                    for (long& place : mPlaces) {
                        place -= mWidth;
                    }
                    shownEnd -= mWidth;
                }
                mPlaces.resize(i, now);
                mPlaces.push_back(now);
            }
            // What is left of a longer line drawn before is blanked, the cursor left where it is.
            if (shownEnd > mPlaces.back()) {
                DWORD blanked = 0;
                FillConsoleOutputCharacterW(mOutput, L' ',
                                            static_cast<DWORD>(shownEnd - mPlaces.back()),
                                            place(mPlaces.back()), &blanked);
            }
            mShown = text;
        }
        moveTo(mPlaces[std::min(cursor, text.size())]);
    }

    // Leaves the line: the cursor goes to its end and then to the next line.
    void leave() {
        moveTo(mPlaces.back());
        write(L"\n");
    }

    void write(const std::wstring& text) {
        DWORD written = 0;
        WriteConsoleW(mOutput, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    }

  private:
    long linear(COORD place) const { return static_cast<long>(place.Y) * mWidth + place.X; }
    COORD place(long cells) const {
        return COORD{static_cast<SHORT>(cells % mWidth), static_cast<SHORT>(cells / mWidth)};
    }

    // Where the console's cursor stands; the line's end as drawn when the console does not
    // say.
    long cursorNow() const {
        CONSOLE_SCREEN_BUFFER_INFO info;
        return GetConsoleScreenBufferInfo(mOutput, &info) ? linear(info.dwCursorPosition)
                                                          : mPlaces.back();
    }

    // Moves the cursor unless it stands there already, which a console drawing on a terminal
    // would otherwise redraw.
    void moveTo(long cells) {
        if (cursorNow() != cells) {
            SetConsoleCursorPosition(mOutput, place(cells));
        }
    }

    HANDLE mOutput;
    long mWidth = 80;
    std::wstring mShown;  // the line as drawn last
    // Where each of its units starts, and after the last where it ends; the second unit of
    // a pair has the place after the pair.
    std::vector<long> mPlaces;
};

// Whether a key is pressed in the console's input already, waiting to be read: keys that
// come in together, as a paste brings them and as no one types.
bool keyPressWaiting(HANDLE input) {
    INPUT_RECORD waiting[64];
    DWORD count = 0;
    if (!PeekConsoleInputW(input, waiting, 64, &count)) {
        return false;
    }
    for (DWORD i = 0; i < count; ++i) {
        if (waiting[i].EventType == KEY_EVENT && waiting[i].Event.KeyEvent.bKeyDown) {
            return true;
        }
    }
    return false;
}

// The editor's key for a key event of the console; false for a key that edits nothing.
bool editorKey(const KEY_EVENT_RECORD& event, LineEditor::Key& key, wchar_t& character) {
    using Key = LineEditor::Key;
    character = event.uChar.UnicodeChar;
    switch (event.wVirtualKeyCode) {
        case VK_BACK:
            key = Key::kBackspace;
            return true;
        case VK_DELETE:
            key = Key::kDelete;
            return true;
        case VK_LEFT:
            key = Key::kLeft;
            return true;
        case VK_RIGHT:
            key = Key::kRight;
            return true;
        case VK_HOME:
            key = Key::kHome;
            return true;
        case VK_END:
            key = Key::kEnd;
            return true;
        case VK_UP:
            key = Key::kUp;
            return true;
        case VK_DOWN:
            key = Key::kDown;
            return true;
        case VK_TAB:
            key = Key::kTab;
            return true;
        case VK_ESCAPE:
            key = Key::kEscape;
            return true;
        case VK_RETURN:
            key = Key::kEnter;
            return true;
        default:
            break;
    }
    // Alt-R searches the input history for the line typed, where Readline's Alt-R does on
    // POSIX; AltGr (Ctrl and Alt) still types what it types.
    DWORD state = event.dwControlKeyState;
    if (event.wVirtualKeyCode == 'R' && (state & (LEFT_ALT_PRESSED | RIGHT_ALT_PRESSED)) != 0 &&
        (state & (LEFT_CTRL_PRESSED | RIGHT_CTRL_PRESSED)) == 0) {
        key = Key::kSearch;
        return true;
    }
    // Of the control characters only Ctrl-Z, which ends the input, stands on the line: a NUL
    // in a paste is dropped, as PastedBlock::keeps has it where a paste comes as bytes.
    key = Key::kCharacter;
    return character >= 0x20 || character == kEndOfInput;
}

}  // namespace

FileEditHistory::FileEditHistory(std::string path, bool makeFolder, InputHistory::Report report)
    : mHistory(std::move(path), makeFolder, std::move(report)) {}

std::wstring FileEditHistory::line(std::size_t index) const {
    return wideOf(CP_UTF8, mHistory.lines()[index]);
}

void FileEditHistory::add(const std::wstring& line) {
    mHistory.add(bytesOf(CP_UTF8, line));
}

ConsoleSource::ConsoleSource(unsigned codePage, NameProvider names,
                             std::unique_ptr<EditHistory> history)
    : TypedSource("console"),
      mCodePage(codePage),
      mNames(std::move(names)),
      mHistory(std::move(history)),
      mEditor(*mHistory,
              [this](const std::wstring& line, std::size_t cursor) {
                  return completeWord(line, cursor, mNames,
                                      [this](const std::string& name) { return widened(name); });
              }),
      mOutput(CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE,
                          FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr)) {
    catchInterruptions();
    setInterruptionWaker(wakeReader);
}

ConsoleSource::~ConsoleSource() {
    setInterruptionWaker(nullptr);
    if (mOutput != INVALID_HANDLE_VALUE) {
        CloseHandle(mOutput);
    }
}

std::wstring ConsoleSource::widened(const std::string& text) const {
    return wideOf(mCodePage, text);
}

// Shows a text of the console's code page, the prompt among them.
void ConsoleSource::show(const std::string& text) {
    if (!writeToConsole(stdout, text)) {
        std::fputs(text.c_str(), stdout);
        std::fflush(stdout);
    }
}

void ConsoleSource::addToHistory(const std::string& line) {
    mHistory->add(widened(line));
}

ConsoleSource::Typed ConsoleSource::readTyped(const std::string& prompt, std::string& text) {
    show(prompt);
    HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
    // Keys one by one, without the console's own editing and echo; Ctrl-C still goes to
    // the control handler.
    DWORD mode = 0;
    GetConsoleMode(input, &mode);
    SetConsoleMode(input, (mode & ~(ENABLE_LINE_INPUT | ENABLE_ECHO_INPUT)) |
                              ENABLE_PROCESSED_INPUT | ENABLE_WINDOW_INPUT);
    struct ModeBack {
        HANDLE input;
        DWORD mode;
        ~ModeBack() { SetConsoleMode(input, mode); }
    } modeBack{input, mode};
    clearInterruption();
    mEditor.start();
    ScreenLine screen(mOutput);
    while (true) {
        INPUT_RECORD record = {};
        DWORD got = 0;
        gReading.store(true);
        BOOL read = ReadConsoleInputW(input, &record, 1, &got);
        gReading.store(false);
        bool interrupted = interruptionRequested();
        if (!interrupted && (!read || got == 0)) {
            return Typed::kEnded;
        }
        if (record.EventType == WINDOW_BUFFER_SIZE_EVENT) {
            screen.resized();
            screen.draw(mEditor.text(), mEditor.cursor());
            continue;
        }
        const KEY_EVENT_RECORD& event = record.Event.KeyEvent;
        interrupted = interrupted || (record.EventType == KEY_EVENT && event.bKeyDown &&
                                      event.uChar.UnicodeChar == kInterrupt);
        if (interrupted) {
            // Ctrl-C: the line goes, and so does whatever was typed after it.
            screen.leave();
            FlushConsoleInputBuffer(input);
            clearInterruption();
            show("*Cancel*\n");
            return Typed::kCancelled;
        }
        if (record.EventType == KEY_EVENT && event.bKeyDown && event.uChar.UnicodeChar == kPick &&
            mPicker) {
            // Ctrl-R: what the picking shows goes on the lines after the line typed, and the
            // prompt comes back after them with the text chosen, or with the line and its
            // cursor as they were.
            screen.leave();
            if (std::optional<std::string> chosen = mPicker(bytesOf(mCodePage, mEditor.text()))) {
                mEditor.replaceLine(widened(*chosen));
            }
            show(prompt);
            screen.begin();
            screen.draw(mEditor.text(), mEditor.cursor());
            continue;
        }
        LineEditor::Key key;
        wchar_t character = 0;
        if (record.EventType != KEY_EVENT || !event.bKeyDown || !editorKey(event, key, character)) {
            continue;
        }
        if (key == LineEditor::Key::kEnter && keyPressWaiting(input)) {
            // A block pasted at the console comes as keys, an Enter at each line end: with
            // more keys behind it the Enter is a line end of the block, which stands on the
            // line whole until an Enter of its own runs it, as a bracketed paste does.
            key = LineEditor::Key::kCharacter;
            character = L'\n';
        }
        bool ended = false;
        for (WORD i = 0; i < (event.wRepeatCount > 0 ? event.wRepeatCount : 1) && !ended; ++i) {
            ended = mEditor.press(key, character);
        }
        if (ended) {
            break;
        }
        if (!mEditor.listed().empty()) {
            // The names that Tab could not choose between, on lines of their own, and the
            // prompt again with the line as it was.
            screen.leave();
            std::wstring names;
            for (const std::wstring& name : mEditor.listed()) {
                names += (names.empty() ? L"" : L"  ") + name;
            }
            screen.write(names + L"\n");
            show(prompt);
            screen.begin();
        }
        screen.draw(mEditor.text(), mEditor.cursor());
    }
    std::wstring typed = mEditor.text();
    screen.leave();
    if (!typed.empty() && typed[0] == kEndOfInput) {
        return Typed::kEnded;
    }
    text = bytesOf(mCodePage, typed);
    return Typed::kLine;
}

std::unique_ptr<LineSource> terminalSource(NameProvider names, const std::string& encoding,
                                           const std::string& historyFile) {
    bool makeFolder = !historyFile.empty() && historyFile == userHistoryFile();
    return std::make_unique<ConsoleSource>(
        windowsSystemCodePageOf(encoding), std::move(names),
        std::make_unique<FileEditHistory>(historyFile, makeFolder, sayOnStandardError));
}

}  // namespace cadhost
