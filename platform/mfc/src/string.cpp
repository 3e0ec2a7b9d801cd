#include <afx.h>
#include <strings.h>

#include <cstdlib>
#include <cstring>

namespace {
// The empty string's block: a count that marks it shared for good, a length of zero, and
// the terminating zero that the next element's first byte gives its text.
CStringData gEmptyData[2] = {{-1, 0}, {0, 0}};

char* emptyText() {
    return gEmptyData[0].data();
}
}  // namespace

CString::CString() : mText(emptyText()) {}

CString::CString(LPCTSTR text)
    : CString(text, text != nullptr ? static_cast<int>(std::strlen(text)) : 0) {}

CString::CString(LPCTSTR text, int length)
    : mText(length > 0 ? newData(text, length)->data() : emptyText()) {}

const CString& CString::operator=(const CString& other) {
    if (mText != other.mText) {
        other.hold();
        release();
        mText = other.mText;
    }
    return *this;
}

const CString& CString::operator=(LPCTSTR text) {
    assign(text, text != nullptr ? static_cast<int>(std::strlen(text)) : 0);
    return *this;
}

void CString::Empty() {
    release();
    mText = emptyText();
}

void CString::freeData(CStringData* block) {
    std::free(block);
}

CStringData* CString::newData(LPCTSTR text, int length) {
    auto* block = static_cast<CStringData*>(
        std::malloc(sizeof(CStringData) + static_cast<std::size_t>(length) + 1));
    if (block == nullptr) {
        AfxThrowMemoryException();
    }
    block->nRefs = 1;
    block->nDataLength = length;
    std::memcpy(block->data(), text, static_cast<std::size_t>(length));
    block->data()[length] = 0;
    return block;
}

// The text may lie in the block let go of, which is why that comes last.
void CString::assign(LPCTSTR text, int length) {
    if (length <= 0) {
        Empty();
        return;
    }
    CStringData* block = newData(text, length);
    release();
    mText = block->data();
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
