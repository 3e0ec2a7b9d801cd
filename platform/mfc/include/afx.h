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

// An 8-bit, zero-terminated text that knows its length. An empty text holds no block.
class AFX_API CString {
  public:
    CString();
    CString(const CString& other);
    CString(LPCTSTR text);
    ~CString();

    const CString& operator=(const CString& other);
    const CString& operator=(LPCTSTR text);

    int GetLength() const { return mLength; }
    BOOL IsEmpty() const { return mLength == 0; }
    void Empty();
    TCHAR GetAt(int index) const { return mText[index]; }
    operator LPCTSTR() const { return mText; }

    // Byte for byte, as strcmp; and without regard to letter case, as _stricmp.
    int Compare(LPCTSTR text) const;
    int CompareNoCase(LPCTSTR text) const;

  private:
    void assign(LPCTSTR text, int length);

    char* mText;
    int mLength;
};

AFX_API bool operator==(const CString& left, LPCTSTR right);
AFX_API bool operator==(const CString& left, const CString& right);
AFX_API bool operator!=(const CString& left, LPCTSTR right);
