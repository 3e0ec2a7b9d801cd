// The MFC core subset: CObject with MFC's allocation operators, the memory exception,
// CString and POSITION.
#pragma once

#include <windows.h>

#include <cstddef>
#include <new>

#if defined(_WIN32)
#if defined(mfc42_EXPORTS)
#define AFX_API __declspec(dllexport)
#else
#define AFX_API __declspec(dllimport)
#endif
#else
#define AFX_API __attribute__((visibility("default")))
#endif

struct __POSITION {};
typedef __POSITION* POSITION;

class AFX_API CObject {
  public:
    virtual ~CObject();

    // Objects of MFC's classes are allocated through MFC's allocator.
    static void* operator new(std::size_t size);
    static void* operator new(std::size_t size, const std::nothrow_t&) noexcept;
    static void operator delete(void* block) noexcept;
    static void operator delete(void* block, const std::nothrow_t&) noexcept;

  protected:
    CObject() = default;
};

class AFX_API CException : public CObject {
  public:
    explicit CException(BOOL bAutoDelete = TRUE) : m_bAutoDelete(bAutoDelete) {}
    // Frees an exception that was thrown by pointer, as MFC's are, unless it is a
    // static one.
    void Delete();

    BOOL m_bAutoDelete;
};

class AFX_API CMemoryException : public CException {
  public:
    explicit CMemoryException(BOOL bAutoDelete = TRUE) : CException(bAutoDelete) {}
};

// Throws a new CMemoryException by pointer; the catcher calls Delete.
[[noreturn]] AFX_API void AfxThrowMemoryException();

// The block that holds a CString's text: how many strings share it and the text's length,
// the text and its terminating zero after them. The empty string's block is shared by
// every empty string and never freed; its count is negative.
struct CStringData {
    int nRefs;
    int nDataLength;
    char* data() { return reinterpret_cast<char*>(this + 1); }
};

// An 8-bit, zero-terminated text that knows its length. As in MFC, copies and assignments
// share one block and count its holders; a string that is given another text takes a new
// block of its own and leaves the shared one to its other holders, so no string sees
// another's write. A copy allocates nothing; an allocation that fails throws
// CMemoryException* and leaves the string as it was.
class AFX_API CString {
  public:
    CString();
    // Inline, as the count is all that a copy and its end cost.
    CString(const CString& other) : mText(other.mText) { hold(); }
    CString(LPCTSTR text);
    // The first length bytes of text.
    CString(LPCTSTR text, int length);
    ~CString() { release(); }

    const CString& operator=(const CString& other);
    const CString& operator=(LPCTSTR text);

    int GetLength() const { return data()->nDataLength; }
    BOOL IsEmpty() const { return GetLength() == 0; }
    void Empty();
    TCHAR GetAt(int index) const { return mText[index]; }
    operator LPCTSTR() const { return mText; }

    // Byte for byte, as strcmp; and without regard to letter case, as _stricmp.
    int Compare(LPCTSTR text) const;
    int CompareNoCase(LPCTSTR text) const;

  private:
    CStringData* data() const { return reinterpret_cast<CStringData*>(mText) - 1; }
    // Takes a new block holding length bytes of text, then lets the old block go.
    void assign(LPCTSTR text, int length);
    void hold() const {
        if (data()->nRefs >= 0) {
            ++data()->nRefs;
        }
    }
    // Lets the block go: the last holder frees it.
    void release() {
        CStringData* block = data();
        if (block->nRefs >= 0 && --block->nRefs == 0) {
            freeData(block);
        }
    }
    static void freeData(CStringData* block);
    // A block of one holder with length bytes of text; throws when it cannot be allocated.
    static CStringData* newData(LPCTSTR text, int length);

    // The text of the block, which lies just before it.
    char* mText;
};

AFX_API bool operator==(const CString& left, LPCTSTR right);
AFX_API bool operator==(const CString& left, const CString& right);
AFX_API bool operator!=(const CString& left, LPCTSTR right);
