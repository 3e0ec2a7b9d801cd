/*
 * Implements the storage and comparisons of CString. The text is either the shared empty buffer or
 * a malloc block that this object alone owns, and constructors and assignments both go through
 * assign to switch between them.
 */
#include <afx.h>
#include <strings.h>

#include <cstdlib>
#include <cstring>

namespace {
// Recognized by its address and never freed. It keeps mText non-null, so an empty string still
// converts to a valid zero-terminated text.
char gEmptyText[1] = {0};
}

CString::CString() : mText(gEmptyText), mLength(0) {}

// Delegating first gives mText a valid value, which assign needs because it calls Empty.
CString::CString(const CString& other) : CString() {
    assign(other.mText, other.mLength);
}

CString::CString(LPCTSTR text) : CString() {
    assign(text, text != nullptr ? static_cast<int>(std::strlen(text)) : 0);
}

CString::~CString() {
    Empty();
}

const CString& CString::operator=(const CString& other) {
    if (this != &other) {
        assign(other.mText, other.mLength);
    }
    return *this;
}

const CString& CString::operator=(LPCTSTR text) {
    assign(text, text != nullptr ? static_cast<int>(std::strlen(text)) : 0);
    return *this;
}

void CString::Empty() {
    if (mText != gEmptyText) {
        std::free(mText);
    }
    mText = gEmptyText;
    mLength = 0;
}

// Copies length bytes into a new block; the old text stays until the copy has succeeded.
void CString::assign(LPCTSTR text, int length) {
    if (length == 0) {
        Empty();
        return;
    }
    // One byte more for the closing zero: "abc" takes four.
    char* block = static_cast<char*>(std::malloc(static_cast<std::size_t>(length) + 1));
    if (block == nullptr) {
        AfxThrowMemoryException();
    }
    std::memmove(block, text, static_cast<std::size_t>(length));
    block[length] = 0;
    // Released only after the copy, since text may point into this string's own block, as when
    // assigning its own tail.
    Empty();
    mText = block;
    mLength = length;
}

int CString::Compare(LPCTSTR text) const {
    return std::strcmp(mText, text);
}

int CString::CompareNoCase(LPCTSTR text) const {
    return strcasecmp(mText, text);
}

bool operator==(const CString& left, LPCTSTR right) {
    return left.Compare(right) == 0;
}
bool operator==(const CString& left, const CString& right) {
    return left.Compare(right) == 0;
}
bool operator!=(const CString& left, LPCTSTR right) {
    return left.Compare(right) != 0;
}
